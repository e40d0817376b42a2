/*
 * Turns a value of an enumerated format code, 300 to 399, into its display text. Each code's rule
 * sits in one of several small tables: code spans, fixed text lists, numbered runs, named values
 * with a catch-all, number rules, converter hand-offs, mode lists and unit scales. GroupBuilder
 * walks these tables once. It wraps each entry in a formatter, stores it in a slot indexed by code
 * minus 300, and records the code under its group's name. formatEnumValue calls the formatter in
 * that slot, and enumCodeGroups returns the groups. Both read one builder, which dispatch creates
 * on first use and which is only read after that.
 */
#include "params/EnumTexts.h"

#include "params/NumberText.h"
#include "params/ParameterTextTable.h"
#include "params/ValueTexts.h"

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace
{
// Values arrive as int; rules compute in 64 bits so that no offset or factor
// can overflow at the ends of the int range.
using Int = juce::int64;
using ValueRule = juce::String (*) (Int value);

// Bounds of the enumerated codes; the formatter array holds one slot for each of these 100 codes,
// at index code minus firstEnumCode.
constexpr int firstEnumCode = 300;
constexpr int lastEnumCode = 399;

juce::String dec (Int value)
{
    return NumberText::decimal (value);
}

struct NamedValue
{
    int value;
    const char* text;
};

// Linear search in which the first match wins; nullptr tells the caller to fall through to its own
// default text.
const char* findText (const std::vector<NamedValue>& named, Int value)
{
    for (const auto& entry : named)
        if (entry.value == value)
            return entry.text;

    return nullptr;
}

// Copies the shared table's entries first through last inclusive, so textTableEntries (45, 51)
// yields seven texts, which code 328 shows for values 1 to 7.
std::vector<const char*> textTableEntries (int first, int last)
{
    return { ParameterTextTable + first, ParameterTextTable + last + 1 };
}

//==============================================================================
struct CodeSpan
{
    int first;
    int last;
};

/** Codes that show the plain decimal number. */
const CodeSpan plainNumberCodes[] = {
    { 300, 302 },
    { 316, 316 },
    { 322, 323 },
    { 325, 326 },
    { 334, 335 },
    { 345, 351 },
    { 360, 362 },
    { 374, 374 },
    { 386, 399 },
};

/** Codes that always give the empty text. */
const CodeSpan emptyTextCodes[] = {
    { 338, 338 },
    { 341, 343 },
    { 367, 367 },
    { 369, 369 },
};

//==============================================================================
/** Texts of consecutive values from firstValue on; any other value gives the
    empty text. */
struct FixedTexts
{
    int code;
    // Value that texts[0] stands for; code 327 starts at 1, so its value 5 reads texts[4].
    int firstValue;
    std::vector<const char*> texts;
};

const std::vector<FixedTexts>& fixedTextCodes()
{
    // Function-local static: the formatters capture references to these entries, and the static
    // keeps them alive for the rest of the program.
    static const std::vector<FixedTexts> table {
        { 312, 0, { "OUT", "IN", "RIGHT" } },
        { 313, 0, { "L+R", "LEFT", "RIGHT" } },
        { 314, 0, { "(L + R) / 2", "LEFT", "RIGHT" } },
        { 315, 0, { "N", "(Y)", "Y" } },
        { 317, 0, { "Auto", "Main", "Sub" } },
        { 320, 0, { "Zone Mutes ", "ZXJ Control", "Once" } },
        { 321, 0, { "None", "Forever", "Once" } },
        { 327, 1, { "Muted", "Active", "", "", "Solo + Muted", "Solo" } },
        { 328, 1, textTableEntries (45, 51) },
        { 329, 0, { "---", "Ctl 0", "Ctl 32", "Ctl 0/32", "Marlo" } },
        { 332, 0, textTableEntries (32, 44) },
        { 336, 1, textTableEntries (23, 31) },
        { 357, 0, textTableEntries (12, 22) },
        { 368, 0, { "Internal", "External" } },
        { 371, 0, { "This Zone", "All Zones", "PRE" } },
        { 372, 0, { "Start/Stop", "One Shot", "PRE" } },
        { 373, 0, { "Parameter", "Controller", "PRE" } },
        { 375, 0, { "PRG", "POST", "PRE" } },
    };

    return table;
}

juce::String fixedText (const FixedTexts& entry, Int value)
{
    const auto index = value - entry.firstValue;
    // Values below firstValue give a negative index and values past the list give one too large,
    // and both give the empty text; e.g. code 327 with value 0 gives index -1.
    return index >= 0 && index < (Int) entry.texts.size() ? juce::String (entry.texts[(size_t) index]) : juce::String();
}

//==============================================================================
struct CodeRule
{
    int code;
    ValueRule rule;
};

/** Values first..last show `text` alone, or, when numbered, text + the
    decimal of (v - subtract) + suffix. */
struct TextRun
{
    Int first;
    Int last;
    const char* text;
    bool numbered;
    // Amount taken off the value before it is written, so that a second block of sixteen values
    // can count again from 1.
    Int subtract;
    const char* suffix;
};

/** The fixed-text codes whose lists hold numbered runs; a value outside every
    run gives the empty text. */
struct RunList
{
    int code;
    std::vector<TextRun> runs;
};

const std::vector<RunList>& numberedTextCodes()
{
    // Runs are tried in order and the first whose range holds the value wins; the runs of each
    // code here do not overlap.
    static const std::vector<RunList> table {
        { 355,
          {
              { 0, 0, "First Available", false, 0, "" },
              { 1, 16, "Riff ", true, 0, "" }, // Riff 1 .. Riff 16
              { 17, 17, "Main Seq.", false, 0, "" },
              { 18, 33, "Arp ", true, 17, "" }, // Arp 1 .. Arp 16
              { 34, 34, "First Riff Avl", false, 0, "" },
              { 35, 35, "First Arp Avl", false, 0, "" },
          } },
        { 376,
          {
              { std::numeric_limits<int>::min(), 0, "None", false, 0, "" },
              { 1, 16, "", true, 0, " Local + MIDI" }, // 1 Local + MIDI .. 16 Local + MIDI
              { 17, 32, "", true, 16, " MIDI" }, // 1 MIDI .. 16 MIDI
              { 33, 33, "Any Local + MIDI", false, 0, "" },
              { 34, 34, "Any MIDI", false, 0, "" },
          } },
    };

    return table;
}

juce::String runText (const RunList& entry, Int value)
{
    for (const auto& run : entry.runs)
        if (value >= run.first && value <= run.last)
            return run.numbered ? run.text + dec (value - run.subtract) + run.suffix : juce::String (run.text);

    return {};
}

//==============================================================================
/** A few named values; every other value gives one fixed text. */
struct NamedWithCatchAll
{
    int code;
    std::vector<NamedValue> named;
    const char* otherwise;
};

const std::vector<NamedWithCatchAll>& catchAllCodes()
{
    // Code 380 names -2, -1 and 0; any other value, such as 120, shows "BPM".
    static const std::vector<NamedWithCatchAll> table {
        { 365, { { 0, "OFF" } }, "ON" },
        { 380, { { -2, "SEQUENCE" }, { -1, "MULTI" }, { 0, "EXTERNAL" } }, "BPM" },
        { 385, { { 0, "Traditional" } }, "Fixed" },
    };

    return table;
}

//==============================================================================
/** Numbers with a word, a unit or an offset. */
const std::vector<CodeRule>& numberWithWordCodes()
{
    // Each rule gets the 64-bit value, so offsets such as v + 1 for 324 and 358 cannot overflow;
    // e.g. 358 shows -1 as "ALL" and 0 as "1".
    static const std::vector<CodeRule> table {
        { 324, [] (Int v)
          { return "Channel " + dec (v + 1); } },
        { 330, [] (Int v)
          { return v == -1 ? juce::String ("NONE") : dec (v); } },
        { 331, [] (Int v)
          { return dec (v) + " ST"; } },
        { 333, [] (Int v)
          { return dec (v) + "%"; } },
        { 344, [] (Int v)
          { return v == 0 ? juce::String ("OFF") : "Arp " + dec (v); } },
        { 352, [] (Int v)
          { return v < 0 ? juce::String ("PROG") : dec (v) + " ST"; } },
        { 353, [] (Int v)
          { return v < 0 ? juce::String ("PROG") : dec (v) + " ct"; } },
        { 354, [] (Int v)
          { return v < 0 ? juce::String ("NONE") : dec (v); } },
        { 356, [] (Int v)
          { return "1/" + dec (v); } },
        { 358, [] (Int v)
          { return v == -1 ? juce::String ("ALL") : dec (v + 1); } },
        { 359, [] (Int v)
          { return dec (v) + " bpm"; } },
        { 363, [] (Int v)
          { return v < 0 ? juce::String ("NONE") : noteName ((int) v); } },
        { 364, [] (Int v)
          { return v == -1 ? juce::String ("PRG") : dec (v); } },
        { 366, [] (Int v)
          { return dec (v) + "%"; } },
        { 370, [] (Int v)
          { return v == 0 ? juce::String ("AUTO") : dec (v); } },
    };

    return table;
}

//==============================================================================
/** A few named values; every other value goes to one of the shared value
    text converters. */
struct NamedWithConverter
{
    int code;
    std::vector<NamedValue> named;
    // Called with the value narrowed back to int, which loses nothing, because every value enters
    // formatEnumValue as an int.
    juce::String (*convert) (int value);
};

const std::vector<NamedWithConverter>& converterCodes()
{
    // Named values are tested before the converter, so 303 shows 0 as "MASTER" and passes only
    // other values, such as 2, to millisecondsText; 306, 319, 337 and 381 name nothing and convert
    // every value.
    static const std::vector<NamedWithConverter> table {
        { 303, { { 0, "MASTER" }, { 1, "MULTI" } }, millisecondsText },
        { 304, { { 0, "EQ=>Compressor" }, { 1, "Compressor=>EQ" } }, millisecondsText },
        { 305, { { 0, "Master FX Enabled" }, { 1, "Master FX Bypassed" } }, millisecondsText },
        { 306, {}, millisecondsText },
        { 318, { { 0, "NO" }, { 1, "YES" } }, controllerName },
        { 319, {}, controllerName },
        { 337, {}, controllerName },
        { 381, {}, controlSourceName },
    };

    return table;
}

//==============================================================================
/** Mode lists: a few named values; every other value falls to the common
    tail (negative: "PER KEY", 0: "AUTO", positive: the number). */
struct ModeList
{
    int code;
    std::vector<NamedValue> named;
};

// Appends the shared curve names for 2 to 9 after the caller's names, so codes 339, 340 and 377
// name -1 through 9 and leave only values below -1 or above 9 to the tail.
std::vector<NamedValue> withCurveShapes (std::vector<NamedValue> firstNames)
{
    static const NamedValue curveShapes[] = {
        { 2, "Compress" },
        { 3, "Expand" },
        { 4, "Crossfade" },
        { 5, "Bump" },
        { 6, "Rvrs Linear" },
        { 7, "Rvrs Expand" },
        { 8, "Rvrs Compress" },
        { 9, "Rvrs Crossfade" },
    };

    firstNames.insert (firstNames.end(), std::begin (curveShapes), std::end (curveShapes));
    return firstNames;
}

const std::vector<ModeList>& modeListCodes()
{
    // Named values win over the tail: 379 shows 0 as "OFF" where the tail would say "AUTO", while
    // 383, which names no -1, shows -1 as "PER KEY"; 384 names nothing and uses the tail for every
    // value.
    static const std::vector<ModeList> table {
        { 339, withCurveShapes ({ { -1, "NONE" }, { 0, "Absolute" }, { 1, "Relative" } }) },
        { 340, withCurveShapes ({ { -1, "NONE" }, { 0, "One Section" }, { 1, "Three Sections" } }) },
        { 377, withCurveShapes ({ { -1, "NONE" }, { 0, "Momentary" }, { 1, "Linear" } }) },
        { 378, { { -1, "NONE" }, { 0, "Momentary" }, { 1, "Toggled" } } },
        { 379, { { -1, "NONE" }, { 0, "OFF" }, { 1, "ON" } } },
        { 382, { { -1, "OFF" }, { 0, "MIDI CC" }, { 1, "Chord" } } },
        { 383, { { 0, "Both" }, { 1, "Only SW" } } },
        { 384, {} },
    };

    return table;
}

// Shared default of the mode lists: -3 gives "PER KEY", 0 gives "AUTO" and 12 gives "12".
juce::String modeListTail (Int value)
{
    if (value < 0)
        return "PER KEY";

    return value == 0 ? juce::String ("AUTO") : dec (value);
}

//==============================================================================
// Times, ratios, levels and frequencies.

/** Milliseconds = factor * v + offset for first <= v <= last. The steps meet
    unevenly at 102/103 (144 mS, then 140 mS): that is the instrument's
    own scale. */
struct TimeSegment
{
    Int first;
    Int last;
    Int factor;
    Int offset;
};

// The segments join end to end over 0..255; e.g. v = 200 gives 10 * 200 - 1250 = 750, and v = 255
// gives 100 * 255 - 22500 = 3000.
constexpr TimeSegment timeSegments[] = {
    { 0, 59, 1, 0 }, // 0 .. 59
    { 60, 102, 2, -60 }, // 60 .. 144
    { 103, 174, 5, -375 }, // 140 .. 495
    { 175, 224, 10, -1250 }, // 500 .. 990
    { 225, 244, 50, -10250 }, // 1000 .. 1950
    { 245, 255, 100, -22500 }, // 2000 .. 3000
};

juce::String timeText (Int v)
{
    // A value outside 0..255 matches no segment and gives the empty text.
    for (const auto& segment : timeSegments)
        if (v >= segment.first && v <= segment.last)
            return dec (segment.factor * v + segment.offset) + " mS";

    return {};
}

/** Number = base + step * (v - first), written with a fixed count of
    decimals, for first <= v <= last. */
struct DecimalSegment
{
    Int first;
    Int last;
    double base;
    double step;
    int decimals;
};

// Values 0 to 24 take their text from this list by index; the segments below compute the values
// from 25 on.
const char* const smallTimeTexts[] = {
    "0.010",
    "0.010",
    "0.011",
    "0.013",
    "0.014",
    "0.015",
    "0.015",
    "0.016",
    "0.018",
    "0.019",
    "0.020",
    "0.021",
    "0.024",
    "0.025",
    "0.028",
    "0.030",
    "0.031",
    "0.034",
    "0.035",
    "0.038",
    "0.040",
    "0.041",
    "0.044",
    "0.045",
    "0.048",
};

// E.g. v = 30 gives 0.05 + 0.005 * 5 = 0.075 with three decimals, and v = 151 gives 0.5 + 0.05 *
// 91 = 5.05 with two.
constexpr DecimalSegment smallTimeSegments[] = {
    { 25, 34, 0.05, 0.005, 3 }, // 0.050 .. 0.095
    { 35, 44, 0.1, 0.01, 2 }, // 0.10 .. 0.19
    { 45, 59, 0.2, 0.02, 2 }, // 0.20 .. 0.48
    { 60, 151, 0.5, 0.05, 2 }, // 0.50 .. 5.05
};

juce::String smallTimeText (Int v)
{
    // The list is checked first, so the segments only see values from 25 on; anything outside
    // 0..151 gives the empty text.
    if (v >= 0 && v < (Int) std::size (smallTimeTexts))
        return smallTimeTexts[v];

    for (const auto& segment : smallTimeSegments)
        if (v >= segment.first && v <= segment.last)
            return NumberText::fixed (segment.base + segment.step * (double) (v - segment.first), segment.decimals);

    return {};
}

// The general rule raises the value by an octave before the equal-tempered formula with note 69 at
// 440 Hz: v = 57 gives 440 Hz and v = 69 gives 880 Hz.
juce::String frequencyText (Int v)
{
    // Stays 0 for values below -20 or above 127, which then show "0 Hz".
    Int hertz = 0;

    if (v >= -20 && v <= -3)
        hertz = 8;
    else if (v == -2)
        hertz = 14; // the rule would give 15; the instrument shows 14
    else if (v >= -1 && v <= 127)
        hertz = (Int) std::llround (440.0 * std::pow (2.0, (double) (v + 12 - 69) / 12.0));

    return dec (hertz) + " Hz";
}

/** Ratio = base + step * (v - first), shortest notation, for first <= v <= last. */
struct RatioSegment
{
    Int first;
    Int last;
    double base;
    double step;
};

// E.g. v = 45 gives 5.0 + 0.2 * 5 = 6.0 and v = 84 gives 10.0 + 0.5 * 19 = 19.5, each followed by
// ":1".
constexpr RatioSegment ratioSegments[] = {
    { 0, 39, 1.0, 0.1 }, // 1 .. 4.9
    { 40, 64, 5.0, 0.2 }, // 5 .. 9.8
    { 65, 84, 10.0, 0.5 }, // 10 .. 19.5
};

const char* const highRatioTexts[] = { "20.0:1", "30.0:1", "50.0:1", "100.0:1", "INF" }; // 85 .. 89
constexpr Int firstHighRatio = 85;

juce::String ratioText (Int v)
{
    for (const auto& segment : ratioSegments)
        if (v >= segment.first && v <= segment.last)
            return NumberText::shortest (segment.base + segment.step * (double) (v - segment.first)) + ":1";

    // Values 85 to 89 index the fixed list, so 87 reads "50.0:1"; values below 0 or above 89 give
    // the empty text.
    const auto index = v - firstHighRatio;
    return index >= 0 && index < (Int) std::size (highRatioTexts) ? juce::String (highRatioTexts[index]) : juce::String();
}

juce::String levelText (Int v)
{
    if (v == -128)
        return "OFF";

    // Steps of 1 dB at the bottom of the scale, half steps from -95 on.
    const auto decibels = (v >= -127 && v <= -96) ? (double) (v + 48) : (double) v / 2.0;
    return NumberText::fixed (decibels, 1) + " dB";
}

const std::vector<CodeRule>& unitCodes()
{
    static const std::vector<CodeRule> table {
        { 307, timeText },
        { 308, smallTimeText },
        { 309, frequencyText },
        { 310, ratioText },
        { 311, levelText },
    };

    return table;
}

//==============================================================================
using Formatter = std::function<juce::String (Int)>;

// Each block in the constructor fills one EnumCodeGroup and the formatter slots of its codes, then
// moves the group into groups, so groups ends up in block order.
struct GroupBuilder
{
    std::vector<EnumCodeGroup> groups;
    std::array<Formatter, lastEnumCode - firstEnumCode + 1> formatters;

    // Records the code in the group and installs its formatter; each code must be added once and
    // lie within 300..399, and the asserts check both in debug builds.
    void add (EnumCodeGroup& group, int code, Formatter formatter)
    {
        jassert (code >= firstEnumCode && code <= lastEnumCode);
        group.codes.push_back (code);

        // Keeps the slot index inside the array even when asserts are compiled out.
        if (code >= firstEnumCode && code <= lastEnumCode)
        {
            auto& slot = formatters[(size_t) (code - firstEnumCode)];
            jassert (slot == nullptr); // every code belongs to one group only
            slot = std::move (formatter);
        }
    }

    GroupBuilder()
    {
        {
            EnumCodeGroup group { "plain number", {} };
            for (const auto& span : plainNumberCodes)
                for (int code = span.first; code <= span.last; ++code)
                    add (group, code, dec);
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "empty text", {} };
            for (const auto& span : emptyTextCodes)
                for (int code = span.first; code <= span.last; ++code)
                    add (group, code, [] (Int)
                         { return juce::String(); });
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "fixed texts", {} };
            // The lambdas capture each entry by reference into the function-local static tables,
            // which stay alive after the builder is made.
            for (const auto& entry : fixedTextCodes())
                add (group, entry.code, [&entry] (Int v)
                     { return fixedText (entry, v); });
            for (const auto& entry : numberedTextCodes())
                add (group, entry.code, [&entry] (Int v)
                     { return runText (entry, v); });
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "texts with a catch-all", {} };
            for (const auto& entry : catchAllCodes())
                add (group,
                     entry.code,
                     [&entry] (Int v)
                     {
                         // A value with no named text gives entry.otherwise, whatever that value
                         // is.
                         const auto* text = findText (entry.named, v);
                         return juce::String (text != nullptr ? text : entry.otherwise);
                     });
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "numbers with a word, a unit or an offset", {} };
            for (const auto& entry : numberWithWordCodes())
                add (group, entry.code, entry.rule);
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "handed to the value text converters", {} };
            for (const auto& entry : converterCodes())
                add (group,
                     entry.code,
                     [&entry] (Int v)
                     {
                         // Named values win; only the remaining values reach the converter.
                         if (const auto* text = findText (entry.named, v))
                             return juce::String (text);

                         return entry.convert ((int) v);
                     });
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "mode lists with the common tail", {} };
            for (const auto& entry : modeListCodes())
                add (group,
                     entry.code,
                     [&entry] (Int v)
                     {
                         if (const auto* text = findText (entry.named, v))
                             return juce::String (text);

                         return modeListTail (v);
                     });
            groups.push_back (std::move (group));
        }
        {
            EnumCodeGroup group { "times, ratios, levels and frequencies", {} };
            for (const auto& entry : unitCodes())
                add (group, entry.code, entry.rule);
            groups.push_back (std::move (group));
        }
    }
};

const GroupBuilder& dispatch()
{
    // Function-local static, so the tables and formatters are built once on first use, with
    // initialisation that C++ makes thread-safe, and are only read afterwards.
    static const GroupBuilder builder;
    return builder;
}
} // namespace

//==============================================================================
juce::String formatEnumValue (int formatCode, int value)
{
    // Codes outside 300..399 have no slot and return the empty text before any indexing.
    if (formatCode < firstEnumCode || formatCode > lastEnumCode)
        return {};

    const auto& formatter = dispatch().formatters[(size_t) (formatCode - firstEnumCode)];
    // A slot that no group filled stays empty and gives the empty text.
    return formatter != nullptr ? formatter ((Int) value) : juce::String();
}

const std::vector<EnumCodeGroup>& enumCodeGroups()
{
    // The groups in building order, from plain number to times, ratios, levels and frequencies,
    // each with its codes.
    return dispatch().groups;
}
