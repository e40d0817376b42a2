#pragma once

#include "pages/ChannelCntrClass.h"
#include "widgets/WheelCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VanticAudioProcessor;

/** The CONTROLS page: one channel's controllers, its wheels, and a small
    picture of every channel's faders and wheels. Until its controls are
    built it holds what the editor drives (the channel shown, the wheels, the
    sixteen pictures, the bounds and the event queue) and shows its name.

    Its operations are virtual, so tests watch what the editor asks of it.
    Message thread only. */
class kontrols : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int panelWidth = 950;
    static constexpr int panelTop = 20;

    explicit kontrols (VanticAudioProcessor& processor);
    ~kontrols() override;

    /** Shows channel 0..15 (others are ignored). */
    virtual void selectChannel (int channel);

    /** Sets the bounds and centres the panel in them. */
    virtual void setPageBounds (int x, int y, int w, int h);

    /** Re-reads every channel's controller rows; sends nothing. */
    virtual void refreshAll();

    /** A controller row changed; sends nothing. */
    virtual void parameterChanged (int row, int value);

    int getShownChannel() const noexcept { return shownChannel; }

    WheelCnt& getModWheel() noexcept { return modWheel; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    ChannelCntrClass& getStripPicture (int channel) { return *stripPictures[(size_t) channel]; }

    void paint (juce::Graphics&) override;

    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** What the page's controls reported (PanelEventWords), oldest first;
        the editor empties it after each change message. */
    std::vector<juce::uint64> events;

protected:
    VanticAudioProcessor& processor;

private:
    int panelLeft() const noexcept { return (getWidth() - panelWidth) / 2; }

    int shownChannel = 0;
    WheelCnt pitchWheel { 64, true };
    WheelCnt modWheel { 0, false };
    std::array<std::unique_ptr<ChannelCntrClass>, 16> stripPictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (kontrols)
};
