#pragma once

#include "pages/vptGrid.h"
#include "widgets/StsBut.h"
#include "widgets/TovkCont.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The virtual-parameter page: the table of one channel's program
    parameters with its captions, and CLOSE.

    It reports in PanelEventWords queued in `events` and announced by its
    change message: 13 from CLOSE (with the channel and its program), and
    19, the value request of a press on a parameter's controller or value
    cell, which the editor does not act on. EDIT and WRITE are built and
    kept hidden. Message thread only. */
class VinfoPclass : public juce::Component,
                    public juce::ChangeListener,
                    public stsbutListener,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int editId = 968;
    static constexpr int writeId = 969;
    static constexpr int closeId = 1111;

    /** The value request the page forwards. */
    static constexpr int valueRequestCode = 19;

    explicit VinfoPclass (MidiCntrState& engine);
    ~VinfoPclass() override;

    /** Shows the table of that channel's program. */
    void setChannel (int newChannel);
    int getChannel() const noexcept { return channel; }

    vptGrid& getTable() noexcept { return table; }
    TovkCont& getValueControl() noexcept { return valueControl; }

    /** EDIT, WRITE, CLOSE. */
    const std::vector<std::unique_ptr<StsBut>>& getButtons() const noexcept { return buttons; }

    /** How the last requested value was meant to be picked: 1 an entry
        value, 2 a controller number (0 before the first request). */
    int getRequestMode() const noexcept { return requestMode; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsbutClicked (StsBut* button, int buttonId) override;

    //==============================================================================
    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

protected:
    MidiCntrState& engine;

private:
    void requestValue (int row, int column);

    int channel = 0;
    int requestMode = 0;
    vptGrid table;
    std::vector<std::unique_ptr<StsBut>> buttons;
    TovkCont valueControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinfoPclass)
};
