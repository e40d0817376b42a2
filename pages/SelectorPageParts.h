#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <vector>

class LCD_Comp;
class StsBut;
class StsGrid;

/** What the setup page and the effect-chain selector build and draw alike:
    their buttons, the list's look, the button shadows and the keypad with
    its steps. Message thread only. */
class SelectorPageParts
{
public:
    /** Keypad ids (ids repeat across a page's groups, so a button is found
        in its group before its id is read). */
    static constexpr int clearId = 99;
    static constexpr int enterId = 100;
    static constexpr int stepDownId = 200;
    static constexpr int stepUpId = 201;

    /** A button: caption, id, home rectangle and font height. */
    struct ButtonSpec
    {
        const char* text;
        int id;
        int x, y, w, h;
        float fontHeight;
    };

    using ButtonGroup = std::vector<std::unique_ptr<StsBut>>;

    /** A button at its home rectangle, with the pages' box height and no
        pressed look. */
    static std::unique_ptr<StsBut> makeButton (const ButtonSpec& spec);

    /** The list's rows, fonts and colours on both pages. */
    static void styleList (StsGrid& list);

    /** The button with that text in the groups, or nullptr. */
    static StsBut* findButton (const juce::String& text, std::initializer_list<const ButtonGroup*> groups);

    /** The shadow under every visible button of the groups, in their order. */
    static void paintShadows (juce::Graphics& g, std::initializer_list<const ButtonGroup*> groups);

    /** A keypad press: digits type into the display, Clear forgets them,
        Enter lists every record that is not empty (the filter becomes that)
        and picks the typed number, the steps move the selection. */
    static void pressKeypad (int buttonId, LCD_Comp& display, StsGrid& list, int& filterType, int& filterArgument);
};
