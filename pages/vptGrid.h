#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiCntrState;

/** The table of the virtual-parameter page: one row per virtual parameter
    of the program on a channel (its unique id, name, sub-system, assigned
    controller and entry value), 39 rows of which as many as fit are shown,
    with a scroll bar of its own.

    A press on the controller or value cell of a listed parameter queues
    event 6 and sends the change message; the page takes the queue and reads
    the selected row and column. Message thread only. */
class vptGrid : public juce::Component,
                public juce::Timer,
                public juce::ChangeListener,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int numColumns = 7;
    static constexpr int numRows = 39;
    static constexpr int rowHeight = 36;
    static constexpr int contentWidth = 775;
    static constexpr int thumbHeight = 43;
    static constexpr int barWidth = 36;

    /** The events it queues: a press on a listed controller or value
        cell, a double-click and a pop-up-menu press in the cells (the page
        acts only on the first). */
    static constexpr int valueCellPressed = 6;
    static constexpr int cellDoubleClicked = 13;
    static constexpr int cellMenuPressed = 91;

    /** Left edges and widths of the columns. */
    static constexpr int columnLeft[numColumns] = { 0, 45, 385, 485, 645, 705, 765 };
    static constexpr int columnWidth[numColumns] = { 45, 340, 100, 160, 60, 60, 0 };

    explicit vptGrid (MidiCntrState& engine);
    ~vptGrid() override;

    void setChannel (int newChannel);
    int getChannel() const noexcept { return channel; }

    /** The text of one cell of the table of the program on a channel; empty
        for a row at or beyond the parameter count (a table of fewer than
        four parameters lists none) and for any column outside 0 to 5. */
    static juce::String cellText (MidiCntrState& engine, int channel, int row, int column);

    /** How many parameters the table of the channel's program lists. */
    static int entryCount (MidiCntrState& engine, int channel);

    /** The queued events, oldest first; the queue is left empty. */
    std::vector<int> takeEvents();

    int getSelectedRow() const noexcept { return selectedRow; }
    int getSelectedColumn() const noexcept { return selectedColumn; }
    int getFirstRow() const noexcept { return firstRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }

    /** Rows that fit the table's height, at most 39. */
    int getVisibleRows() const noexcept;

    /** The largest scroll position: the rows that do not fit. */
    int getMaxScroll() const noexcept;

    /** Where the thumb's top sits for the current scroll position. */
    int getThumbY() const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    /** The 200 ms repeat of a press on the scroll bar above or below the
        thumb: one row in the direction of the press. */
    void timerCallback() override;

    /** Nothing registers the table as a listener. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    void applyScroll (int position);
    void queue (int event);
    void loadImages();
    void paintRows (juce::Graphics& g, int visibleRows);
    void paintScrollBar (juce::Graphics& g, int visibleRows);

    MidiCntrState& engine;
    int channel = 0;

    int selectedRow = -1;
    int selectedColumn = 0;
    int firstRow = 0;
    int scrollPosition = 0;
    int lastApplied = 0;
    int repeatStep = 0;

    bool pressedInTable = false;
    bool draggingThumb = false;
    juce::Point<int> pressPosition;

    int width = 0;
    int height = 0;

    std::vector<int> events;

    bool imagesLoaded = false;
    juce::Image background, thumb;

    /** Made once per size: the background under the rows with the fixed
        lines, and the background stretched for the veil over them. */
    juce::Image underlay, overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (vptGrid)
};
