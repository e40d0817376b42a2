#pragma once

#include "engine/LatencySettings.h"
#include "widgets/RateSlider.h"
#include "widgets/StsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MidiCntrState;

/** The latency panel of the MIDI setup window: the sample rate, Logic's
    latency mode and the user delay of the current rate.

    A mode pick or a slider step takes effect at once: it sets the engine's
    latency (read by the audio thread from its next block) and saves the
    settings items it changed, so that a choice is never silently dropped
    with the window. Message thread. */
class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    /** Takes the host switch, the mode, the rate index (6, USER mode's
        delay, under Logic) and the user delays from the engine. */
    explicit MIDI_Sync (MidiCntrState& engine);
    ~MIDI_Sync() override;

    /** "44100 Hz" ... "192000 Hz" by sample-rate index; empty otherwise. */
    static juce::String rateText (int sampleRateIndex);

    /** "USER", "SMALL", "MEDIUM", "LARGE" for 400..403; empty otherwise. */
    static juce::String modeText (int mode);

    /** The mode menu of the mode label (Logic only). */
    void showModeMenu();

    /** A pick from the mode menu (400..403); anything else is a dismissal. */
    void modePicked (int mode);

    int getMode() const noexcept { return mode; }
    int getRateIndex() const noexcept { return rateIndex; }
    bool isHostLogic() const noexcept { return hostIsLogic != 0; }
    int getUserDelay (int index) const noexcept;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    StsLabel modeLabel;
    StsLabel rateLabel;
    RateSlider delaySlider;
    juce::Label delayLabel;

private:
    void showDelayControls (bool shouldShow);
    void takeSliderValue();
    void setEngineMode (int newMode);
    void setEngineUserDelay (int index, int milliseconds);

    MidiCntrState& engine;
    int hostIsLogic = 0;
    int mode = 0;
    int rateIndex = 0;
    std::array<int, LatencySettings::numUserDelays> userDelays {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
