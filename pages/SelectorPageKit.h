#pragma once

#include "pages/SelectorKeypad.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <vector>

class StsBut;
class StsGrid;

/** What the setup page and the effect-chain selector build and draw alike:
    their buttons, the list's look and the button shadows (the keypad's
    rules are SelectorKeypad's). Message thread only. */
class SelectorPageKit
{
public:
    /** A button: caption, id, font height and home rectangle. */
    using ButtonRow = SelectorKeypad::ButtonRow;

    using ButtonGroup = std::vector<std::unique_ptr<StsBut>>;

    /** A button at its home rectangle, with the pages' box height and no
        pressed look. */
    static std::unique_ptr<StsBut> makeButton (const ButtonRow& desc);

    /** The list's rows, fonts and colours on both pages. */
    static void styleList (StsGrid& list);

    /** The button with that text in the groups, or nullptr. */
    static StsBut* findButton (const juce::String& text, std::initializer_list<const ButtonGroup*> groups);

    /** The shadow under every visible button of the groups, in their order. */
    static void paintShadows (juce::Graphics& g, std::initializer_list<const ButtonGroup*> groups);
};
