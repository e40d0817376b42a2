// Plans the factory effect chains: which records hold one, their effects by
// category and their parameter names, then corrects the plan so that the
// category sort gives the factory list sizes and sizes the chains (see
// ChainSizing).

#include "ChainPlanner.h"
#include "ChainSizing.h"
#include "EffectCodes.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace bankgen
{
namespace
{
// This many chain records hold a payload, laid out in chainRuns runs of consecutive numbers so
// that the last present one is lastChain.
constexpr int chainPayloads = 2797;
constexpr int chainRuns = 70;
// The most parameters a chain gets: randomParams stops here, and the largest chain has exactly
// this many.
constexpr int maxParams = 26;

// Per category, how many effects over the sorted chains must carry it (see countFor).
// randomEffects draws towards these targets and correctCategories makes them exact. A target of 0
// means no counted effect may keep that category.
const int categoryTargets[numChainCategories] = { 236, 430, 45, 547, 297, 47, 421, 670, 0, 201, 863, 49, 600, 0, 82, 140, 1294 };

// Chain numbers that the rest of the factory data (and its users) rely on.
constexpr int littleBooth = 1;
constexpr int smallestChain = 2;
constexpr int rotaryStart = 44;
constexpr int nineEffectsA = 1276;
constexpr int nineEffectsB = 1277;
constexpr int organInsert = 2562;
constexpr int organAux1 = 2638;
constexpr int organAux2 = 1557;

// Where the effects of each category stand in a chain: dynamics and drive
// first, then tone, modulation, pitch, delay and reverb last.
const int chainOrder[numChainCategories] = { 16, 11, 10, 9, 7, 8, 6, 13, 14, 1, 0, 5, 3, 15, 12, 2, 4 };

// Parameter names by primary category, with one extra row at index numChainCategories for neutral
// effects. A row ends at nullptr or after its eighth entry, which listSize (names, 8) handles.
const char* const paramNames[numChainCategories + 1][8] = {
    { "Rev Time", "Pre Delay", "Rev Mix", "HF Damping", "Room Size", "Diffusion", "Early Ref", "Rev Level" },
    { "Chorus Rate", "Chorus Depth", "Chorus Mix", "Chorus Delay", "Feedback", "Spread", nullptr },
    { "Flange Rate", "Flange Depth", "Flange Fdbk", "Flange Mix", "Manual", nullptr },
    { "Phase Rate", "Phase Depth", "Phase Fdbk", "Phase Mix", "Stages", nullptr },
    { "Trem Rate", "Trem Depth", "Trem Shape", "Trem Sync", nullptr },
    { "Pan Rate", "Pan Depth", "Pan Width", "Auto Pan", nullptr },
    { "Rotor Speed", "Horn Level", "Drum Level", "Slow Rate", "Fast Rate", "Accel Time", "Mic Spread", "Tube Drive" },
    { "Delay Time", "Delay Fdbk", "Delay Mix", "Delay Level", "Tap Tempo", "Delay HiCut", nullptr },
    { "Echo Time", "Echo Fdbk", nullptr },
    { "Drive", "Dist Tone", "Dist Level", "Overdrive", "Gain", nullptr },
    { "Threshold", "Ratio", "Attack", "Release", "Comp Gain", "Knee", nullptr },
    { "Enhance", "Exciter Mix", "Harmonics", nullptr },
    { "Cutoff", "Resonance", "Filter Env", "Filter Mode", "Wah Pedal", "Sweep Rate", nullptr },
    { "Kit Level", nullptr },
    { "Pitch Shift", "Fine Tune", "Pitch Mix", "Formant", nullptr },
    { "Amp Gain", "Amp Bass", "Amp Treble", "Cabinet", "Presence", "Amp Level", nullptr },
    { "Low Gain", "Mid Gain", "High Gain", "Mid Freq", "Low Freq", "High Freq", "EQ Level", nullptr },
    { "Level", "Mix", "Balance", "Output", "Bypass", "Gate Thresh", "Mod Rate", "Width" },
};

// Chain names in the same row order, at most 16 per row. chainName picks from the row of a chain's
// rarest category.
const char* const chainNames[numChainCategories + 1][16] = {
    { "Small Room", "Large Hall", "Bright Plate", "Dark Chamber", "Church", "Studio Room", "Ambience", "Vocal Plate",
      "Concert Hall", "Drum Room", "Spring Tank", "Cathedral", "Wood Room", "Gated Verb", "Long Tail", "Tiny Booth" },
    { "Warm Chorus", "Wide Chorus", "Ensemble", "Dimension", "Slow Chorus", "Deep Chorus", "Stereo Chorus", "Chorus Verb", nullptr },
    { "Jet Flanger", "Slow Flange", "Metal Flange", "Through Zero", nullptr },
    { "Slow Phaser", "Phase 90", "Deep Phase", "Phase Sweep", "Vintage Phase", "Fast Phaser", nullptr },
    { "Amp Tremolo", "Slow Trem", "Fast Trem", "Harmonic Trem", "Trem Verb", nullptr },
    { "Auto Pan", "Stereo Spread", "Slow Pan", "Wide Pan", nullptr },
    { "Rotary Slow", "Rotary Fast", "Rotary Drive", "Rotor Brake", "Tone Cabinet", "Organ Amp", "Rotary Dist", "Console Rotor", nullptr },
    { "Tape Echo", "Stereo Delay", "Ping Pong", "Slap Back", "Dotted 8th", "Analog Delay", "Long Delay", "Multi Tap", "Dub Echo", nullptr },
    { "Echo", nullptr },
    { "Crunch", "Overdrive", "Fuzz Box", "Hot Tube", "Grit", "Heavy Drive", "Broken Amp", nullptr },
    { "Squeeze", "Soft Comp", "Punch Comp", "Limiter", "Bus Glue", "Leveler", "Studio Comp", nullptr },
    { "Enhancer", "Air Exciter", "Sparkle", "Presence", nullptr },
    { "Auto Wah", "Touch Wah", "Filter Sweep", "Lo Pass", "Formant Filt", "Env Filter", "Step Filter", nullptr },
    { "Drums", nullptr },
    { "Octaver", "Detune Wide", "Pitch Up 5th", "Harmonizer", "Shimmer", nullptr },
    { "Clean Amp", "Brit Stack", "Combo Amp", "Jazz Amp", "Bass Amp", "Twin Clean", "Lead Stack", nullptr },
    { "Bright EQ", "Warm EQ", "Mid Cut", "Loudness", "Bass Boost", "Presence EQ", "Telephone", "Hi Shelf", "Tilt EQ", "Mastering EQ", nullptr },
    { "Noise Gate", "Vocoder", "Ring Mod", "Synth Voice", "Utility", "Expander", "Resonator", "Mod Matrix", nullptr },
};

const char* const shortNames[numChainCategories] = { "Verb", "Chorus", "Flange", "Phase", "Trem", "Pan", "Rotor", "Dly", "Echo",
                                                     "Dist", "Comp", "Enh", "Filt", "Drum", "Pitch", "Amp", "EQ" };

// Draws a uniform element; the list must not be empty.
template <typename T>
const T& pick (Rng& rng, const std::vector<T>& items)
{
    return items[(std::size_t) rng.range (0, (int) items.size() - 1)];
}

// Gives a fixed size per effect id, from 6 to 34 words. For example, id 298 gives 6 + 2089 % 29 =
// 6 + 1 = 7.
int wordsForEffect (int id)
{
    return 6 + (id * 7 + 3) % 29;
}

std::vector<bool> choosePresentChains()
{
    // Present chains come in runs; the chains that other data names must fall
    // inside one, so the layout is searched for from a fixed seed on.
    const int required[] = { littleBooth, smallestChain, 3, rotaryStart, nineEffectsA, nineEffectsB, organAux2, organInsert, organAux1, lastChain };

    // Splits length into parts random sizes, each at least 1, that add up to length. A partial
    // shuffle picks parts - 1 distinct cut points from 1 .. length - 1, and once sorted they give
    // the sizes between them. For example, cuts 3 and 7 of length 10 give sizes 3, 4 and 3.
    auto cuts = [] (Rng& rng, int length, int parts)
    {
        std::vector<int> positions;

        for (int i = 1; i < length; ++i)
            positions.push_back (i);

        for (int i = 0; i < parts - 1; ++i)
            std::swap (positions[(std::size_t) i], positions[(std::size_t) rng.range (i, (int) positions.size() - 1)]);

        positions.resize ((std::size_t) parts - 1);
        std::sort (positions.begin(), positions.end());
        std::vector<int> sizes;
        int previous = 0;

        for (auto p : positions)
        {
            sizes.push_back (p - previous);
            previous = p;
        }

        sizes.push_back (length - previous);
        return sizes;
    };

    for (std::uint64_t seed = 0x7A3B00;; ++seed)
    {
        Rng rng (seed);
        const auto runs = cuts (rng, chainPayloads, chainRuns);
        // The 1288 absent numbers below lastChain fill the 69 gaps, each at least one, so runs
        // never merge. Counting from 1, the last present chain is 2797 + 1288 = 4085 = lastChain.
        const auto gaps = cuts (rng, lastChain - chainPayloads, chainRuns - 1);
        std::vector<bool> present (bankRecords + 1, false);
        int n = 1;

        for (int r = 0; r < chainRuns; ++r)
        {
            for (int i = 0; i < runs[(std::size_t) r]; ++i)
                present[(std::size_t) n++] = true;

            if (r < chainRuns - 1)
                n += gaps[(std::size_t) r];
        }

        // A layout missing any required number is dropped and the next seed is tried. The seeds
        // are fixed, so every run settles on the same layout.
        if (std::all_of (std::begin (required), std::end (required), [&] (int k)
                         { return present[(std::size_t) k]; }))
            return present;
    }
}

// Returns the string's bytes with no terminator; callers append '\0' where the stored name needs
// one.
Bytes textBytes (const std::string& s)
{
    return Bytes (s.begin(), s.end());
}

// Every choice comes from one fixed-seed Rng in a fixed order, so adding, removing or reordering a
// draw changes every chain after it. usedNames is shared by all chain names, so no two are the
// same.
class ChainPlanner
{
public:
    ChainPlanner()
        : rng (0x51A7C4A1Eull)
    {
        for (int c = 0; c < numChainCategories; ++c)
            singleIds[c] = singleCategoryIds (c);

        // Neutral effects: mostly the coded ones that name no category, some
        // ids without a code.
        for (auto id : neutralIds (799))
            if (effectCode (id) != "    " || id > 600 || (id % 5 == 0))
                neutral.push_back (id);
    }

    // The order of steps matters. Effects are drawn for every present chain, fixed ones included,
    // before setFixedChains overwrites those. Correction counts the fixed chains but changes only
    // the others. Names come last, so the fixed names enter usedNames first and keep their exact
    // text.
    std::vector<ChainPlan> plan()
    {
        std::vector<ChainPlan> chains (bankRecords + 1);
        const auto present = choosePresentChains();

        for (int n = 1; n <= bankRecords; ++n)
            if (present[(std::size_t) n])
            {
                chains[(std::size_t) n].present = true;
                chains[(std::size_t) n].effects = randomEffects();
            }

        setFixedChains (chains);
        correctCategories (chains);

        for (int n = 1; n <= bankRecords; ++n)
        {
            auto& c = chains[(std::size_t) n];

            if (! c.present)
                continue;

            // Chains whose parameters setFixedChains left open, such as the rotary start, get
            // random ones here.
            if (! c.fixedParams)
                c.params = randomParams (c.effects);

            if (c.name.empty())
                c.name = chainName (c.effects);

            // Style is the primary category of the first effect after sorting and correction.
            // randomEffects always yields at least one effect, and correction replaces ids without
            // removing any.
            c.style = primaryCategory (c.effects.front().id);
        }

        // Sizing comes last because chainSize counts every effect's words and every parameter's
        // text bytes, which are final only here.
        fitChainSizes (chains);
        return chains;
    }

private:
    Rng rng;
    std::vector<int> singleIds[numChainCategories];
    std::vector<int> neutral;
    std::set<std::string> usedNames;

    // Three times in four the id comes from the category's first three ids, otherwise from all of
    // them. The category must have at least one id.
    int categoryEffect (int c)
    {
        const auto& ids = singleIds[c];
        // The first few ids of a kind are the common ones.
        const auto limit = std::min ((int) ids.size(), rng.range (0, 3) == 0 ? (int) ids.size() : 3);
        return ids[(std::size_t) rng.range (0, limit - 1)];
    }

    int pickFrom (const int* ids, int count)
    {
        return ids[rng.range (0, count - 1)];
    }

    std::vector<Effect> randomEffects()
    {
        const double chainsSorted = chainPayloads - 2;
        bool has[numChainCategories] = {};

        // Makes one draw per category in index order, true with probability 0.93 * target / 2795.
        // For example, category 16, with target 1294, comes out about 43% of the time.
        for (int c = 0; c < numChainCategories; ++c)
            has[c] = (double) (rng.next() % 1000000) < 1.0e6 * 0.93 * categoryTargets[c] / chainsSorted;

        std::vector<std::pair<int, int>> slots; // (order, id)

        auto add = [&] (int category, int id)
        {
            // The key places an effect by its category's chainOrder position times 100, plus a
            // random 0..99 to mix effects of the same position. For example, category 0 at order
            // 16 gets keys 1600 to 1699.
            slots.push_back ({ chainOrder[category] * 100 + rng.range (0, 99), id });
        };

        // Combined effects stand for two categories in one.
        static const int cdly[] = { 400, 401, 402, 405, 406, 407, 420, 421, 422, 425, 426, 427 };
        static const int dlyr[] = { 105, 106 };
        static const int pchc[] = { 409, 410, 411, 412, 429, 430 };
        static const int cdrv[] = { 403, 404, 408, 423, 428 };
        static const int rvcm[] = { 50, 51, 52, 56 };
        static const int fdrv[] = { 453, 454, 458, 473, 478 };
        static const int dstc[] = { 317, 319 };

        // When both categories were drawn, one combined id replaces the two with the given percent
        // chance, placed at the smaller category's order. The calls run in sequence, so an earlier
        // pairing can take a category away from a later one.
        auto combine = [&] (int a, int b, int percent, const int* ids, int count)
        {
            if (has[a] && has[b] && rng.range (0, 99) < percent)
            {
                has[a] = has[b] = false;
                add (std::min (a, b), pickFrom (ids, count));
            }
        };

        combine (1, 7, 25, cdly, 12);
        combine (0, 7, 20, dlyr, 2);
        combine (1, 14, 60, pchc, 6);
        combine (0, 1, 20, cdrv, 5);
        combine (0, 10, 10, rvcm, 4);
        combine (0, 2, 30, fdrv, 5);
        combine (1, 9, 10, dstc, 2);

        for (int c = 0; c < numChainCategories; ++c)
            if (has[c])
                add (c, categoryEffect (c));

        const auto roll = rng.range (0, 99);
        const auto neutralCount = roll < 50 ? 0 : (roll < 85 ? 1 : 2);

        // Adds 0 (50%), 1 (35%) or 2 (15%) neutral effects, with keys 0..1999 that can place them
        // anywhere. The loop continues while slots is empty, so every chain has at least one
        // effect.
        for (int i = 0; i < neutralCount || slots.empty(); ++i)
            slots.push_back ({ rng.range (0, 1999), pick (rng, neutral) });

        // Random effects are dropped until at most 8 remain. Only the nine-effect chains set later
        // exceed this.
        while (slots.size() > 8)
            slots.erase (slots.begin() + rng.range (0, (int) slots.size() - 1));

        std::sort (slots.begin(), slots.end());
        std::vector<Effect> effects;

        for (const auto& s : slots)
            effects.push_back ({ s.second, wordsForEffect (s.second) });

        return effects;
    }

    std::vector<Param> randomParams (const std::vector<Effect>& effects)
    {
        std::vector<Param> params;
        const auto none = rng.range (0, 99) < 12;

        for (std::size_t slot = 0; slot < effects.size() && ! none; ++slot)
        {
            const auto category = primaryCategory (effects[slot].id);
            const auto* names = paramNames[category];
            const auto available = listSize (names, 8);
            // Each effect names 0 to 4 parameters, the first names of its category's row. Slot s,
            // name k gets id s * 16 + k + 1, so slot 2's first parameter is 33.
            const auto count = std::min (available, rng.range (0, 4));

            for (int k = 0; k < count && (int) params.size() < maxParams; ++k)
                params.push_back (makeParam ((int) slot * 16 + k + 1, names[k]));
        }

        return params;
    }

    Param makeParam (int paramId, const std::string& text)
    {
        Param p;
        // 3% of ids get 128 added. 60% have no controller (0xFFFF); the rest get one from 1 to
        // 127.
        p.paramId = rng.range (0, 99) < 3 ? paramId + 128 : paramId;
        p.controller = rng.range (0, 99) < 60 ? 0xFFFF : rng.range (1, 127);
        p.text = textBytes (text);
        const auto form = rng.range (0, 99);

        // There are three stored forms. 90% get the name plus one zero byte, and 5% get that plus
        // 1 to 6 bytes of leftover text. The last 5% get the bare name with no zero byte.
        if (form < 90)
        {
            p.text.push_back (0);
        }
        else if (form < 95)
        {
            // An edited name keeps what was left of the longer one after its end.
            p.text.push_back (0);
            const std::string leftOver = "ed Lvl";
            p.text.insert (p.text.end(), leftOver.begin(), leftOver.begin() + rng.range (1, (int) leftOver.size()));
        }

        return p;
    }

    std::string chainName (const std::vector<Effect>& effects)
    {
        // Named after its rarest kind of effect, with the next one added when it fits.
        std::vector<int> kinds;

        // Collects every category of every effect, so a combined effect adds each of its
        // categories.
        for (const auto& e : effects)
            for (int c = 0; c < numChainCategories; ++c)
                if ((effectCategoryMask (e.id) & (1u << c)) != 0)
                    kinds.push_back (c);

        // Sorts by ascending target, with index breaking ties. Equal categories end up adjacent
        // for std::unique, and the rarest kind comes first; zero-target categories come before all
        // others.
        std::sort (kinds.begin(), kinds.end(), [] (int a, int b)
                   { return categoryTargets[a] < categoryTargets[b] || (categoryTargets[a] == categoryTargets[b] && a < b); });
        kinds.erase (std::unique (kinds.begin(), kinds.end()), kinds.end());

        // A chain with only neutral effects takes a name from the last row.
        const auto main = kinds.empty() ? numChainCategories : kinds.front();
        const auto* names = chainNames[main];
        std::string name = names[rng.range (0, listSize (names, 16) - 1)];

        // Half the time the second rarest kind's short name is added, but only if the result fits
        // in 20 characters. uniqueName then cuts and numbers it, so a second "Tape Echo" becomes
        // "Tape Echo 2".
        if (kinds.size() > 1 && rng.range (0, 1) == 0)
        {
            const auto longer = name + " " + shortNames[kinds[1]];

            if (longer.size() <= 20)
                name = longer;
        }

        return uniqueName (name, usedNames);
    }

    void setFixedChains (std::vector<ChainPlan>& chains)
    {
        // littleBooth gets one effect, id 4 with 13 words rather than wordsForEffect's value, and
        // one parameter, id 1 on controller 91. All three fixed flags are set.
        auto& booth = chains[littleBooth];
        booth.name = uniqueName ("Little Booth", usedNames);
        booth.effects = { { 4, 13 } };
        booth.params = { { 1, 91, textBytes (std::string ("Rev Mix") + '\0'), 0 } };
        booth.fixedEffects = booth.fixedParams = booth.fixedSize = true;

        auto& smallest = chains[smallestChain];
        smallest.name = uniqueName ("Tiny Room", usedNames);
        smallest.effects = { { 1, 8 } };
        smallest.params.clear();
        smallest.fixedEffects = smallest.fixedParams = smallest.fixedSize = true;

        // The rotary start fixes only its two effects; its parameters and size are still filled in
        // by plan and the sizing.
        auto& rotary = chains[rotaryStart];
        rotary.name = uniqueName ("Rotary start", usedNames);
        rotary.effects = { { 298, wordsForEffect (298) }, { 299, wordsForEffect (299) } };
        rotary.fixedEffects = true;

        // Nine effects: one more than the marker search can reach.
        for (auto n : { nineEffectsA, nineEffectsB })
        {
            // Nine effects exceed randomEffects' limit of 8, so countFor leaves these two chains
            // out of the category counts.
            auto& c = chains[(std::size_t) n];
            static const int nine[] = { 330, 300, 360, 350, 291, 270, 250, 200, 150 };
            c.effects.clear();

            for (auto id : nine)
                c.effects.push_back ({ id, wordsForEffect (id) });

            c.name = uniqueName (n == nineEffectsA ? "Kitchen Sink" : "Kitchen Sink Wet", usedNames);
            c.fixedEffects = true;
        }

        // The chains of the first program: an organ amp with rotor as insert,
        // a hall on AUX 1 and a delay on AUX 2, each naming its parameters.
        auto& insert = chains[organInsert];
        insert.name = uniqueName ("Organ Rotary Amp", usedNames);
        insert.effects = { { 331, wordsForEffect (331) }, { 300, wordsForEffect (300) }, { 351, wordsForEffect (351) }, { 291, wordsForEffect (291) }, { 298, wordsForEffect (298) } };
        const char* const insertNames[] = { "Threshold", "Ratio", "Attack", "Release", "Comp Gain", "Drive", "Dist Tone",
                                            "Dist Level", "Low Gain", "Mid Gain", "High Gain", "Mid Freq", "Rotor Speed",
                                            "Horn Level", "Drum Level", "Slow Rate", "Fast Rate", "Accel Time", "Mic Spread",
                                            "Tube Drive", "Horn Balance", "Cabinet Mix" };
        insert.params.clear();

        // Creates 22 parameters with ids 80 to 101. The first 21 take controllers 21 to 41; the
        // last takes none.
        for (int i = 0; i < 22; ++i)
            insert.params.push_back ({ 80 + i, i < 21 ? 21 + i : 0xFFFF, textBytes (std::string (insertNames[i]) + '\0'), 0 });

        insert.fixedEffects = insert.fixedParams = true;

        auto& aux1 = chains[organAux1];
        aux1.name = uniqueName ("Organ Hall", usedNames);
        aux1.effects = { { 352, wordsForEffect (352) }, { 101, wordsForEffect (101) } };
        aux1.params = { { 110, 9, textBytes (std::string ("Rev Mix") + '\0'), 0 },
                        { 111, 0xFFFF, textBytes (std::string ("Rev Time") + '\0'), 0 },
                        { 112, 0xFFFF, textBytes (std::string ("Pre Delay") + '\0'), 0 } };
        aux1.fixedEffects = aux1.fixedParams = true;

        auto& aux2 = chains[organAux2];
        aux2.name = uniqueName ("Organ Delay", usedNames);
        aux2.effects = { { 151, wordsForEffect (151) } };
        aux2.params = { { 115, 64, textBytes (std::string ("Delay Mix") + '\0'), 0 },
                        { 116, 0xFFFF, textBytes (std::string ("Delay Time") + '\0'), 0 } };
        aux2.fixedEffects = aux2.fixedParams = true;

        // The largest chain: eight effects, every parameter named, one name at
        // the longest length a name may have.
        auto& largest = chains[largestChain];
        largest.name = uniqueName ("Studio Master", usedNames);
        static const int master[] = { 330, 341, 360, 350, 352, 370, 200, 2 };
        largest.effects.clear();

        for (auto id : master)
            largest.effects.push_back ({ id, wordsForEffect (id) });

        largest.fixedEffects = largest.fixedParams = largest.fixedSize = true;
        largest.params.clear();

        // Creates 26 parameters, four per effect slot, in slots 0 to 6. Parameter i gets id (i /
        // 4) * 16 + i % 4 + 1, so i = 25 gets id 98. A row with fewer than four names repeats its
        // last name.
        for (int i = 0; i < maxParams; ++i)
        {
            const auto slot = i / 4;
            const auto* names = paramNames[primaryCategory (master[slot])];
            const auto k = std::min (i % 4, listSize (names, 8) - 1);
            largest.params.push_back ({ slot * 16 + i % 4 + 1, 0xFFFF, textBytes (std::string (names[k]) + '\0'), 0 });
        }

        auto& longName = largest.params.back();
        longName.text = textBytes ("Output Level of the master section, after the limiter");
        // The last name is padded with zero bytes, or cut, to exactly maxNameLength bytes.
        longName.text.resize (maxNameLength, 0);
    }

    int countFor (const std::vector<ChainPlan>& chains, int category)
    {
        int count = 0;

        // Counts effects, not chains: a combined effect counts once in each of its categories.
        // Only chains up to sortedChainLimit with at most 8 effects are included.
        for (int n = 1; n <= sortedChainLimit; ++n)
        {
            const auto& c = chains[(std::size_t) n];

            if (! c.present || c.effects.size() > 8)
                continue;

            for (const auto& e : c.effects)
                if ((effectCategoryMask (e.id) & (1u << category)) != 0)
                    ++count;
        }

        return count;
    }

    void correctCategories (std::vector<ChainPlan>& chains)
    {
        // Every chain that may change, in an order that spreads the changes
        // over the bank.
        std::vector<int> order;

        // Only present chains without fixedEffects may change, though countFor still counts the
        // fixed ones.
        for (int n = 1; n <= sortedChainLimit; ++n)
            if (chains[(std::size_t) n].present && ! chains[(std::size_t) n].fixedEffects)
                order.push_back (n);

        // Shuffles the candidates with a Fisher-Yates shuffle using the planner's Rng.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            std::swap (order[i], order[(std::size_t) rng.range ((int) i, (int) order.size() - 1)]);

        for (int c = 0; c < numChainCategories; ++c)
        {
            // A positive surplus is reduced to zero. For example, a count of 250 against a target
            // of 236 turns the first 14 single-category effects met in the shuffled order into
            // neutral ones.
            auto surplus = countFor (chains, c) - categoryTargets[c];

            for (auto n : order)
            {
                if (surplus <= 0)
                    break;

                // Only effects whose mask is exactly this category are replaced, so effects
                // carrying several categories stay. The word count follows the new id, keeping
                // chainSize in step.
                for (auto& e : chains[(std::size_t) n].effects)
                    if (surplus > 0 && effectCategoryMask (e.id) == (1u << c))
                    {
                        e.id = pick (rng, neutral);
                        e.words = wordsForEffect (e.id);
                        --surplus;
                    }
            }

            for (auto n : order)
            {
                if (surplus >= 0)
                    break;

                // A shortage is filled by giving effects with no category an id of this category
                // from categoryEffect, again in shuffled order.
                for (auto& e : chains[(std::size_t) n].effects)
                    if (surplus < 0 && effectCategoryMask (e.id) == 0)
                    {
                        e.id = categoryEffect (c);
                        e.words = wordsForEffect (e.id);
                        ++surplus;
                    }
            }

            if (surplus != 0)
                throw std::runtime_error (std::string ("effect chains: cannot reach the size of category ") + chainCategoryName (c));
        }
    }
};
} // namespace

// Builds a fresh planner on each call, so the fixed seeds give the same plan every time.
std::vector<ChainPlan> planChains()
{
    ChainPlanner planner;
    return planner.plan();
}
} // namespace bankgen
