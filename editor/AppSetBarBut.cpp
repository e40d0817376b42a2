/*
 * Draws three grey bars. Each mouse release sets value to menuCommand, then broadcasts a change.
 */
#include "editor/AppSetBarBut.h"

AppSetBarBut::AppSetBarBut (MidiCntrState& owner)
    : engine (owner)
{
    setSize (36, 36);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff999999));
    for (const int y : { 8, 14, 20 })
        g.fillRect (8, y, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // Set before the message so listeners read the new command.
    value = menuCommand;
    sendChangeMessage();
}
