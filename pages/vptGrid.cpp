/*
 * Draws and drives the virtual-parameter table. cellText and entryCount read cells straight from
 * the channel's program edit tables under the model lock. paint layers the rows between a
 * stretched background and a faint veil of the same picture. applyScroll clamps every scroll and
 * sets firstRow, the row paintRows starts from. A press on the bar beside the cells steps once,
 * then the timer repeats the step until mouseUp. Cell presses queue numbered events and send a
 * change message, and the listener collects them with takeEvents. All layout uses the height
 * cached by resized.
 */
#include "pages/vptGrid.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// Opacities out of 255: the underlay under the rows at 0xe6, the veil over everything at 0x40.
constexpr juce::uint8 vptGridUnderAlpha = 0xe6;
constexpr juce::uint8 vptGridOverAlpha = 0x40;
constexpr juce::uint32 vptGridLineColour = 0xffffffff;
constexpr juce::uint32 vptGridSelectedFill = 0x22606060;
constexpr juce::uint32 vptGridText = 0xffaaaaaa;
constexpr juce::uint32 vptGridSelectedText = 0xffffffff;
constexpr juce::uint32 vptGridBarFill = 0x50323030;
constexpr juce::uint32 vptGridBarOutline = 0x5a4b4f57;
// The bar and thumb sit right of contentWidth (775), where mouseDown treats presses as scroll-bar
// presses.
constexpr int vptGridBarX = 778;
constexpr int vptGridBarWidth = 24;
constexpr int vptGridThumbX = 777;
constexpr int vptGridRepeatMs = 200;
constexpr int vptGridLinesRight = 765;

// A thumb drag maps the pointer's y, less this offset, over this range.
constexpr int vptGridDragOffset = 23;
constexpr int vptGridDragRange = 498;

// The smallest table that still lists parameters: 4 bytes of count and
// four entries of 4 bytes.
constexpr int vptGridSmallestListedTable = 20;

const char* const vptGridSubSystems[] = { "Global", "Synth", "Aux 1", "Aux 2", "Prg Insert",
                                          "Layer Insert 1", "Layer Insert 2", "Layer Insert 3", "Layer Insert 4", "Layer Insert 5",
                                          "Layer Insert 6", "Layer Insert 7", "Layer Insert 8" };

struct VptGridControllerName
{
    int controller;
    const char* text;
};

const VptGridControllerName vptGridControllerNames[] = {
    { 1, "MOD WHEEL" },
    { 2, "BREATH" },
    { 3, "KNOB 4" },
    { 9, "KNOB 4" },
    { 11, "CC PEDAL" },
    { 14, "KNOB 1" },
    { 17, "KNOB 2" },
    { 18, "KNOB 3" },
    { 24, "SLIDER 1" },
    { 25, "SLIDER 2" },
    { 26, "SLIDER 3" },
    { 27, "SLIDER 4" },
    { 28, "SLIDER 5" },
    { 29, "VARIATION" },
    { 64, "SW.PEDAL 1" },
    { 66, "SW.PEDAL 2" },
    { 67, "SW.PEDAL 3" },
    { 69, "Switch 4" },
    { 85, "SWITCH 1" },
    { 86, "SWITCH 2" },
    { 87, "SWITCH 3" },
    { 89, "SWITCH 4" },
    { 90, "SWITCH 5" },
    { 128, "Description" },
};

// Named controllers win, so 3 and 9 both read KNOB 4 and 128 reads Description. Otherwise
// negatives read NONE, 7 gives CONTROLLER #7 and 200 gives CC# 200.
juce::String vptGridControllerText (int controller)
{
    for (const auto& named : vptGridControllerNames)
        if (named.controller == controller)
            return named.text;

    if (controller < 0)
        return "NONE";
    if (controller <= 127)
        return "CONTROLLER #" + juce::String (controller);
    return "CC# " + juce::String (controller);
}

bool vptGridCentred (int column) noexcept
{
    return column == 0 || column == 2 || column == 4 || column == 5;
}
} // namespace

vptGrid::vptGrid (MidiCntrState& owner)
    : engine (owner)
{
    setWantsKeyboardFocus (false);
}

vptGrid::~vptGrid()
{
    // Stops the repeat timer so it cannot fire into a destroyed table.
    stopTimer();
}

void vptGrid::setChannel (int newChannel)
{
    // Selection and scroll stay where they were.
    channel = newChannel;
    repaint();
}

//==============================================================================
int vptGrid::entryCount (MidiCntrState& engine, int channel)
{
    if (! juce::isPositiveAndBelow (channel, engine.model.programEdits.size()))
        return 0;

    // The edit buffer reads its bytes bounded at both ends: a stray layer
    // count or long effect items find nothing, never memory past the record.
    const int tableSize = engine.model.programEdits[channel]->getTailBlockSize();
    // 20 bytes lists 4 entries, 23 bytes also 4 (integer division), and 16 bytes lists none.
    return tableSize >= vptGridSmallestListedTable ? (tableSize - 4) / 4 : 0;
}

juce::String vptGrid::cellText (MidiCntrState& engine, int channel, int row, int column)
{
    // Rows beyond the list return empty before the lock is taken.
    if (row < 0 || row >= entryCount (engine, channel))
        return {};

    const juce::ScopedLock sl (engine.model.getLock());
    const auto& tables = engine.model.programEdits[channel]->getTables();

    switch (column)
    {
        case 0:
            return juce::String (tables.assignmentIds[row]);

        case 1:
            return tables.nameOf (row);

        case 2:
        {
            // A sources list shorter than the row defaults to Global; an index outside the 13
            // names gives empty text.
            if (row >= tables.assignmentSources.size())
                return vptGridSubSystems[0];
            const int index = tables.assignmentSources[row];
            return juce::isPositiveAndBelow (index, (int) std::size (vptGridSubSystems)) ? vptGridSubSystems[index] : "";
        }

        case 3:
        {
            // 127 and above: the parameter's own id names the controller.
            const int controller = tables.assignmentControllers[row];
            // Controller 130 with id 45 reads CONTROLLER #45, while column 4 still shows # 130.
            return vptGridControllerText (controller >= 127 ? tables.assignmentIds[row] : controller);
        }

        case 4:
            return "# " + juce::String (tables.assignmentControllers[row]);

        case 5:
        {
            const int value = tables.assignmentValues[row];
            return value < 0 ? juce::String ("---") : juce::String (value);
        }

        default:
            return {};
    }
}

std::vector<int> vptGrid::takeEvents()
{
    return std::exchange (events, {});
}

//==============================================================================
int vptGrid::getVisibleRows() const noexcept
{
    // Before the first resized, height is 0 and no rows show; 540 px gives 15 rows.
    return juce::jlimit (0, numRows, height / rowHeight);
}

int vptGrid::getMaxScroll() const noexcept
{
    // 540 px gives 39 - 15 = 24; a table 1404 px or taller cannot scroll.
    return juce::jmax (0, numRows - height / rowHeight);
}

int vptGrid::getThumbY() const noexcept
{
    // The bar's travel over the rows that do not fit; a table too low for
    // the thumb, or one that shows every row, keeps it at the top.
    const int travel = height - thumbHeight;
    const int hidden = numRows - getVisibleRows();
    if (travel <= 0 || hidden <= 0)
        return 0;
    // Height 540: travel 497, 24 hidden rows, position 12 → 12 * 497 / 24 = 248. The 64-bit
    // product avoids overflow.
    return (int) ((juce::int64) scrollPosition * travel / hidden);
}

void vptGrid::applyScroll (int position)
{
    // Compares the unclamped request, so an out-of-range step is still clamped and repainted.
    if (position == lastApplied)
        return;

    scrollPosition = juce::jlimit (0, getMaxScroll(), position);
    lastApplied = scrollPosition;
    // firstRow stays at or below 38; mouseDrag's edge path may later move it without touching
    // scrollPosition.
    firstRow = juce::jmin (scrollPosition, numRows - 1);
    repaint();
}

void vptGrid::resized()
{
    width = getWidth();
    height = getHeight();
}

//==============================================================================
void vptGrid::mouseDown (const juce::MouseEvent& e)
{
    pressedInTable = false;
    draggingThumb = false;
    pressPosition = e.getPosition();

    const int x = e.x;
    const int y = e.y;

    int column = 0;
    // A column matches only strictly inside its edges, so x on an edge or between 766 and 774
    // keeps column 0.
    for (int c = 0; c < numColumns; ++c)
        if (x > columnLeft[c] && x < columnLeft[c] + columnWidth[c])
            column = c;

    // A press at x ≤ 0 or exactly 775 only resets the flags and pressPosition.
    if (x > 0 && x < contentWidth)
    {
        pressedInTable = true;
        // y 80 with firstRow 10 selects row 12, whether or not that row is listed.
        const int row = juce::jlimit (0, numRows - 1, y / rowHeight + firstRow);
        selectedRow = row;
        selectedColumn = column;

        // A pop-up press on a listed value cell queues both events.
        if ((column == 4 || column == 5) && row < entryCount (engine, channel))
            queue (valueCellPressed);
        if (e.mods.isPopupMenu())
            queue (cellMenuPressed);
        repaint();
    }
    else if (x > contentWidth)
    {
        const int thumbY = getThumbY();
        // A press strictly inside the thumb starts a drag, with no repeat.
        if (y > thumbY && y < thumbY + thumbHeight)
        {
            draggingThumb = true;
            return;
        }

        // A press at or above the thumb's top steps up, below it down; the step applies at once,
        // then every 200 ms.
        repeatStep = y <= thumbY ? -1 : 1;
        applyScroll (scrollPosition + repeatStep);
        startTimer (vptGridRepeatMs);
    }
}

void vptGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.x > 0 && e.x < contentWidth)
        queue (cellDoubleClicked);
}

void vptGrid::queue (int event)
{
    events.push_back (event);
    // Change messages arrive asynchronously, so several events may queue before takeEvents.
    sendChangeMessage();
}

void vptGrid::timerCallback()
{
    applyScroll (scrollPosition + repeatStep);
}

void vptGrid::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void vptGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
    {
        // Rows are not clamped here, and travel counts whole rows less the thumb: at 540 px that
        // is 15 rows shown, travel 497 and 24 hidden.
        const int shown = height / rowHeight;
        const int travel = rowHeight * shown - thumbHeight;
        const int hidden = numRows - shown;
        if (travel <= 0 || hidden <= 0)
            return;

        const int along = juce::jlimit (0, vptGridDragRange, e.y - vptGridDragOffset);
        // y 271 gives along 248, and 24 / 497 * 248 = 11.97, truncated to 11; results past the
        // maximum are clamped by applyScroll.
        applyScroll ((int) ((double) hidden / travel * along));
        return;
    }

    // Dragged past the table's edge from a press in the cells: the rows
    // move on without the thumb (the next paint shows them).
    if (pressedInTable)
    {
        if (e.y > height)
            firstRow = juce::jmin (firstRow + 1, getMaxScroll());
        else if (e.y < 0)
            firstRow = juce::jmax (firstRow - 1, 0);
    }
}

void vptGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One row per wheel event, whatever the delta's size; a negative deltaY moves further down the
    // list.
    if (wheel.deltaY < 0.0f)
        applyScroll (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        applyScroll (scrollPosition - 1);
}

//==============================================================================
void vptGrid::loadImages()
{
    // Skin images are fetched once, at the first paint.
    if (imagesLoaded)
        return;

    background = skinImage (SkinGeometry::ImageId::gridBackground);
    thumb = skinImage (SkinGeometry::ImageId::gridThumb);
    imagesLoaded = true;
}

void vptGrid::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    loadImages();

    // Both layers are rebuilt only when the size changes.
    if (underlay.getWidth() != w || underlay.getHeight() != h)
    {
        overlay = juce::Image (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics stretched (overlay);
            stretched.drawImage (background, 0, 0, w, h, 0, 0, background.getWidth(), background.getHeight());
        }

        // The lines do not scroll: they are part of the background.
        underlay = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics under (underlay);
        under.setOpacity ((float) vptGridUnderAlpha / 255.0f);
        under.drawImageAt (overlay, 0, 0);
        under.setOpacity (1.0f);
        under.setColour (juce::Colour (vptGridLineColour));
        for (const int left : columnLeft)
            under.drawLine ((float) left, 0.0f, (float) left, (float) h);
        for (int i = 0; i < numRows; ++i)
            under.drawLine (0.0f, (float) (rowHeight * i), (float) vptGridLinesRight, (float) (rowHeight * i));
    }

    g.drawImageAt (underlay, 0, 0);

    const int visibleRows = getVisibleRows();
    paintRows (g, visibleRows);
    paintScrollBar (g, visibleRows);

    // The stretched background goes over the rows and bar, slightly veiling both.
    g.setOpacity ((float) vptGridOverAlpha / 255.0f);
    g.drawImageAt (overlay, 0, 0);
}

void vptGrid::paintRows (juce::Graphics& g, int visibleRows)
{
    g.setFont (FontResolver::arial (15.0f, juce::Font::bold));

    for (int i = 0; i < visibleRows; ++i)
    {
        const int row = firstRow + i;
        const int y = rowHeight * i;
        const bool selected = row == selectedRow;

        if (selected)
        {
            g.setColour (juce::Colour (vptGridSelectedFill));
            // The highlight spans the cells and is 2 px taller than the row.
            g.fillRect (0, y, contentWidth, rowHeight + 2);
        }

        g.setColour (juce::Colour (selected ? vptGridSelectedText : vptGridText));
        for (int c = 0; c < numColumns; ++c)
        {
            // Takes the model lock once per cell. Empty cells, such as rows past the list and
            // column 6, are skipped.
            const auto text = cellText (engine, channel, row, c);
            if (text.isEmpty())
                continue;

            if (vptGridCentred (c))
                g.drawText (text, columnLeft[c], y, columnWidth[c], rowHeight, juce::Justification::centred, false);
            else
                g.drawText (text, columnLeft[c] + 7, y, columnWidth[c], rowHeight, juce::Justification::centredLeft, false);
        }
    }
}

void vptGrid::paintScrollBar (juce::Graphics& g, int visibleRows)
{
    const juce::Rectangle<float> bar ((float) vptGridBarX, 0.0f, (float) vptGridBarWidth, (float) getHeight());
    g.setColour (juce::Colour (vptGridBarFill));
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (juce::Colour (vptGridBarOutline));
    g.drawRoundedRectangle (bar, 3.0f, 2.1f);

    // The thumb is drawn only when rows do not all fit, stretched to 36 x 43.
    if (visibleRows < numRows)
    {
        g.setOpacity (1.0f);
        g.drawImage (thumb, vptGridThumbX, getThumbY(), barWidth, thumbHeight, 0, 0, thumb.getWidth(), thumb.getHeight());
    }
}
