#pragma once

#include "widgets/BigKnob.h"
#include "widgets/LCD_Comp.h"
#include "widgets/StsBut.h"
#include "widgets/StsGrid.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The shared design of the object selector pages (keymaps, velocity
    patterns, intonation tables, shift patterns, songs, algorithms): a grid of
    one store's records in a framed box, a plain display, a big knob and two
    step buttons that move the selection, a keypad that types a number, hidden
    filter buttons (one blank one shown) with ALL, and EDIT, LIBRARY and OK.

    The page reports in `events`, announced by its change message: every word
    of its grid unchanged, and a code-13 word for OK. Buttons are told apart
    by object, never by id: ids repeat across the lists. Message thread only. */
class ObjectSelectorPage : public juce::Component,
                           public juce::ChangeListener,
                           public stsbutListener,
                           public juce::ChangeBroadcaster
{
public:
    /** What tells the members apart. */
    struct Member
    {
        const char* name;
        int pageObjectType;
        int pageId;
        int parkingX;
        /** The object type of the store the grid lists. */
        int storeType;
        /** The grid's id; the list mode when negative. */
        int gridId = -1;
        /** Where the display sits in the page box. */
        int displayX = 160;
        int displayY = 44;
        /** Box height of the hidden category filters; none when 0. */
        int categoryBoxHeight = 0;
    };

    static constexpr int parkingY = -3000;
    static constexpr int parkedSize = 50;
    static constexpr int boxWidth = 950;
    static constexpr int boxHeight = 598;

    /** The lists' lengths once the first opening has added its blank filter
        and its ALL; later openings add nothing. */
    static constexpr int filterCountWithoutCategories = 26;
    static constexpr int categoryCount = 21;
    static constexpr int keypadCount = 14;

    ObjectSelectorPage (MidiCntrState& engine, const Member& member);
    ~ObjectSelectorPage() override;

    const Member& getMember() const noexcept { return member; }

    /** The opening: the list mode, a new grid over the store for the
        channel listing every record that is not empty, the display's texts
        (which end any typing), and the number selected when it is listed.
        The blank filter and ALL are added at the first opening only. */
    virtual void open (int channel, int number);

    /** Shows the page laid out in the rectangle; which sibling lies in
        front, and which page is current, is for its owner to say. */
    virtual void showPage (int x, int y, int w, int h);

    /** Lays the page out in the rectangle, shown or not. The widgets keep
        their places in the page box, which is centred horizontally. */
    void setPageBounds (int x, int y, int w, int h);

    /** The closing: bounds saved, hidden and parked off-screen. */
    virtual void close();

    StsGrid* getGrid() noexcept { return grid.get(); }
    LCD_Comp& getDisplay() noexcept { return *display; }
    BigKnob& getKnob() noexcept { return *knob; }
    StsBut& getOkButton() noexcept { return *okButton; }
    StsBut& getEditButton() noexcept { return *editButton; }
    StsBut& getLibraryButton() noexcept { return *libraryButton; }
    const juce::OwnedArray<StsBut>& getFilterButtons() const noexcept { return filterButtons; }
    const juce::OwnedArray<StsBut>& getKeypadButtons() const noexcept { return keypadButtons; }
    const juce::OwnedArray<StsBut>& getCommandButtons() const noexcept { return commandButtons; }
    juce::Rectangle<int> getBox() const noexcept { return box; }
    int getLitFilter() const noexcept { return litFilter; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsbutClicked (StsBut* button, int buttonId) override;

    //==============================================================================
    int listMode = 0;
    juce::Rectangle<int> savedBounds;

    /** The GridListType and argument last asked of the grid. */
    int listType = 0;
    int listArgument = 0;

    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

protected:
    MidiCntrState& engine;

private:
    void addFilterButton (const juce::String& text, int id, int buttonBoxHeight);
    void filterPressed (int index);
    void placeInBox (juce::Component& child, juce::Rectangle<int> inBox);
    void renderBackground();

    const Member member;

    juce::OwnedArray<StsBut> commandButtons;
    StsBut* editButton = nullptr;
    StsBut* libraryButton = nullptr;
    StsBut* okButton = nullptr;

    std::unique_ptr<BigKnob> knob;
    // The knob's turns that the list has followed.
    int knobTurnsApplied = 0;
    juce::OwnedArray<StsBut> keypadButtons;
    juce::OwnedArray<StsBut> filterButtons;
    std::unique_ptr<LCD_Comp> display;
    std::unique_ptr<StsGrid> grid;

    int litFilter = 0;
    bool openedBefore = false;

    juce::Rectangle<int> box;
    juce::Rectangle<int> gridFrame;
    juce::Rectangle<int> displayFrame;

    // Everything under the children, drawn once per layout.
    juce::Image background;
    bool backgroundStale = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectSelectorPage)
};
