// Setup sizes are planned first (per setup, per zone), then what the zones
// hold: key ranges, states, programs and where the rarer zone shapes go.

#include "SetupPlanning.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Size bounds of the bank. The exact extremes go to single named setups below: setup 2046 is the
// smallest, setup 288 the largest, a zone of setup 2046 the shortest and one of setup 288 the
// longest. Balanced setup sizes are held to 9000..31000, and free zone lengths to one inside each
// zone bound, so each size and zone-length extreme appears once.
constexpr int minSetupSize = 8452;
constexpr int maxSetupSize = 31224;
constexpr int minZoneLength = 759;
constexpr int maxZoneLength = 6994;
constexpr int minTrailing = 4042;
constexpr int maxTrailing = 6026;

// The bank is kept in two pieces, the first 9,000,000 bytes long, and the cut
// must fall 7,412 bytes into setup 391: with the 10-byte bank marker and 48
// marker bytes around every record (payload 24 bytes in), the payloads of
// setups 1 to 390 add up to 9,000,000 - 7,412 - 10 - 390 * 48 - 24.
constexpr int seamSetup = 391;
// The seam setup's size is fixed and left out of both balanced sums, so its record keeps the
// length the cut needs.
constexpr int seamSetupSize = 21542;
constexpr long long payloadBytesBeforeSeamSetup = 9000000LL - 7412 - 10 - 390LL * 48 - 24;
// Worked: 9,000,000 - 7,412 = 8,992,588; less 10, less 390 * 48 = 18,720 and less 24 gives
// 8,973,834.
static_assert (payloadBytesBeforeSeamSetup == 8973834, "seam arithmetic");

// Bank-wide count of alternative-form zones, setup 53's zone 1 included; planZoneContents stops
// marking zones once it is reached.
constexpr int alternativeFormZones = 405;
constexpr int shortListAZones = 5;
// Must equal the number of entries in planZoneContents' otherFirst table, which a static_assert
// there checks.
constexpr int otherFirstTailZones = 4125 - 4110;

// Setup numbers in bank order: 1 to 821, then 2044 to 2047, 825 in all. Setup 1 comes first, which
// planZoneContents relies on when it leaves the first five flat zone indices out of its
// candidates.
std::vector<int> setupNumbers()
{
    std::vector<int> numbers;
    for (int n = 1; n <= 821; ++n)
        numbers.push_back (n);
    for (int n = 2044; n <= 2047; ++n)
        numbers.push_back (n);
    return numbers;
}

//==============================================================================
// Names in the style of the instrument's own multis.
const char* const voices[] = {
    "Piano", "Grand", "Bright Pno", "EP", "Rhodes", "Wurli", "Clav", "Organ", "B3", "Jazz Organ",
    "Strings", "Str Ens", "Pad", "Warm Pad", "Choir", "Voices", "Brass", "Horns", "Sax", "Tenor Sax",
    "Flute", "Oboe", "Bells", "Vibes", "Marimba", "AC Bass", "Fretless", "Syn Bass", "Lead", "Guitar",
    "Nylon Gtr", "Steel Gtr", "Harp", "Celesta", "Harpsi", "Accordion", "Trumpet", "Cello", "Violin", "Mallets"
};
const char* const layerWords[] = { "Layer", "Split", "Stack", "Combo", "Duo", "Trio", "Blend", "Wash", "Spread", "Mix" };
const char* const prefixes[] = { "Big", "Soft", "Warm", "Dark", "Live", "Stage", "Studio", "Jazz", "Pop", "Wide" };

// Array length as an int, for the inclusive bounds of rng.range.
template <typename T, std::size_t N>
constexpr int countOf (const T (&)[N])
{
    return (int) N;
}

// Two different voice names joined in one of five patterns; cases 0 and 1 share the slash form, so
// it comes up on two rolls in six. planSetups checks length and uniqueness and draws again on
// failure.
std::string makeName (Rng& rng)
{
    const std::string a = voices[rng.range (0, countOf (voices) - 1)];
    auto b = a;
    // Redraw until the second voice differs; the voice names are distinct, so this ends.
    while (b == a)
        b = voices[rng.range (0, countOf (voices) - 1)];
    switch (rng.range (0, 5))
    {
        case 0:
        case 1:
            return a + "/" + b;
        case 2:
            return a + " & " + b;
        case 3:
            return a + " " + layerWords[rng.range (0, countOf (layerWords) - 1)];
        case 4:
            return std::string (prefixes[rng.range (0, countOf (prefixes) - 1)]) + " " + a;
        default:
            return a + "+" + b;
    }
}

//==============================================================================
/** Setup sizes: exact for the setups the editor's tests name, exact sums for
    the setups before and after the seam, extremes present once each. */
void planSizes (std::vector<SetupPlan>& plans, Rng& rng)
{
    const auto minSizeSetup = 2046;
    const auto maxSizeSetup = 288;

    // Indices of the setups with no fixed size, split by which side of the seam setup they fall
    // on.
    std::vector<std::size_t> before, after;
    for (std::size_t i = 0; i < plans.size(); ++i)
    {
        auto& p = plans[i];
        if (p.number == 1)
            p.size = 18588;
        else if (p.number == seamSetup)
            p.size = seamSetupSize;
        else if (p.number == minSizeSetup)
            p.size = minSetupSize;
        else if (p.number == maxSizeSetup)
            p.size = maxSetupSize;
        else
        {
            // One draw per statement (see Rng).
            p.size = rng.range (9500, 30500);
            // The mean of two draws favours middle sizes; these values only serve as weights in
            // balance below, which sets the final sizes.
            p.size = (p.size + rng.range (9500, 30500)) / 2;
            (p.number < seamSetup ? before : after).push_back (i);
        }
    }

    // Sets the free sizes on one side of the seam so that the side sums to target: fixed sizes
    // there are subtracted and distribute spreads the remainder. Before the seam, setups 1
    // (18,588) and 288 (31,224) are fixed, so the other 388 share 8,973,834 - 49,812 = 8,924,022
    // bytes, about 23,000 each.
    const auto balance = [&plans] (const std::vector<std::size_t>& free, long long target, bool beforeSeam)
    {
        long long fixedSum = 0;
        for (std::size_t i = 0; i < plans.size(); ++i)
            if (plans[i].number != seamSetup && (plans[i].number < seamSetup) == beforeSeam
                && std::find (free.begin(), free.end(), i) == free.end())
                fixedSum += plans[i].size;

        std::vector<int> lo, hi;
        std::vector<double> weights;
        for (auto i : free)
        {
            // Setup 53 carries a long fixed zone.
            lo.push_back (plans[i].number == 53 ? 12000 : 9000);
            hi.push_back (31000);
            weights.push_back (plans[i].size);
        }
        // distribute throws when the remainder cannot fit the bounds.
        const auto parts = distribute ((int) (target - fixedSum), lo, hi, weights);
        for (std::size_t k = 0; k < free.size(); ++k)
            plans[free[k]].size = parts[k];
    };

    balance (before, payloadBytesBeforeSeamSetup, true);
    // After the seam: the bank's payload total less everything up to and including the seam setup.
    balance (after, totalPayloadBytes - payloadBytesBeforeSeamSetup - seamSetupSize, false);
}

/** Splits each setup into its zones and trailing bytes. */
void planZones (std::vector<SetupPlan>& plans, Rng& rng)
{
    for (auto& p : plans)
    {
        // Fixed zone lengths first, then the trailing bytes, then the rest.
        if (p.number == 1)
        {
            // These lengths total 14,084; with the minimum 4,042 trailing bytes they fill exactly
            // the 18,126 bytes after setup 1's common block, as the check at the end of the loop
            // confirms.
            const int lengths[] = { 3001, 2032, 3017, 3013, 3021 };
            for (int z = 0; z < zonesPerSetup; ++z)
            {
                p.zones[(std::size_t) z].length = lengths[z];
                p.zones[(std::size_t) z].fixedLength = true;
            }
        }
        else if (p.number == 523)
        {
            p.zones[0].length = 990;
            p.zones[0].fixedLength = true;
        }
        else if (p.number == 53)
        {
            p.zones[1].length = 3543;
            p.zones[1].fixedLength = true;
        }
        else if (p.number == 2046)
        {
            p.zones[3].length = minZoneLength;
            p.zones[3].fixedLength = true;
        }
        else if (p.number == 288)
        {
            p.zones[2].length = maxZoneLength;
            p.zones[2].fixedLength = true;
        }

        // Bytes after the common block, shared by the five zones and the trailing bytes.
        const auto rest = p.size - (int) commonSize;
        int fixedSum = 0, freeZones = 0;
        for (auto& z : p.zones)
        {
            if (z.fixedLength)
                fixedSum += z.length;
            else
                ++freeZones;
        }

        if (p.number == 1)
            p.trailing = minTrailing;
        else if (p.number == 288)
            p.trailing = maxTrailing;
        else
        {
            // Trailing bytes are bounded so the free zones can still each land one inside the zone
            // bounds. For setup 2046, rest is 8,452 - 462 = 7,990 and zone 3 holds 759, giving
            // 4,042..min(6,026, 7,990 - 759 - 4 * 760), that is 4,042..4,191.
            const auto lo = std::max (minTrailing, rest - fixedSum - freeZones * (maxZoneLength - 1));
            const auto hi = std::min (maxTrailing, rest - fixedSum - freeZones * (minZoneLength + 1));
            if (lo > hi)
                throw std::runtime_error ("setups: no room for the trailing bytes");
            p.trailing = rng.range (lo, hi);
        }

        if (freeZones > 0)
        {
            std::vector<int> lo, hi;
            std::vector<double> weights;
            for (int i = 0; i < freeZones; ++i)
            {
                lo.push_back (minZoneLength + 1);
                hi.push_back (maxZoneLength - 1);
                weights.push_back (rng.range (40, 160));
            }
            const auto parts = distribute (rest - fixedSum - p.trailing, lo, hi, weights);
            std::size_t k = 0;
            for (auto& z : p.zones)
                if (! z.fixedLength)
                    z.length = parts[k++];
        }
        else if (fixedSum + p.trailing != rest)
        {
            throw std::runtime_error ("setups: fixed setup does not add up");
        }
    }
}

/** Key ranges, states, programs and the bank-wide counts of the rarer zone
    shapes. */
void planZoneContents (std::vector<SetupPlan>& plans, Rng& rng)
{
    // A zone's program: 0 on 6 rolls in 100, 2043..2047 on 2, otherwise 1..1519.
    const auto pickProgram = [&rng]
    {
        const auto roll = rng.range (0, 99);
        if (roll < 6)
            return 0;
        if (roll < 8)
            return rng.range (2043, 2047);
        return rng.range (1, 1519);
    };

    for (auto& p : plans)
    {
        // One split key per setup, shared by zone 0 (split..127) and, when chosen, zone 1
        // (0..split-1).
        const auto split = rng.range (36, 72);
        const auto active = rng.range (1, 3);
        for (int zi = 0; zi < zonesPerSetup; ++zi)
        {
            auto& z = p.zones[(std::size_t) zi];
            // One zone in three gets 46 list B entries.
            z.listBCount = rng.range (0, 2) == 0 ? 46 : 30;
            z.program = pickProgram();
            // The first 1 to 3 zones get status 2, the rest 1.
            z.status = zi < active ? 2 : 1;
            if (zi == 0)
            {
                z.lowKey = split;
                z.highKey = 127;
            }
            else if (zi == 1 && rng.range (0, 1) == 0)
            {
                z.lowKey = 0;
                z.highKey = split - 1;
            }
            else if (rng.range (0, 3) == 0)
            {
                // Other zones get a random range a quarter of the time, at least 12 keys wide, and
                // otherwise keep 0..127. The number of draws per zone varies with these branches.
                z.lowKey = rng.range (0, 60);
                z.highKey = rng.range (z.lowKey + 12, 127);
            }
        }

        // Named setups are overridden after the random pass, so the draws, and every later one,
        // happen the same either way.
        if (p.number == 1)
        {
            const int programs[] = { 1, 860, 0, 0, 1 };
            const int lows[] = { 57, 0, 0, 0, 57 };
            const int statuses[] = { 2, 2, 1, 1, 1 };
            for (int zi = 0; zi < zonesPerSetup; ++zi)
            {
                auto& z = p.zones[(std::size_t) zi];
                z.program = programs[zi];
                z.lowKey = lows[zi];
                // Setup 1: zone 1 covers 0..56, below zones 0 and 4 at 57..127.
                z.highKey = zi == 1 ? 56 : 127;
                z.status = statuses[zi];
            }
            p.zones[0].listBCount = 30;
        }
        else if (p.number == 523)
        {
            p.zones[0].program = 861;
        }
        else if (p.number == 53)
        {
            p.zones[1].program = 41;
            p.zones[1].alternativeForm = true;
        }
    }

    // The rarer shapes go to zones chosen across the whole bank; setup 1
    // keeps the common shape.
    std::vector<std::size_t> candidates;
    // Flat zone indices of every setup but setup 1, 4,120 of them, then shuffled by a Fisher–Yates
    // pass.
    for (std::size_t i = zonesPerSetup; i < plans.size() * zonesPerSetup; ++i)
        candidates.push_back (i);
    for (std::size_t i = candidates.size() - 1; i > 0; --i)
        std::swap (candidates[i], candidates[(std::size_t) rng.range (0, (int) i)]);

    const auto zoneAt = [&plans] (std::size_t i) -> ZonePlan&
    { return plans[i / zonesPerSetup].zones[i % zonesPerSetup]; };

    // Starts at 1 for the zone already marked in setup 53; that zone is skipped if drawn, so
    // exactly 405 zones end in alternative form.
    int alternative = 1; // setup 53, zone 1
    for (auto i : candidates)
    {
        if (alternative == alternativeFormZones)
            break;
        if (! zoneAt (i).alternativeForm)
        {
            zoneAt (i).alternativeForm = true;
            ++alternative;
        }
    }

    // Short-list zones come from the end of the shuffled order and other-first-tail zones from its
    // middle (from index 2,060). The marking above uses at most the first 405, so the three groups
    // never overlap.
    for (int k = 0; k < shortListAZones; ++k)
        zoneAt (candidates[candidates.size() - 1 - (std::size_t) k]).listACount = 25;

    // Fifteen zones take these first tail numbers in order, instead of the default 7.
    const int otherFirst[] = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 3, 8, 12, 0x0100, 0x0200, 9, 0xFFFF, 16, 0x0300, 5 };
    static_assert (sizeof (otherFirst) / sizeof (otherFirst[0]) == otherFirstTailZones, "one number per zone");
    for (int k = 0; k < otherFirstTailZones; ++k)
        zoneAt (candidates[candidates.size() / 2 + (std::size_t) k]).firstTailNumber = otherFirst[k];
}
} // namespace

/** Splits total into count parts, part i within [lo[i], hi[i]], roughly by
    the given weights. */
std::vector<int> distribute (int total, const std::vector<int>& lo, const std::vector<int>& hi,
                             const std::vector<double>& weights)
{
    // Every part starts at its lower bound; the spare must fit in the summed headroom, else this
    // throws.
    const auto count = lo.size();
    std::vector<int> parts (lo);
    long long spare = total;
    for (auto v : lo)
        spare -= v;
    long long room = 0;
    for (std::size_t i = 0; i < count; ++i)
        room += hi[i] - lo[i];
    if (spare < 0 || spare > room)
        throw std::runtime_error ("setups: cannot split a size into its parts");

    double weightSum = 0;
    for (auto w : weights)
        weightSum += w;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Proportional shares are truncated and capped at each part's headroom, so their sum can
        // fall short.
        const auto share = (long long) ((double) spare * weights[i] / weightSum);
        parts[i] += (int) std::min<long long> (share, hi[i] - lo[i]);
    }

    long long left = total;
    for (auto v : parts)
        left -= v;
    // The remainder is moved in rounds, each part taking about left/count (at least 1) up to its
    // bound. Example: total 10, three parts bounded 0..5, equal weights: shares 3, 3, 3 leave 1,
    // which goes to the first part, giving 4, 3, 3.
    while (left != 0)
    {
        bool moved = false;
        for (std::size_t i = 0; i < count && left != 0; ++i)
        {
            if (left > 0 && parts[i] < hi[i])
            {
                const auto step = std::min<long long> (left, std::max<long long> (1, left / (long long) count));
                const auto d = (int) std::min<long long> (step, hi[i] - parts[i]);
                parts[i] += d;
                left -= d;
                moved = true;
            }
            else if (left < 0 && parts[i] > lo[i])
            {
                const auto step = std::min<long long> (-left, std::max<long long> (1, -left / (long long) count));
                const auto d = (int) std::min<long long> (step, parts[i] - lo[i]);
                parts[i] -= d;
                left += d;
                moved = true;
            }
        }
        // A round that moves nothing means no part has room left in the needed direction.
        if (! moved)
            throw std::runtime_error ("setups: cannot balance a split");
    }
    return parts;
}

// Names come first, then sizes, zone splits and zone contents; each pass needs the one before. All
// draw from rng in this order, so the same rng state gives the same bank.
std::vector<SetupPlan> planSetups (Rng& rng)
{
    std::vector<SetupPlan> plans;
    std::set<std::string> names;
    for (auto number : setupNumbers())
    {
        SetupPlan p;
        p.number = number;
        // Setup 1's name is fixed but still recorded, so no drawn name repeats it.
        if (number == 1)
            p.name = "Piano/AC Bass";
        else
            do
                p.name = makeName (rng);
            while (p.name.size() > 20 || names.count (p.name) != 0);
        names.insert (p.name);
        plans.push_back (p);
    }

    planSizes (plans, rng);
    planZones (plans, rng);
    planZoneContents (plans, rng);
    return plans;
}
} // namespace bankgen
