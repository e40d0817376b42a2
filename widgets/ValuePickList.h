#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZJQClass;

/** Offers every value of a format between minValue and maxValue in a pop-up
    list (the items of buildPickItems, in the pop-up menu look) and calls
    onChosen with the value the user picks, or with pickDismissedValue when
    the list is closed without a choice. Message thread only. */
void pickValue (const ZJQClass& model, int formatCode, int minValue, int maxValue, std::function<void (int chosenValue)> onChosen);
