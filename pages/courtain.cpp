#include "pages/courtain.h"

courtain::courtain()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

courtain::~courtain() = default;

void courtain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));
}
