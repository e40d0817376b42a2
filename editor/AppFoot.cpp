/*
 * Shows one line of status text beside a note-player child that sits at a fixed rectangle. setText
 * stores the string and repaints only the strip from textLeft across textStripWidth, clipped to
 * the component. paint draws nothing while the text is empty.
 */
#include "editor/AppFoot.h"

#include "widgets/FontResolver.h"

namespace
{
// The text strip reaches this far right of its left edge, however wide the
// footer is.
constexpr int textStripWidth = 800;
constexpr int textBoxWidth = 500;
const juce::Rectangle<int> footNotePlayerBounds { 400, 0, 200, 20 };
} // namespace

AppFoot::AppFoot (MidiCntrState& owner)
    : engine (owner)
    , notePlayer (owner)
{
    addAndMakeVisible (notePlayer);
    notePlayer.setBounds (footNotePlayerBounds);
}

AppFoot::~AppFoot() = default;

void AppFoot::setText (const juce::String& newText)
{
    text = newText;

    const int x0 = juce::jmax (textLeft, 0);
    // For example, a width of 300 and textLeft 10 give x0 = 10 and w = 290. A component narrower
    // than x0 gives w ≤ 0, so nothing is repainted.
    const int w = juce::jmin (getWidth(), textLeft + textStripWidth) - x0;

    if (w > 0)
        repaint (x0, 0, w, getHeight());
}

void AppFoot::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    g.setColour (juce::Colours::white);
    g.setFont (FontResolver::arial ((float) (fontSize + 1), juce::Font::plain));
    // Uses a font one point larger than fontSize, in a box starting 2 px above textTop and
    // fontSize + 4 = 14 px high.
    g.drawText (text, textLeft, textTop - 2, textBoxWidth, fontSize + 4, juce::Justification::centredLeft, false);
}
