#include "pages/VinfoPclass.h"

#include "widgets/FontResolver.h"

VinfoPclass::VinfoPclass (MidiCntrState& owner)
    : engine (owner)
{
    setOpaque (true);
}

VinfoPclass::~VinfoPclass() = default;

void VinfoPclass::setChannel (int newChannel)
{
    channel = newChannel;
    repaint();
}

void VinfoPclass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("VIRTUAL PARAMETERS  " + juce::String (channel + 1), getLocalBounds(), juce::Justification::centred, false);
}
