#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

/** The About overlay: a darkened layer over the whole editor with the About
    picture, the version and three credit lines. It only asks to be closed (a
    change message on a click, or when its time is up); its owner closes it
    with closeAndDelete. The layer is translucent, so the editor behind it
    shows through. */
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    /** With closeAfterMs > 0 the panel asks to be closed after that time. */
    AboutPanel (MidiCntrState& engine, int closeAfterMs);
    ~AboutPanel() override;

    /** Closes a panel: stops its timer, hides it, ends its modal state and
        deletes it. Does nothing when there is no panel. */
    static void closeAndDelete (std::unique_ptr<AboutPanel>& panel);

    /** Stops the timer: the panel no longer asks to be closed when its time
        is up, only on a click. */
    void holdOpen();

    /** The version as the label shows it. */
    static juce::String versionText();

    /** The three credit lines. */
    static const juce::StringArray& creditLines();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Public so that tests can run the timer's tick without waiting. */
    void timerCallback() override;

    bool timerRunning = false;
    juce::Label versionLabel;

private:
    MidiCntrState& engine;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
