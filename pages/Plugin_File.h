#pragma once

#include "pages/ScrollingNameList.h"

class VanticAudioProcessor;

/** The PRESET BANK view's list: the processor's 64 arrangements, one row
    each with its number and stored name (untrimmed), always all 64 in slot
    order. A press on the rows always selects an arrangement: below the last
    row it selects slot 63. It also reads and writes VST bank files.
    Message thread only; the bank is reached through PlugBank's locked
    copies. */
class Plugin_File : public ScrollingNameList
{
public:
    static constexpr int numSlots = 64;

    explicit Plugin_File (VanticAudioProcessor& processor);
    ~Plugin_File() override;

    juce::String rowName (int entry) const override;

    /** Writes the 64 arrangements as a VST bank file; a failure says why. */
    juce::Result saveBank (const juce::File& file);

    /** Replaces the 64 arrangements from a VST bank file and repaints; a
        file without a whole bank leaves them as they were (false). */
    bool loadBank (const juce::File& file);

    void mouseDown (const juce::MouseEvent&) override;

    /** Where the last press was. */
    juce::Point<int> pressPosition;

private:
    VanticAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
