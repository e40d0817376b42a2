/*
 * Shows one stored arrangement. showPrograms turns 16 channel program numbers into number texts,
 * bank names, and category and subtype bytes. paint draws a title and one row per channel, with a
 * picture cut from a category atlas image. programsAt reads the numbers from an arrangement
 * record, and atlasCell maps category and subtype to an atlas cell.
 */
#include "pages/LibPreview.h"

#include "model/ObjProgramBankClass.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinGeometry.h"
#include "widgets/SkinImages.h"

namespace
{
// Offsets of the category and subtype bytes within a program's bank record.
constexpr int libPreviewCategoryByte = 30;
constexpr int libPreviewSubtypeByte = 31;
constexpr int libPreviewFirstRowY = 33;
constexpr int libPreviewRowPitch = 30;
} // namespace

LibPreview::LibPreview (const ObjProgramBankClass& bank)
    : programBank (bank)
{
    // Labels are fixed at construction, from "1." to "16.".
    for (int c = 0; c < numChannels; ++c)
        channelLabels[(size_t) c] = juce::String (c + 1) + ".";

    setVisible (false);
}

LibPreview::~LibPreview() = default;

juce::String LibPreview::numberText (int programNumber)
{
    // 0 to 999 are zero-padded to four digits (7 gives "0007", 125 gives "0125"); anything else
    // prints as it is, so -1 gives "-1" and 1200 gives "1200".
    if (programNumber >= 0 && programNumber < 1000)
        return juce::String (programNumber).paddedLeft ('0', 4);

    return juce::String (programNumber);
}

juce::Point<int> LibPreview::atlasCell (int c, int s) noexcept
{
    switch (c)
    {
        case 0:
            return { 0, 0 };
        case 1:
            // Subtypes 2 to 4 pick rows 1 to 3 of column 1; any other subtype uses row 0.
            return { 1, s >= 2 && s <= 4 ? s - 1 : 0 };
        case 2:
            return { 2, s >= 1 && s <= 3 ? s : 0 };
        case 3:
            return { 3, s == 2 ? 1 : 0 };
        case 4:
            return { 4, s >= 2 && s <= 4 ? s - 1 : 0 };
        case 5:
            return { s == 2 ? 6 : 9, 0 };
        case 6:
            return { s == 2 ? 11 : 10, 0 };
        case 7:
            return { s == 2 ? 5 : s == 3 ? 8
                                         : 7,
                     0 };
        case 8:
            return { s == 2 ? 14 : 13, s == 1 || s == 2 ? 1 : 0 };
        case 9:
            return { s == 2 ? 16 : 15, 0 };
        case 10:
            return { 20, 0 };
        // Category 12 with subtype 3 gives cell (12, 3); with subtype 130 it gives (13, 2).
        default:
            break;
    }

    // Categories from 11 on name their own column; a subtype with its top bit
    // set moves one column right.
    return s >= 128 ? juce::Point<int> { c + 1, s - 128 } : juce::Point<int> { c, s };
}

LibPreview::ProgramNumbers LibPreview::programsAt (const juce::uint8* bytes)
{
    ProgramNumbers programs {};
    for (size_t c = 0; c < programs.size(); ++c)
        programs[c] = bytes[2 * c] << 8 | bytes[2 * c + 1];
    return programs;
}

void LibPreview::showPrograms (const juce::String& titleText, const ProgramNumbers& programs)
{
    title = titleText;

    for (size_t c = 0; c < (size_t) numChannels; ++c)
    {
        const int n = programs[c];
        programNumbers[c] = numberText (n);
        programNames[c] = programBank.getProgramName (n);
        categories[c] = programBank.bank.getRecordByte (n, libPreviewCategoryByte);
        subtypes[c] = programBank.bank.getRecordByte (n, libPreviewSubtypeByte);
    }

    isBlank = false;

    // A visible preview only repaints; a hidden one is shown, which paints it.
    if (isVisible())
        repaint();
    else
        setVisible (true);
}

void LibPreview::resized()
{
}

void LibPreview::paint (juce::Graphics& g)
{
    using namespace SkinGeometry;

    g.fillAll (juce::Colour (0xff373535));

    if (isBlank)
        return;

    // Loaded on the first non-blank paint, so a preview that is never filled never loads the
    // atlas.
    if (! atlasLoaded)
    {
        categoryAtlas = skinImage (ImageId::categoryAtlas);
        atlasLoaded = true;
    }

    const int w = getWidth();
    g.setFont (FontResolver::arial (16.0f));
    g.setColour (juce::Colours::white);
    g.drawText (title, 12, 2, w, 30, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff7b7f94));

    for (int i = 0; i < numChannels; ++i)
    {
        // Row i's box starts at 33 + 30 * i, so row 15's is at 483.
        const int y = libPreviewFirstRowY + libPreviewRowPitch * i;
        g.drawRect (0, y - 1, w, 26, 1);

        // The cell is checked before the blit: a cell outside the atlas
        // draws nothing rather than a neighbour's or a stretched edge.
        const auto cell = atlasCell (categories[(size_t) i], subtypes[(size_t) i]);

        if (cell.x >= 0 && cell.x < categoryColumns && cell.y >= 0 && cell.y < categoryRows)
            g.drawImage (categoryAtlas, 36, y, categoryCellWidth, categoryCellHeight,
                         categoryPitchX * cell.x, categoryPitchY * cell.y, categoryCellWidth, categoryCellHeight);
    }

    // Text rows run from 30 + 30 * i and are 30 high, centring at 45 + 30 * i, the same as each
    // 26-high box drawn from y - 1.
    const auto rowArea = [] (int x, int i, int width)
    { return juce::Rectangle<int> (x, 30 + libPreviewRowPitch * i, width, 30); };

    g.setColour (juce::Colour (0xffeeeeee));
    for (int i = 0; i < numChannels; ++i)
        g.drawText (channelLabels[(size_t) i], rowArea (6, i, 20), juce::Justification::centredRight, true);

    g.setColour (juce::Colour (0xddeeeeee));
    for (int i = 0; i < numChannels; ++i)
        g.drawText (programNumbers[(size_t) i], rowArea (96, i, 240), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xffeeeeee));
    for (int i = 0; i < numChannels; ++i)
        g.drawText (programNames[(size_t) i], rowArea (138, i, 300), juce::Justification::centredLeft, true);
}
