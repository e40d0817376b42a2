#pragma once

#include "pages/courtain.h"
#include "widgets/TovkCont.h"
#include "widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiCntrState;

/** The multi page's five zone rows. Each row holds a Program Assign, a Key
    Zone Low and a Key Zone High control, a keyboard strip, a Status control
    that is never shown (it only holds the zone's status) and the overlay
    that covers a muted zone.

    The editor fills the rows after each pick without sending anything; what
    the user changes in a row goes straight to the instrument as an addressed
    edit (kind 5, MIDI channel 1, address row / 0 / 0 / field) and touches
    neither the multi edit buffer nor the setup bank. Message thread only. */
class ZonesArray : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    static constexpr int numRows = 5;
    static constexpr int rowPitch = 28;
    static constexpr int firstRowTop = 8;

    /** Address byte 4 of each field's edits. */
    static constexpr int programField = 14;
    static constexpr int lowKeyField = 15;
    static constexpr int highKeyField = 16;

    struct Row
    {
        explicit Row (MidiCntrState& engine);

        courtain veil;
        TovkCont keyLow, keyHigh, programAssign, status;
        ZoneKeyClass strip;
    };

    explicit ZonesArray (MidiCntrState& engine);
    ~ZonesArray() override;

    Row& row (int index) { return *rows[(size_t) index]; }

    /** The rows in use: the zone count taken as 0 to 5, whatever a multi
        names. */
    int rowsInUse() const noexcept { return juce::jlimit (0, numRows, zoneCount); }

    /** The row whose overlay was pressed last, -1 before any. */
    int getTouchedRow() const noexcept { return touchedRow; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override {}

    /** Keeps each row's key range in order and its strip in step with it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The zone count as the editor last wrote it (the multi's own). */
    int zoneCount = 1;

private:
    void setUpRow (int index);
    void emptyControlQueues();
    void followKeys (Row& r);

    std::array<std::unique_ptr<Row>, numRows> rows;
    int touchedRow = -1;
    bool programFieldLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZonesArray)
};
