#include "widgets/Vu_Meter.h"

#include "widgets/SkinImages.h"

namespace
{
constexpr int meterBarWidth = SkinGeometry::specOf (SkinGeometry::ImageId::meterBar).width;
constexpr int barRows = SkinGeometry::specOf (SkinGeometry::ImageId::meterBar).height;

// Rows lit per unit of level: 107 / 128, so that 127 lights every row.
constexpr float rowsPerLevel = 0.8359375f;

// The unlit rows still show, faintly.
constexpr juce::uint8 unlitAlpha = 0x24;
} // namespace

Vu_Meter::Vu_Meter()
{
    setOpaque (true);
}

Vu_Meter::~Vu_Meter() = default;

void Vu_Meter::timerCallback()
{
    level = level < 13 ? 0 : level - 8;
    repaint();

    if (level <= 4)
        stopTimer();
}

void Vu_Meter::paint (juce::Graphics& g)
{
    if (! barLoaded)
    {
        bar = skinImage (SkinGeometry::ImageId::meterBar);
        barLoaded = true;
    }

    g.fillAll (juce::Colour (groundColour));
    g.setColour (juce::Colour (0xff5a5058));
    g.drawRoundedRectangle (0.0f, 0.0f, 5.0f, 109.0f, 2.0f, 1.0f);

    // A level outside 0..127 draws as its nearest end rather than reading
    // rows outside the bar.
    const auto unlitRows = juce::jlimit (0, barRows, static_cast<int> (static_cast<float> (barRows) - rowsPerLevel * static_cast<float> (level)));

    if (unlitRows > 0)
    {
        g.setColour (juce::Colours::black.withAlpha (unlitAlpha));
        g.drawImage (bar, 1, 1, meterBarWidth, unlitRows, 0, 0, meterBarWidth, unlitRows);
    }

    if (unlitRows < barRows)
    {
        g.setColour (juce::Colours::black);
        g.drawImage (bar, 1, 1 + unlitRows, meterBarWidth, barRows - unlitRows, 0, unlitRows, meterBarWidth, barRows - unlitRows);
    }
}
