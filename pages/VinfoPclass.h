#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiCntrState;

/** The virtual-parameter page: one channel's table of virtual parameters.
    Until its table is built it holds what the editor drives (the channel,
    the shown flag, the event queue) and shows its name. Message thread
    only. */
class VinfoPclass : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    explicit VinfoPclass (MidiCntrState& engine);
    ~VinfoPclass() override;

    void setChannel (int newChannel);
    int getChannel() const noexcept { return channel; }

    void paint (juce::Graphics&) override;

    bool shown = false;

    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

protected:
    MidiCntrState& engine;

private:
    int channel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinfoPclass)
};
