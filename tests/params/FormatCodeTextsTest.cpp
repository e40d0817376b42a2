/*
 * Tests the conversion of a format code and an integer value into display text by formatCodeText
 * and formatEnumValue, along with the rule tables that drive it. Tables of code, value and
 * expected text check single results, including results at both ends of int. Structural tests
 * count how many rule rows or enumeration groups name each code in every range. A final sweep over
 * codes -10 to 2000 and hundreds of values checks that every output is short printable ASCII, and
 * that codes with no rule just print the value.
 */
#include "params/FormatCodeTexts.h"
#include "params/EnumTexts.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace
{
/** How many rows of a range's table name each code. */
std::map<int, int> rowsPerCode (int rangeStart)
{
    // Each span covers first to last inclusive, so a span of 200 to 204 adds one to each of five
    // codes. A code in overlapping spans or rows is counted once per span, which the tests then
    // report.
    std::map<int, int> count;

    for (const auto& row : formatCodeRows (rangeStart))
        for (const auto& span : row.codes)
            for (int code = span.first; code <= span.last; ++code)
                ++count[code];

    return count;
}

/** Values around every edge the tables have, and the ends of int. */
std::vector<int> sweepValues()
{
    // Values sit on both sides of the edges -1000 and 8191 and near both ends of int. The loop
    // adds every value from -260 to 260, covering byte ranges and their negatives, for 15 + 521 =
    // 536 values in all.
    std::vector<int> values { INT_MIN, INT_MIN + 1, INT_MIN + 999, -1001, -1000, -999, 8190, 8191, 8192, 8193, 9999, INT_MAX - 1000, INT_MAX - 999, INT_MAX - 1, INT_MAX };

    for (int v = -260; v <= 260; ++v)
        values.push_back (v);

    return values;
}

// One expected conversion, checked by expectTexts.
struct TextCase
{
    // Selects the formatting rule.
    int code;
    int value;
    // An empty text means the code gives no text for that value.
    const char* text;
};

// The documented examples of the formats, the converters reached through
// their codes (777 note, 103 key rate, 104 cents, 306 milliseconds, 105
// controller, 381 control source) and the joints of the numeric formats.
const TextCase documentedExamples[] = {
    // plain numbers and the range defaults
    { -7, -7, "-7" },
    { 0, 5, "5" },
    { 99, -3, "-3" },
    { 100, 5, "5" },
    { 199, 5, "5" },
    { 401, 5, "5" },
    { 499, -2, "-2" },
    { 520, 5, "5" },
    { 599, 5, "5" },
    { 264, 5, "5" },
    { 299, 7, "7" },
    { 200, -1, "-1" },
    { 600, 5, "" },
    { 745, 0, "" },
    { 2000, 1, "" },
    { 202, 3, "" },
    { 112, 0, "" },
    { 263, 1, "" },
    { 127, 9, "" },

    // 100 to 199
    { 103, 22, "5.6 Key/s" },
    { 104, -21, "-22 ct" },
    { 105, 169, "ZXJ Mutes" },
    { 106, 0, "Fixed" },
    { 106, 1, "+MIDI" },
    { 106, 22, "5.6 Key/s" },
    { 106, 128, "" },
    { 107, 0, "< 0 >" },
    { 107, -64, "L: 64" },
    { 107, 64, "R: 64" },
    { 108, -6, "-6 dB" },
    { 109, 0, "OFF" },
    { 109, 1, "Tavrin 1" },
    { 109, 2, "Tavrin 2" },
    { 109, 3, "3 dB" },
    { 118, 0, "OFF" },
    { 118, 96, "0 dB" },
    { 118, 120, "24 dB" },
    { 118, 1, "-95 dB" },
    { 119, 97, "1 dB" },
    { 120, 0, "Pre" },
    { 120, 5, "Post" },
    { 121, 0, "A" },
    { 121, -1, "B" },
    { 122, 0, "OFF" },
    { 122, 2, "ON" },
    { 126, 0, "dB" },
    { 126, 1, "%" },
    { 126, 2, "-94 dB" },
    { 130, -1, "Current" },
    { 130, 0, "Auto" },
    { 130, 3, "Channel 3" },
    { 131, -1, "Switch" },
    { 131, 0, "Arp" },
    { 131, 1, "CC Sequencer" },
    { 131, 2, "Note/Chords" },
    { 131, 3, "2" },
    { 132, 0, "C -1" },
    { 132, 13, "C# 0" },
    { 132, 60, "C 4" },
    { 132, 127, "G 9" },
    { 132, -1, "None" },
    { 134, 0, "Off" },
    { 134, 1, "On" },
    { 135, -1, "Per Note" },
    { 135, 0, "Auto" },
    { 135, 4, "4" },

    // 200 to 299
    { 204, 20, "22 ct" },
    { 254, 123, "7200 ct" },
    { 259, -124, "-7700 ct" },
    { 206, 0, "OFF" },
    { 260, 1, "ON" },
    { 207, -3, "-3 ST" },
    { 255, 12, "12 ST" },
    { 209, 7, "Volume" },
    { 214, 3, "MIDI 3" },
    { 243, -1, "NONE" },
    { 249, 182, "" },
    { 252, 64, "Sustain" },
    { 245, 6, "6 dB" },
    { 256, -50, "-50 ct" },
    { 261, 0, "Pre" },
    { 261, 1, "Post" },

    // 400 to 599
    { 400, 0, "NONE" },
    { 400, 1, "PROGRAM" },
    { 400, 2, "MULTI" },
    { 400, 3, "3" },
    { 500, 0, "OFF" },
    { 500, -1, "ON" },
    { 501, 0, "Keys" },
    { 501, 9, "1NoteAutoHi" },
    { 501, 10, "" },
    { 501, -1, "" },
    { 502, 0, "Played" },
    { 502, 8, "Simultaneous" },
    { 502, 9, "" },
    { 504, 16, "1/16" },
    { 505, -1, "Off" },
    { 505, 0, "Classic" },
    { 505, 1, "Step Sequencer" },
    { 505, 2, "" },
    { 506, 0, "Stop" },
    { 506, 6, "Float Bipolar" },
    { 506, 7, "" },
    { 506, -1, "" },
    { 507, 0, "Fixed" },
    { 507, 3, "Pattern" },
    { 508, 0, "Alg" },
    { 508, 1, "Pattern" },
    { 508, 2, "" },
    { 509, -5, "-5%" },
    { 510, 5, "5" },
    { 511, 0, "First" },
    { 511, 4, "MIDI 109" },
    { 511, 23, "MissNotes9" },
    { 511, 24, "" },
    { 511, -1, "" },
    { 512, 7, "7 ST" },
    { 513, -1, "NONE" },
    { 513, 0, "NONE" },
    { 513, 1, "Long-Short" },
    { 513, 4, "6 Short" },
    { 513, 7, "16 Short" },
    { 513, 8, "8" },
    { 513, -2, "-2" },
    { 515, 19, "System" },
    { 515, -4, "System" },
    { 515, 20, "20 bpm" },
    { 516, 5, ".05" },
    { 516, 9, ".09" },
    { 516, 10, ".10" },
    { 516, 12, ".12" },
    { 516, 25, ".25" },
    { 518, 0, "C-1" },
    { 518, -1, "NONE" },
    { 518, 61, "C#4" },
    { 519, 0, "NONE" },
    { 519, 1, "NONE" },
    { 519, 2, "Any Beat" },
    { 519, 3, "3" },

    // 600 to 2000
    { 744, 0, "Bank 1" },
    { 744, 31, "Bank 32" },
    { 744, -1, "Bank 0" },
    { 777, 0, "C-1" },
    { 777, 127, "G9" },
    { 777, -12, "C-2" },
    { 778, 0, "OFF" },
    { 778, 1, "ON" },
    { 779, -1, "OFF" },
    { 779, 0, "0" },
    { 780, 2, "2 ST" },
    { 781, -5, "-5 ct" },
    { 782, 50, "50%" },
    { 783, -1, "NONE" },
    { 783, 4, "4" },
    { 784, -12, "-12 dB" },

    // converters through their codes
    { 306, 5, "0.5 mS" },
    { 306, 190, "100 mS" },
    { 306, 256, "" },
    { 381, 0, "OFF" },
    { 381, -1, "OFF" },
    { 381, 128, "-ON" },
    { 381, 133, "" },
    { 381, 254, "Slider 5 + Sw 5" },

    // 300 to 399: plain numbers and empty codes
    { 300, -5, "-5" },
    { 386, -5, "-5" },
    { 399, -5, "-5" },
    { 345, 7, "7" },
    { 374, 0, "0" },
    { 338, 1, "" },
    { 341, 0, "" },
    { 369, -1, "" },

    // fixed texts
    { 312, 0, "OUT" },
    { 312, 2, "RIGHT" },
    { 312, 3, "" },
    { 312, -1, "" },
    { 313, 0, "L+R" },
    { 314, 0, "(L + R) / 2" },
    { 315, 1, "(Y)" },
    { 317, 2, "Sub" },
    { 320, 0, "Zone Mutes " },
    { 320, 1, "ZXJ Control" },
    { 321, 1, "Forever" },
    { 327, 0, "" },
    { 327, 1, "Muted" },
    { 327, 2, "Active" },
    { 327, 3, "" },
    { 327, 4, "" },
    { 327, 5, "Solo + Muted" },
    { 327, 6, "Solo" },
    { 327, 7, "" },
    { 328, 0, "" },
    { 328, 1, "LOCAL" },
    { 328, 7, "USB_MIDI+MIDI+LOCAL" },
    { 328, 8, "" },
    { 329, 0, "---" },
    { 329, 4, "Marlo" },
    { 332, 0, "OFF" },
    { 332, 1, "Linear" },
    { 332, 12, "Constant" },
    { 332, 13, "" },
    { 336, 0, "" },
    { 336, 1, "Linear" },
    { 336, 9, "Rvrs Crossfade" },
    { 336, 10, "" },
    { 355, 0, "First Available" },
    { 355, 1, "Riff 1" },
    { 355, 16, "Riff 16" },
    { 355, 17, "Main Seq." },
    { 355, 18, "Arp 1" },
    { 355, 33, "Arp 16" },
    { 355, 34, "First Riff Avl" },
    { 355, 35, "First Arp Avl" },
    { 355, 36, "" },
    { 355, -1, "" },
    { 357, 0, "-----" },
    { 357, 10, "Stop Wait" },
    { 357, 11, "" },
    { 368, 1, "External" },
    { 371, 2, "PRE" },
    { 372, 2, "PRE" },
    { 373, 2, "PRE" },
    { 375, 1, "POST" },
    { 376, -3, "None" },
    { 376, 0, "None" },
    { 376, 1, "1 Local + MIDI" },
    { 376, 16, "16 Local + MIDI" },
    { 376, 17, "1 MIDI" },
    { 376, 32, "16 MIDI" },
    { 376, 33, "Any Local + MIDI" },
    { 376, 34, "Any MIDI" },
    { 376, 35, "" },

    // catch-alls
    { 365, 0, "OFF" },
    { 365, -9, "ON" },
    { 380, -2, "SEQUENCE" },
    { 380, -1, "MULTI" },
    { 380, 0, "EXTERNAL" },
    { 380, 120, "BPM" },
    { 385, 0, "Traditional" },
    { 385, 1, "Fixed" },

    // numbers with a word, a unit or an offset
    { 324, 0, "Channel 1" },
    { 330, -1, "NONE" },
    { 330, -2, "-2" },
    { 331, 3, "3 ST" },
    { 333, 40, "40%" },
    { 366, -1, "-1%" },
    { 344, 0, "OFF" },
    { 344, -1, "Arp -1" },
    { 344, 1, "Arp 1" },
    { 352, -1, "PROG" },
    { 352, 0, "0 ST" },
    { 353, -1, "PROG" },
    { 353, 5, "5 ct" },
    { 354, -1, "NONE" },
    { 354, 0, "0" },
    { 356, 0, "1/0" },
    { 356, 4, "1/4" },
    { 358, -1, "ALL" },
    { 358, 0, "1" },
    { 358, -2, "-1" },
    { 359, 120, "120 bpm" },
    { 363, -1, "NONE" },
    { 363, 60, "C4" },
    { 364, -1, "PRG" },
    { 364, 3, "3" },
    { 370, 0, "AUTO" },
    { 370, 2, "2" },

    // handed to the converters
    { 303, 0, "MASTER" },
    { 303, 1, "MULTI" },
    { 303, 5, "0.5 mS" },
    { 304, 0, "EQ=>Compressor" },
    { 304, 1, "Compressor=>EQ" },
    { 304, 2, "0.2 mS" },
    { 305, 0, "Master FX Enabled" },
    { 305, 1, "Master FX Bypassed" },
    { 305, -1, "" },
    { 318, 0, "NO" },
    { 318, 1, "YES" },
    { 318, -1, "NONE" },
    { 318, 2, "Breath" },
    { 319, 3, "MIDI 3" },
    { 337, 181, "ChIntKey" },

    // mode lists and their tail
    { 339, -1, "NONE" },
    { 339, 0, "Absolute" },
    { 339, 1, "Relative" },
    { 339, 2, "Compress" },
    { 339, 9, "Rvrs Crossfade" },
    { 339, 10, "10" },
    { 339, -5, "PER KEY" },
    { 340, 0, "One Section" },
    { 340, 1, "Three Sections" },
    { 340, 5, "Bump" },
    { 377, 0, "Momentary" },
    { 377, 1, "Linear" },
    { 377, 8, "Rvrs Compress" },
    { 378, 1, "Toggled" },
    { 378, 2, "2" },
    { 379, 0, "OFF" },
    { 379, 1, "ON" },
    { 382, -1, "OFF" },
    { 382, 0, "MIDI CC" },
    { 382, 1, "Chord" },
    { 382, -2, "PER KEY" },
    { 383, 0, "Both" },
    { 383, 1, "Only SW" },
    { 383, -1, "PER KEY" },
    { 383, 2, "2" },
    { 384, 0, "AUTO" },
    { 384, -1, "PER KEY" },
    { 384, 1, "1" },

    // 307: milliseconds by value range
    { 307, -1, "" },
    { 307, 0, "0 mS" },
    { 307, 59, "59 mS" },
    { 307, 60, "60 mS" },
    { 307, 100, "140 mS" },
    { 307, 102, "144 mS" },
    { 307, 103, "140 mS" },
    { 307, 174, "495 mS" },
    { 307, 175, "500 mS" },
    { 307, 224, "990 mS" },
    { 307, 225, "1000 mS" },
    { 307, 244, "1950 mS" },
    { 307, 245, "2000 mS" },
    { 307, 255, "3000 mS" },
    { 307, 256, "" },

    // 308: a number without unit
    { 308, -1, "" },
    { 308, 0, "0.010" },
    { 308, 1, "0.010" },
    { 308, 2, "0.011" },
    { 308, 5, "0.015" },
    { 308, 6, "0.015" },
    { 308, 24, "0.048" },
    { 308, 25, "0.050" },
    { 308, 26, "0.055" },
    { 308, 34, "0.095" },
    { 308, 35, "0.10" },
    { 308, 44, "0.19" },
    { 308, 45, "0.20" },
    { 308, 59, "0.48" },
    { 308, 60, "0.50" },
    { 308, 61, "0.55" },
    { 308, 151, "5.05" },
    { 308, 152, "" },

    // 309: whole hertz
    { 309, -21, "0 Hz" },
    { 309, -20, "8 Hz" },
    { 309, -3, "8 Hz" },
    { 309, -2, "14 Hz" },
    { 309, -1, "15 Hz" },
    { 309, 0, "16 Hz" },
    { 309, 57, "440 Hz" },
    { 309, 127, "25088 Hz" },
    { 309, 128, "0 Hz" },

    // 310: ratios
    { 310, -1, "" },
    { 310, 0, "1:1" },
    { 310, 1, "1.1:1" },
    { 310, 39, "4.9:1" },
    { 310, 40, "5:1" },
    { 310, 41, "5.2:1" },
    { 310, 64, "9.8:1" },
    { 310, 65, "10:1" },
    { 310, 66, "10.5:1" },
    { 310, 84, "19.5:1" },
    { 310, 85, "20.0:1" },
    { 310, 86, "30.0:1" },
    { 310, 87, "50.0:1" },
    { 310, 88, "100.0:1" },
    { 310, 89, "INF" },
    { 310, 90, "" },

    // 311: decibels
    { 311, -129, "-64.5 dB" },
    { 311, -128, "OFF" },
    { 311, -127, "-79.0 dB" },
    { 311, -96, "-48.0 dB" },
    { 311, -95, "-47.5 dB" },
    { 311, 0, "0.0 dB" },
    { 311, 1, "0.5 dB" },
    { 311, 127, "63.5 dB" },
};

// Values at the ends of int give the exact result of the rule, computed
// without overflow.
const TextCase extremeValues[] = {
    { 107, INT_MIN, "L: 2147483648" },
    { 107, INT_MAX, "R: 2147483647" },
    { 118, INT_MIN, "-2147483744 dB" },
    { 126, INT_MIN + 1, "-2147483743 dB" },
    { 131, INT_MAX, "2147483646" },
    { 132, INT_MAX, "G 178956969" },
    { 744, INT_MAX, "Bank 2147483648" },
    { 744, INT_MIN, "Bank -2147483647" },
    { 104, INT_MIN, "-1073741769700 ct" },
    { 324, INT_MAX, "Channel 2147483648" },
    { 358, INT_MAX, "2147483648" },
    { 355, INT_MAX, "" },
    { 376, INT_MIN, "None" },
    { 376, INT_MAX, "" },
    { 307, INT_MAX, "" },
    { 308, INT_MIN, "" },
    { 309, INT_MAX, "0 Hz" },
    { 310, INT_MIN, "" },
    { 311, INT_MIN, "-1073741824.0 dB" },
    { 311, INT_MAX, "1073741823.5 dB" },
    { 501, INT_MIN, "" },
    { 511, INT_MAX, "" },
    { 513, INT_MAX, "2147483647" },
    { 516, INT_MIN, ".0-2147483648" },
};

void expectTexts (const TextCase* begin, const TextCase* end)
{
    // EXPECT rather than ASSERT, so every mismatching case is reported with its code and value
    // instead of stopping at the first.
    for (auto* c = begin; c != end; ++c)
        EXPECT_EQ (formatCodeText (c->code, c->value), juce::String (c->text)) << "code " << c->code << ", value " << c->value;
}

// Requires printable ASCII from 32 to 126 and fewer than 64 characters. An empty text passes,
// which matters because many code and value pairs give "".
bool isPlainText (const juce::String& text)
{
    for (auto c : text)
        if (c < 32 || c > 126)
            return false;

    return text.length() < 64;
}
} // namespace

TEST (FormatCodeTexts, DocumentedExamples)
{
    // Covers plain numbers below 100, the empty defaults of unassigned codes, fixed word lists,
    // units and the piecewise numeric scales of 307 to 311.
    expectTexts (std::begin (documentedExamples), std::end (documentedExamples));
}

TEST (FormatCodeTexts, ExtremeValuesGiveTheExactResultOfTheRule)
{
    // For example, code 107 with INT_MIN must print "L: 2147483648", a magnitude that does not fit
    // in int.
    expectTexts (std::begin (extremeValues), std::end (extremeValues));
}

TEST (FormatCodeTexts, EveryCodeFrom200To299IsInExactlyOneList)
{
    // Each code from 200 to 299 must be named by exactly one span. The first and last keys of the
    // map being 200 and 299 then shows that no span reaches outside the range.
    const auto count = rowsPerCode (200);

    for (int code = 200; code <= 299; ++code)
    {
        const auto found = count.find (code);
        EXPECT_TRUE (found != count.end() && found->second == 1) << code;
    }

    EXPECT_EQ (count.begin()->first, 200);
    EXPECT_EQ (count.rbegin()->first, 299);
}

TEST (FormatCodeTexts, NoCodeOfTheOtherTablesHasTwoRulesOrLeavesItsRange)
{
    // Each of these tables must exist, must name each code once and must keep to its own range.
    // Codes 300 to 399 belong to the enumeration groups tested below, and codes under 100 print
    // plain numbers, so tables 300 and 0 must be empty.
    const std::pair<int, int> ranges[] = { { 100, 199 }, { 400, 499 }, { 500, 599 }, { 600, 2000 } };

    for (const auto& [first, last] : ranges)
    {
        const auto count = rowsPerCode (first);
        EXPECT_FALSE (count.empty()) << first;

        for (const auto& [code, rows] : count)
        {
            EXPECT_EQ (rows, 1) << code;
            EXPECT_TRUE (code >= first && code <= last) << code;
        }
    }

    EXPECT_TRUE (formatCodeRows (300).empty());
    EXPECT_TRUE (formatCodeRows (0).empty());
}

TEST (EnumTexts, EveryCodeFrom300To399IsInExactlyOneGroup)
{
    // Collects the names of every group that lists a code, so a duplicate shows up with the names
    // of both groups.
    std::map<int, std::vector<juce::String>> groupsOfCode;

    for (const auto& group : enumCodeGroups())
        for (auto code : group.codes)
            groupsOfCode[code].push_back (group.name);

    // operator[] inserts an empty vector for a code no group lists, so that code fails with size
    // 0. After this loop all 100 codes are keys, so the size check below also forbids any group
    // code outside 300 to 399.
    for (int code = 300; code <= 399; ++code)
        EXPECT_EQ (groupsOfCode[code].size(), 1u) << code << ": " << juce::StringArray (groupsOfCode[code].data(), (int) groupsOfCode[code].size()).joinIntoString (", ");

    EXPECT_EQ (groupsOfCode.size(), 100u);
    EXPECT_EQ (enumCodeGroups().size(), 8u);
}

TEST (EnumTexts, CodesOutsideTheEnumerationsGiveEmptyText)
{
    // 299 and 400 sit just outside the enumeration range.
    EXPECT_EQ (formatEnumValue (299, 1), "");
    EXPECT_EQ (formatEnumValue (400, 1), "");
}

// Every code and every value has a text without fault: run under the
// sanitizers this catches any overflow or out-of-bounds table read.
TEST (FormatCodeTexts, EveryCodeFormatsEveryValue)
{
    // 2011 codes times 536 values gives over a million calls. ASSERT stops at the first bad pair
    // so a broken rule does not flood the output.
    const auto values = sweepValues();

    for (int code = -10; code <= 2000; ++code)
        for (auto v : values)
            ASSERT_TRUE (isPlainText (formatCodeText (code, v))) << code << " " << v;

    // Codes with no rule, including INT_MIN, must print the value as a plain decimal, even for
    // INT_MIN itself.
    for (auto code : { INT_MIN, -1, 0, 99 })
        for (auto v : values)
            ASSERT_EQ (formatCodeText (code, v), juce::String (v));
}
