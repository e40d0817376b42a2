#include "widgets/StsGrid.h"

#include "model/PanelEventWord.h"
#include "model/RecordBank.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// Event codes the grid posts.
constexpr int pickCode = 7;
constexpr int moveCode = 14;
constexpr int popupCode = 91;
constexpr int popupRightOfNameCode = 88;

// Records with more payload than this are listed as not empty.
constexpr int emptyRecordLength = 20;

// A record's category byte is read only when its span reaches this.
constexpr int minCategorySpan = 50;

// The records of a bank's second (user) half start here.
constexpr int secondHalfStart = 4096;

// The press area of the list ends this far left of the scroll column.
constexpr int listMargin = 30;

constexpr int repeatIntervalMs = 200;

// Opacity of the background under and over everything else.
constexpr float backgroundUnder = 0xe6 / 255.0f;
constexpr float backgroundOver = 0x33 / 255.0f;

constexpr juce::uint32 rowLineColour = 0xff555555;
constexpr juce::uint32 columnFill = 0x50323030;
constexpr juce::uint32 columnOutline = 0x5a4b4f57;
constexpr float columnCorner = 3.0f;
constexpr float columnOutlineWidth = 2.1f;
} // namespace

StsGrid::StsGrid (const RecordBank* bank)
    : source (bank)
{
    // The images are fetched at the first paint: a host that only scans the
    // plug-in must decode nothing.
    setOpaque (true);
}

StsGrid::~StsGrid() = default;

//==============================================================================
void StsGrid::setColumnWidths (const std::vector<int>& widths)
{
    columnWidths = widths;
    columnCount = (int) widths.size();
    resetView();
    repaint();
}

void StsGrid::setContent (int type, int argument)
{
    listType = type;
    listArg = argument;
    listRecords (type, argument);
    resetView();
    repaint();
}

void StsGrid::showRecords (const std::vector<int>& recordNumbers)
{
    entries = recordNumbers;
    resetView();
    repaint();
}

void StsGrid::listRecords (int type, int argument)
{
    entries.clear();

    if (source == nullptr)
        return;

    // Slots 0 to n + 1 hold the starts of a bank of n records.
    const int n = juce::jmax (0, source->getNumSlots() - 2);
    entries.reserve ((size_t) n);

    const auto listRange = [this] (int first, int last, bool onlyNotEmpty)
    {
        for (int k = first; k <= last; ++k)
            if (! onlyNotEmpty || source->getRecordLength (k) > emptyRecordLength)
                entries.push_back (k);
    };

    switch (type)
    {
        case GridListType::all:
            listRange (1, n, false);
            break;

        case GridListType::bankHalf:
            if (argument == 0)
                listRange (1, juce::jmin (n, secondHalfStart - 1), true);
            else if (argument == 1)
                listRange (secondHalfStart, n, true);
            else if (argument == 100)
                listRange (secondHalfStart, n, false);
            break;

        case GridListType::category:
        {
            // The span is tested here and not left to the byte read: an empty
            // record reads its category as 0 and must not be listed under 0.
            // An absent record (start 0) has no span of its own at all.
            const int offset = source->getCategoryOffset();
            int start = source->getRecordStart (0);

            for (int k = 0; k < n; ++k)
            {
                const int next = source->getRecordStart (k + 1);

                if (start != 0 && next != 0 && (juce::int64) next - start >= minCategorySpan
                    && (int) (juce::int8) source->getRecordByte (k, offset) == argument)
                    entries.push_back (k);

                start = next;
            }
            break;
        }

        case GridListType::notEmpty:
            listRange (1, n, true);
            break;

        default:
            break;
    }
}

void StsGrid::resetView()
{
    selectedIndex = -1;
    firstRow = 0;
    scrollValue = 0;
    lastScrollValue = 0;
}

//==============================================================================
int StsGrid::getVisibleRows() const noexcept
{
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int StsGrid::maxFirst() const noexcept
{
    return getShownCount() - getVisibleRows();
}

bool StsGrid::overflows() const noexcept
{
    return (juce::int64) getShownCount() * rowHeight > getHeight();
}

void StsGrid::select (int index)
{
    selectedIndex = index;
    selectedRecord = entries[(size_t) index];
}

void StsGrid::showFrom (int row)
{
    // The thumb is placed from the scroll value, so it follows every move of
    // the view; a scroll step then goes on from where the view is.
    firstRow = row;
    scrollValue = row;
    lastScrollValue = row;
}

void StsGrid::setFirstRow (int row)
{
    showFrom (juce::jmax (0, row));
    repaint();
}

void StsGrid::scrollTo (int requested)
{
    if (requested == lastScrollValue)
        return;

    lastScrollValue = requested;

    // Kept within the list, so that a step past either end changes nothing
    // (and repaints nothing) and the thumb never leaves its column.
    const int clamped = juce::jmax (0, juce::jmin (requested, maxFirst()));
    const int row = juce::jmax (0, juce::jmin (clamped, getShownCount() - 1, maxFirst()));

    if (clamped == scrollValue && row == firstRow)
        return;

    scrollValue = clamped;
    firstRow = row;
    repaint();
}

//==============================================================================
void StsGrid::moveSelection (int delta)
{
    const auto target = (juce::int64) selectedIndex + delta;

    if (getShownCount() > 0 && target >= 0 && target < getShownCount())
    {
        select ((int) target);
        showFrom (juce::jmax (0, juce::jmin (maxFirst(), selectedIndex)));
        repaint();
        postEvent (moveCode);
    }

    postEvent (pickCode);
}

void StsGrid::selectByKey (int recordNumber, bool notify)
{
    for (int index = 0; index < getShownCount(); ++index)
    {
        if (entries[(size_t) index] != recordNumber)
            continue;

        select (index);
        showFrom (juce::jmax (0, juce::jmin (maxFirst(), index)));
        repaint();
        postEvent (moveCode);

        if (notify)
            postEvent (pickCode);
    }
}

void StsGrid::postEvent (int code)
{
    events.push_back (PanelEventWord::make (code, gridId, gridId * 16 + subId, selectedRecord));
    sendChangeMessage();
}

std::vector<juce::uint64> StsGrid::takeEvents()
{
    std::vector<juce::uint64> taken;
    taken.swap (events);
    return taken;
}

juce::String StsGrid::formatNumber (int entryIndex) const
{
    if (entryIndex < 0 || entryIndex >= getShownCount())
        return "0000";

    const int number = entries[(size_t) entryIndex];

    if (number >= 0 && number < 1000)
        return juce::String (number).paddedLeft ('0', 4);

    return juce::String (number);
}

//==============================================================================
int StsGrid::columnWidth (int column) const noexcept
{
    return column >= 0 && column < (int) columnWidths.size() ? columnWidths[(size_t) column] : 0;
}

int StsGrid::columnAt (int x) const noexcept
{
    int right = 0;

    for (int column = 0; column < columnCount; ++column)
    {
        right += columnWidth (column);

        if (x < right)
            return column;
    }

    return columnCount;
}

void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    listPressed = false;
    thumbPressed = false;

    // The grid wants no keyboard focus itself: this hands it to the nearest
    // parent that does, so the page's keys work after a click in the list.
    if (isShowing())
        grabKeyboardFocus();

    const int x = e.x;
    const int y = e.y;

    if (x > 0 && x < listWidth - listMargin)
    {
        listPressed = true;

        if (getShownCount() > 0 && rowHeight > 0)
        {
            const int index = juce::jmin (juce::jmax (0, y / rowHeight + firstRow), getShownCount() - 1);
            select (index);
            repaint();
            postEvent (pickCode);
        }

        if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
            postEvent (columnAt (x) > 1 ? popupRightOfNameCode : popupCode);

        return;
    }

    // A press between the list area and the column counts as the column.
    if (x <= listWidth - listMargin || ! overflows())
        return;

    if (y > thumbY && y < thumbY + thumbHeight)
    {
        thumbPressed = true;
    }
    else if (y < thumbY)
    {
        repeatDirection = 1;
        scrollTo (scrollValue - 1);
        startTimer (repeatIntervalMs);
    }
    else if (y > thumbY + thumbHeight)
    {
        repeatDirection = 0;
        scrollTo (scrollValue + 1);
        startTimer (repeatIntervalMs);
    }
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    const int y = e.y;

    if (thumbPressed)
    {
        const int visibleRows = getVisibleRows();
        const int travel = visibleRows * rowHeight - thumbHeight;
        const int hiddenRows = getShownCount() - visibleRows;

        if (travel <= 0 || hiddenRows <= 0)
            return;

        const int p = juce::jlimit (0, travel + 1, y - thumbHeight + 20);
        scrollTo ((int) ((juce::int64) p * hiddenRows / travel));
        return;
    }

    if (! listPressed)
        return;

    int row = firstRow;

    if (y > getHeight())
        row = juce::jmin (firstRow + 1, getShownCount() - 1, maxFirst());
    else if (y < 0 && firstRow > 0)
        row = juce::jmin (juce::jmin (firstRow, getShownCount()) - 1, maxFirst());

    row = juce::jmax (0, row);

    if (row != firstRow)
    {
        showFrom (row);
        repaint();
    }
}

void StsGrid::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void StsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        scrollTo (scrollValue - 1);
    else if (wheel.deltaY < 0.0f)
        scrollTo (scrollValue + 1);
    else
        scrollTo (scrollValue);
}

void StsGrid::timerCallback()
{
    scrollTo (repeatDirection == 1 ? scrollValue - 1 : scrollValue + 1);
}

bool StsGrid::keyPressed (const juce::KeyPress&)
{
    return false;
}

void StsGrid::resized()
{
    backBuffer = {};
    stretchedBackground = {};
    emptyGrid = {};
}

//==============================================================================
void StsGrid::loadImages()
{
    if (imagesLoaded)
        return;

    background = skinImage (SkinGeometry::ImageId::gridBackground);
    thumb = skinImage (SkinGeometry::ImageId::gridThumb);
    imagesLoaded = true;
}

void StsGrid::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    loadImages();

    // The back buffer holds the grid at the pixels it is shown at, so that
    // the editor's larger sizes stay as sharp as its own size.
    const auto scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int bufferWidth = juce::jmax (1, juce::roundToInt ((float) w * scale));
    const int bufferHeight = juce::jmax (1, juce::roundToInt ((float) h * scale));

    if (backBuffer.getWidth() != bufferWidth || backBuffer.getHeight() != bufferHeight)
    {
        backBuffer = juce::Image (juce::Image::ARGB, bufferWidth, bufferHeight, true);
        stretchedBackground = {};
        emptyGrid = {};
    }

    if (! stretchedBackground.isValid())
    {
        // The background stretched to the grid's size, and the grid's empty
        // look (the background over black), made once per size.
        stretchedBackground = juce::Image (juce::Image::ARGB, bufferWidth, bufferHeight, true);
        {
            juce::Graphics stretched (stretchedBackground);
            stretched.drawImage (background, 0, 0, bufferWidth, bufferHeight, 0, 0, background.getWidth(), background.getHeight());
        }

        emptyGrid = juce::Image (juce::Image::RGB, bufferWidth, bufferHeight, false);
        {
            juce::Graphics empty (emptyGrid);
            empty.fillAll (juce::Colours::black);
            empty.setOpacity (backgroundUnder);
            empty.drawImageAt (stretchedBackground, 0, 0);
        }
    }

    {
        juce::Graphics buffer (backBuffer);
        buffer.drawImageAt (emptyGrid, 0, 0);

        {
            const juce::Graphics::ScopedSaveState unscaled (buffer);
            buffer.addTransform (juce::AffineTransform::scale ((float) bufferWidth / (float) w, (float) bufferHeight / (float) h));
            paintRows (buffer);
            paintScrollColumn (buffer);
        }

        buffer.setOpacity (backgroundOver);
        buffer.drawImageAt (stretchedBackground, 0, 0);
    }

    if (bufferWidth == w && bufferHeight == h)
        g.drawImageAt (backBuffer, 0, 0);
    else
        g.drawImage (backBuffer, 0, 0, w, h, 0, 0, bufferWidth, bufferHeight);
}

void StsGrid::paintRows (juce::Graphics& g)
{
    const int rows = juce::jmin (getVisibleRows(), getShownCount());
    const int rowWidth = columnWidth (0) + 4 + columnWidth (1) + columnWidth (2);
    const int nameX = columnWidth (0) + 6;

    for (int i = 0; i < rows; ++i)
    {
        const int e = firstRow + i;
        const int record = e >= 0 && e < getShownCount() ? entries[(size_t) e] : 0;
        const int y = i * rowHeight;
        const int baseline = y + numberFontHeight + 3;
        const bool selected = e == selectedIndex;

        g.setColour (juce::Colour (rowLineColour));
        g.fillRect (0, y, rowWidth, 1);

        if (selected)
        {
            g.setColour (selectedRowFill);
            g.fillRect (0, y, rowWidth, rowHeight + 3);
        }

        g.setColour (selected ? selectedNumberColour : numberColour);
        g.setFont (FontResolver::arial ((float) numberFontHeight, selected ? juce::Font::bold : juce::Font::plain));
        g.drawSingleLineText (formatNumber (e), 7, baseline);

        const auto name = source != nullptr ? source->getRecordName (record) : juce::String();
        g.setColour (selected ? selectedNameColour : nameColour);
        g.setFont (FontResolver::arial ((float) nameFontHeight, selected ? juce::Font::bold : juce::Font::plain));
        g.drawSingleLineText (name, nameX, baseline);

        const auto category = source != nullptr ? source->getProgramCategory (record) : juce::String();

        if (category.isNotEmpty())
        {
            g.setColour (selected ? selectedCategoryColour : categoryColour);
            g.setFont (FontResolver::arial ((float) categoryFontHeight, selected ? juce::Font::bold : juce::Font::plain));
            g.drawText (category, juce::Rectangle<int> (0, y + numberFontHeight - 3, listWidth - 8, 20), juce::Justification::bottomRight, true);
        }
    }
}

void StsGrid::paintScrollColumn (juce::Graphics& g)
{
    const int x0 = listWidth + scrollWidth / 18;
    const int h = getHeight();
    const auto column = juce::Rectangle<int> (x0 + 1, 0, scrollWidth - 12, h).toFloat();

    g.setColour (juce::Colour (columnFill));
    g.fillRoundedRectangle (column, columnCorner);
    g.setColour (juce::Colour (columnOutline));
    g.drawRoundedRectangle (column, columnCorner, columnOutlineWidth);

    const int visibleRows = getVisibleRows();
    const int hiddenRows = getShownCount() - visibleRows;

    if (hiddenRows <= 0)
        return;

    // scrollValue rows per (h - thumbHeight) / hiddenRows pixels, worked out
    // exactly in integers: the thumb sits at the bottom of its travel when
    // the last row is in view.
    const int travel = h - thumbHeight;
    thumbY = travel > 0 ? (int) ((juce::int64) scrollValue * travel / hiddenRows) : 0;
    g.setOpacity (1.0f); // images take the current colour's alpha
    g.drawImageAt (thumb, x0, thumbY);
}
