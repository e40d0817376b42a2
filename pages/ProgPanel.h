#pragma once

#include "widgets/StsBut.h"
#include "widgets/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LCD_Comp;
class MidiCntrState;

/** The program page's program list: a grid of the program bank's numbered,
    non-empty programs, bank and category buttons that filter it, a keypad
    that selects a program by its number, "-" and "+" that step the
    selection, and CLOSE.

    The list is passive: it registers no listener. The program page listens
    to every button and to the grid, and hands each pressed button to
    actOnButton, which does what the button stands for. While open it covers
    the whole page; the page keeps its program display in front of it.
    Message thread only. */
class ProgPanel : public juce::Component
{
public:
    /** The grid's size. */
    static constexpr int listWidth = 274;
    static constexpr int listHeight = 510;

    /** Where a button was found, in the order actOnButton looks. */
    enum class ButtonRole
    {
        filter,
        category,
        close,
        keypad,
        none
    };

    /** The list of the engine's program bank, hidden until showPage. */
    explicit ProgPanel (MidiCntrState& engine);
    ~ProgPanel() override;

    /** Shows the list over the page's whole area (width x height), in front
        of its siblings, with every button back at its home position. The
        program page stays the current page: the list is a part of it. */
    void showPage (int channel, int width, int height);

    /** Does what a pressed button of the list stands for. Ids repeat across
        the groups (FACTORY, CLOSE and "0" are all 0), so the button is looked
        up in the filter list, the category list, as CLOSE, then in the keypad
        list, and only then is its id read. The keypad types into the
        display's number entry. CLOSE is left to the page, which closes the
        list. */
    ButtonRole actOnButton (const StsBut* button, LCD_Comp& display);

    StsGrid& getGrid() noexcept { return grid; }
    const juce::OwnedArray<StsBut>& getFilterButtons() const noexcept { return filterButtons; }
    const juce::OwnedArray<StsBut>& getCategoryButtons() const noexcept { return categoryButtons; }
    const juce::OwnedArray<StsBut>& getKeypadButtons() const noexcept { return keypadButtons; }
    StsBut& getCloseButton() noexcept { return closeButton; }

    //==============================================================================
    /** Clicks on the background stay here and do not reach the page. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** True from showPage until the page closes the list. */
    bool shown = false;

    /** The filter and category buttons last pressed; one of the two is lit
        once either has been pressed. */
    int litFilter = 0;
    int litCategory = 0;

    /** The list's current filter (a GridListType and its argument). */
    int filterType = GridListType::none;
    int filterArgument = 0;

private:
    void lightOnly (StsBut& button);
    void showList (int listType, int argument);

    StsGrid grid;
    StsBut closeButton;
    juce::OwnedArray<StsBut> keypadButtons;
    juce::OwnedArray<StsBut> filterButtons;
    juce::OwnedArray<StsBut> categoryButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgPanel)
};
