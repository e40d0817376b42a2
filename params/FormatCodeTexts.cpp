/*
 * Turns a value of a parameter's format code into its display text: codes below 100 show a plain
 * decimal and codes above 2000 show the empty text. Codes 300 to 399 go to formatEnumValue. Every
 * other code reads its rule from CodeDispatch, a table of 1901 slots built once. The table fills
 * each hundred-range with its default, decimal or empty, and then lays the rows of formatCodeRows
 * over it. formatCodeRows returns those rows by range start, so the table and any other reader of
 * the rows use the same lists.
 */
#include "params/FormatCodeTexts.h"

#include "params/EnumTexts.h"
#include "params/NumberText.h"
#include "params/ParameterTextTable.h"
#include "params/ValueTexts.h"

#include <array>

namespace
{
// Values arrive as int; rules compute in 64 bits so that no offset or sign
// change can overflow at the ends of the int range.
using Int = juce::int64;
using Row = FormatCodeRow;

juce::String codeDecimal (Int value)
{
    return NumberText::decimal (value);
}

// Rule for codes that show nothing; it takes the value only to fit the rule signature.
juce::String empty (Int)
{
    return {};
}

/** Entry firstEntry + v of the shared text table for 0 <= v < count, else
    the empty text. The bound is tested before the table is read. */
juce::String textTableRun (int firstEntry, int count, Int v)
{
    // E.g. textTableRun (106, 10, 3) reads entry 109, while v = 10 or v = -1 gives the empty text
    // without reading the table.
    return v >= 0 && v < count ? juce::String (ParameterTextTable[firstEntry + v]) : juce::String();
}

juce::String offWhenZero (Int v, const char* otherwise)
{
    return v == 0 ? juce::String ("OFF") : juce::String (otherwise);
}

/** A level 0..120 where 96 is 0 dB; 0 switches it off. */
juce::String levelAbove96 (Int v)
{
    // E.g. 120 gives "24 dB" and 96 gives "0 dB"; the callers test 0 and their other named values
    // before calling it.
    return codeDecimal (v - 96) + " dB";
}

//==============================================================================
// Codes 100 to 199; a code without a row shows the plain number.
const std::vector<Row>& rows100()
{
    static const std::vector<Row> rows {
        { { { 103, 103 } }, [] (Int v)
          { return keyRateText ((int) v); } },
        { { { 104, 104 } }, [] (Int v)
          { return centsText ((int) v); } },
        { { { 105, 105 } }, [] (Int v)
          { return controllerName ((int) v); } },
        { { { 106, 106 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("Fixed");
              if (v == 1)
                  return juce::String ("+MIDI");
              return keyRateText ((int) v);
          } },
        { { { 107, 107 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("< 0 >");
              // Positive values pan right and negative ones left, both shown as a magnitude, so -5
              // gives "L: 5"; the negation is done in 64 bits, so it works even for the lowest
              // int.
              return v > 0 ? "R: " + codeDecimal (v) : "L: " + codeDecimal (-v);
          } },
        { { { 108, 108 } }, [] (Int v)
          { return codeDecimal (v) + " dB"; } },
        { { { 109, 109 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("OFF");
              if (v == 1)
                  return juce::String ("Tavrin 1");
              if (v == 2)
                  return juce::String ("Tavrin 2");
              // Values past the two names, negatives included, show as decibels, e.g. 5 gives "5
              // dB".
              return codeDecimal (v) + " dB";
          } },
        { { { 112, 112 }, { 117, 117 }, { 123, 125 }, { 127, 127 } }, empty },
        { { { 118, 119 } }, [] (Int v)
          { return v == 0 ? juce::String ("OFF") : levelAbove96 (v); } },
        { { { 120, 120 } }, [] (Int v)
          { return juce::String (v == 0 ? "Pre" : "Post"); } },
        { { { 121, 121 } }, [] (Int v)
          { return juce::String (v == 0 ? "A" : "B"); } },
        { { { 122, 122 } }, [] (Int v)
          { return offWhenZero (v, "ON"); } },
        { { { 126, 126 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("dB");
              if (v == 1)
                  return juce::String ("%");
              return levelAbove96 (v);
          } },
        { { { 130, 130 } },
          [] (Int v)
          {
              if (v < 0)
                  return juce::String ("Current");
              return v == 0 ? juce::String ("Auto") : "Channel " + codeDecimal (v);
          } },
        { { { 131, 131 } },
          [] (Int v)
          {
              if (v < 0)
                  return juce::String ("Switch");
              if (v == 0)
                  return juce::String ("Arp");
              if (v == 1)
                  return juce::String ("CC Sequencer");
              if (v == 2)
                  return juce::String ("Note/Chords");
              // Values from 3 on count from 2: 3 shows "2" and 10 shows "9".
              return codeDecimal (v - 1);
          } },
        { { { 132, 132 } },
          [] (Int v)
          {
              // The table's note names end in a space: C -1, C# 0, C 4.
              if (v < 0)
                  return juce::String ("None");
              // The name comes from the first twelve table entries and the octave from v / 12 - 1:
              // v = 61 reads entry 1 and octave 4.
              return juce::String (ParameterTextTable[v % 12]) + codeDecimal (v / 12 - 1);
          } },
        { { { 134, 134 } }, [] (Int v)
          { return juce::String (v == 0 ? "Off" : "On"); } },
        { { { 135, 135 } },
          [] (Int v)
          {
              if (v < 0)
                  return juce::String ("Per Note");
              return v == 0 ? juce::String ("Auto") : codeDecimal (v);
          } },
    };

    return rows;
}

//==============================================================================
// Codes 200 to 299; every code has a row.
const std::vector<Row>& rows200()
{
    // The spans cover 200 to 299 with no gap and no overlap, so every slot's empty default from
    // CodeDispatch is replaced.
    static const std::vector<Row> rows {
        { { { 204, 204 }, { 254, 254 }, { 259, 259 } }, [] (Int v)
          { return centsText ((int) v); } },
        { { { 206, 206 }, { 260, 260 } }, [] (Int v)
          { return offWhenZero (v, "ON"); } },
        { { { 207, 207 }, { 255, 255 } }, [] (Int v)
          { return codeDecimal (v) + " ST"; } },
        { { { 209, 214 }, { 243, 243 }, { 249, 249 }, { 252, 252 } }, [] (Int v)
          { return controllerName ((int) v); } },
        { { { 245, 245 } }, [] (Int v)
          { return codeDecimal (v) + " dB"; } },
        { { { 256, 256 } }, [] (Int v)
          { return codeDecimal (v) + " ct"; } },
        { { { 261, 261 } }, [] (Int v)
          { return juce::String (v == 0 ? "Pre" : "Post"); } },
        { { { 200, 201 }, { 215, 215 }, { 220, 220 }, { 241, 241 }, { 262, 262 }, { 264, 299 } }, codeDecimal },
        { { { 202, 203 },
            { 205, 205 },
            { 208, 208 },
            { 216, 219 },
            { 221, 240 },
            { 242, 242 },
            { 244, 244 },
            { 246, 248 },
            { 250, 251 },
            { 253, 253 },
            { 257, 258 },
            { 263, 263 } },
          empty },
    };

    return rows;
}

//==============================================================================
// Codes 400 to 499; a code without a row shows the plain number.
const std::vector<Row>& rows400()
{
    static const std::vector<Row> rows {
        { { { 400, 400 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("NONE");
              if (v == 1)
                  return juce::String ("PROGRAM");
              if (v == 2)
                  return juce::String ("MULTI");
              // Values other than 0 to 2 show as decimals, e.g. 3 gives "3".
              return codeDecimal (v);
          } },
    };

    return rows;
}

//==============================================================================
// Codes 500 to 599; a code without a row shows the plain number.
const std::vector<Row>& rows500()
{
    static const std::vector<Row> rows {
        { { { 500, 500 } }, [] (Int v)
          { return offWhenZero (v, "ON"); } },
        { { { 501, 501 } }, [] (Int v)
          { return textTableRun (106, 10, v); } }, // play modes
        { { { 502, 502 } }, [] (Int v)
          { return textTableRun (116, 9, v); } }, // arpeggiator orders
        { { { 504, 504 } }, [] (Int v)
          { return "1/" + codeDecimal (v); } },
        { { { 505, 505 } },
          [] (Int v)
          {
              if (v == -1)
                  return juce::String ("Off");
              if (v == 0)
                  return juce::String ("Classic");
              if (v == 1)
                  return juce::String ("Step Sequencer");
              return juce::String();
          } },
        { { { 506, 506 } }, [] (Int v)
          { return textTableRun (125, 7, v); } }, // reset and polarity modes
        { { { 507, 507 } }, [] (Int v)
          { return juce::String (v == 0 ? "Fixed" : "Pattern"); } },
        { { { 508, 508 } },
          [] (Int v)
          {
              if (v == 0)
                  return juce::String ("Alg");
              if (v == 1)
                  return juce::String ("Pattern");
              return juce::String();
          } },
        { { { 509, 509 } }, [] (Int v)
          { return codeDecimal (v) + "%"; } },
        { { { 511, 511 } }, [] (Int v)
          { return textTableRun (132, 24, v); } }, // velocity choices
        { { { 512, 512 } }, [] (Int v)
          { return codeDecimal (v) + " ST"; } },
        { { { 513, 513 } },
          [] (Int v)
          {
              static const char* const patterns[] = { "NONE", "Long-Short", "Long-2Short", "Long-3Short",
                                                      "6 Short", "8 Short", "12 Short", "16 Short" };
              if (v == -1)
                  return juce::String ("NONE");
              // -1 and 0 both show "NONE"; 8, or any other value outside the list, falls back to
              // the decimal.
              return v >= 0 && v <= 7 ? juce::String (patterns[v]) : codeDecimal (v);
          } },
        { { { 515, 515 } }, [] (Int v)
          { return v <= 19 ? juce::String ("System") : codeDecimal (v) + " bpm"; } },
        { { { 516, 516 } }, [] (Int v)
          { return (v >= 10 ? "." : ".0") + codeDecimal (v); } },
        { { { 518, 518 } }, [] (Int v)
          { return v < 0 ? juce::String ("NONE") : noteName ((int) v); } },
        { { { 519, 519 } },
          [] (Int v)
          {
              // Values 0 and 1 both show "NONE"; 3 and above, like negatives, show the value
              // itself, e.g. 4 gives "4".
              if (v == 0 || v == 1)
                  return juce::String ("NONE");
              return v == 2 ? juce::String ("Any Beat") : codeDecimal (v);
          } },
    };

    return rows;
}

//==============================================================================
// Codes 600 to 2000; a code without a row gives the empty text.
const std::vector<Row>& rows600()
{
    static const std::vector<Row> rows {
        { { { 744, 744 } }, [] (Int v)
          { return "Bank " + codeDecimal (v + 1); } },
        { { { 777, 777 } }, [] (Int v)
          { return noteName ((int) v); } },
        { { { 778, 778 } }, [] (Int v)
          { return offWhenZero (v, "ON"); } },
        { { { 779, 779 } }, [] (Int v)
          { return v < 0 ? juce::String ("OFF") : codeDecimal (v); } },
        { { { 780, 780 } }, [] (Int v)
          { return codeDecimal (v) + " ST"; } },
        { { { 781, 781 } }, [] (Int v)
          { return codeDecimal (v) + " ct"; } },
        { { { 782, 782 } }, [] (Int v)
          { return codeDecimal (v) + "%"; } },
        { { { 783, 783 } }, [] (Int v)
          { return v < 0 ? juce::String ("NONE") : codeDecimal (v); } },
        { { { 784, 784 } }, [] (Int v)
          { return codeDecimal (v) + " dB"; } },
    };

    return rows;
}

//==============================================================================
constexpr int firstTableCode = 100;
constexpr int lastTableCode = 2000;
using ValueRule = juce::String (*) (Int);

/** One rule per code from 100 to 2000, resolved once from the rows above and
    the ranges' defaults; the enumeration codes are left to their own table. */
struct CodeDispatch
{
    // Zero-initialised, so a slot is null until a fill reaches it; after construction only the
    // slots for 300 to 399 are null.
    std::array<ValueRule, lastTableCode - firstTableCode + 1> rules {};

    // first and last must lie within 100..2000 for the index to stay inside the array.
    void fill (int first, int last, ValueRule rule)
    {
        for (int code = first; code <= last; ++code)
            rules[(size_t) (code - firstTableCode)] = rule;
    }

    void apply (const std::vector<Row>& rows)
    {
        // Rows are applied in order, so a later span over the same code replaces the earlier rule.
        for (const auto& row : rows)
            for (const auto& span : row.codes)
                fill (span.first, span.last, row.text);
    }

    CodeDispatch()
    {
        // Defaults go in first so that the rows applied after them replace them code by code; the
        // reverse order would wipe out every row.
        fill (100, 199, codeDecimal);
        fill (200, 299, empty);
        // Left null: formatCodeText sends these codes to formatEnumValue before reading the table,
        // so these slots are never called.
        fill (300, 399, nullptr);
        fill (400, 599, codeDecimal);
        fill (600, 2000, empty);

        // Reads the rows through formatCodeRows, the same lists its callers see; 300 is left out
        // because it has no rows.
        for (auto start : { 100, 200, 400, 500, 600 })
            apply (formatCodeRows (start));
    }
};
} // namespace

//==============================================================================
const std::vector<FormatCodeRow>& formatCodeRows (int rangeStart)
{
    // Empty list for a start with no rows, such as 300 or 700; it is returned by reference, so
    // every caller gets the same object.
    static const std::vector<FormatCodeRow> none;

    switch (rangeStart)
    {
        case 100:
            return rows100();
        case 200:
            return rows200();
        case 400:
            return rows400();
        case 500:
            return rows500();
        case 600:
            return rows600();
        default:
            return none;
    }
}

juce::String formatCodeText (int formatCode, int value)
{
    // Below 100, negative codes included, the value shows as a plain decimal.
    if (formatCode < firstTableCode)
        return codeDecimal (value);

    if (formatCode > lastTableCode)
        return {};

    // Enumerated codes go to their own table, and their slots in CodeDispatch stay null.
    if (formatCode >= 300 && formatCode <= 399)
        return formatEnumValue (formatCode, value);

    // Built once on the first call, with the thread-safe initialisation of a function-local
    // static, and only read afterwards.
    static const CodeDispatch dispatch;
    // The value is widened to 64 bits so that rules such as v - 96 or -v cannot overflow.
    return dispatch.rules[(size_t) (formatCode - firstTableCode)]((Int) value);
}
