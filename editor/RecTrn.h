#pragma once

#include "widgets/ProgBar.h"
#include "widgets/StsBut.h"
#include "widgets/TimerDeadline.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class EditorLayers;
class MidiCntrState;

/** The transfer panel: covers the editor below the top bar and offers the
    three object types to receive, and CLOSE. Its buttons keep their places
    while the panel holds them; a smaller panel closes the column up and
    moves CLOSE left, so that every button stays in reach. Escape is CLOSE.

    A type opens the receive dialog, modal, in the engine's bulk mode; CLOSE
    hides meanwhile. Given the editor's layers, the dialog covers the whole
    editor in its own layer, so that it has room at every size; otherwise it
    covers the panel. CANCEL in the dialog (or Escape), or the end of its run,
    closes the dialog TransferCloseDelay later (another CANCEL counts the
    delay anew) and leaves bulk mode. CLOSE sets result to closeResult and
    sends a change message: the owner deletes the panel. However the dialog
    goes (closed, deleted with the panel, or its modal state ended by
    someone else) bulk mode ends with it. Message thread. */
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

    explicit RecTrn (MidiCntrState& engine, EditorLayers* layers = nullptr);
    ~RecTrn() override;

    /** Opens the dialog (made once, then reused) for a type and direction. */
    void openTransferDialog (int objectType, int transferDirection);

    StsBut& getCloseButton() const noexcept { return *panelButtons.front(); }
    StsBut* getButton (int buttonId) const noexcept;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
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
    /** Leaves bulk mode, shows CLOSE again and closes the dialog. */
    void endDialog();
    void closeDialog();

    EditorLayers* layers;
    TimerDeadline closeDeadline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecTrn)
};
