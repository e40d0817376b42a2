#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

class ZJQClass;

/** The items of a value pick list: for every value v from minValue up to
    maxValue, in ascending order, the pair (v + 1000, the text of v in the
    format). Empty when minValue > maxValue.

    The id 0 means "dismissed" to a pop-up menu, so the value -1000 is never
    offered; values whose id would not fit in an int are left out as well. */
std::vector<std::pair<int, juce::String>> buildPickItems (const ZJQClass& model, int formatCode, int minValue, int maxValue);

/** The value a pick list reports when it is closed without a choice. */
constexpr int pickDismissedValue = -1000;

/** The distance between a pick list item's id and its value. */
constexpr int pickItemIdOffset = 1000;
