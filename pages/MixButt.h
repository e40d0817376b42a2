#pragma once

#include "pages/NameSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The MIXER page's header row: a "Chn. n" caption and a program slot above
    each of the 16 strips, with the lines that part the channels. It is also
    what stays of the page above the program page in Program mode, as the
    channel switch. The page listens to the slots. Message thread only. */
class MixButt : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int numSlots = 16;
    static constexpr int slotPitch = 61;
    static constexpr int slotTop = 18;
    static constexpr int rowWidth = 944;
    static constexpr int rowHeight = 62;

    MixButt();
    ~MixButt() override;

    NameSlot& slot (int channel) { return *slots[(size_t) channel]; }

    /** The caption above channel k's slot ("Chn. " and k + 1), and the box
        it is centred in. */
    static juce::String captionOf (int k) { return "Chn. " + juce::String (k + 1); }
    static juce::Rectangle<int> captionArea (int k) { return { slotPitch * k - 1, 2, NameSlot::width, 14 }; }

    void paint (juce::Graphics&) override;

private:
    std::array<std::unique_ptr<NameSlot>, numSlots> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixButt)
};
