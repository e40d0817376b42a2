/*
 * Checks the settings store: its 55 default items, how items are joined into and split out of a
 * marker-wrapped text, how a leading number is read from an item, and how load, save and the
 * start-up additions behave on disk. The pure helpers are called as statics. The fixture gives
 * each file test a folder path that TearDown deletes with everything in it, and writeFile puts an
 * exact text in place before load reads it. The file tests compare what load kept against
 * splitSettings of the same text, so they depend on the split cases being right.
 */
#include "engine/SettingsFile.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Builds a joined text of numItems items named prefix plus index. For example, itemsText (3) joins
// "v0", "v1" and "v2" into "^|v0|^^|v1|^^|v2|^".
juce::String itemsText (int numItems, const juce::String& prefix = "v")
{
    juce::StringArray items;
    for (int i = 0; i < numItems; ++i)
        items.add (prefix + juce::String (i));
    return SettingsFile::joinSettings (items);
}

// Returns the file's raw bytes so the save test can look at the first byte itself rather than at a
// decoded string.
juce::MemoryBlock savedBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

class SettingsFileTest : public ::testing::Test
{
protected:
    // Only its unique path is used, as a folder for this test; the folder is created by writeFile
    // or by load and save, and TearDown removes it.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File file = folder.getChildFile ("tavriniptamro.dat");

    void TearDown() override { folder.deleteRecursively(); }

    void writeFile (const juce::String& text)
    {
        // The folder may already exist from an earlier case of the same test, so this must succeed
        // either way. The old file is deleted so that appendText starts from nothing.
        ASSERT_TRUE (folder.createDirectory().wasOk());
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        // The two false arguments write the text without a unicode header, so the bytes on disk
        // are exactly the case's text.
        ASSERT_TRUE (file.appendText (text, false, false, nullptr));
    }
};

TEST (SettingsDefaults, HoldTheFirstStartValues)
{
    const auto defaults = SettingsFile::defaultSettings();
    // The list always holds 55 items, numbered 0 to 54.
    ASSERT_EQ (defaults.size(), 55);

    struct Expected
    {
        int index;
        const char* value;
    };
    // Spot checks by index; items 6 and 7 are empty strings, not "0".
    const Expected expected[] = {
        { 0, "1.0.1 - 0 3 1" },
        { 1, "-1" },
        { 2, "-1" },
        { 3, "-1" },
        { 4, "100" },
        { 5, "0" },
        { 6, "" },
        { 7, "" },
        { 8, "1" },
        { 9, "0" },
        { 10, "0" },
        { 17, "0" },
        { 18, "0" },
        { 42, "0" },
        { 43, "0" },
        { 46, "0" },
        { 47, "1" },
        { 54, "0" },
    };
    for (const auto& e : expected)
        EXPECT_EQ (defaults[e.index], e.value) << "item " << e.index;

    // Every item from 19 to 54 is "0" except 47, which is "1"; items 11 to 16 are not checked
    // here.
    for (int i = 19; i <= 54; ++i)
        EXPECT_EQ (defaults[i], i == 47 ? "1" : "0") << "item " << i;
}

TEST (SettingsJoin, WrapsEveryItemAndGivesNothingForNoItems)
{
    // No items give an empty text, not a pair of markers, while an empty item still gets its own
    // ^| and |^, as "^||^" in the second check shows.
    EXPECT_EQ (SettingsFile::joinSettings ({}), "");
    EXPECT_EQ (SettingsFile::joinSettings (juce::StringArray ("1", "", "abc")), "^|1|^^||^^|abc|^");
}

// How the reader cuts a text into items, odd texts included.
TEST (SettingsSplit, FollowsTheMarkers)
{
    struct Case
    {
        const char* text;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "", {} },
        { "^|a|^^|b|^", juce::StringArray ("a", "b") },
        { "^||^^|x|^", juce::StringArray ("", "x") },
        { "junk^|a|^more junk^|b|^tail", juce::StringArray ("a", "b") },
        { "^|a|^|b|^", juce::StringArray ("a", "b") }, // shared marker characters
        { "^|a", {} }, // no closing marker
        { "|^^|a|^", {} }, // a closing marker at the very start ends reading
        { "a|^^|b|^", juce::StringArray ("", "b") }, // a closing marker before the opening one gives an empty item
        { "^|line 1\r\nline 2|^", juce::StringArray ("line 1\r\nline 2") },
    };

    // splitSettings drops text outside the markers and keeps line breaks inside an item exactly as
    // they are.
    for (const auto& c : cases)
        EXPECT_EQ (SettingsFile::splitSettings (c.text), c.expected) << c.text;
}

// numberOf reads optional leading whitespace, at most one sign and then digits, stopping at the
// first other character. No digits give 0, a space between the sign and the digits gives 0, and a
// value out of int range clamps to INT_MAX or INT_MIN.
TEST (SettingsNumbers, ReadLeadingDigits)
{
    struct Case
    {
        const char* item;
        int expected;
    };
    const Case cases[] = {
        { "333", 333 },
        { "0333", 333 },
        { "  12", 12 },
        { "\t7", 7 },
        { "-5", -5 },
        { "+7", 7 },
        { "12abc", 12 },
        { "1.5", 1 },
        { "abc", 0 },
        { "", 0 },
        { " - 3", 0 },
        { "--3", 0 },
        { "99999999999999", INT_MAX },
        { "-99999999999999", INT_MIN },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SettingsFile::numberOf (c.item), c.expected) << "\"" << c.item << "\"";
}

// The reading rules: which texts are used and which give the defaults.
TEST_F (SettingsFileTest, ReadingKeepsUpTo55ItemsOrFallsBackToTheDefaults)
{
    struct Case
    {
        juce::String text;
        bool defaults;
        int firstKept; // items taken from the file; the rest are "0"
    };
    // Fewer than three complete items give the defaults; three to 55 are kept and the rest padded
    // with "0"; more than 55 are cut to 55, so itemsText (100) keeps v0 to v54. "^|1|^^|2|^^|3"
    // holds only two complete items because the third has no closing marker, so it also gives the
    // defaults.
    const Case cases[] = {
        { itemsText (2), true, 0 },
        { itemsText (3), false, 3 },
        { itemsText (55), false, 55 },
        { itemsText (100), false, 55 },
        { "^|1|^", true, 0 }, // one complete item in 5 characters
        { "^|1|^^|2|^^|3", true, 0 }, // two complete items
        { "^|1|^^|2|^^|3|^", false, 3 },
        { "", true, 0 },
        { "no markers at all", true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.toStdString());
        // Each case replaces the file, so a case never sees the text of the one before.
        writeFile (c.text);

        SettingsFile settings;
        settings.load (file);

        // Whatever the file held, load leaves exactly 55 items.
        ASSERT_EQ (settings.size(), 55);
        if (c.defaults)
        {
            EXPECT_EQ (settings.getItems(), SettingsFile::defaultSettings());
        }
        else
        {
            // The expected items come from the same splitter, so only the count rule and the
            // padding are checked here.
            const auto read = SettingsFile::splitSettings (c.text);
            for (int i = 0; i < c.firstKept; ++i)
                EXPECT_EQ (settings.get (i), read[i]);
            for (int i = c.firstKept; i < 55; ++i)
                EXPECT_EQ (settings.get (i), "0");
        }

        // Reading never rewrites an existing file.
        EXPECT_EQ (file.loadFileAsString(), c.text);
    }
}

TEST_F (SettingsFileTest, AMissingFileIsWrittenWithTheDefaultsAtOnce)
{
    SettingsFile settings;
    // With no file at the path, load both takes the defaults and writes them out.
    settings.load (file);

    EXPECT_EQ (settings.getItems(), SettingsFile::defaultSettings());
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    // The prefix is spelled out literally, so a change to joinSettings alone cannot make both
    // sides of the next check agree.
    EXPECT_TRUE (text.startsWith ("^|1.0.1 - 0 3 1|^^|-1|^^|-1|^^|-1|^^|100|^^|0|^^||^^||^^|1|^"));
    EXPECT_EQ (text, SettingsFile::joinSettings (SettingsFile::defaultSettings()));
}

TEST_F (SettingsFileTest, ADirectoryInPlaceOfTheFileGivesDefaultsAndIsNeverWrittenOver)
{
    // A directory sits at the file's own path, so load cannot read it and save cannot replace it.
    ASSERT_TRUE (file.createDirectory().wasOk());

    SettingsFile settings;
    settings.load (file);
    EXPECT_EQ (settings.getItems(), SettingsFile::defaultSettings());

    // save reports failure, and the directory is still there afterwards.
    EXPECT_FALSE (settings.save (file));
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (SettingsFileTest, SavesUtf8WithCrLfAndReadsItBack)
{
    SettingsFile settings;
    // useDefaults fills the 55 items without touching any file.
    settings.useDefaults();
    // Multi-byte UTF-8 text, to check how it is encoded on disk and read back.
    settings.set (6, juce::String::fromUTF8 ("Gr\xc3\xb6\xc3\x9f"
                                             "e \xe9\x9f\xb3"));
    // Mixed line endings: the saved text holds each of them as CR LF, and reading keeps CR LF.
    settings.set (9, "first\nsecond\r\nthird");
    // An index past item 54; the test only requires that the save still succeeds and the other
    // items come back.
    settings.set (200, "ignored"); // beyond the list
    settings.setFlag (SettingsFile::sendClockItem, true);
    ASSERT_TRUE (settings.save (file));

    const auto bytes = savedBytes (file);
    const auto raw = juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize());
    EXPECT_TRUE (raw.contains ("^|first\r\nsecond\r\nthird|^"));
    // 0xEF would begin a UTF-8 byte-order mark.
    EXPECT_NE ((juce::uint8) bytes[0], 0xEF) << "no byte-order mark";
    EXPECT_TRUE (raw.contains (juce::String::fromUTF8 ("^|Gr\xc3\xb6\xc3\x9f"
                                                       "e \xe9\x9f\xb3|^")));

    SettingsFile reread;
    reread.load (file);
    ASSERT_EQ (reread.size(), 55);
    EXPECT_EQ (reread.get (6), settings.get (6));
    EXPECT_EQ (reread.get (9), "first\r\nsecond\r\nthird");
    EXPECT_TRUE (reread.isOn (SettingsFile::sendClockItem));
    // Neither of these two flags was set above, so both keep the values that useDefaults gave
    // them.
    EXPECT_FALSE (reread.isOn (SettingsFile::copyInstrumentMidiToHostItem));
    EXPECT_TRUE (reread.isOn (SettingsFile::programChangeViaAutomationItem));
}

// appendStartUpItems grows the list from 55 to 87 items with "0" at item 86. normaliseChannelItem
// turns a channel that is not 1 to 16 into "1": "x" reads as 0 and "-3" as -3, so both become "1".
// " 9" reads as 9 and is in range, so its text is left unchanged, leading space included.
TEST_F (SettingsFileTest, StartUpAddsItsOwnItemsAndAUsableChannel)
{
    struct Case
    {
        const char* channel;
        const char* expected;
    };
    const Case cases[] = { { "0", "1" }, { "17", "1" }, { "-3", "1" }, { "x", "1" }, { "1", "1" }, { "16", "16" }, { " 9", " 9" } };

    for (const auto& c : cases)
    {
        SettingsFile settings;
        settings.useDefaults();
        settings.set (SettingsFile::channelItem, c.channel);
        settings.appendStartUpItems();
        settings.normaliseChannelItem();

        EXPECT_EQ (settings.size(), 87);
        EXPECT_EQ (settings.get (SettingsFile::channelItem), c.expected) << c.channel;
        EXPECT_EQ (settings.get (86), "0");
    }
}
