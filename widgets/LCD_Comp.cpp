#include "widgets/LCD_Comp.h"

#include "widgets/FontResolver.h"
#include "widgets/LcdCategoryText.h"
#include "widgets/SkinImages.h"

#include <iterator>

namespace
{
using ImageId = SkinGeometry::ImageId;

// The plain display has one size whatever its owner asks for.
constexpr int plainWidth = 216;
constexpr int plainHeight = 48;

struct Cell
{
    int column, row;
};

// The picture of categories 0 to 10 for any subtype that the exceptions
// below do not name; categories from 11 on take cell (category, subtype).
constexpr Cell categoryCells[] = {
    { 0, 0 },
    { 1, 0 },
    { 2, 0 },
    { 3, 0 },
    { 4, 0 },
    { 9, 0 },
    { 10, 0 },
    { 7, 0 },
    { 13, 0 },
    { 15, 0 },
    { 20, 0 },
};

struct SubtypeCell
{
    int category, subtype;
    Cell cell;
};

constexpr SubtypeCell subtypeCells[] = {
    { 1, 2, { 1, 1 } },
    { 1, 3, { 1, 2 } },
    { 1, 4, { 1, 3 } },
    { 2, 1, { 2, 1 } },
    { 2, 2, { 2, 2 } },
    { 2, 3, { 2, 3 } },
    { 3, 2, { 3, 1 } },
    { 4, 2, { 4, 1 } },
    { 4, 3, { 4, 2 } },
    { 4, 4, { 4, 3 } },
    { 5, 2, { 6, 0 } },
    { 6, 2, { 11, 0 } },
    { 7, 2, { 5, 0 } },
    { 7, 3, { 8, 0 } },
    { 8, 1, { 13, 1 } },
    { 8, 2, { 14, 1 } },
    { 9, 2, { 16, 0 } },
};

constexpr int firstDirectCategory = (int) std::size (categoryCells);

// The multi and effect-chain displays show one picture each.
constexpr Cell multiCell { 0, 1 };
constexpr Cell effectChainCell { 0, 2 };

// The band behind the name, from the picture's top; the multi display keeps
// the program display's dark band, the effect-chain display has a red one.
constexpr int nameBandTop = 27;
constexpr int nameBandHeight = 24;
constexpr juce::uint32 darkBand = 0xe51f1c26;
constexpr juce::uint32 darkBandOutline = 0x991f1c26;
constexpr juce::uint32 redBand = 0xe5a01c1c;
constexpr juce::uint32 redBandOutline = 0x99a01c1c;

constexpr juce::uint32 programTextColour = 0xffd0a304;
constexpr juce::uint32 nameColour = 0xffeeeeee;
constexpr juce::uint32 numberColour = 0xffe0e0e0;
} // namespace

LCD_Comp::LCD_Comp (LcdMode displayMode, int width, int height)
    : mode (displayMode)
    , baseWidth (displayMode == LcdMode::plain ? plainWidth : width)
    , baseHeight (displayMode == LcdMode::plain ? plainHeight : height)
    , pictureX ((baseWidth - SkinGeometry::atlasCellWidth) / 2)
    , pictureY ((baseHeight - SkinGeometry::atlasCellHeight) / 2)
{
    // The effect-chain display paints no ground of its own.
    setOpaque (mode != LcdMode::effectChain);
    setSize (baseWidth, baseHeight);
}

LCD_Comp::~LCD_Comp() = default;

void LCD_Comp::setProgram (int newNumber, int newCategory, int newSubtype, const juce::String& text1,
                           const juce::String& newText2, const juce::String& newText3, const juce::String& newText4)
{
    entryActive = false;
    entryValue = 0;

    number = newNumber;
    category = newCategory;
    subtype = newSubtype;
    name = text1;
    text2 = newText2;
    text3 = newText3;
    text4 = newText4;
    numberText = number >= 1 ? juce::String (number) : juce::String();

    repaint();
}

std::optional<juce::Point<int>> LCD_Comp::pictureCell (int c, int s)
{
    // Both codes are bytes of a bank record, which a damaged or foreign
    // record may fill with anything: only cells inside the atlas are named.
    if (c < 0)
        return std::nullopt;

    Cell cell { c, s };

    if (c < firstDirectCategory)
    {
        cell = categoryCells[c];

        for (const auto& exception : subtypeCells)
            if (exception.category == c && exception.subtype == s)
                cell = exception.cell;
    }

    if (cell.column < 0 || cell.column >= SkinGeometry::atlasColumns || cell.row < 0 || cell.row >= SkinGeometry::atlasRows)
        return std::nullopt;

    return juce::Point<int> (cell.column, cell.row);
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    // The areas lie in the display's own coordinates, which the zoom scales.
    const auto at = zoom > 0.0f ? e.position / zoom : e.position;

    if (at.y > 32.0f)
        clickCode = LcdClickCode::lowerStrip;
    else
        clickCode = at.x <= 62.0f ? LcdClickCode::upperLeft : LcdClickCode::upperRight;

    ++pressesNotTaken;
    repaint();
    sendChangeMessage();
}

void LCD_Comp::mouseUp (const juce::MouseEvent&)
{
    clickCode = LcdClickCode::release;
    sendChangeMessage();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    // The plain display has no picture, so it never asks for the atlas.
    if (! atlasLoaded && mode != LcdMode::plain)
    {
        atlas = skinImage (ImageId::programAtlas);
        atlasLoaded = true;
    }

    // A zoom the owner left at zero (or worse) would make a transform that
    // cannot be inverted: only the ground is drawn then.
    if (! (zoom > 0.0f))
    {
        if (isOpaque())
            g.fillAll (juce::Colours::black);
        return;
    }

    if (zoom != 1.0f)
        g.addTransform (juce::AffineTransform::scale (zoom));

    switch (mode)
    {
        case LcdMode::plain:
            g.fillAll (juce::Colours::black);
            break;

        case LcdMode::program:
            g.fillAll (juce::Colours::black);
            if (const auto cell = pictureCell (category, subtype))
                drawCell (g, *cell);
            drawNameBand (g, darkBand, darkBandOutline);
            drawProgramTexts (g);
            break;

        case LcdMode::multi:
            g.fillAll (juce::Colours::black);
            drawCell (g, { multiCell.column, multiCell.row });
            drawNameBand (g, darkBand, darkBandOutline);
            break;

        case LcdMode::effectChain:
            drawCell (g, { effectChainCell.column, effectChainCell.row });
            drawNameBand (g, redBand, redBandOutline);
            break;
    }

    drawNumberAndName (g);
}

void LCD_Comp::drawCell (juce::Graphics& g, juce::Point<int> cell) const
{
    using SkinGeometry::atlasCellHeight;
    using SkinGeometry::atlasCellWidth;

    const juce::Rectangle<int> source (atlasCellWidth * cell.x, atlasCellHeight * cell.y, atlasCellWidth, atlasCellHeight);

    // An atlas that is missing or smaller than its layout draws no picture.
    if (! atlas.isValid() || ! atlas.getBounds().contains (source))
        return;

    g.drawImage (atlas, pictureX, pictureY, atlasCellWidth, atlasCellHeight,
                 source.getX(), source.getY(), atlasCellWidth, atlasCellHeight);
}

void LCD_Comp::drawNameBand (juce::Graphics& g, juce::uint32 fill, juce::uint32 outline) const
{
    g.setColour (juce::Colour (fill));
    g.fillRect (pictureX, pictureY + nameBandTop, SkinGeometry::atlasCellWidth, nameBandHeight);
    g.setColour (juce::Colour (outline));
    g.drawRect (pictureX, pictureY + nameBandTop - 1, SkinGeometry::atlasCellWidth, nameBandHeight + 2, 1);
}

void LCD_Comp::drawProgramTexts (juce::Graphics& g) const
{
    const auto px = pictureX, py = pictureY;
    g.setColour (juce::Colour (programTextColour));
    g.setFont (FontResolver::arial (12.0f, juce::Font::plain));

    g.drawText (LcdCategoryText::line (category, subtype), px + 4, py + 104, 108, 13, juce::Justification::left, true);
    g.drawText (text3, px + 4, py - 14, 130, 14, juce::Justification::left, true);
    g.drawText (text4, px, py + 104, 204, 14, juce::Justification::right, true);
}

void LCD_Comp::drawNumberAndName (juce::Graphics& g) const
{
    const auto px = pictureX, py = pictureY;
    g.setFont (FontResolver::arial (17.0f, juce::Font::bold));

    g.setColour (juce::Colour (nameColour));
    g.drawText (name, px + 50, py + 32, 200, 12, juce::Justification::left, true);

    g.setColour (juce::Colour (numberColour));
    g.drawText (entryActive ? entryText : numberText, px + 4, py + 32, 130, 12, juce::Justification::left, true);
}

//==============================================================================
void LCD_Comp::typeDigit (int digit)
{
    // Up to four digits: a fifth is dropped.
    constexpr int largestExtendable = 999;

    if (entryValue < 1)
    {
        if (digit == 0)
            return;

        entryValue = digit;
    }
    else if (entryValue <= largestExtendable)
    {
        entryValue = entryValue * 10 + digit;
    }

    entryText = juce::String (entryValue);
    entryActive = true;
    repaint();
}

void LCD_Comp::clearEntry()
{
    entryValue = 0;
    entryText.clear();
    entryActive = false;
    repaint();
}
