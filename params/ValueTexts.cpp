/*
 * Turns raw parameter steps into display text through piecewise-linear segment tables and sorted
 * name tables. Each text function scans its table for the segment or entry that holds the step,
 * computes the amount from that segment's constants, and writes it with NumberText and a unit. A
 * step outside every segment gives the empty text. Name lookups use binary search, and the
 * static_asserts keep that valid by rejecting any table not sorted by number.
 */
#include "params/ValueTexts.h"

#include "params/NumberText.h"

#include <algorithm>
#include <iterator>

namespace
{
using Int = juce::int64;

//==============================================================================
const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

//==============================================================================
/** Rate = base + step * (v - first) for every v up to `last`; the segments are
    tried in order, so the first one also takes every negative step. */
struct KeyRateSegment
{
    int last;
    // first is the step at which the rate equals base. It may lie one below the segment's own
    // lowest step, as in the segment ending at 47, so that steps count on from the previous
    // segment's end.
    int first;
    double base;
    double step;
};

// Step 21 passes segment 0 (last 20) and stops at the second segment, giving 5.0 + 0.3 * (21 - 20)
// = 5.3 Key/s. A step above 127 matches no segment.
constexpr KeyRateSegment keyRateSegments[] = {
    { 20, 0, 1.0, 0.2 }, // 1.0 .. 5.0
    { 22, 20, 5.0, 0.3 }, // 5.3, 5.6
    { 31, 23, 6.0, 0.5 }, // 6.0 .. 10.0
    { 47, 31, 10.0, 1.0 }, // 11.0 .. 26.0
    { 59, 47, 26.0, 2.0 }, // 28.0 .. 50.0
    { 61, 60, 53.0, 3.0 }, // 53.0, 56.0
    { 70, 62, 60.0, 5.0 }, // 60.0 .. 100.0
    { 86, 70, 100.0, 10.0 }, // 110.0 .. 260.0
    { 98, 87, 280.0, 20.0 }, // 280.0 .. 500.0
    { 100, 99, 530.0, 30.0 }, // 530.0, 560.0
    { 109, 101, 600.0, 50.0 }, // 600.0 .. 1000.0
    { 125, 110, 1100.0, 100.0 }, // 1100.0 .. 2600.0
    { 127, 126, 2800.0, 200.0 }, // 2800.0, 3000.0
};

//==============================================================================
/** Cents = factor * v + offset for first <= v <= last. The two sides of zero
    are separate tables (they do not mirror each other). */
struct CentsSegment
{
    Int first;
    Int last;
    // The 64-bit fields keep factor * v in range for the open-ended last segment, whose lower
    // bound is the smallest int.
    Int factor;
    Int offset;
};

// The ranges do not overlap. Step 25 falls in 20..34 and gives 2 * 25 - 18 = 32 ct, while -25
// gives 2 * -25 + 20 = -30 ct. A factor of 0 maps a single step to a fixed amount, so step 118
// gives 5300 ct.
constexpr CentsSegment centsSegments[] = {
    { -19, 19, 1, 0 },
    { 20, 34, 2, -18 }, // 22 .. 50
    { 35, 45, 5, -120 }, // 55 .. 105
    { 46, 55, 10, -350 }, // 110 .. 200
    { 56, 65, 20, -900 }, // 220 .. 400
    { 66, 77, 50, -2850 }, // 450 .. 1000
    { 78, 117, 100, -6700 }, // 1100 .. 5000
    { 118, 118, 0, 5300 },
    { 119, 121, 500, -54000 }, // 5500, 6000, 6500
    { 122, 122, 0, 6700 },
    { 123, 123, 0, 7200 },

    { -34, -20, 2, 20 }, // -48 .. -20
    { -44, -35, 5, 125 }, // -95 .. -50
    { -54, -45, 10, 350 }, // -190 .. -100
    { -64, -55, 20, 900 }, // -380 .. -200
    { -76, -65, 50, 2850 }, // -950 .. -400
    { -117, -77, 100, 6700 }, // -5000 .. -1000
    { -118, -118, 0, -5300 },
    { std::numeric_limits<int>::min(), -119, 500, 54300 }, // -5200, -5700, ... without a lower bound
};

//==============================================================================
/** Time = factor * v + offset for first <= v <= last, in tenths of a
    millisecond for the first segment (written as a real number) and in whole
    milliseconds for the others. */
struct MillisecondsSegment
{
    int first;
    int last;
    int factor;
    int offset;
    bool inTenths;
};

// Step 150 gives 150 - 90 = 60 mS and step 200 gives 2 * 200 - 280 = 120 mS. Steps below 0 or
// above 255 give the empty text.
constexpr MillisecondsSegment millisecondsSegments[] = {
    { 0, 99, 1, 0, true }, // 0, 0.1 .. 9.9
    { 100, 189, 1, -90, false }, // 10 .. 99
    { 190, 255, 2, -280, false }, // 100, 102 .. 230
};

//==============================================================================
struct NamedNumber
{
    int number;
    const char* name;
};

// Evaluated at compile time by the static_asserts below. The order must be strict, so no number
// appears twice and findName's match is the only one.
template <size_t n>
constexpr bool isStrictlyAscending (const NamedNumber (&names)[n])
{
    for (size_t i = 1; i < n; ++i)
        if (names[i - 1].number >= names[i].number)
            return false;

    return true;
}

// lower_bound finds the first entry whose number is not below the one sought. The name counts only
// when that entry's number equals it, so looking up 3 in controllerNames stops at 4 and yields
// nullptr.
template <size_t n>
const char* findName (const NamedNumber (&names)[n], int number)
{
    const auto* end = names + n;
    const auto* found = std::lower_bound (names, end, number, [] (const NamedNumber& entry, int value)
                                          { return entry.number < value; });

    return found != end && found->number == number ? found->name : nullptr;
}

constexpr NamedNumber controllerNames[] = {
    { 0, "Bank" },
    { 1, "Mod Wheel" },
    { 2, "Breath" },
    { 4, "Foot" },
    { 5, "Port Time" },
    { 6, "Data" },
    { 7, "Volume" },
    { 8, "Balance" },
    { 10, "Pan" },
    { 11, "Expression" },
    { 16, "Control A" },
    { 17, "Control B" },
    { 18, "Control C" },
    { 19, "Control D" },
    { 32, "Bank MSB" },
    { 64, "Sustain" },
    { 66, "Sostenut" },
    { 67, "Soft Ped" },
    { 68, "Legato Sw" },
    { 69, "Freeze" },
    { 84, "Portamento" },
    { 91, "GM Reverb" },
    { 93, "GM Chorus" },
    { 96, "Data Incr" },
    { 97, "Data Decr" },
    { 98, "NRegParL" },
    { 99, "NRegParM" },
    { 100, "RegParL" },
    { 101, "RegParM" },
    { 120, "Sound OFF" },
    { 121, "Rst Cntrs" },
    { 122, "Local" },
    { 123, "Notes OFF" },
    { 124, "Poly" },
    { 125, "Omni" },
    { 126, "Mono ON" },
    { 127, "Mono OFF" },
    { 128, "Pitch" },
    { 129, "Pitch Rev" },
    { 130, "Pitch Up" },
    { 131, "Pitch Down" },
    { 132, "Pressure" },
    { 133, "Tempo" },
    { 134, "Key Num" },
    { 135, "Key Vel" },
    { 136, "Prog Incr" },
    { 137, "Prog Decr" },
    { 138, "Prog Goto" },
    { 139, "Multi Incr" },
    { 140, "Multi Decr" },
    { 141, "Multi GoTo" },
    { 142, "Start" },
    { 143, "Stop" },
    { 144, "Continue" },
    { 145, "Transp Up" },
    { 146, "Transp Down" },
    { 147, "Arp ON" },
    { 148, "Unused" },
    { 149, "Mute Zn" },
    { 150, "Arp Order" },
    { 151, "Arp Beats" },
    { 152, "Arp Shift" },
    { 153, "Arp Limit" },
    { 154, "Arp Lmt Op" },
    { 155, "Arp Vel" },
    { 156, "Arp Dur" },
    { 157, "Latch" },
    { 158, "Latch 2" },
    { 159, "Arp Gliss" },
    { 160, "Sus Latch" },
    { 161, "Panic" },
    { 162, "Solo Zone" },
    { 163, "Unused" },
    { 164, "Unused" },
    { 165, "Unused" },
    { 166, "Unused" },
    { 167, "Unused" },
    { 168, "Tap Tempo" },
    { 169, "ZXJ Mutes" },
    { 170, "-Arp Shift" },
    { 171, "Shift Patt" },
    { 172, "Shift Bank" },
    { 173, "Vel Patt" },
    { 174, "Vel Bank" },
    { 175, "Vel Fixed" },
    { 176, "Shift Key Num" },
    { 177, "Shift Key" },
    { 178, "Shift Key Num+Vel" },
    { 179, "Favorites" },
    { 180, "ChInt" },
    { 181, "ChIntKey" },
};

static_assert (isStrictlyAscending (controllerNames), "looked up by binary search");

constexpr NamedNumber controlSourceNames[] = {
    { 1, "Mod Wheel" },
    { 2, "Breath" },
    { 4, "Foot" },
    { 5, "Port Time" },
    { 6, "Data" },
    { 7, "Volume" },
    { 8, "Balance" },
    { 10, "Pan" },
    { 11, "Expression" },
    { 16, "Control A" },
    { 17, "Control B" },
    { 18, "Control C" },
    { 19, "Control D" },
    { 32, "Chan St" },
    { 33, "MPress" },
    { 34, "BMPRESS" },
    { 35, "PWheel" },
    { 36, "Bi-Mw1" },
    { 37, "AbsPw1" },
    { 43, "Vol Ctl" },
    { 44, "Bal Ctl" },
    { 45, "Pan Ctl" },
    { 46, "Chan Cnt" },
    { 47, "A Clk4" },
    { 48, "~AClk4" },
    { 49, "BClk4" },
    { 50, "~BCkl4" },
    { 51, "A CLk2" },
    { 52, "~A Ckl2" },
    { 53, "BCkl2" },
    { 54, "~BCkl2" },
    { 55, "Tempo" },
    { 56, "AClock" },
    { 57, "~A Clk" },
    { 58, "BClock" },
    { 59, "~ Bckl" },
    { 60, "GPhase1" },
    { 61, "GPhase2" },
    { 62, "GRand1" },
    { 63, "GRand2" },
    { 64, "Sustain" },
    { 65, "Port Sw" },
    { 66, "Sos Ped" },
    { 67, "Soft Ped" },
    { 68, "Legato Sw" },
    { 69, "Frez Pd" },
    { 80, "Control E" },
    { 81, "Control F" },
    { 82, "Control G" },
    { 83, "Control H" },
    { 91, "FX Depth" },
    { 96, "Note St" },
    { 97, "Key St" },
    { 98, "Key Num" },
    { 99, "BKeyNum" },
    { 100, "Attvel" },
    { 101, "InvAVel" },
    { 102, "PPress" },
    { 103, "BPPress" },
    { 104, "RelVel" },
    { 105, "B-AVel" },
    { 106, "VTrig1" },
    { 107, "VTrig2" },
    { 108, "RandV1" },
    { 109, "RandV2" },
    { 110, "ASR1" },
    { 111, "ASR2" },
    { 112, "FUN1" },
    { 113, "FUN2" },
    { 114, "LFO1" },
    { 115, "LFO1PH" },
    { 116, "LFO2" },
    { 117, "Data+MP" },
    { 118, "FUN 3" },
    { 119, "FUN 4" },
    { 120, "AMPENV" },
    { 121, "ENV2" },
    { 122, "ENV3" },
    { 123, "Loop St" },
    { 124, "PB Rate" },
    { 125, "Atk State" },
    { 126, "Rel Stat" },
    { 127, "ON" },
    { 128, "-ON" },
    { 129, "GKeyNum" },
    { 130, "GAttVel" },
    { 131, "GLowKey" },
    { 132, "GHiKey" },
    { 252, "Roll Off" },
    { 253, "MPrs+MW" },
    { 254, "Slider 5 + Sw 5" },
    { 255, "Soft Pd+ MW" },
};

static_assert (isStrictlyAscending (controlSourceNames), "looked up by binary search");

juce::String midiNumberText (int number)
{
    return "MIDI " + NumberText::decimal (number);
}
} // namespace

//==============================================================================
juce::String noteName (int note)
{
    // Note 60 gives remainder 0 and octave 60 / 12 - 1 = 4, so the text is C4. Note 0 gives C-1.
    const auto remainder = note % 12; // truncating: negative for negative notes
    const auto octave = (Int) (note / 12) - 1;

    juce::String text;

    if (remainder >= 0)
        text << noteNames[remainder];

    return text << NumberText::decimal (octave);
}

juce::String keyRateText (int rateStep)
{
    // The first segment whose last is at or above the step wins, so the ascending order of the
    // last values decides which formula applies.
    for (const auto& segment : keyRateSegments)
        if (rateStep <= segment.last)
            return NumberText::fixed (segment.base + segment.step * ((double) rateStep - (double) segment.first), 1)
                   + " Key/s";

    return {};
}

juce::String centsText (int detuneStep)
{
    const auto v = (Int) detuneStep;

    // Each segment is tested on both bounds, so a step beyond every segment, such as 124 or above,
    // gives the empty text.
    for (const auto& segment : centsSegments)
        if (v >= segment.first && v <= segment.last)
            return NumberText::decimal (segment.factor * v + segment.offset) + " ct";

    return {};
}

juce::String millisecondsText (int timeStep)
{
    for (const auto& segment : millisecondsSegments)
    {
        if (timeStep >= segment.first && timeStep <= segment.last)
        {
            const auto amount = segment.factor * timeStep + segment.offset;

            // The tenths branch goes through shortest to drop trailing zeros. Step 37 gives 3.7,
            // step 30 gives 3.0 written as 3, and step 0 writes 0.
            return (segment.inTenths ? NumberText::shortest (amount * 0.1) : NumberText::decimal (amount)) + " mS";
        }
    }

    return {};
}

juce::String controllerName (int controller)
{
    // -1 stands for no controller. It is checked before the search because the name table holds no
    // negative numbers.
    if (controller == -1)
        return "NONE";

    if (const auto* name = findName (controllerNames, controller))
        return name;

    // An unnamed number up to 127 shows as MIDI and the number, so 3 gives MIDI 3. An unnamed
    // number above 127, such as 200, gives the empty text.
    return controller <= 127 ? midiNumberText (controller) : juce::String();
}

juce::String controlSourceName (int source)
{
    // Both -1 and 0 read as OFF. 0 is absent from controlSourceNames, whereas controllerNames
    // gives it a name.
    if (source == -1 || source == 0)
        return "OFF";

    if (const auto* name = findName (controlSourceNames, source))
        return name;

    // An unnamed source up to 127 shows as MIDI and the number, so 12 gives MIDI 12. Sources from
    // 133 to 251, and any above 255, give the empty text.
    return source <= 127 ? midiNumberText (source) : juce::String();
}
