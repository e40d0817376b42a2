/*
 * Tests for LCD_Comp, the skinned program display, and for LcdCategoryText, which builds its
 * category line. The pure helpers are checked against tables: the category text, the picture cell
 * picked by category and subtype, and the geometry. Painting is checked by snapshotting a display
 * whose atlas is replaced by a coded image, so one sampled pixel shows which atlas position was
 * drawn there. LcdFixture installs TestSkinImages for the whole test, and LcdCodedFixture swaps in
 * the coded atlas before any display paints. LcdClickFixture counts the coalesced change messages
 * that mouse presses and releases send.
 */
#include "widgets/LCD_Comp.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"
#include "widgets/LcdCategoryText.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;
using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;

// Opaque black: the ground around the picture and of the plain display, and what an undrawn
// picture area reads as.
constexpr juce::uint32 lcdBlack = 0xff000000;

/** The atlas with every pixel telling its own source column and row, made
    once: it is large. */
const juce::Image& lcdCodedAtlas()
{
    // A function-local static, built on first use and shared by every test. It holds at least 21
    // columns of 212 px (4452) and 5 rows of 103 px (515), so every cell the tests sample is
    // inside it.
    static const juce::Image atlas = columnCodedImage (4453, 520);
    return atlas;
}

/** What a pixel of the coded atlas at source (x, y) reads as. */
juce::uint32 lcdCodedPixel (int x, int y)
{
    // Red is the low byte of x, green the high byte of x, and blue the low byte of y, all opaque.
    // For example (848, 103) reads as red 80, green 3, blue 103. Rows 256 apart read the same, so
    // the column carries most of the identity.
    return juce::Colour ((juce::uint8) (x & 0xff), (juce::uint8) (x >> 8), (juce::uint8) (y & 0xff)).getARGB();
}

/** Close to the colour `over` drawn over `under`, within the rounding of
    the software renderer. */
void lcdExpectBlend (juce::uint32 actual, juce::uint32 under, juce::uint32 over, const std::string& where)
{
    // Alpha is not compared, only the three channels, each within 2 of the blend.
    const auto expected = juce::Colour (under).overlaidWith (juce::Colour (over));
    const juce::Colour got (actual);
    EXPECT_NEAR (got.getRed(), expected.getRed(), 2) << where;
    EXPECT_NEAR (got.getGreen(), expected.getGreen(), 2) << where;
    EXPECT_NEAR (got.getBlue(), expected.getBlue(), 2) << where;
}

// Any pixel whose channels sum past 60 counts, so black ground and the darkest anti-aliased fringe
// are left out.
bool lcdIsInk (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue() > 60;
}

/** The program texts' yellow, anti-aliased over black. */
bool lcdIsYellowInk (juce::Colour c)
{
    // This accepts, for example, (200, 180, 20), because 60 < 180. White and grey fail the blue
    // test, and pure red fails because 0 is not above 3 * blue.
    return c.getRed() > 40 && c.getRed() >= c.getGreen() && c.getBlue() * 3 < c.getGreen();
}

/** The inked area of an image region: the bounding box of every pixel the
    predicate accepts (empty when none). */
juce::Rectangle<int> lcdInkBox (const juce::Image& image, juce::Rectangle<int> area, bool (*isInk) (juce::Colour))
{
    // Stays a default empty rectangle when no pixel matches; callers test this with isEmpty.
    juce::Rectangle<int> box;
    bool any = false;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The first hit seeds the box and later hits only widen it.
                box = any ? box.getUnion (pixel) : pixel;
                any = true;
            }

    return box;
}

// Exact comparison: the sizes must match, then every pixel must be equal.
bool lcdSameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

struct LcdFixture : public ::testing::Test
{
    // Declared before `use`, so the images exist when the override is installed and outlive it
    // when members are destroyed in reverse order.
    TestSkinImages images;
    // Installs the test images for the lifetime of the fixture, so every display made in a test
    // draws from `images`.
    SkinImages::ScopedOverride use { images };

    // The single colour TestSkinImages gives an atlas it was not told to replace; zoomed drawing
    // is compared against it.
    juce::uint32 flatAtlasColour() const { return TestSkinImages::colourOf (ImageId::programAtlas).getARGB(); }
};

struct LcdCodedFixture : public LcdFixture
{
    // Set in the constructor so the coded atlas is in place before the first paint, which is when
    // a display fetches the atlas.
    LcdCodedFixture() { images.set (ImageId::programAtlas, lcdCodedAtlas()); }
};

struct LcdClickFixture : public ::testing::Test
{
    // The counter stays registered for the fixture's whole life and is removed before `display` is
    // destroyed.
    LcdClickFixture() { display.addChangeListener (&counter); }
    ~LcdClickFixture() override { display.removeChangeListener (&counter); }

    // Zeroes the count, then delivers any queued change message at once. The result is the number
    // of callbacks since the last call, which is 0 or 1 because JUCE merges repeated sends into
    // one.
    int changes()
    {
        counter.count = 0;
        display.dispatchPendingMessages();
        return counter.count;
    }

    // A program display at 280 x 150, which puts the 212 x 103 picture at (34, 23).
    LCD_Comp display { LcdMode::program, 280, 150 };
    WidgetEvents::ChangeCounter counter;
};
} // namespace

// Category 0 prints dashes whatever its subtype. A subtype with no name, whether 0, too high or
// negative, leaves the category name alone, and codes with no name print the plain number.
TEST (LcdCategoryText, CategoryLineNamesTheCategoryAndItsSubtype)
{
    const struct
    {
        int category, subtype;
        const char* line;
    } cases[] = {
        { 0, 0, "-----------" },
        { 0, 1, "-----------" },
        { 1, 1, "PIANO: German" },
        { 1, 3, "PIANO: Triple" },
        { 1, 4, "PIANO" },
        { 2, 1, "E. PIANO: 77 Rhodes" },
        { 2, 3, "E. PIANO: Wurly" },
        { 3, 2, "CLAV: Harpsichord" },
        { 3, 3, "CLAV: Celeste" },
        { 4, 0, "ORGAN" },
        { 4, 1, "ORGAN: B3" },
        { 4, 2, "ORGAN: Farsifa" },
        { 4, 4, "ORGAN: Pipe" },
        { 4, 5, "ORGAN" },
        { 4, -2, "ORGAN" },
        { 5, 1, "STRINGS" },
        { 6, 2, "PAD" },
        { 7, 3, "SYNTH" },
        { 8, 1, "BRASS / WIND" },
        { 9, 2, "ENSEMBLE" },
        { 10, 0, "HYBRID" },
        { 11, 1, "GUITAR / BASS" },
        { 12, 2, "DRUM / PERC" },
        { 13, 1, "MISC: Acoustic" },
        { 13, 2, "MISC: Electric" },
        { 13, 3, "MISC" },
        // Past the names the number stands in, and 14 still has subtypes.
        { 14, 0, "14" },
        { 14, 1, "14: Acoustic" },
        { 14, 2, "14: Electric" },
        { 15, 1, "15" },
        { 127, 2, "127" },
        { -1, 1, "-1" },
        { -128, 4, "-128" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LcdCategoryText::line (c.category, c.subtype), juce::String (c.line)) << c.category << "/" << c.subtype;
}

// The display's own category names, checked where they differ from the program list. The two
// subtypeOf cases give an empty string for a category with no names and for subtype 0.
TEST (LcdCategoryText, KeepsItsOwnNamesApartFromTheProgramList)
{
    // The list says "STRINGS/PAD" for 5 and "BRASS/WIND" for 6; the display
    // names 5 and 6 apart and puts BRASS / WIND at 8.
    EXPECT_EQ (LcdCategoryText::of (5), "STRINGS");
    EXPECT_EQ (LcdCategoryText::of (6), "PAD");
    EXPECT_EQ (LcdCategoryText::of (8), "BRASS / WIND");
    EXPECT_EQ (LcdCategoryText::subtypeOf (9, 2), "");
    EXPECT_EQ (LcdCategoryText::subtypeOf (4, 0), "");
}

// Low categories pick a column of their own and a row from the subtype; piano 1/4 lands on row 3,
// and an unnamed subtype falls back to row 0. Categories 5 to 9 are spread over columns 5 to 16,
// and from 11 upward the table maps the pair straight to (category, subtype).
TEST (LCD_CompCells, CategoryAndSubtypeChooseTheCell)
{
    const struct
    {
        int category, subtype, column, row;
    } cases[] = {
        { 0, 0, 0, 0 },
        { 0, 3, 0, 0 },
        { 1, 0, 1, 0 },
        { 1, 1, 1, 0 },
        { 1, 2, 1, 1 },
        { 1, 4, 1, 3 },
        { 1, -1, 1, 0 },
        { 2, 1, 2, 1 },
        { 2, 3, 2, 3 },
        { 2, 4, 2, 0 },
        { 3, 2, 3, 1 },
        { 3, 3, 3, 0 },
        { 4, 2, 4, 1 },
        { 4, 3, 4, 2 },
        { 4, 4, 4, 3 },
        { 4, 1, 4, 0 },
        { 5, 2, 6, 0 },
        { 5, 0, 9, 0 },
        { 6, 2, 11, 0 },
        { 6, 1, 10, 0 },
        { 7, 2, 5, 0 },
        { 7, 3, 8, 0 },
        { 7, 4, 7, 0 },
        { 8, 1, 13, 1 },
        { 8, 2, 14, 1 },
        { 8, 3, 13, 0 },
        { 9, 2, 16, 0 },
        { 9, 1, 15, 0 },
        { 10, 2, 20, 0 },
        { 11, 0, 11, 0 },
        { 14, 1, 14, 1 },
        { 20, 4, 20, 4 },
    };

    for (const auto& c : cases)
    {
        const auto cell = LCD_Comp::pictureCell (c.category, c.subtype);
        ASSERT_TRUE (cell.has_value()) << c.category << "/" << c.subtype;
        EXPECT_EQ (*cell, juce::Point<int> (c.column, c.row)) << c.category << "/" << c.subtype;
    }
}

// Any pair past column 20 or row 4, or negative, yields no cell.
TEST (LCD_CompCells, BankBytesOutsideTheAtlasNameNoCell)
{
    const struct
    {
        int category, subtype;
    } outside[] = { { 21, 0 }, { 11, 5 }, { 11, -1 }, { -1, 0 }, { -128, -128 }, { 127, 127 }, { 255, 0 }, { 20, 5 } };

    for (const auto& c : outside)
        EXPECT_FALSE (LCD_Comp::pictureCell (c.category, c.subtype).has_value()) << c.category << "/" << c.subtype;

    // Every pair that a signed or unsigned byte can hold stays in the atlas.
    int cells = 0;
    // Sweeps 384 x 384 pairs, every value a signed or unsigned byte can take, and asserts that
    // each cell returned lies within the 21 x 5 grid.
    for (int category = -128; category <= 255; ++category)
        for (int subtype = -128; subtype <= 255; ++subtype)
            if (const auto cell = LCD_Comp::pictureCell (category, subtype))
            {
                ++cells;
                ASSERT_TRUE (cell->x >= 0 && cell->x < 21 && cell->y >= 0 && cell->y < 5) << category << "/" << subtype;
            }
    EXPECT_GT (cells, 0);
}

// The picture offset is (width - 212) / 2 and (height - 103) / 2 with integer division. At 280 x
// 150 that gives 68 / 2 = 34 and 47 / 2 = 23. At 100 x 50 it gives -56 and -53 / 2 = -26. The
// plain display always takes 216 x 48, so its offset is (2, -27).
TEST (LCD_CompGeometry, PictureSitsInTheMiddleAndThePlainDisplayHasOneSize)
{
    const struct
    {
        LcdMode mode;
        int askedWidth, askedHeight, width, height, pictureX, pictureY;
    } cases[] = {
        { LcdMode::program, 240, 130, 240, 130, 14, 13 },
        { LcdMode::program, 280, 150, 280, 150, 34, 23 },
        { LcdMode::multi, 280, 150, 280, 150, 34, 23 },
        { LcdMode::effectChain, 212, 103, 212, 103, 0, 0 },
        // Halved toward zero, also when the display is the smaller.
        { LcdMode::effectChain, 100, 50, 100, 50, -56, -26 },
        { LcdMode::plain, 212, 103, 216, 48, 2, -27 },
        { LcdMode::plain, 600, 400, 216, 48, 2, -27 },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display (c.mode, c.askedWidth, c.askedHeight);
        EXPECT_EQ (display.getWidth(), c.width);
        EXPECT_EQ (display.getHeight(), c.height);
        EXPECT_EQ (display.getBaseWidth(), c.width);
        EXPECT_EQ (display.getBaseHeight(), c.height);
        EXPECT_EQ (display.getPictureX(), c.pictureX) << c.askedWidth;
        EXPECT_EQ (display.getPictureY(), c.pictureY) << c.askedHeight;
        EXPECT_EQ (display.zoom, 1.0f);
    }

    // Made at its current position.
    LCD_Comp display (LcdMode::program, 280, 150);
    // Moving the display keeps the size its constructor chose.
    display.setTopLeftPosition (50, 34);
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (50, 34, 280, 150));
}

TEST (LCD_Comp, SetProgramStoresTheRecordAndEndsNumberEntry)
{
    LCD_Comp display (LcdMode::program, 280, 150);
    // A number entry already in progress, which setProgram must end.
    display.entryActive = true;
    display.entryText = "45";
    display.entryValue = 45;

    display.setProgram (12, 4, 2, "Farsifa Combo", "two", "Ch. 3", "ZXJ");

    EXPECT_FALSE (display.entryActive);
    EXPECT_EQ (display.entryValue, 0);
    EXPECT_EQ (display.number, 12);
    EXPECT_EQ (display.category, 4);
    EXPECT_EQ (display.subtype, 2);
    EXPECT_EQ (display.getNumberText(), "12");
    EXPECT_EQ (display.getName(), "Farsifa Combo");
    EXPECT_EQ (display.getText2(), "two");
    EXPECT_EQ (display.getText3(), "Ch. 3");
    EXPECT_EQ (display.getText4(), "ZXJ");

    // A number of zero or below shows no number text at all.
    for (const int noNumber : { 0, -3 })
    {
        display.setProgram (noNumber, 0, 0, "", "", "", "");
        EXPECT_EQ (display.getNumberText(), "") << noNumber;
    }
}

TEST_F (LcdCodedFixture, ProgramDisplayDrawsTheCellOfItsCategoryAndSubtype)
{
    const struct
    {
        int category, subtype, column, row;
    } cases[] = {
        { 4, 2, 4, 1 },
        { 9, 2, 16, 0 },
        { 14, 1, 14, 1 },
        { 0, 0, 0, 0 },
        { 20, 4, 20, 4 }, // the atlas's last cell
    };

    for (const auto& c : cases)
    {
        LCD_Comp display (LcdMode::program, 280, 150);
        display.setProgram (1, c.category, c.subtype, "", "", "", "");
        const auto image = snapshot (display);
        // (px, py) is the picture's corner in the 280 x 150 display, and (sx, sy) is the corner of
        // the cell in the 212 x 103 atlas grid. Category 4 with subtype 2 gives cell (4, 1), so
        // (848, 103).
        const int px = 34, py = 23, sx = 212 * c.column, sy = 103 * c.row;

        EXPECT_EQ (argbAt (image, px, py), lcdCodedPixel (sx, sy)) << c.category << "/" << c.subtype;
        EXPECT_EQ (argbAt (image, px + 211, py + 102), lcdCodedPixel (sx + 211, sy + 102)) << c.category << "/" << c.subtype;
        // Unscaled, and nothing of the atlas outside the cell.
        EXPECT_EQ (argbAt (image, px + 7, py + 60), lcdCodedPixel (sx + 7, sy + 60));
        // One pixel past the left, right and bottom edges is black, which shows the cell is
        // neither scaled nor bleeding into its neighbours.
        EXPECT_EQ (argbAt (image, px - 1, py), lcdBlack);
        EXPECT_EQ (argbAt (image, px + 212, py + 102), lcdBlack);
        EXPECT_EQ (argbAt (image, px, py + 103), lcdBlack);
    }
}

TEST_F (LcdCodedFixture, OutOfRangeBankBytesDrawNoPictureAndReadNothingOutside)
{
    // Signed bytes from a damaged or foreign record; under ASan a read past
    // the atlas would show here.
    const struct
    {
        int category, subtype;
    } cases[] = { { 21, 0 }, { 11, 5 }, { 11, -1 }, { -1, 0 }, { -128, -128 }, { 127, 127 }, { 20, 5 } };

    for (const auto& c : cases)
    {
        LCD_Comp display (LcdMode::program, 280, 150);
        display.setProgram (1, c.category, c.subtype, "", "", "", "");
        const auto image = snapshot (display);

        // Both picture corners stay black, so nothing from the atlas was drawn.
        EXPECT_EQ (argbAt (image, 34, 23), lcdBlack) << c.category << "/" << c.subtype;
        EXPECT_EQ (argbAt (image, 34 + 211, 23 + 102), lcdBlack) << c.category << "/" << c.subtype;
    }
}

TEST_F (LcdFixture, AMissingOrShortAtlasDrawsNoPicture)
{
    // An atlas holding only cell (0, 0): the multi display's cell (0, 1) and
    // the program display's (4, 1) lie outside it.
    images.set (ImageId::programAtlas, columnCodedImage (212, 103));

    LCD_Comp multi (LcdMode::multi, 280, 150);
    EXPECT_EQ (argbAt (snapshot (multi), 40, 30), lcdBlack);

    LCD_Comp organ (LcdMode::program, 280, 150);
    organ.setProgram (1, 4, 2, "", "", "", "");
    EXPECT_EQ (argbAt (snapshot (organ), 40, 30), lcdBlack);

    LCD_Comp blank (LcdMode::program, 280, 150);
    // A new program display draws cell (0, 0), and display pixel (40, 30) maps to source (40 - 34,
    // 30 - 23) = (6, 7).
    EXPECT_EQ (argbAt (snapshot (blank), 40, 30), lcdCodedPixel (6, 7));

    // A provider that cannot decode the atlas.
    struct NoAtlas : public TestSkinImages
    {
        // Returns a null image for the atlas only, so other skin images still come from the test
        // set.
        juce::Image get (ImageId id) override { return id == ImageId::programAtlas ? juce::Image() : TestSkinImages::get (id); }
    } noAtlas;
    SkinImages::ScopedOverride useNoAtlas (noAtlas);

    LCD_Comp missing (LcdMode::program, 280, 150);
    EXPECT_EQ (argbAt (snapshot (missing), 40, 30), lcdBlack);
}

TEST_F (LcdCodedFixture, MultiAndEffectChainDisplaysDrawTheirOwnCellAndBand)
{
    const struct
    {
        LcdMode mode;
        int column, row;
        juce::uint32 band, outline;
        bool filledBlack;
    } cases[] = {
        { LcdMode::program, 4, 1, 0xe51f1c26, 0x991f1c26, true },
        { LcdMode::multi, 0, 1, 0xe51f1c26, 0x991f1c26, true },
        { LcdMode::effectChain, 0, 2, 0xe5a01c1c, 0x99a01c1c, false },
    };

    for (const auto& c : cases)
    {
        LCD_Comp display (c.mode, 280, 150);
        // The codes choose the cell of the program display only.
        display.setProgram (0, 4, 2, "", "", "", "");
        const auto image = snapshot (display);
        const int px = 34, py = 23;
        const int sx = 212 * c.column, sy = 103 * c.row;
        const auto where = std::to_string ((int) c.mode);

        // Rows 5 and 25 of the picture are untouched, rows 26 and 51 carry the outline, row 40 is
        // inside the band, and row 52 is clear again.
        EXPECT_EQ (argbAt (image, px + 5, py + 5), lcdCodedPixel (sx + 5, sy + 5)) << where;
        EXPECT_EQ (argbAt (image, px + 5, py + 25), lcdCodedPixel (sx + 5, sy + 25)) << where;
        lcdExpectBlend (argbAt (image, px + 200, py + 26), lcdCodedPixel (sx + 200, sy + 26), c.outline, where + " outline");
        lcdExpectBlend (argbAt (image, px + 200, py + 40), lcdCodedPixel (sx + 200, sy + 40), c.band, where + " band");
        lcdExpectBlend (argbAt (image, px + 200, py + 51), lcdCodedPixel (sx + 200, sy + 51), c.outline, where + " outline");
        EXPECT_EQ (argbAt (image, px + 200, py + 52), lcdCodedPixel (sx + 200, sy + 52)) << where;

        // Black around the picture, or nothing at all for the effect chain.
        EXPECT_EQ (argbAt (image, 2, 2), c.filledBlack ? lcdBlack : 0u) << where;
        EXPECT_EQ (display.isOpaque(), c.filledBlack) << where;
    }
}

TEST_F (LcdFixture, OnlyTheProgramDisplayDrawsCategoryAndTexts)
{
    const auto yellowBoxes = [] (LcdMode mode, int category, int subtype)
    {
        LCD_Comp display (mode, 280, 150);
        display.setProgram (5, category, subtype, "Name", "", "Ch. 3", "NURV");
        const auto image = snapshot (display);
        const int px = 34, py = 23;
        // The three areas are searched for yellow ink: below the picture on the left, in the 16
        // rows above it, and below it on the right.
        return std::array<juce::Rectangle<int>, 3> {
            lcdInkBox (image, { px, py + 103, 116, 14 }, lcdIsYellowInk), // category line
            lcdInkBox (image, { px, py - 16, 140, 16 }, lcdIsYellowInk), // text3
            lcdInkBox (image, { px + 120, py + 103, 92, 14 }, lcdIsYellowInk), // text4
        };
    };

    const auto farsifa = yellowBoxes (LcdMode::program, 4, 2);
    const auto organ = yellowBoxes (LcdMode::program, 4, 0);

    // "ORGAN" alone ends well left of "ORGAN: Farsifa", which stays in its
    // 108-px box.
    ASSERT_FALSE (organ[0].isEmpty());
    // The category line starts at least 4 px into the picture's column.
    EXPECT_GE (organ[0].getX(), 34 + 4);
    EXPECT_GT (farsifa[0].getRight(), organ[0].getRight() + 30);
    EXPECT_LE (farsifa[0].getRight(), 34 + 4 + 108);

    // text3 above the picture, text4 right-justified to px + 204.
    ASSERT_FALSE (farsifa[1].isEmpty());
    EXPECT_LE (farsifa[1].getBottom(), 23);
    ASSERT_FALSE (farsifa[2].isEmpty());
    // Right-justified within 3 px of px + 204.
    EXPECT_GE (farsifa[2].getRight(), 34 + 204 - 3);
    EXPECT_LE (farsifa[2].getRight(), 34 + 204);

    // The other modes draw none of these texts, even with the same record.
    for (const auto mode : { LcdMode::multi, LcdMode::effectChain, LcdMode::plain })
        for (const auto& box : yellowBoxes (mode, 4, 2))
            EXPECT_TRUE (box.isEmpty()) << (int) mode;
}

TEST_F (LcdFixture, TypedTextStandsInForTheNumber)
{
    for (const auto mode : { LcdMode::program, LcdMode::multi, LcdMode::effectChain, LcdMode::plain })
    {
        LCD_Comp typing (mode, 280, 150);
        typing.setProgram (5, 1, 1, "Grand", "", "", "");
        typing.entryActive = true;
        // Typing "1234" over a record numbered 5 must paint exactly like a record numbered 1234,
        // in every mode.
        typing.entryText = "1234";

        LCD_Comp shown (mode, 280, 150);
        shown.setProgram (1234, 1, 1, "Grand", "", "", "");

        EXPECT_TRUE (lcdSameImage (snapshot (typing), snapshot (shown))) << (int) mode;

        // Showing a record ends the typing; the typed text stays for the owner.
        typing.setProgram (1234, 1, 1, "Grand", "", "", "");
        EXPECT_FALSE (typing.entryActive);
        EXPECT_EQ (typing.entryText, "1234");
    }
}

TEST_F (LcdFixture, PlainDisplayIsBlackWithNumberAndNameOnOneLine)
{
    LCD_Comp display (LcdMode::plain, 212, 103);
    display.setProgram (123, 4, 2, "Nam", "", "Ch. 1", "ZXJ");
    const auto image = snapshot (display);

    // The snapshot is 216 x 48 even though 212 x 103 was asked for.
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 216, 48));
    // The plain display never fetches the atlas.
    EXPECT_EQ (images.requestsFor (ImageId::programAtlas), 0);

    // Number in (2 + 4, -27 + 32, 130, 12), name in (2 + 50, 5, 200, 12).
    const auto number = lcdInkBox (image, { 0, 0, 50, 48 }, lcdIsInk);
    const auto name = lcdInkBox (image, { 52, 0, 164, 48 }, lcdIsInk);
    ASSERT_FALSE (number.isEmpty());
    ASSERT_FALSE (name.isEmpty());
    EXPECT_GE (number.getX(), 6);
    EXPECT_GE (name.getX(), 52);
    EXPECT_LT (name.getRight(), 150);
    for (const auto& box : { number, name })
    {
        // Number and name share one band, rows 3 to 24.
        EXPECT_GE (box.getY(), 3);
        EXPECT_LE (box.getBottom(), 24);
    }

    // No picture and no band: the rest is black.
    EXPECT_TRUE (lcdInkBox (image, { 150, 0, 66, 48 }, lcdIsInk).isEmpty());
    EXPECT_TRUE (lcdInkBox (image, { 0, 24, 216, 24 }, lcdIsInk).isEmpty());
    EXPECT_EQ (argbAt (image, 200, 10), lcdBlack);
}

TEST_F (LcdFixture, AtlasIsFetchedAtTheFirstPaintAndKept)
{
    LCD_Comp display (LcdMode::program, 280, 150);
    EXPECT_EQ (images.requestsFor (ImageId::programAtlas), 0);

    // Two paints, one request: the atlas image is kept after the first fetch.
    snapshot (display);
    snapshot (display);
    EXPECT_EQ (images.requestsFor (ImageId::programAtlas), 1);
}

TEST_F (LcdFixture, ZoomScalesTheDrawing)
{
    LCD_Comp display (LcdMode::multi, 280, 150);
    display.zoom = 2.0f;
    display.setSize (560, 300);
    const auto image = snapshot (display);

    // The picture at 2 * (34, 23), the band from 2 * (23 + 27).
    EXPECT_EQ (argbAt (image, 67, 60), lcdBlack);
    // The zoomed picture spans x 68 to 491 and y 46 to 251, which is 2 * (34 + 212) and 2 * (23 +
    // 103) exclusive. Row 97 is still bare picture, while row 101 is in the band.
    EXPECT_EQ (argbAt (image, 68, 60), flatAtlasColour());
    EXPECT_EQ (argbAt (image, 300, 97), flatAtlasColour());
    lcdExpectBlend (argbAt (image, 300, 101), flatAtlasColour(), 0xe51f1c26, "band");
    EXPECT_EQ (argbAt (image, 491, 251), flatAtlasColour());
    EXPECT_EQ (argbAt (image, 492, 251), lcdBlack);

    // A zoom that is not positive leaves only the black ground rather than
    // drawing through a degenerate transform.
    for (const float zoom : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        display.zoom = zoom;
        EXPECT_EQ (argbAt (snapshot (display), 100, 100), lcdBlack) << zoom;
    }
}

TEST_F (LcdClickFixture, PressesReportTheirAreaAndReleasesReport506)
{
    const struct
    {
        float x, y;
        int code;
    } cases[] = {
        { 70, 20, LcdClickCode::upperRight },
        { 10, 40, LcdClickCode::lowerStrip },
        { 62, 32, LcdClickCode::upperLeft },
        { 63, 32, LcdClickCode::upperRight },
        { 62, 33, LcdClickCode::lowerStrip },
        { 0, 0, LcdClickCode::upperLeft },
        { 279, 149, LcdClickCode::lowerStrip },
    };

    for (const auto& c : cases)
    {
        display.mouseDown (mouseAt (display, c.x, c.y));
        EXPECT_EQ (display.clickCode, c.code) << c.x << "," << c.y;
        // Each press and each release sends one change message, and changes() drains it before the
        // next event.
        EXPECT_EQ (changes(), 1);

        display.mouseUp (mouseAt (display, c.x, c.y));
        EXPECT_EQ (display.clickCode, LcdClickCode::release);
        EXPECT_EQ (changes(), 1);
    }

    // The numeric codes are part of the contract with whatever reads clickCode.
    EXPECT_EQ (LcdClickCode::upperLeft, 501);
    EXPECT_EQ (LcdClickCode::lowerStrip, 502);
    EXPECT_EQ (LcdClickCode::upperRight, 503);
    EXPECT_EQ (LcdClickCode::release, 506);
}

TEST_F (LcdClickFixture, ListenerReadsTheCodeCurrentWhenItRunsAndTakesEveryPressOnce)
{
    struct Reader : public juce::ChangeListener
    {
        explicit Reader (LCD_Comp& d)
            : display (d)
        {
        }
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            codes.push_back (display.clickCode);
            // takePresses hands back the presses counted since the last take and starts the count
            // again, so a listener that runs late still sees every press.
            presses.push_back (display.takePresses());
        }
        LCD_Comp& display;
        std::vector<int> codes, presses;
    } reader (display);

    display.addChangeListener (&reader);
    display.mouseDown (mouseAt (display, 70, 20));
    display.mouseUp (mouseAt (display, 70, 20));
    display.dispatchPendingMessages();

    // The two sends arrive as one callback, after the release; the press
    // is counted all the same.
    EXPECT_EQ (reader.codes, std::vector<int> ({ LcdClickCode::release }));
    EXPECT_EQ (reader.presses, std::vector<int> ({ 1 }));

    // Two clicks in one message are two presses; a release alone is none.
    for (int i = 0; i < 2; ++i)
    {
        display.mouseDown (mouseAt (display, 10, 40));
        display.mouseUp (mouseAt (display, 10, 40));
    }
    display.dispatchPendingMessages();
    display.mouseUp (mouseAt (display, 10, 40));
    display.dispatchPendingMessages();
    display.removeChangeListener (&reader);

    // Two press-release pairs merged into one message count 2, and a lone release adds 0. The
    // final take after the listener is gone returns 0 because the listener already took them.
    EXPECT_EQ (reader.presses, std::vector<int> ({ 1, 2, 0 }));
    EXPECT_EQ (display.takePresses(), 0);
}

TEST_F (LcdClickFixture, ZoomedDisplayTellsAreasInItsOwnCoordinates)
{
    display.zoom = 2.0f;
    display.setSize (560, 300);

    // Event points are halved before the areas are tested: (140, 40) is (70, 20), (124, 64) is
    // (62, 32) in the upper-left, and (20, 66) is (10, 33) in the lower strip.
    display.mouseDown (mouseAt (display, 140, 40));
    EXPECT_EQ (display.clickCode, LcdClickCode::upperRight);
    display.mouseDown (mouseAt (display, 124, 64));
    EXPECT_EQ (display.clickCode, LcdClickCode::upperLeft);
    display.mouseDown (mouseAt (display, 20, 66));
    EXPECT_EQ (display.clickCode, LcdClickCode::lowerStrip);
    // Three presses with no dispatch between them arrive as a single message.
    EXPECT_EQ (changes(), 1);
}
