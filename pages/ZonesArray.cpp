#include "pages/ZonesArray.h"

#include "widgets/FontResolver.h"

namespace
{
constexpr int numberLeft = 4;
constexpr int programLeft = 30;
constexpr int lowLeft = 180;
constexpr int highLeft = 224;
constexpr int stripLeft = 272;
constexpr int stripWidth = 312;
} // namespace

ZonesArray::Row::Row (MidiCntrState& engine)
    : programAssign (engine)
    , keyLow (engine)
    , keyHigh (engine)
    , status (engine)
{
}

ZonesArray::ZonesArray (MidiCntrState& engine)
{
    for (int i = 0; i < numRows; ++i)
    {
        auto& r = *(rows[(size_t) i] = std::make_unique<Row> (engine));
        const int y = firstRowTop + i * rowPitch;

        r.programAssign.minimum = 0;
        r.programAssign.maximum = 8191;
        r.keyLow.maximum = 127;
        r.keyHigh.maximum = 127;
        r.status.minimum = 1;
        r.status.maximum = 2;

        addChildComponent (r.programAssign);
        addChildComponent (r.keyLow);
        addChildComponent (r.keyHigh);
        addChildComponent (r.strip);
        addChildComponent (r.status);
        addChildComponent (r.veil);

        r.programAssign.setKind (programLeft, y, 140, 22, TovkCont::programField);
        r.keyLow.setKind (lowLeft, y + 2, 36, 18, TovkCont::stepperField);
        r.keyHigh.setKind (highLeft, y + 2, 36, 18, TovkCont::stepperField);
        r.status.setKind (-200, y, 80, 22, TovkCont::dropDownBox);
        r.strip.setBounds (stripLeft, y, stripWidth, 22);
        r.veil.setBounds (-10, -10, 5, 5);
    }
}

ZonesArray::~ZonesArray() = default;

void ZonesArray::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff8a8a8a));
    g.setFont (FontResolver::arial (12.0f, juce::Font::plain));
    for (int i = 0; i < juce::jmin (zoneCount, numRows); ++i)
        g.drawText (juce::String (i + 1), numberLeft, firstRowTop + i * rowPitch, 20, 22, juce::Justification::centredLeft, false);
}
