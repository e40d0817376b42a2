/*
 * Provides the shared behaviour of a scrolling, numbered name list. A press in the row area picks
 * the row's entry and queues a pick word. A press in the scroll bar either grabs the thumb or
 * steps once and starts a repeat timer that mouseUp stops. Drags move the thumb, or scroll when
 * rows are dragged past an edge, and the wheel steps one row. All scrolling goes through the
 * NameListScroll helpers acting on the shared scroll state, and paint draws from that state.
 */
#include "pages/ScrollingNameList.h"

#include "model/PanelEventWord.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

ScrollingNameList::ScrollingNameList()
{
    setOpaque (true);
    // A press takes the focus; keys still pass on to the window's note
    // player (keyPressed consumes none).
    setWantsKeyboardFocus (true);
}

ScrollingNameList::~ScrollingNameList()
{
    // This stops the timer so no repeat step can fire during destruction.
    stopTimer();
}

void ScrollingNameList::postEvent (int code)
{
    // The word carries selectedEntry, the entry index rather than the row. A change message is
    // asynchronous and several messages can merge into one callback, so the parent must drain
    // every queued word.
    events.push_back (PanelEventWord::make (code, 0, 0, selectedEntry));
    sendChangeMessage();
}

void ScrollingNameList::scrollBy (int delta)
{
    // step reports whether the state changed, so repaint happens only then.
    if (NameListScroll::step (scroll, delta, getNumRows(), getHeight()))
        repaint();
}

void ScrollingNameList::scrollToTop()
{
    // The old highlight is dropped because the rows are new; selectedEntry is kept.
    pressedRow = -1;
    scroll.topRow = 0;
    scroll.scrollPosition = 0;
    // The rows are new: the next step applies even when it asks for the
    // position last asked for before.
    scroll.lastRequest.reset();
}

//==============================================================================
void ScrollingNameList::mouseDown (const juce::MouseEvent& e)
{
    draggingRows = false;
    draggingThumb = false;

    if (isShowing())
        grabKeyboardFocus();

    const int x = e.x, y = e.y;
    const int rows = getNumRows();

    // The row area is strictly between x 0 and the margin before the bar, so a press exactly on
    // either edge does nothing.
    if (x > 0 && x < scrollBarX - NameListScroll::rowsMargin)
    {
        draggingRows = true;
        pressedRow = NameListScroll::rowAt (y, scroll.topRow);

        // A press below the last row picks the last row. With 3 rows, a hit on row 5 becomes row
        // 2. With no rows, pressedRow becomes -1 and no event is posted.
        if (pressedRow >= rows)
        {
            pressedRow = rows - 1;

            if (rows == 0)
                return;
        }

        selectedEntry = rowEntries[(size_t) pressedRow];
        repaint();
        postEvent (pickCode);
        return;
    }

    if (x > scrollBarX - NameListScroll::rowsMargin && showsScrollBar())
    {
        const int top = getThumbY();

        // A hit strictly inside the thumb starts a thumb drag. Otherwise a press at or above its
        // top steps up and a press below steps down, repeating every 200 ms until mouseUp.
        if (y > top && y < top + NameListScroll::thumbHeight)
        {
            draggingThumb = true;
            return;
        }

        scrollUp = y <= top;
        scrollBy (scrollUp ? -1 : 1);
        startTimer (repeatMilliseconds);
    }
}

void ScrollingNameList::mouseDrag (const juce::MouseEvent& e)
{
    const int rows = getNumRows();

    // The return means a thumb drag never runs the row-drag scrolling below. A request is made
    // only when the position differs from the last one.
    if (draggingThumb)
    {
        // The position is taken clamped, so a long list's last track pixel
        // cannot ask for a row past the end.
        const auto position = NameListScroll::thumbDragPosition (e.y, rows, getHeight());

        if (position && scroll.lastRequest != *position)
        {
            NameListScroll::request (scroll, *position, rows, getHeight());
            repaint();
        }
        return;
    }

    // Rows dragged past either end scroll one row per drag event, the thumb
    // following, as the track does; a list that fits does not move.
    if (draggingRows && showsScrollBar())
    {
        // Each drag event beyond an edge steps by one row.
        if (e.y > getHeight())
            scrollBy (1);
        else if (e.y < 0 && scroll.topRow > 0)
            scrollBy (-1);
    }
}

void ScrollingNameList::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void ScrollingNameList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! showsScrollBar())
        return;

    // A negative deltaY, the wheel turned down, steps one row down; a zero delta steps by 0.
    scrollBy (wheel.deltaY < 0.0f ? 1 : wheel.deltaY > 0.0f ? -1
                                                            : 0);
}

bool ScrollingNameList::keyPressed (const juce::KeyPress&)
{
    return false;
}

void ScrollingNameList::resized()
{
}

void ScrollingNameList::timerCallback()
{
    // This repeats the direction chosen at the press.
    scrollBy (scrollUp ? -1 : 1);
}

void ScrollingNameList::changeListenerCallback (juce::ChangeBroadcaster*)
{
}

//==============================================================================
void ScrollingNameList::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const int rows = getNumRows();
    // Rows are drawn from topRow, never more than fit or exist.
    const int shown = juce::jmin (getVisibleRows(), rows);

    for (int i = 0; i < shown; ++i)
    {
        const int row = scroll.topRow + i;

        if (row >= 0 && row < rows)
            paintRow (g, row, row == pressedRow, rowHeight * i);
    }

    if (! showsScrollBar())
        return;

    // The track starts 3 px right of scrollBarX and is 24 px wide.
    const juce::Rectangle<float> track ((float) scrollBarX + 3.0f, 0.0f, 24.0f, (float) getHeight());
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    // The thumb image is loaded on the first paint that shows the bar.
    if (! thumbLoaded)
    {
        thumb = skinImage (SkinGeometry::ImageId::listThumb);
        thumbLoaded = true;
    }

    g.setOpacity (1.0f);
    g.drawImageAt (thumb, scrollBarX + 2, getThumbY());
}

void ScrollingNameList::paintRow (juce::Graphics& g, int row, bool highlighted, int y)
{
    // With the default scrollBarX of 242, rows are 238 px wide.
    const int width = scrollBarX - 4;

    if (width <= 0)
        return;

    // Clip and origin make the drawing row-local, and the saved state restores them for the next
    // row.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (0, y, width, rowHeight);
    g.setOrigin (0, y);

    g.fillAll (backgroundColour);
    const juce::Rectangle<float> box (0.0f, 4.0f, (float) width, 26.0f);
    g.setColour (highlighted ? juce::Colour (0xff7b7f95) : juce::Colour (0xff3b3b43));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int style = highlighted ? juce::Font::bold : juce::Font::plain;
    g.setFont (FontResolver::arial ((float) numberFontHeight, style));
    g.setColour (highlighted ? numberColourHighlighted : numberColour);
    // The number is the row's position plus one, not the entry index; the name comes from the
    // entry through rowName.
    g.drawSingleLineText (juce::String (row + 1), 7, 18);

    const int entry = rowEntries[(size_t) row];
    g.setFont (FontResolver::arial ((float) nameFontHeight, style));
    g.setColour (highlighted ? nameColourHighlighted : nameColour);
    g.drawSingleLineText (rowName (entry), 44, 22);
}
