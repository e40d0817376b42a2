#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class RecordBank;

/** Which records of a bank a grid lists (the first argument of
    StsGrid::setContent). */
namespace GridListType
{
enum
{
    /** Every record, 1 to the bank's count. */
    all = 0,

    /** Argument 0: the records below 4096 that are not empty; 1: those from
        4096 on; 100: every record from 4096 on; any other: none. */
    bankHalf = 1,

    /** The records whose (signed) category byte equals the argument. */
    category = 2,

    none = 3,

    /** The records with more than 20 payload bytes. */
    notEmpty = 4
};
}

/** The scrolling list from which the user picks a program or a multi: one
    row per listed record of a bank, with the record's four-digit number, its
    name and, for programs, its category.

    Every selection is reported as a PanelEventWord queued in the grid and
    announced by a change message; the owner then takes every queued word,
    in order (several posts may arrive with one change message). The page
    that owns the grid sets its look, gridId and subId right after
    construction. Message thread only. */
class StsGrid : public juce::Component,
                public juce::Timer,
                public juce::ChangeBroadcaster
{
public:
    /** The bank is read, never owned, and must outlive the grid. */
    explicit StsGrid (const RecordBank* source);
    ~StsGrid() override;

    /** Takes the widths of the number column, the name column and any
        further ones; clears the selection and scrolls to the top. */
    void setColumnWidths (const std::vector<int>& widths);

    /** Lists the bank's records by a GridListType and its argument; clears
        the selection (the selected record number stays) and scrolls to the
        top. Posts nothing. */
    void setContent (int listType, int argument);

    /** Lists the given record numbers, in their order, as setContent lists
        its own choice (for lists that a page builds itself). */
    void showRecords (const std::vector<int>& recordNumbers);

    /** Moves the selection by delta when the new index lies inside the list,
        bringing it into view and posting 14; then always posts 7. */
    void moveSelection (int delta);

    /** Selects every listed entry of that record number (14 for each, and
        with notify 7 after each); nothing when none is listed. */
    void selectByKey (int recordNumber, bool notify);

    /** Queues the word (code, gridId, gridId * 16 + subId, selectedRecord)
        and sends the change message. */
    void postEvent (int code);

    /** The queued words, oldest first; the queue is left empty. */
    std::vector<juce::uint64> takeEvents();

    /** The record number of an entry as four digits (plain from 1000 on);
        "0000" for an index outside the list. */
    juce::String formatNumber (int entryIndex) const;

    const std::vector<int>& getEntries() const noexcept { return entries; }
    int getShownCount() const noexcept { return (int) entries.size(); }
    int getListType() const noexcept { return listType; }
    int getListArgument() const noexcept { return listArg; }
    int getScrollValue() const noexcept { return scrollValue; }

    /** Index of the entry in the top row. Setting it moves the scroll
        position (and the thumb) along. */
    int getFirstRow() const noexcept { return firstRow; }
    void setFirstRow (int row);

    /** Rows that fit the grid's height; 0 while rowHeight is not above 0. */
    int getVisibleRows() const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** The 200 ms repeat of a press in the scroll column above or below the
        thumb: one row in repeatDirection. */
    void timerCallback() override;

    //==============================================================================
    // Set by the owner.

    /** Written into bits 32-47 of every word, and into bits 20-31 as
        gridId * 16 + subId fills bits 16-31 (the page's object type). */
    int gridId = 0;

    /** Added into bits 16-31 of every word (the channel). */
    int subId = 0;

    /** Width of the list area; the scroll column starts here. */
    int listWidth = 242;

    /** Pixel height of one row. A height of 0 or less shows no rows and
        takes no clicks on rows. */
    int rowHeight = 34;

    /** Columns a click is found in (the owners set 2). */
    int columnCount = 0;

    int numberFontHeight = 14;
    int nameFontHeight = 15;
    int categoryFontHeight = 11;

    /** Row fills the owners set beside selectedRowFill. Unselected rows are
        drawn without a fill, and the two further fills are kept for the
        owners only. */
    juce::Colour rowFill;
    juce::Colour selectedRowFill { 0x22606060 };
    juce::Colour furtherFills[2];

    juce::Colour numberColour { 0xffaaaaaa };
    juce::Colour nameColour { 0xffcccccc };
    juce::Colour categoryColour { 0xffbbbbbb };
    juce::Colour selectedNumberColour { 0xffeeeeee };
    juce::Colour selectedNameColour { 0xffffffff };
    juce::Colour selectedCategoryColour { 0xffffffff };

    // Set by the openers as well as by the grid.

    /** Index of the selected entry, -1 for none. */
    int selectedIndex = -1;

    /** Record number of the selected entry; survives setContent. */
    int selectedRecord = 1;

    /** 1 up, 0 down, for the repeat timer. */
    int repeatDirection = 0;

private:
    int maxFirst() const noexcept;
    bool overflows() const noexcept;
    int columnWidth (int column) const noexcept;
    int columnAt (int x) const noexcept;
    void showFrom (int row);
    void scrollTo (int requested);
    void select (int index);
    void resetView();
    void listRecords (int listType, int argument);
    void loadImages();
    void paintRows (juce::Graphics& g);
    void paintScrollColumn (juce::Graphics& g);

    static constexpr int thumbHeight = SkinGeometry::specOf (SkinGeometry::ImageId::gridThumb).height;
    static constexpr int scrollWidth = 36;

    const RecordBank* source;
    std::vector<juce::uint64> events;
    std::vector<int> entries;
    std::vector<int> columnWidths;
    int listType = GridListType::none;
    int listArg = 0;
    int firstRow = 0;
    int scrollValue = 0;
    int lastScrollValue = 0;
    int thumbY = 0;
    bool listPressed = false;
    bool thumbPressed = false;

    bool imagesLoaded = false;
    juce::Image background, thumb;
    juce::Image stretchedBackground, emptyGrid;
    juce::Image backBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsGrid)
};
