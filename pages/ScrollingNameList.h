#pragma once

#include "pages/NameListScroll.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The librarian's scrolling list of numbered names, shared by the LIBRARY
    view's list (its entries) and the PRESET BANK view's (the 64
    arrangements): a row per shown entry with its number and name, a press
    that picks a row, and a scroll bar with a draggable thumb, a track that
    steps every 200 ms while held, and the wheel. A pick is queued as a
    PanelEventWord (code 7, value the entry) and announced by an
    asynchronous change message; the parent reads and empties the queue.

    The rows come from rowEntries (an entry index per shown row); the name
    of an entry comes from the subclass. Message thread only. */
class ScrollingNameList : public juce::Component,
                          public juce::Timer,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster
{
public:
    static constexpr int rowHeight = NameListScroll::rowHeight;
    static constexpr int pickCode = 7;
    static constexpr int repeatMilliseconds = 200;

    ScrollingNameList();
    ~ScrollingNameList() override;

    /** Queues an event word with the code and selectedEntry, then announces
        it. */
    void postEvent (int code);

    /** A scroll step by delta rows (the track, the repeat timer, the
        wheel). */
    void scrollBy (int delta);

    int getNumRows() const noexcept { return (int) rowEntries.size(); }
    int getVisibleRows() const noexcept { return NameListScroll::visibleRows (getHeight()); }
    int getMaxTop() const noexcept { return NameListScroll::maxTop (getNumRows(), getHeight()); }
    bool showsScrollBar() const noexcept { return NameListScroll::hasScrollBar (getNumRows(), getHeight()); }
    int getThumbY() const noexcept { return NameListScroll::thumbY (scroll.scrollPosition, getNumRows(), getHeight()); }
    int getTopRow() const noexcept { return scroll.topRow; }
    int getScrollPosition() const noexcept { return scroll.scrollPosition; }

    /** The name drawn in a row for an entry index; empty for none. */
    virtual juce::String rowName (int entry) const = 0;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    /** Keys pass on. */
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;
    /** The list listens to nothing. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    //==============================================================================
    juce::Colour backgroundColour { 0xff373535 };
    /** The queue the parent reads and empties. */
    std::vector<juce::uint64> events;
    /** The entry index of each shown row. */
    std::vector<int> rowEntries;
    int pressedRow = -1;
    /** The entry picked by the last press on a row, -1 before the first. */
    int selectedEntry = -1;
    /** Rows are scrollBarX - 4 wide; the bar's track starts 3 px right. */
    int scrollBarX = 242;
    int numberFontHeight = 14;
    int nameFontHeight = 15;
    juce::Colour numberColour { 0xffaaaaaa }, numberColourHighlighted { 0xffeeeeee };
    juce::Colour nameColour { 0xffcccccc }, nameColourHighlighted { 0xffffffff };

protected:
    /** Shows the rows from the first, without touching the selection. */
    void scrollToTop();

    NameListScroll::State scroll;

private:
    void paintRow (juce::Graphics&, int row, bool highlighted, int y);

    bool scrollUp = false;
    bool draggingRows = false;
    bool draggingThumb = false;
    juce::Image thumb;
    bool thumbLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingNameList)
};
