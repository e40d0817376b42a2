/*
 * Tests LibPreview, the panel that shows one program per channel. The static helpers are checked
 * first: numberText formats a program number, and atlasCell maps a category and subtype to a cell
 * in the category atlas. Then showPrograms is checked: it fills the per-channel rows from an
 * ObjProgramBankClass and makes the panel visible. Last, painting is checked, where each row draws
 * its atlas cell. The fixture builds a bank from BankBuilder payloads whose bytes 30 and 31 hold
 * category and subtype, and it routes skin images through TestSkinImages so a test can swap in its
 * own atlas and count requests for it.
 */
#include "pages/LibPreview.h"
#include "model/ObjProgramBankClass.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
// Starts from BankBuilder's payload for name and overwrites bytes 30 and 31, the two bytes
// showPrograms later reports as category and subtype; the char casts keep only the low byte of
// each value.
juce::MemoryBlock libPreviewProgram (const juce::String& name, int category, int subtype)
{
    auto payload = BankBuilder::makePayload (name, 60);
    payload[30] = (char) category;
    payload[31] = (char) subtype;
    return payload;
}

/** Programs 7 (a piano, subtype 2), 42 (category 9, subtype 2) and 631
    (category 11, subtype 0), each followed by a record that ends it. */
struct LibPreviewTest : public ::testing::Test
{
    LibPreviewTest()
    {
        // The bank holds records only at 7, 8, 42, 43, 631 and 632, so program numbers 0 and 1373
        // have no record of their own.
        programs.bank.build (ObjectType::Program,
                             BankBuilder::makeBank (ObjectType::Program, { { 7, libPreviewProgram ("Grand", 1, 2) },
                                                                           { 8, libPreviewProgram ("Next", 0, 0) },
                                                                           { 42, libPreviewProgram ("Horns", 9, 2) },
                                                                           { 43, libPreviewProgram ("Next", 0, 0) },
                                                                           { 631, libPreviewProgram ("Sweep", 11, 0) },
                                                                           { 632, libPreviewProgram ("Next", 0, 0) } }),
                             1400);
        // A fixed size keeps the pixel positions that the paint test samples in the same place on
        // every run.
        preview.setSize (340, 520);
    }

    TestSkinImages images;
    // Declared after images, so the override is made from an object that already exists; members
    // are destroyed in reverse order, so the override is undone before images goes.
    SkinImages::ScopedOverride use { images };
    ObjProgramBankClass programs;
    // Takes programs by reference; programs is declared above it, so it is built first and
    // destroyed after the preview.
    LibPreview preview { programs };
};
} // namespace

// Numbers below 1000 are zero-padded to four digits; from 1000 up, including 65535, the digits are
// printed in full with nothing cut off.
TEST (LibPreview, NumberTextsHaveFourDigitsBelowAThousand)
{
    const struct
    {
        int number;
        const char* text;
    } cases[] = { { 0, "0000" }, { 7, "0007" }, { 42, "0042" }, { 631, "0631" }, { 999, "0999" }, { 1000, "1000" }, { 1373, "1373" }, { 65535, "65535" } };

    for (const auto& c : cases)
        EXPECT_EQ (LibPreview::numberText (c.number), c.text) << c.number;
}

// The mapping is no plain grid. Some categories choose a column by subtype: category 5 gives
// column 6 for subtype 2 and column 9 for subtype 0. Others choose a row: category 1, subtype 4
// gives row 3. Subtypes outside a category's cases fall back to row 0, so (1, 5) gives (1, 0).
// Cells past the atlas are returned as computed, not clamped.
TEST (LibPreview, AtlasCellByCategoryAndSubtype)
{
    const struct
    {
        int category, subtype, column, row;
    } cases[] = {
        { 0, 3, 0, 0 },
        { 1, 1, 1, 0 },
        { 1, 2, 1, 1 },
        { 1, 4, 1, 3 },
        { 1, 5, 1, 0 },
        { 2, 0, 2, 0 },
        { 2, 3, 2, 3 },
        { 2, 4, 2, 0 },
        { 3, 2, 3, 1 },
        { 3, 3, 3, 0 },
        { 4, 2, 4, 1 },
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
        { 9, 0, 15, 0 },
        { 10, 7, 20, 0 },
        { 11, 0, 11, 0 },
        { 12, 3, 12, 3 },
        { 12, 129, 13, 1 },
        { 20, 128, 21, 0 }, // past the last column: drawn as nothing
        { 13, 5, 13, 5 }, // past the last row: drawn as nothing
    };

    for (const auto& c : cases)
        EXPECT_EQ (LibPreview::atlasCell (c.category, c.subtype), juce::Point<int> (c.column, c.row))
            << "category " << c.category << ", subtype " << c.subtype;
}

// Before any call the preview is hidden and blank, and its channel labels count from 1.
TEST_F (LibPreviewTest, ShowProgramsFillsTheRowsFromTheProgramBankAndShows)
{
    EXPECT_FALSE (preview.isVisible());
    EXPECT_TRUE (preview.isBlank);
    EXPECT_EQ (preview.channelLabels[0], "1.");
    EXPECT_EQ (preview.channelLabels[15], "16.");

    LibPreview::ProgramNumbers numbers {};
    numbers[0] = 7;
    numbers[1] = 42;
    numbers[2] = 631;
    numbers[3] = 1373; // no such record
    preview.showPrograms ("My Arrangement", numbers);

    EXPECT_TRUE (preview.isVisible());
    EXPECT_FALSE (preview.isBlank);
    EXPECT_EQ (preview.title, "My Arrangement");

    // Expected names come from the same getProgramName lookup, so these rows check what
    // showPrograms copied, whatever form the lookup gives. Slot 4 was left at zero and still gets
    // a row showing "0000".
    const struct
    {
        int channel;
        const char* number;
        juce::String name;
        int category, subtype;
    } rows[] = {
        { 0, "0007", programs.getProgramName (7), 1, 2 },
        { 1, "0042", programs.getProgramName (42), 9, 2 },
        { 2, "0631", programs.getProgramName (631), 11, 0 },
        { 3, "1373", programs.getProgramName (1373), 0, 0 },
        { 4, "0000", programs.getProgramName (0), 0, 0 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.channel);
        const auto c = (size_t) r.channel;
        EXPECT_EQ (preview.programNumbers[c], r.number);
        EXPECT_EQ (preview.programNames[c], r.name);
        EXPECT_EQ (preview.categories[c], r.category);
        EXPECT_EQ (preview.subtypes[c], r.subtype);
    }

    // Both sides of the name checks above come from getProgramName, so this line pins that the
    // stored name really carries the payload's text.
    EXPECT_TRUE (preview.programNames[0].startsWith ("Grand"));
}

TEST_F (LibPreviewTest, PaintsTheChosenAtlasCellsAndNothingWhenBlank)
{
    // Each atlas cell a flat colour of its own, so a pixel tells the cell.
    using namespace SkinGeometry;
    juce::Image atlas (juce::Image::RGB, 1054, 126, true, juce::SoftwareImageType());
    // Red grows with the column and green with the row, so every cell with a column up to 25 and a
    // row up to 5 gets its own colour without overflowing a byte.
    const auto cellColour = [] (int column, int row)
    { return juce::Colour ((juce::uint8) (10 * column + 5), (juce::uint8) (40 * row + 20), (juce::uint8) 200); };

    for (int row = 0; row < categoryRows; ++row)
        for (int column = 0; column < categoryColumns; ++column)
            atlas.clear ({ categoryPitchX * column, categoryPitchY * row, categoryCellWidth, categoryCellHeight }, cellColour (column, row));
    // The preview reads the atlas through the override the fixture installed, so this image is the
    // one it paints from.
    images.set (ImageId::categoryAtlas, atlas);

    const auto blank = WidgetEvents::snapshot (preview);
    // A blank preview paints only its background and never asks for the atlas.
    EXPECT_EQ (WidgetEvents::argbAt (blank, 60, 45), 0xff373535u);
    EXPECT_EQ (images.requestsFor (ImageId::categoryAtlas), 0);

    LibPreview::ProgramNumbers numbers {};
    numbers[0] = 7;
    numbers[1] = 42;
    numbers[2] = 631;
    preview.showPrograms ("Title", numbers);
    // Set after showPrograms, so paint sees cells beyond the atlas on channels 4 and 5; both must
    // leave the background showing.
    preview.categories[4] = 30; // a column past the atlas
    preview.subtypes[5] = 9;
    preview.categories[5] = 14; // a row past the atlas

    const auto image = WidgetEvents::snapshot (preview);
    // Each row's picture is sampled at x 60 and 12 pixels below the row's top, with rows 30 pixels
    // apart starting at y 33.
    const auto pictureAt = [&] (int channel)
    { return WidgetEvents::argbAt (image, 36 + 24, 33 + 30 * channel + 12); };

    // Channel 0 is program 7 (category 1, subtype 2), giving cell (1, 1). Channel 1 is program 42
    // (category 9, subtype 2), giving column 16. Channel 2 is program 631, giving (11, 0). Channel
    // 3 has no record, so category and subtype are 0 and the cell is (0, 0).
    EXPECT_EQ (pictureAt (0), cellColour (1, 1).getARGB());
    EXPECT_EQ (pictureAt (1), cellColour (16, 0).getARGB());
    EXPECT_EQ (pictureAt (2), cellColour (11, 0).getARGB());
    EXPECT_EQ (pictureAt (3), cellColour (0, 0).getARGB());
    EXPECT_EQ (pictureAt (4), 0xff373535u);
    EXPECT_EQ (pictureAt (5), 0xff373535u);

    // The row's outline, left of the picture.
    EXPECT_EQ (WidgetEvents::argbAt (image, 0, 33 + 30 * 4 + 10), 0xff7b7f94u);
}
