#include "pages/ChMixerComp.h"

#include "model/PanelEventWord.h"
#include "params/ParameterTable.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/FontResolver.h"

namespace
{
// Where each strip's meter stands inside the strip.
constexpr int meterLeft = 47;
constexpr int meterTop = 80;
constexpr int meterWidth = 5;
constexpr int meterHeight = 109;

// The controls a strip will hold: its sixteen mixer rows.
constexpr int controlsPerStrip = 16;
} // namespace

ChMixerComp::ChMixerComp (VanticAudioProcessor& owner)
    : processor (owner)
{
    setInterceptsMouseClicks (false, true);
    for (auto& m : meters)
        addAndMakeVisible (m);
}

ChMixerComp::~ChMixerComp() = default;

void ChMixerComp::setPageBounds (int x, int y, int w, int h)
{
    setBounds (x, y, w, h);

    const int x0 = firstStripX (w);
    for (int c = 0; c < numStrips; ++c)
        meters[(size_t) c].setBounds (x0 + c * stripPitch + meterLeft, stripTop + meterTop, meterWidth, meterHeight);
}

void ChMixerComp::showProgram (int, int) {}

void ChMixerComp::showParameter (int, int) {}

void ChMixerComp::handleEvent (juce::uint64 word)
{
    const int channel = PanelEventWord::channel (word);
    const int slot = PanelEventWord::pageObjectType (word);
    if (slot != MixerRow::insertChain && slot != MixerRow::aux1Chain && slot != MixerRow::aux2Chain)
        return;

    const int row = ParameterTable::mixerRowOf (channel, slot);
    const int chain = PanelEventWord::value (word);
    processor.applyParameterEdit (row, chain);
    showParameter (row, chain);
}

int ChMixerComp::stripControlCount (int channel) const
{
    return channel >= 0 && channel < numStrips ? controlsPerStrip : 0;
}

void ChMixerComp::paint (juce::Graphics& g)
{
    const int x0 = firstStripX (getWidth());

    g.setFont (FontResolver::arial (12.0f, juce::Font::plain));
    for (int c = 0; c < numStrips; ++c)
    {
        const juce::Rectangle<int> strip (x0 + c * stripPitch, stripTop, stripWidth, stripHeight);
        g.setColour (juce::Colour (0xff262626));
        g.drawRect (strip);
        g.setColour (juce::Colour (0xff8a8a8a));
        g.drawText (juce::String (c + 1), x0 + c * stripPitch, 20, stripWidth, 24, juce::Justification::centred, false);
    }

    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("MIXER", getLocalBounds().withTrimmedTop (stripTop), juce::Justification::centred, false);
}
