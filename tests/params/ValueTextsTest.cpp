/*
 * Checks the converters that turn raw parameter numbers into display texts, the shared table of
 * parameter texts they read, and the number formatting beneath them. Each converter is a plain
 * int-to-String function, so the converter tests list rows of converter, input and expected text,
 * and one helper runs every row and names the converter and input on failure. The rows cluster at
 * documented examples, at the joints of each piecewise mapping, at the first value past each range
 * (where an empty text is expected) and at INT_MIN and INT_MAX. The last test switches LC_NUMERIC
 * to comma-decimal locales and restores the earlier setting afterwards.
 */
#include "params/ValueTexts.h"
#include "params/NumberText.h"
#include "params/ParameterTextTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <set>

namespace
{
using Converter = juce::String (*) (int);

// One expectation row: the converter's printable name, the function itself, the input and the
// exact text it must return. The name is used only in failure messages.
struct ConverterCase
{
    const char* converter;
    Converter function;
    int value;
    const char* text;
};

// Fills the first two fields of a ConverterCase from one token, so the printed name cannot drift
// from the function called; CONVERTER (noteName) expands to "noteName", noteName.
#define CONVERTER(f) #f, f

// Uses EXPECT rather than ASSERT so one wrong row does not hide the rest; a failure prints, for
// example, noteName (-13) beside the two mismatched texts.
void expectCases (std::initializer_list<ConverterCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (c.function (c.value), juce::String (c.text)) << c.converter << " (" << c.value << ")";
}
} // namespace

TEST (ParameterTextTable, HoldsEveryTextWithItsTrailingBlanks)
{
    // ASSERT stops the test at the first null entry, because the later loops build a String from
    // every pointer below parameterTextCount.
    for (int i = 0; i < parameterTextCount; ++i)
        ASSERT_NE (ParameterTextTable[i], nullptr) << i;

    // Spot checks at the start and end of each run of related texts. Note names keep their
    // trailing blank, so index 0 must be "C " and not "C".
    const std::pair<int, const char*> entries[] = {
        { 0, "C " },
        { 1, "C# " },
        { 11, "B " },
        { 12, "-----" },
        { 15, "DownBeat Wait" },
        { 22, "Stop Wait" },
        { 23, "Linear" },
        { 31, "Rvrs Crossfade" },
        { 32, "OFF" },
        { 33, "Linear" },
        { 44, "Constant" },
        { 45, "LOCAL" },
        { 51, "USB_MIDI+MIDI+LOCAL" },
        { 52, "EQ In/Out" },
        { 69, "Cmp Fdbk Com Prs" },
        { 94, "EQ-Cmp Mode" },
        { 95, "Playing Mode" },
        { 96, "Multi" },
        { 98, "AUX 1 Ovr On/Off" },
        { 105, "RFU Multi" },
        { 106, "Keys" },
        { 115, "1NoteAutoHi" },
        { 116, "Played" },
        { 124, "Simultaneous" },
        { 125, "Stop" },
        { 131, "Float Bipolar" },
        { 132, "First" },
        { 133, "Played" },
        { 136, "MIDI 109" },
        { 146, "Chimp4" },
        { 147, "MissNotes1" },
        { 155, "MissNotes9" },
    };

    // EXPECT_STREQ compares characters, not pointers, so texts stored as separate copies still
    // pass.
    for (const auto& [index, text] : entries)
        EXPECT_STREQ (ParameterTextTable[index], text) << index;

    // The runs the formats read share some texts.
    EXPECT_STREQ (ParameterTextTable[19], ParameterTextTable[125]);
    EXPECT_STREQ (ParameterTextTable[23], ParameterTextTable[33]);
    EXPECT_STREQ (ParameterTextTable[116], ParameterTextTable[133]);

    // Every note name ends in exactly one space; no other entry has an edge blank.
    for (int i = 0; i < parameterTextCount; ++i)
    {
        // Wrapped in juce::String for its edge checks; together with the spot checks this pins the
        // note names to indices 0 through 11.
        const juce::String text (ParameterTextTable[i]);
        // True exactly for i below 12: entry 11, "B ", must end in a blank, and entry 12, "-----",
        // must not.
        EXPECT_EQ (text.endsWithChar (' '), i < 12) << i;
        EXPECT_FALSE (text.startsWithChar (' ')) << i;
        // Rules out a second trailing blank, so each note name ends in exactly one.
        EXPECT_FALSE (text.endsWith ("  ")) << i;
    }
}

// Rows taken from the converters' documented examples, including inputs just outside the usual
// ranges: noteName gives a bare octave number such as "-1" for -1 and -11 but "C-2" for -12, and
// keyRateText gives an empty text at 128.
TEST (ValueTexts, DocumentedExamples)
{
    // centsText is not symmetric: 119 gives "5500 ct" but -119 gives "-5200 ct", and 124 is empty
    // while -124 still gives "-7700 ct". controlSourceName is empty at 133 and 251 but named again
    // from 252 through 255.
    expectCases ({
        { CONVERTER (noteName), 0, "C-1" },
        { CONVERTER (noteName), 1, "C#-1" },
        { CONVERTER (noteName), 12, "C0" },
        { CONVERTER (noteName), 60, "C4" },
        { CONVERTER (noteName), 127, "G9" },
        { CONVERTER (noteName), -1, "-1" },
        { CONVERTER (noteName), -11, "-1" },
        { CONVERTER (noteName), -12, "C-2" },
        { CONVERTER (noteName), -13, "-2" },
        { CONVERTER (noteName), 11, "B-1" },

        { CONVERTER (keyRateText), 0, "1.0 Key/s" },
        { CONVERTER (keyRateText), 22, "5.6 Key/s" },
        { CONVERTER (keyRateText), 127, "3000.0 Key/s" },
        { CONVERTER (keyRateText), 128, "" },
        { CONVERTER (keyRateText), -1, "0.8 Key/s" },
        { CONVERTER (keyRateText), -10, "-1.0 Key/s" },
        { CONVERTER (keyRateText), -5, "0.0 Key/s" },

        { CONVERTER (centsText), 19, "19 ct" },
        { CONVERTER (centsText), 20, "22 ct" },
        { CONVERTER (centsText), -20, "-20 ct" },
        { CONVERTER (centsText), -21, "-22 ct" },
        { CONVERTER (centsText), 118, "5300 ct" },
        { CONVERTER (centsText), -118, "-5300 ct" },
        { CONVERTER (centsText), 119, "5500 ct" },
        { CONVERTER (centsText), -119, "-5200 ct" },
        { CONVERTER (centsText), 123, "7200 ct" },
        { CONVERTER (centsText), 124, "" },
        { CONVERTER (centsText), -124, "-7700 ct" },
        { CONVERTER (centsText), 0, "0 ct" },

        { CONVERTER (millisecondsText), 0, "0 mS" },
        { CONVERTER (millisecondsText), 5, "0.5 mS" },
        { CONVERTER (millisecondsText), 10, "1 mS" },
        { CONVERTER (millisecondsText), 99, "9.9 mS" },
        { CONVERTER (millisecondsText), 100, "10 mS" },
        { CONVERTER (millisecondsText), 189, "99 mS" },
        { CONVERTER (millisecondsText), 190, "100 mS" },
        { CONVERTER (millisecondsText), 255, "230 mS" },
        { CONVERTER (millisecondsText), -1, "" },
        { CONVERTER (millisecondsText), 256, "" },

        { CONVERTER (controllerName), -1, "NONE" },
        { CONVERTER (controllerName), -2, "MIDI -2" },
        { CONVERTER (controllerName), 0, "Bank" },
        { CONVERTER (controllerName), 3, "MIDI 3" },
        { CONVERTER (controllerName), 66, "Sostenut" },
        { CONVERTER (controllerName), 127, "Mono OFF" },
        { CONVERTER (controllerName), 148, "Unused" },
        { CONVERTER (controllerName), 163, "Unused" },
        { CONVERTER (controllerName), 167, "Unused" },
        { CONVERTER (controllerName), 169, "ZXJ Mutes" },
        { CONVERTER (controllerName), 178, "Shift Key Num+Vel" },
        { CONVERTER (controllerName), 181, "ChIntKey" },
        { CONVERTER (controllerName), 182, "" },

        { CONVERTER (controlSourceName), 0, "OFF" },
        { CONVERTER (controlSourceName), -1, "OFF" },
        { CONVERTER (controlSourceName), -2, "MIDI -2" },
        { CONVERTER (controlSourceName), 34, "BMPRESS" },
        { CONVERTER (controlSourceName), 59, "~ Bckl" },
        { CONVERTER (controlSourceName), 127, "ON" },
        { CONVERTER (controlSourceName), 128, "-ON" },
        { CONVERTER (controlSourceName), 132, "GHiKey" },
        { CONVERTER (controlSourceName), 133, "" },
        { CONVERTER (controlSourceName), 251, "" },
        { CONVERTER (controlSourceName), 252, "Roll Off" },
        { CONVERTER (controlSourceName), 254, "Slider 5 + Sw 5" },
        { CONVERTER (controlSourceName), 255, "Soft Pd+ MW" },
        { CONVERTER (controlSourceName), 256, "" },
    });
}

// Transcription errors hide at the joints of piecewise tables: first and last
// step of every segment, and the first step past the table.
TEST (ValueTexts, EverySegmentEdge)
{
    // Pairs each segment's last step with the next segment's first: keyRateText goes from 5.6 at
    // 22 to 6.0 at 23, centsText from 19 ct at 19 to 22 ct at 20, and millisecondsText from tenths
    // below 100 (99 gives "9.9 mS") to whole milliseconds from 100 ("10 mS").
    expectCases ({
        { CONVERTER (keyRateText), 0, "1.0 Key/s" },
        { CONVERTER (keyRateText), 20, "5.0 Key/s" },
        { CONVERTER (keyRateText), 21, "5.3 Key/s" },
        { CONVERTER (keyRateText), 22, "5.6 Key/s" },
        { CONVERTER (keyRateText), 23, "6.0 Key/s" },
        { CONVERTER (keyRateText), 31, "10.0 Key/s" },
        { CONVERTER (keyRateText), 32, "11.0 Key/s" },
        { CONVERTER (keyRateText), 47, "26.0 Key/s" },
        { CONVERTER (keyRateText), 48, "28.0 Key/s" },
        { CONVERTER (keyRateText), 59, "50.0 Key/s" },
        { CONVERTER (keyRateText), 60, "53.0 Key/s" },
        { CONVERTER (keyRateText), 61, "56.0 Key/s" },
        { CONVERTER (keyRateText), 62, "60.0 Key/s" },
        { CONVERTER (keyRateText), 70, "100.0 Key/s" },
        { CONVERTER (keyRateText), 71, "110.0 Key/s" },
        { CONVERTER (keyRateText), 86, "260.0 Key/s" },
        { CONVERTER (keyRateText), 87, "280.0 Key/s" },
        { CONVERTER (keyRateText), 98, "500.0 Key/s" },
        { CONVERTER (keyRateText), 99, "530.0 Key/s" },
        { CONVERTER (keyRateText), 100, "560.0 Key/s" },
        { CONVERTER (keyRateText), 101, "600.0 Key/s" },
        { CONVERTER (keyRateText), 109, "1000.0 Key/s" },
        { CONVERTER (keyRateText), 110, "1100.0 Key/s" },
        { CONVERTER (keyRateText), 125, "2600.0 Key/s" },
        { CONVERTER (keyRateText), 126, "2800.0 Key/s" },
        { CONVERTER (keyRateText), 127, "3000.0 Key/s" },
        { CONVERTER (keyRateText), 128, "" },

        { CONVERTER (centsText), -19, "-19 ct" },
        { CONVERTER (centsText), 19, "19 ct" },
        { CONVERTER (centsText), 20, "22 ct" },
        { CONVERTER (centsText), 34, "50 ct" },
        { CONVERTER (centsText), 35, "55 ct" },
        { CONVERTER (centsText), 45, "105 ct" },
        { CONVERTER (centsText), 46, "110 ct" },
        { CONVERTER (centsText), 55, "200 ct" },
        { CONVERTER (centsText), 56, "220 ct" },
        { CONVERTER (centsText), 65, "400 ct" },
        { CONVERTER (centsText), 66, "450 ct" },
        { CONVERTER (centsText), 77, "1000 ct" },
        { CONVERTER (centsText), 78, "1100 ct" },
        { CONVERTER (centsText), 117, "5000 ct" },
        { CONVERTER (centsText), 118, "5300 ct" },
        { CONVERTER (centsText), 119, "5500 ct" },
        { CONVERTER (centsText), 120, "6000 ct" },
        { CONVERTER (centsText), 121, "6500 ct" },
        { CONVERTER (centsText), 122, "6700 ct" },
        { CONVERTER (centsText), 123, "7200 ct" },
        { CONVERTER (centsText), 124, "" },
        { CONVERTER (centsText), -20, "-20 ct" },
        { CONVERTER (centsText), -34, "-48 ct" },
        { CONVERTER (centsText), -35, "-50 ct" },
        { CONVERTER (centsText), -44, "-95 ct" },
        { CONVERTER (centsText), -45, "-100 ct" },
        { CONVERTER (centsText), -54, "-190 ct" },
        { CONVERTER (centsText), -55, "-200 ct" },
        { CONVERTER (centsText), -64, "-380 ct" },
        { CONVERTER (centsText), -65, "-400 ct" },
        { CONVERTER (centsText), -76, "-950 ct" },
        { CONVERTER (centsText), -77, "-1000 ct" },
        { CONVERTER (centsText), -117, "-5000 ct" },
        { CONVERTER (centsText), -118, "-5300 ct" },
        { CONVERTER (centsText), -119, "-5200 ct" },
        { CONVERTER (centsText), -120, "-5700 ct" },
        { CONVERTER (centsText), -123, "-7200 ct" },
        { CONVERTER (centsText), -124, "-7700 ct" },

        { CONVERTER (millisecondsText), -1, "" },
        { CONVERTER (millisecondsText), 0, "0 mS" },
        { CONVERTER (millisecondsText), 1, "0.1 mS" },
        { CONVERTER (millisecondsText), 9, "0.9 mS" },
        { CONVERTER (millisecondsText), 11, "1.1 mS" },
        { CONVERTER (millisecondsText), 99, "9.9 mS" },
        { CONVERTER (millisecondsText), 100, "10 mS" },
        { CONVERTER (millisecondsText), 189, "99 mS" },
        { CONVERTER (millisecondsText), 190, "100 mS" },
        { CONVERTER (millisecondsText), 191, "102 mS" },
        { CONVERTER (millisecondsText), 255, "230 mS" },
        { CONVERTER (millisecondsText), 256, "" },
    });
}

// The numbers without a name, as listed for each converter, must be exactly
// the ones that come out as "MIDI <n>".
TEST (ValueTexts, UnnamedNumbersShowAsMidiNumbers)
{
    // Turns inclusive first-to-last spans into the set of every number they cover; { 12, 15 } adds
    // 12, 13, 14 and 15.
    const auto expand = [] (std::initializer_list<std::pair<int, int>> spans)
    {
        std::set<int> numbers;
        for (const auto& [first, last] : spans)
            for (int n = first; n <= last; ++n)
                numbers.insert (n);
        return numbers;
    };

    // Controller numbers in 0..127 with no name of their own; every other number in that range
    // must give a text other than "MIDI <n>".
    const auto unnamedControllers = expand ({ { 3, 3 }, { 9, 9 }, { 12, 15 }, { 20, 31 }, { 33, 63 }, { 65, 65 }, { 70, 83 }, { 85, 90 }, { 92, 92 }, { 94, 95 }, { 102, 119 } });
    // The same list for control sources. It has no entry for 0, which gives "OFF", and the loop
    // below never checks 0 against it.
    const auto unnamedSources = expand ({ { 3, 3 }, { 9, 9 }, { 12, 15 }, { 20, 31 }, { 38, 42 }, { 70, 79 }, { 84, 90 }, { 92, 95 } });

    // Checks both directions at once: a number shows as "MIDI <n>" exactly when it is in the
    // unnamed set, and never as an empty text.
    for (int n = 0; n <= 127; ++n)
    {
        const auto midi = "MIDI " + juce::String (n);
        EXPECT_EQ (controllerName (n) == midi, unnamedControllers.count (n) == 1) << n << " " << controllerName (n);
        EXPECT_FALSE (controllerName (n).isEmpty()) << n;

        // controlSourceName (0) gives "OFF", as the documented examples show, so the source checks
        // start at 1.
        if (n > 0)
        {
            EXPECT_EQ (controlSourceName (n) == midi, unnamedSources.count (n) == 1) << n << " " << controlSourceName (n);
            EXPECT_FALSE (controlSourceName (n).isEmpty()) << n;
        }
    }

    // Above 127, controllers keep non-empty names up to 181; 182 gives an empty text in the
    // documented examples.
    for (int n = 128; n <= 181; ++n)
        EXPECT_FALSE (controllerName (n).isEmpty()) << n;

    // The gap in the control sources: every value from 133 through 251 is empty, while the values
    // from 252 on are named.
    for (int n = 133; n <= 251; ++n)
        EXPECT_TRUE (controlSourceName (n).isEmpty()) << n;
}

// At the int limits the converters must give exact texts without overflowing: centsText (INT_MIN)
// gives "-1073741769700 ct", beyond 32-bit range, and every converter gives an empty text at
// INT_MAX.
TEST (ValueTexts, ExtremeValuesGiveTheirExactTexts)
{
    expectCases ({
        { CONVERTER (noteName), INT_MIN, "-178956971" },
        { CONVERTER (noteName), INT_MAX, "G178956969" },
        { CONVERTER (keyRateText), INT_MIN, "-429496728.6 Key/s" },
        { CONVERTER (keyRateText), INT_MAX, "" },
        { CONVERTER (centsText), INT_MIN, "-1073741769700 ct" },
        { CONVERTER (centsText), INT_MIN + 1, "-1073741769200 ct" },
        { CONVERTER (centsText), INT_MAX, "" },
        { CONVERTER (millisecondsText), INT_MIN, "" },
        { CONVERTER (millisecondsText), INT_MAX, "" },
        { CONVERTER (controllerName), INT_MIN, "MIDI -2147483648" },
        { CONVERTER (controllerName), INT_MAX, "" },
        { CONVERTER (controlSourceName), INT_MIN, "MIDI -2147483648" },
        { CONVERTER (controlSourceName), INT_MAX, "" },
    });
}

// decimal takes 64-bit values such as the cents result above. fixed rounds to a given number of
// places. shortest drops trailing zeros, so 5.0 gives "5", and keeps at most six decimals, so 1/3
// gives "0.333333".
TEST (NumberText, NotationsIgnoreTheLocaleAndRoundToNearest)
{
    EXPECT_EQ (NumberText::decimal (0), "0");
    EXPECT_EQ (NumberText::decimal (-5), "-5");
    EXPECT_EQ (NumberText::decimal (-1073741769700LL), "-1073741769700");

    EXPECT_EQ (NumberText::fixed (0.05, 3), "0.050");
    EXPECT_EQ (NumberText::fixed (-3.0, 1), "-3.0");
    EXPECT_EQ (NumberText::fixed (63.5, 1), "63.5");
    // The sum cannot be exactly 5.05 in binary, and the text must still be "5.05".
    EXPECT_EQ (NumberText::fixed (0.5 + 0.05 * 91, 2), "5.05");
    // -0.01 rounds to zero at one place, and the text must be "0.0" with no minus sign.
    EXPECT_EQ (NumberText::fixed (-0.01, 1), "0.0");
    EXPECT_EQ (NumberText::fixed (2.0, 0), "2");

    EXPECT_EQ (NumberText::shortest (0.0), "0");
    EXPECT_EQ (NumberText::shortest (0.1), "0.1");
    // 3 * 0.1 is not exactly 0.3 as a double; shortest must still give "0.3".
    EXPECT_EQ (NumberText::shortest (3 * 0.1), "0.3");
    EXPECT_EQ (NumberText::shortest (9.9), "9.9");
    EXPECT_EQ (NumberText::shortest (5.0), "5");
    EXPECT_EQ (NumberText::shortest (10.5), "10.5");
    EXPECT_EQ (NumberText::shortest (100.0), "100");
    EXPECT_EQ (NumberText::shortest (1.0 / 3.0), "0.333333");
    EXPECT_EQ (NumberText::shortest (-2.25), "-2.25");

    // A host may switch the C locale to one with a decimal comma.
    const auto* previous = std::setlocale (LC_NUMERIC, nullptr);
    // setlocale may return null, and later setlocale calls may overwrite the buffer it returned,
    // so the name is copied before any switch.
    const std::string saved = previous != nullptr ? previous : "C";

    // Locale names differ between systems. Each name is tried, and any the system lacks is skipped
    // silently, so on some systems this loop checks nothing.
    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
    {
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
        {
            EXPECT_EQ (NumberText::fixed (1.5, 1), "1.5") << name;
            EXPECT_EQ (NumberText::shortest (0.5), "0.5") << name;
            // Runs a whole converter under the comma locale: 22 must still give "5.6 Key/s" with a
            // decimal point.
            EXPECT_EQ (keyRateText (22), "5.6 Key/s") << name;
        }
    }

    // Puts back the saved setting so later tests in the same process see the locale they started
    // with. A failed ASSERT above would skip this line; the checks in the loop are EXPECTs.
    std::setlocale (LC_NUMERIC, saved.c_str());
}
