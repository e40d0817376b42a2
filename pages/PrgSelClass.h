#pragma once

#include "pages/PrgSelListener.h"
#include "pages/ProgPanel.h"
#include "widgets/TimerDeadline.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VanticAudioProcessor;

/** The per-channel program page with its program list. Until its controls
    are built it holds what the editor drives (the list and its grid, the
    channel shown, the delayed reload, the listeners) and shows its name.

    Every word its list reports goes to its PrgSelListeners. Its operations
    are virtual, so tests watch what the editor asks of it. Message thread
    only. */
class PrgSelClass : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::ChangeListener,
                    private juce::Timer
{
public:
    /** `ProgramReloadDelay`. */
    static constexpr int reloadDelayMs = 50;

    /** The `PageId` the page makes current when it is shown. */
    static constexpr int pageId = 122;

    explicit PrgSelClass (VanticAudioProcessor& processor);
    ~PrgSelClass() override;

    /** Adds a listener unless it is there already. */
    void addListener (PrgSelListener* listener);

    /** Shows the page for a channel in the rectangle, in front of its
        siblings. */
    virtual void showPage (int channel, int x, int y, int w, int h);

    /** A parameter of the shown channel changed. */
    virtual void parameterChanged (int row, int value);

    /** Reloads the page for a channel and program 50 ms from now; a request
        within that time starts the wait again. */
    void requestReload (int channel, int program);

    /** The reload itself, once the wait is over. */
    virtual void reload (int channel, int program);

    /** Runs a pending reload now (tests). */
    void timerCallback() override;
    bool isReloadPending() const { return isTimerRunning(); }

    ProgPanel& getProgPanel() noexcept { return programList; }
    int getShownChannel() const noexcept { return shownChannel; }

    void resized() override;
    void paint (juce::Graphics&) override;

    /** True while the editor shows the page. */
    bool shown = false;

    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

protected:
    VanticAudioProcessor& processor;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ProgPanel programList;
    juce::CriticalSection listenerLock;
    juce::Array<PrgSelListener*> listeners;
    int shownChannel = 0;
    int reloadChannel = 0;
    int reloadProgram = 0;
    TimerDeadline reloadDeadline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrgSelClass)
};
