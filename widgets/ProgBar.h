#pragma once

#include "engine/ObjectReceiver.h"
#include "engine/TransferEngine.h"
#include "widgets/StsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FIFO_Class;

/** The receive progress dialog: the From and To id fields, START and CANCEL,
    a title, one progress line and a bar. It covers its parent with a dark
    veil, following the parent's size; its children sit at fixed places
    around the bar's reference point, at home (barX, barY) from homeOffset
    when they fit there. In a smaller dialog the group moves as little as
    needed to stay inside, and where even that is too low it closes up, so
    that the fields, START and CANCEL stay in reach at every size. Escape
    is CANCEL.

    START reads the range and starts a run of its ObjectReceiver; every
    change message of the transfer receiver hands the waiting replies to the
    run, one by one. CANCEL stops the run at once. When the run ends by itself
    the dialog clicks CANCEL on its own behalf, so whoever listens to CANCEL
    (the transfer panel) closes it either way.

    The dialog leaves the engine's transfer mode when it goes away, whoever
    deletes it and when: otherwise every later instrument message would go on
    being handed to a receiver that nobody reads. */
class ProgBar : public juce::Component,
                public juce::ChangeListener,
                public stsbutListener,
                public juce::Timer,
                private ObjectReceiver::Listener
{
public:
    /** The direction in which the dialog runs: receiving (the MIDI setup
        window's RECEIVE DATA code). */
    static constexpr int receiveDirection = 2012;

    static constexpr int cancelButtonId = 999;
    static constexpr int startButtonId = 999;

    /** Covers (0, 0, width, height) of its parent and listens to the
        engine's transfer receiver. */
    ProgBar (TransferEngine& engine, int width, int height);
    ~ProgBar() override;

    /** Prepares the dialog for one object type and direction: default range
        4096 to 8191, the title, an empty progress line. */
    void setup (int objectType, int direction);

    /** Reads and clamps the range, shows it in the (now disabled) fields and
        starts the run. */
    void start();

    /** Shows the progress line and the bar for the run's current id. */
    void showProgress();

    /** Where the home of the children's places lies in the dialog: the
        corner of the panel the dialog stands for when it covers more than
        that panel. */
    void setHomeOffset (juce::Point<int> offset);

    /** The bar's reference point where it stands now. */
    juce::Point<int> getBarOrigin() const noexcept { return barOrigin; }

    const ObjectReceiver& getReceiver() const noexcept { return receiver; }

    int getFirstId() const noexcept { return firstId; }
    int getLastId() const noexcept { return lastId; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;
    bool keyPressed (const juce::KeyPress&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsbutClicked (StsBut* button, int buttonId) override;

    /** The dialog's timer is never started. */
    void timerCallback() override {}

    //==============================================================================
    // The children. The transfer panel listens to cancelButton and shrinks
    // barFill before set-up.
    std::unique_ptr<juce::TextButton> focusHolder;
    std::unique_ptr<StsBut> cancelButton;
    std::unique_ptr<StsBut> startButton;
    std::unique_ptr<juce::TextButton> barFill;
    std::unique_ptr<juce::Label> statusLabel;
    std::unique_ptr<juce::TextButton> barBackground;
    std::unique_ptr<juce::TextEditor> fromField;
    std::unique_ptr<juce::TextEditor> toField;
    std::unique_ptr<juce::Label> fromLabel;
    std::unique_ptr<juce::Label> toLabel;
    std::unique_ptr<juce::Label> titleLabel;

    /** Full width of the bar, and the home of the reference point the
        children sit around. */
    static constexpr int barWidth = 384;
    static constexpr int barHeight = 24;
    static constexpr int barX = 400;
    static constexpr int barY = 300;

private:
    void receiveProgressChanged() override;
    void receiveRunEnded() override;

    TransferEngine& engine;
    FIFO_Class& transferReceiver;
    ObjectReceiver receiver;

    juce::Point<int> homeOffset;
    juce::Point<int> barOrigin { barX, barY };
    /** The ground under the group while it stands off its home. */
    juce::Rectangle<int> movedGroupArea;
    /** START was pressed: CANCEL stands in its place. */
    bool started = false;

    int direction = 0;
    int objectType = 0;
    int firstId = 0;
    int lastId = 0;

    std::vector<uint8_t> message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
