#pragma once

#include "pages/courtain.h"
#include "widgets/TovkCont.h"
#include "widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiCntrState;

/** The multi page's five zone rows: each a Program Assign, a Key Zone Low
    and a Key Zone High control, a Status control (range 1..2, kept off the
    row), a zone strip and a veil for a zone that is off. The editor fills
    them when a multi is chosen. Message thread only. */
class ZonesArray : public juce::Component
{
public:
    static constexpr int numRows = 5;
    static constexpr int rowPitch = 28;
    static constexpr int firstRowTop = 8;

    struct Row
    {
        explicit Row (MidiCntrState& engine);

        TovkCont programAssign, keyLow, keyHigh, status;
        ZoneKeyClass strip;
        courtain veil;
    };

    explicit ZonesArray (MidiCntrState& engine);
    ~ZonesArray() override;

    Row& row (int index) { return *rows[(size_t) index]; }

    void paint (juce::Graphics&) override;

    /** The zone count of the multi shown; the rows' painting reads it too. */
    int zoneCount = 0;

private:
    std::array<std::unique_ptr<Row>, numRows> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZonesArray)
};
