/*
 * Tests PortNamesFile, which stores three port names as raw bytes, each followed by its own
 * separator: 0x0F after the input name, 0x10 after the output name and 0x11 after the third. The
 * fixture writes exact bytes into a file in a temporary folder, lets a PortNamesFile read or write
 * that file, and then compares the file's bytes. The tests cover the three NONE defaults, how a
 * name is cut out before the last separator of its kind, when a file is too short or its names are
 * kept, that reading leaves the file unchanged, and how decodeName turns bytes into text.
 */
#include "engine/PortNamesFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
// Only the first byte of each int is appended, which is its low byte on a little-endian machine,
// so every value must lie in 0..255.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
        block.append (&v, 1); // little-endian: the low byte
    return block;
}

// All the bytes of a literal, zero bytes included, without its terminator.
template <size_t N>
juce::MemoryBlock literalBytes (const char (&text)[N])
{
    // N - 1 drops only the terminator, so embedded zero bytes stay: "A\x0f" has N = 3 and gives
    // the two bytes of the "two bytes" case below.
    return juce::MemoryBlock (text, N - 1);
}

// Each NONE is four bytes plus its separator, so 3 × 5 = 15 bytes.
const juce::MemoryBlock defaultContent = literalBytes ("NONE\x0fNONE\x10NONE\x11");
} // namespace

class PortNamesFileTest : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    juce::File folder = temporary.getFolder();
    juce::File file = folder.getChildFile ("tamroports.dat");

    // The old file is deleted first because appendData adds to the end; without it each case would
    // follow the bytes of the one before. An ASSERT here ends only this helper, not the test.
    void writeFile (const juce::MemoryBlock& content)
    {
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.appendData (content.getData(), content.getSize()));
    }

    juce::MemoryBlock fileContent() const
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }
};

TEST_F (PortNamesFileTest, TheDefaultsAreNoneThreeTimesAndWriteAsFifteenBytes)
{
    PortNamesFile ports;
    ports.addDefaultsWhenShort();
    EXPECT_EQ (ports.getNames(), juce::StringArray ("NONE", "NONE", "NONE"));

    ASSERT_TRUE (ports.write (file));
    EXPECT_EQ (fileContent(), defaultContent);
    EXPECT_EQ (fileContent().getSize(), 15u);

    // Named entries are kept; only a list of two or fewer gets the three.
    ports.setName (0, "In");
    // Calling it again on a list that already holds three names leaves the named entry as it is.
    ports.addDefaultsWhenShort();
    EXPECT_EQ (ports.getNames(), juce::StringArray ("In", "NONE", "NONE"));
}

// What each file gives: the input and output names, and whether it is too
// short to read (the engine then writes it anew).
TEST_F (PortNamesFileTest, ReadsTheNamesBeforeTheLastSeparators)
{
    struct Case
    {
        const char* label;
        juce::MemoryBlock content;
        juce::String input;
        juce::String output;
        PortNamesFile::ReadResult result;
    };
    using Result = PortNamesFile::ReadResult;
    // In "last separators count" the last 0x0F sits at byte 3 and the last 0x10 at byte 7, so the
    // input is bytes 0..2 and the output bytes 4..6, earlier separators staying inside the names.
    // In "latin-1 byte", 0xE9 followed by 0x0F is not valid UTF-8, so each byte becomes one
    // character. The only cases judged too short are the ones with zero and two bytes.
    const Case cases[] = {
        { "plain", literalBytes ("USB MIDI In\x0fUSB MIDI Out\x10third\x11"), "USB MIDI In", "USB MIDI Out", Result::namesRead },
        { "empty output name", literalBytes ("Port A\x0f\x10\x11"), "Port A", "", Result::namesRead },
        { "only separator first", literalBytes ("\x0f"
                                                "abc\x10\x11"),
          "NONE", "NONE", Result::namesKept },
        { "no output separator", literalBytes ("Port A\x0fPort B"), "NONE", "NONE", Result::namesKept },
        { "no input separator", literalBytes ("Port A\x10Port B\x11"), "NONE", "NONE", Result::namesKept },
        { "output separator before input separator", literalBytes ("A\x10"
                                                                   "B\x0f"
                                                                   "C\x11"),
          "NONE", "NONE", Result::namesKept },
        { "last separators count", literalBytes ("A\x0f"
                                                 "B\x0f"
                                                 "C\x10"
                                                 "D\x10\x11"),
          "A\x0f"
          "B",
          "C\x10"
          "D",
          Result::namesRead },
        { "name starting with a zero byte", literalBytes ("\0abc\x0fOut\x10\x11"), "", "Out", Result::namesRead },
        { "latin-1 byte", bytes ({ 'C', 'a', 'f', 0xE9, 0x0F, 'X', 'Y', 'Z', 0x10, 0x11 }), juce::String::fromUTF8 ("Caf\xc3\xa9"), "XYZ", Result::namesRead },
        { "utf-8 name", bytes ({ 'M', 0xC3, 0xBC, 0x0F, 'Z', 0x10, 0x11 }), juce::String::fromUTF8 ("M\xc3\xbc"), "Z", Result::namesRead },
        { "two bytes", literalBytes ("A\x0f"), "NONE", "NONE", Result::tooShort },
        { "empty", juce::MemoryBlock(), "NONE", "NONE", Result::tooShort },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        writeFile (c.content);

        PortNamesFile ports;
        // Defaults are set before reading, so a file whose names are kept leaves NONE in both
        // places.
        ports.addDefaultsWhenShort();
        EXPECT_EQ (ports.read (file), c.result);

        ASSERT_EQ (ports.getNames().size(), 3);
        EXPECT_EQ (ports.getInputName(), c.input);
        EXPECT_EQ (ports.getOutputName(), c.output);
        EXPECT_EQ (ports.getNames()[2], "NONE") << "the third name is never read";
        EXPECT_EQ (fileContent(), c.content) << "reading never writes";
    }
}

// A directory gives the same result as a missing or short file, and write reports failure without
// replacing it.
TEST_F (PortNamesFileTest, ADirectoryInPlaceOfTheFileIsNeitherReadNorWrittenOver)
{
    ASSERT_TRUE (file.createDirectory().wasOk());

    PortNamesFile ports;
    ports.addDefaultsWhenShort();
    EXPECT_EQ (ports.read (file), PortNamesFile::ReadResult::tooShort);
    EXPECT_EQ (ports.getNames(), juce::StringArray ("NONE", "NONE", "NONE"));

    ports.setName (0, "Some Port");
    EXPECT_FALSE (ports.write (file));
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (PortNamesFileTest, AsciiNamesAreOneBytePerCharacter)
{
    PortNamesFile ports;
    ports.addDefaultsWhenShort();
    ports.setName (0, "In 1");
    ports.setName (1, "Out");
    ASSERT_TRUE (ports.write (file));

    EXPECT_EQ (fileContent(), literalBytes ("In 1\x0fOut\x10NONE\x11"));
}

TEST_F (PortNamesFileTest, NamesBeyondLatin1SurviveARoundTrip)
{
    // Neither name can be written one byte per character; the test only requires that a fresh
    // reader gets the same strings back.
    const auto input = juce::String::fromUTF8 ("\xe3\x83\x9d\xe3\x83\xbc\xe3\x83\x88 1 \xf0\x9f\x8e\xb9");
    const auto output = juce::String::fromUTF8 ("\xd0\x92\xd1\x8b\xd1\x85\xd0\xbe\xd0\xb4");

    {
        PortNamesFile ports;
        ports.addDefaultsWhenShort();
        ports.setName (0, input);
        ports.setName (1, output);
        ASSERT_TRUE (ports.write (file));
    }

    // No defaults are added here, so namesRead shows that the names came from the file.
    PortNamesFile reread;
    EXPECT_EQ (reread.read (file), PortNamesFile::ReadResult::namesRead);
    EXPECT_EQ (reread.getInputName(), input);
    EXPECT_EQ (reread.getOutputName(), output);
}

TEST (PortNameDecoding, FallsBackToOneCharacterPerByteForInvalidUtf8)
{
    struct Case
    {
        std::vector<juce::uint8> bytes;
        juce::String expected;
    };
    // When the bytes are not valid UTF-8, each byte becomes the character with the same code, so
    // 0xC0 0x80 gives two characters. Overlong and surrogate sequences count as invalid. A zero
    // byte ends the name before any decoding.
    const Case cases[] = {
        { { 'a', 'b' }, "ab" },
        { { 0xC3, 0xA9 }, juce::String::fromUTF8 ("\xc3\xa9") }, // valid: one character
        { { 0xC0, 0x80 }, juce::String::fromUTF8 ("\xc3\x80\xc2\x80") }, // overlong: two characters
        { { 0xED, 0xA0, 0x80 }, juce::String::fromUTF8 ("\xc3\xad\xc2\xa0\xc2\x80") }, // surrogate
        { { 0xE9, 'x' }, juce::String::fromUTF8 ("\xc3\xa9x") }, // truncated sequence
        { { 'a', 0, 'b' }, "a" }, // a zero byte ends the name
        { { 0, 'a' }, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PortNamesFile::decodeName (c.bytes.data(), c.bytes.size()), c.expected);
}
