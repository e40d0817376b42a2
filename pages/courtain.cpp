/*
 * A translucent black overlay that catches clicks on itself and announces each press by change
 * message.
 */
#include "pages/courtain.h"

courtain::courtain()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
}

courtain::~courtain() = default;

void courtain::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void courtain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x99000000));
}
