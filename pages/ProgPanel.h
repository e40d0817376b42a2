#pragma once

#include "widgets/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RecordBank;

/** The program page's program list: a grid over the program bank with the
    filter it was last given. Message thread only. */
class ProgPanel : public juce::Component
{
public:
    static constexpr int listWidth = 274;
    static constexpr int listHeight = 510;

    explicit ProgPanel (const RecordBank* programBank);
    ~ProgPanel() override;

    StsGrid& getGrid() noexcept { return grid; }

    void resized() override;

    /** The list's current filter (a GridListType and its argument). */
    int filterType = GridListType::none;
    int filterArgument = 0;

private:
    StsGrid grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgPanel)
};
