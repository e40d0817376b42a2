#pragma once

#include "widgets/ProgBar.h"
#include "widgets/StsBut.h"
#include "widgets/TimerDeadline.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The transfer panel: covers the editor below the top bar and offers the
    three object types to receive, and CLOSE.

    A type opens the receive dialog over the panel, modal, in the engine's
    bulk mode; CLOSE hides meanwhile. CANCEL in the dialog, or the end of its
    run, closes the dialog TransferCloseDelay later (another CANCEL counts the
    delay anew) and leaves bulk mode. CLOSE sets result to closeResult and
    sends a change message: the owner deletes the panel, and a dialog still
    open leaves bulk mode as it goes. Message thread. */
class RecTrn : public juce::Component,
               public stsbutListener,
               public juce::ChangeBroadcaster,
               public juce::Timer
{
public:
    static constexpr int closeResult = 1111;

    /** The button ids of the object types. */
    static constexpr int programsId = 138;
    static constexpr int multiId = 155;
    static constexpr int fxChainsId = 156;

    /** TransferCloseDelay: from CANCEL to the dialog's closing. */
    static constexpr int transferCloseDelayMs = 200;

    explicit RecTrn (MidiCntrState& engine);
    ~RecTrn() override;

    /** Opens the dialog (made once, then reused) for a type and direction. */
    void openTransferDialog (int objectType, int transferDirection);

    StsBut& getCloseButton() const noexcept { return *panelButtons.front(); }
    StsBut* getButton (int buttonId) const noexcept;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void stsbutClicked (StsBut* button, int buttonId) override;

    /** TransferCloseDelay's end: public so that tests can end it at once. */
    void timerCallback() override;

    //==============================================================================
    MidiCntrState& engine;
    int direction = ProgBar::receiveDirection;
    std::unique_ptr<ProgBar> dialog;
    /** CLOSE first, then Programs, Multi, FX Chains. */
    std::vector<std::unique_ptr<StsBut>> panelButtons;
    int result = 0;

private:
    void closeDialog();

    TimerDeadline closeDeadline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecTrn)
};
