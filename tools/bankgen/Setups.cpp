// The substitute factory setups (multis).
//
// Every setup is a 462-byte common block, five zones and a stretch of further
// data. The sizes are planned first (per setup, per zone) so that the bank as a
// whole has exactly the shape the editor and its tests rely on; each zone is
// then built to its planned length and walked again to prove that a reader
// finds the same length, program and form.

#include "BankFraming.h"
#include "BankGen.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

namespace bankgen
{
namespace
{
constexpr int recordCount = 8191;
constexpr std::size_t commonSize = 462;
constexpr int zonesPerSetup = 5;
constexpr int setupCount = 825;

constexpr int minSetupSize = 8452;
constexpr int maxSetupSize = 31224;
constexpr int minZoneLength = 759;
constexpr int maxZoneLength = 6994;
constexpr int minTrailing = 4042;
constexpr int maxTrailing = 6026;

constexpr long long totalPayloadBytes = 17892830;
// The bank is kept in two pieces, the first 9,000,000 bytes long, and the cut
// must fall 7,412 bytes into setup 391: with the 10-byte bank marker and 48
// marker bytes around every record (payload 24 bytes in), the payloads of
// setups 1 to 390 add up to 9,000,000 - 7,412 - 10 - 390 * 48 - 24.
constexpr int seamSetup = 391;
constexpr int seamSetupSize = 21542;
constexpr long long payloadBytesBeforeSeamSetup = 9000000LL - 7412 - 10 - 390LL * 48 - 24;
static_assert (payloadBytesBeforeSeamSetup == 8973834, "seam arithmetic");
static_assert (20 + 8191LL * 48 + totalPayloadBytes == 18286018, "bank size arithmetic");

constexpr int alternativeFormZones = 405;
constexpr int shortListAZones = 5;
constexpr int otherFirstTailZones = 4125 - 4110;

constexpr int listALong = 53, listAShort = 3;
constexpr int listBLong = 157, listBShort = 4;
constexpr int fixedPartSize = 50;
constexpr int blockHeaderSize = 6;
constexpr int tailFixedSize = 55;

//==============================================================================
// Reading with the instrument's rule: a byte beyond the block reads 0, a
// multi-byte value reads 0 unless all of it lies inside.
struct BlockReader
{
    const Bytes& block;
    std::size_t zoneStart;

    int u8 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        return at < block.size() ? block[at] : 0;
    }

    int u16 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        return at + 2 <= block.size() ? (block[at] << 8) | block[at + 1] : 0;
    }

    std::int32_t s32 (std::size_t p) const
    {
        const auto at = zoneStart + p;
        if (at + 4 > block.size())
            return 0;
        const auto v = ((std::uint32_t) block[at] << 24) | ((std::uint32_t) block[at + 1] << 16)
                       | ((std::uint32_t) block[at + 2] << 8) | (std::uint32_t) block[at + 3];
        return (std::int32_t) v;
    }

    bool hasAll (std::size_t p, std::size_t n) const { return zoneStart + p + n <= block.size(); }
};

struct ZoneWalk
{
    std::size_t length = 0;
    std::size_t fixedPart = 0; // F
    std::size_t tail = 0; // T
    int listACount = 0;
    int listBCount = 0;
    int program = 0;
    int tailCount = 0;
    bool alternativeForm = false;
    bool onlyKinds0And1 = true;
};

ZoneWalk walkZone (const Bytes& block, std::size_t zoneStart)
{
    static constexpr int itemLengths[] = { 10, 12, 21, 39, 9 };

    const BlockReader r { block, zoneStart };
    const auto limit = block.size() - std::min (block.size(), zoneStart) + 1;
    ZoneWalk w;

    std::size_t pos = 44;
    w.listACount = r.s32 (40);
    for (int i = 0; i < w.listACount && pos <= limit; ++i)
        pos += r.u8 (pos + 2) == 255 ? listAShort : listALong;

    w.listBCount = r.s32 (pos + 4);
    pos += 8;
    for (int i = 0; i < w.listBCount && pos <= limit; ++i)
        pos += r.u8 (pos + 3) == 255 ? listBShort : listBLong;

    for (int i = 0; i < 8; ++i)
    {
        if (! r.hasAll (pos + 2, 4))
        {
            pos += 10;
            w.onlyKinds0And1 = false;
            continue;
        }
        const auto kind = r.s32 (pos + 2);
        if (kind != 0 && kind != 1)
            w.onlyKinds0And1 = false;
        pos += kind >= 0 && kind <= 4 ? (std::size_t) itemLengths[kind] : 6;
    }

    w.fixedPart = pos;
    w.alternativeForm = r.u8 (pos + 45) == 1;
    pos += fixedPartSize;

    for (int i = 0; i < 4; ++i)
    {
        if (w.alternativeForm)
        {
            pos += blockHeaderSize + (std::size_t) r.u8 (pos + (i < 3 ? 5 : 9));
        }
        else
        {
            const auto kind = (std::int8_t) r.u8 (pos + 2);
            const auto size = r.u16 (pos + 4);
            pos += blockHeaderSize + (kind >= 1 && size != 0 ? (std::size_t) size : 0);
        }
    }

    w.tail = pos;
    w.program = r.u16 (pos + 44);
    w.tailCount = r.u16 (pos + 51);
    w.length = pos + tailFixedSize + 4 * (std::size_t) w.tailCount;
    return w;
}

//==============================================================================
void putS32 (Bytes& b, std::size_t pos, std::int64_t v) { putU32 (b, pos, v); }

// Keeps payload content clear of the bytes that make up the bank's markers.
std::uint8_t clean (int v)
{
    auto b = (std::uint8_t) (v & 0xFF);
    if (b == '*' || b == '>')
        ++b;
    return b;
}

/** Fills a range with instrument-like data: long zero stretches, small
    parameter values, ramps and repeated records, the way tables of
    envelopes, curves and per-key settings look. */
void fillStructured (Bytes& b, std::size_t pos, std::size_t len, Rng& rng)
{
    const auto end = pos + len;
    while (pos < end)
    {
        const auto left = (int) (end - pos);
        const auto mode = rng.range (0, 9);
        if (mode <= 3)
        {
            const auto n = std::min (left, rng.range (2, 40));
            std::fill (b.begin() + (std::ptrdiff_t) pos, b.begin() + (std::ptrdiff_t) pos + n, 0);
            pos += (std::size_t) n;
        }
        else if (mode <= 5)
        {
            const auto v = rng.range (0, 3) == 0 ? rng.range (64, 127) : rng.range (0, 15);
            const auto n = std::min (left, rng.range (1, 8));
            for (int i = 0; i < n; ++i)
                b[pos++] = clean (v);
        }
        else if (mode <= 7)
        {
            const auto start = rng.range (0, 64);
            const auto step = rng.range (1, 8);
            const auto n = std::min (left, rng.range (4, 32));
            for (int i = 0; i < n; ++i)
                b[pos++] = clean ((start + i * step) & 0x7F);
        }
        else
        {
            std::array<int, 6> record {};
            const auto width = rng.range (3, 6);
            for (int i = 0; i < width; ++i)
                record[(std::size_t) i] = rng.range (0, 2) == 0 ? 0 : rng.range (0, 100);
            const auto repeats = rng.range (2, 8);
            for (int k = 0; k < repeats && pos < end; ++k)
                for (int i = 0; i < width && pos < end; ++i)
                    b[pos++] = clean (i == 0 ? record[0] + k : record[(std::size_t) i]);
        }
    }
}

/** Splits total into count parts, part i within [lo[i], hi[i]], roughly by
    the given weights. */
std::vector<int> distribute (int total, const std::vector<int>& lo, const std::vector<int>& hi,
                             const std::vector<double>& weights)
{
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
        const auto share = (long long) ((double) spare * weights[i] / weightSum);
        parts[i] += (int) std::min<long long> (share, hi[i] - lo[i]);
    }

    long long left = total;
    for (auto v : parts)
        left -= v;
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
        if (! moved)
            throw std::runtime_error ("setups: cannot balance a split");
    }
    return parts;
}

//==============================================================================
struct ZonePlan
{
    int length = 0;
    bool alternativeForm = false;
    int listACount = 28;
    int listBCount = 30;
    int program = 0;
    int lowKey = 0;
    int highKey = 127;
    int status = 1;
    int firstTailNumber = 7;
    bool fixedLength = false;
};

struct SetupPlan
{
    int number = 0;
    std::string name;
    int size = 0;
    int trailing = 0;
    std::array<ZonePlan, zonesPerSetup> zones;
};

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

template <typename T, std::size_t N>
constexpr int countOf (const T (&)[N])
{
    return (int) N;
}

std::string makeName (Rng& rng)
{
    const std::string a = voices[rng.range (0, countOf (voices) - 1)];
    auto b = a;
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
            p.size = (rng.range (9500, 30500) + rng.range (9500, 30500)) / 2;
            (p.number < seamSetup ? before : after).push_back (i);
        }
    }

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
        const auto parts = distribute ((int) (target - fixedSum), lo, hi, weights);
        for (std::size_t k = 0; k < free.size(); ++k)
            plans[free[k]].size = parts[k];
    };

    balance (before, payloadBytesBeforeSeamSetup, true);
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
        const auto split = rng.range (36, 72);
        const auto active = rng.range (1, 3);
        for (int zi = 0; zi < zonesPerSetup; ++zi)
        {
            auto& z = p.zones[(std::size_t) zi];
            z.listBCount = rng.range (0, 2) == 0 ? 46 : 30;
            z.program = pickProgram();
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
                z.lowKey = rng.range (0, 60);
                z.highKey = rng.range (z.lowKey + 12, 127);
            }
        }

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
    for (std::size_t i = zonesPerSetup; i < plans.size() * zonesPerSetup; ++i)
        candidates.push_back (i);
    for (std::size_t i = candidates.size() - 1; i > 0; --i)
        std::swap (candidates[i], candidates[(std::size_t) rng.range (0, (int) i)]);

    const auto zoneAt = [&plans] (std::size_t i) -> ZonePlan&
    { return plans[i / zonesPerSetup].zones[i % zonesPerSetup]; };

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

    for (int k = 0; k < shortListAZones; ++k)
        zoneAt (candidates[candidates.size() - 1 - (std::size_t) k]).listACount = 25;

    const int otherFirst[] = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 3, 8, 12, 0x0100, 0x0200, 9, 0xFFFF, 16, 0x0300, 5 };
    static_assert (sizeof (otherFirst) / sizeof (otherFirst[0]) == otherFirstTailZones, "one number per zone");
    for (int k = 0; k < otherFirstTailZones; ++k)
        zoneAt (candidates[candidates.size() / 2 + (std::size_t) k]).firstTailNumber = otherFirst[k];
}

//==============================================================================
/** Per-setup templates, so that the entries of one setup look alike. */
struct SetupStyle
{
    std::array<std::uint8_t, listALong> listAEntry {};
    std::array<std::uint8_t, listBLong> listBEntry {};
    std::array<std::uint8_t, fixedPartSize> fixedPart {};
    std::array<std::uint8_t, 44> tailHead {};
};

SetupStyle makeStyle (Rng& rng)
{
    SetupStyle s;
    Bytes scratch (listBLong);
    fillStructured (scratch, 0, listALong, rng);
    std::copy (scratch.begin(), scratch.begin() + listALong, s.listAEntry.begin());
    fillStructured (scratch, 0, listBLong, rng);
    std::copy (scratch.begin(), scratch.begin() + listBLong, s.listBEntry.begin());
    fillStructured (scratch, 0, fixedPartSize, rng);
    std::copy (scratch.begin(), scratch.begin() + fixedPartSize, s.fixedPart.begin());
    fillStructured (scratch, 0, 44, rng);
    std::copy (scratch.begin(), scratch.begin() + 44, s.tailHead.begin());
    return s;
}

void chooseLongEntries (std::vector<bool>& isLong, int longCount, const std::vector<int>& mustBeLong,
                        const std::vector<int>& mustBeShort, Rng& rng)
{
    const auto n = (int) isLong.size();
    std::fill (isLong.begin(), isLong.end(), false);
    for (auto i : mustBeLong)
        isLong[(std::size_t) i] = true;
    auto chosen = (int) mustBeLong.size();
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (! isLong[(std::size_t) i] && std::find (mustBeShort.begin(), mustBeShort.end(), i) == mustBeShort.end())
            order.push_back (i);
    // Mostly the leading entries are in use, with a few gaps.
    for (std::size_t i = 0; i < order.size() && chosen < longCount; ++i)
    {
        if (rng.range (0, 5) == 0 && (int) (order.size() - i) > longCount - chosen)
            continue;
        isLong[(std::size_t) order[i]] = true;
        ++chosen;
    }
}

/** Writes one zone of exactly plan.length bytes at zoneStart. */
void writeZone (Bytes& out, std::size_t zoneStart, int zoneIndex, const ZonePlan& plan, bool firstOfSetupOne,
                const SetupStyle& style, Rng& rng)
{
    std::array<int, 8> kinds {};
    int itemsSize = 0;
    for (auto& k : kinds)
    {
        k = rng.range (0, 3) == 0 ? 1 : 0;
        itemsSize += k == 0 ? 10 : 12;
    }

    int tailCount = rng.range (2, 7);
    // Room left once every entry is short and every block empty.
    const auto avail = plan.length
                       - (44 + plan.listACount * listAShort + 8 + plan.listBCount * listBShort + itemsSize
                          + fixedPartSize + 4 * blockHeaderSize + tailFixedSize + 4 * tailCount);
    const auto minBlocks = plan.alternativeForm ? rng.range (4, 400) : rng.range (0, std::max (0, avail / 4));
    if (avail < (plan.alternativeForm ? 4 : 0))
        throw std::runtime_error ("setups: zone too short for its shape");

    const auto reservedBlocks = std::min (avail, minBlocks);
    const auto maxLongB = std::min (plan.listBCount, (avail - reservedBlocks) / (listBLong - listBShort));
    auto longB = plan.alternativeForm ? maxLongB : rng.range (maxLongB / 2, maxLongB);
    if (firstOfSetupOne)
        longB = std::clamp (longB, 1, plan.listBCount - 1);
    auto rest = avail - longB * (listBLong - listBShort);
    const auto maxLongA = std::min (plan.listACount, std::max (0, rest - reservedBlocks) / (listALong - listAShort));
    auto longA = plan.alternativeForm ? maxLongA : rng.range (maxLongA / 2, maxLongA);
    if (firstOfSetupOne)
        longA = std::max (longA, 2);
    rest -= longA * (listALong - listAShort);
    const auto minRest = plan.alternativeForm ? 4 : 0;
    while (rest < minRest && longB > (firstOfSetupOne ? 1 : 0))
    {
        --longB;
        rest += listBLong - listBShort;
    }
    if (rest < minRest)
        throw std::runtime_error ("setups: zone shape does not fit");

    auto blockBytes = rest;
    if (plan.alternativeForm && blockBytes > 3 * 255 + 255)
    {
        const auto extra = (blockBytes - 1020 + 3) / 4;
        tailCount += extra;
        blockBytes -= 4 * extra;
    }

    std::vector<bool> longAFlags ((std::size_t) plan.listACount), longBFlags ((std::size_t) plan.listBCount);
    chooseLongEntries (longAFlags, longA, firstOfSetupOne ? std::vector<int> { 0, 1 } : std::vector<int> {}, {}, rng);
    chooseLongEntries (longBFlags, longB, firstOfSetupOne ? std::vector<int> { 4 } : std::vector<int> {},
                       firstOfSetupOne ? std::vector<int> { 0 } : std::vector<int> {}, rng);

    auto pos = zoneStart;

    // Header.
    std::fill (out.begin() + (std::ptrdiff_t) pos, out.begin() + (std::ptrdiff_t) pos + 40, 0);
    out[pos + 1] = (std::uint8_t) zoneIndex;
    out[pos + 2] = (std::uint8_t) plan.status;
    out[pos + 3] = (std::uint8_t) zoneIndex;
    out[pos + 6] = clean (rng.range (80, 127));
    out[pos + 7] = 64;
    out[pos + 8] = (std::uint8_t) rng.range (0, 2);
    out[pos + 18] = (std::uint8_t) plan.lowKey;
    out[pos + 19] = (std::uint8_t) plan.highKey;
    out[pos + 20] = 1;
    out[pos + 21] = 127;
    out[pos + 24] = clean (rng.range (0, 3) == 0 ? rng.range (52, 76) : 64);
    putS32 (out, pos + 40, plan.listACount);
    pos += 44;

    // List A: controller assignments of the zone.
    for (int i = 0; i < plan.listACount; ++i)
    {
        if (longAFlags[(std::size_t) i])
        {
            std::copy (style.listAEntry.begin(), style.listAEntry.end(), out.begin() + (std::ptrdiff_t) pos);
            putU16 (out, pos, i);
            out[pos + 2] = (std::uint8_t) (i % 3);
            putU16 (out, pos + 3, 130 + i);
            putU16 (out, pos + 13, firstOfSetupOne || i % 4 != 3 ? 100 : 127);
            putU16 (out, pos + 15, 0);
            out[pos + 17] = 0;
            out[pos + 20] = (std::uint8_t) (i % 5 == 4 ? 1 : 0);
            out[pos + 22] = 0xFF;
            pos += listALong;
        }
        else
        {
            putU16 (out, pos, i);
            out[pos + 2] = 255;
            pos += listAShort;
        }
    }

    putU32 (out, pos, 0);
    putS32 (out, pos + 4, plan.listBCount);
    pos += 8;

    // List B: per-controller ranges.
    for (int i = 0; i < plan.listBCount; ++i)
    {
        if (longBFlags[(std::size_t) i])
        {
            std::copy (style.listBEntry.begin(), style.listBEntry.end(), out.begin() + (std::ptrdiff_t) pos);
            putU16 (out, pos, i);
            out[pos + 2] = (std::uint8_t) (i % 4);
            out[pos + 3] = (std::uint8_t) (i % 2);
            putU16 (out, pos + 4, 25 + i);
            putU16 (out, pos + 24, 127);
            putU16 (out, pos + 26, 0);
            out[pos + 32] = (std::uint8_t) (i % 3);
            out[pos + 34] = 0;
            pos += listBLong;
        }
        else
        {
            putU16 (out, pos, i);
            out[pos + 2] = 0;
            out[pos + 3] = 255;
            pos += listBShort;
        }
    }

    // Typed items.
    for (int i = 0; i < 8; ++i)
    {
        const auto size = kinds[(std::size_t) i] == 0 ? 10 : 12;
        putU16 (out, pos, i);
        putS32 (out, pos + 2, kinds[(std::size_t) i]);
        for (int k = 6; k < size; ++k)
            out[pos + (std::size_t) k] = (std::uint8_t) (k == 6 ? rng.range (0, 9) : 0);
        pos += (std::size_t) size;
    }

    // Fixed part.
    std::copy (style.fixedPart.begin(), style.fixedPart.end(), out.begin() + (std::ptrdiff_t) pos);
    out[pos + 45] = plan.alternativeForm ? 1 : 0;
    pos += fixedPartSize;

    // Sized blocks.
    std::vector<int> contents (4, 0);
    if (plan.alternativeForm)
    {
        contents = distribute (blockBytes, { 0, 0, 0, 4 }, { 255, 255, 255, 255 },
                               { (double) rng.range (1, 9), (double) rng.range (1, 9), (double) rng.range (1, 9), (double) rng.range (1, 9) });
    }
    else if (blockBytes > 0)
    {
        const auto used = std::min (blockBytes, rng.range (1, 4));
        std::vector<int> lo ((std::size_t) used, 1), hi ((std::size_t) used, 65535);
        std::vector<double> weights;
        for (int i = 0; i < used; ++i)
            weights.push_back (rng.range (1, 9));
        const auto parts = distribute (blockBytes, lo, hi, weights);
        for (int i = 0; i < used; ++i)
            contents[(std::size_t) i] = parts[(std::size_t) i];
    }

    for (int i = 0; i < 4; ++i)
    {
        const auto c = contents[(std::size_t) i];
        putU16 (out, pos, i);
        out[pos + 2] = (std::uint8_t) (c > 0 || plan.alternativeForm ? i + 1 : 0);
        out[pos + 3] = 0;
        if (plan.alternativeForm)
        {
            out[pos + 4] = 0;
            out[pos + 5] = (std::uint8_t) (i < 3 ? c : 0);
        }
        else
        {
            putU16 (out, pos + 4, c);
        }
        fillStructured (out, pos + blockHeaderSize, (std::size_t) c, rng);
        if (plan.alternativeForm && i == 3)
            out[pos + 9] = (std::uint8_t) c;
        pos += blockHeaderSize + (std::size_t) c;
    }

    // Tail.
    std::copy (style.tailHead.begin(), style.tailHead.end(), out.begin() + (std::ptrdiff_t) pos);
    putU16 (out, pos + 44, plan.program);
    for (int k = 46; k < 51; ++k)
        out[pos + (std::size_t) k] = 0;
    out[pos + 47] = (std::uint8_t) rng.range (0, 2);
    putU16 (out, pos + 51, tailCount);
    auto entry = pos + 53;
    for (int i = 0; i < tailCount; ++i)
    {
        auto number = i == 0 ? plan.firstTailNumber : 7 + i;
        if (i > 0 && rng.range (0, 400) == 0)
            number = 0xFFFF;
        if (i > 0 && (number & 0xFF) == 1)
            ++number;
        putU16 (out, entry, number);
        out[entry + 2] = clean (rng.range (0, 3) == 0 ? rng.range (0, 127) : 0);
        out[entry + 3] = 255;
        entry += 4;
    }
    out[entry] = 0;
    out[entry + 1] = 0;
    pos = entry + 2;

    if (pos - zoneStart != (std::size_t) plan.length)
        throw std::runtime_error ("setups: zone built to the wrong length");
}

int commonValue (const Bytes& payload, int k)
{
    const auto a = payload[70 + (std::size_t) k];
    return a == 0 ? 0 : a + payload[86 + (std::size_t) k];
}

void writeCommon (Bytes& out, const SetupPlan& plan, Rng& rng)
{
    std::fill (out.begin(), out.begin() + (std::ptrdiff_t) commonSize, 0);
    fillStructured (out, 27, 40, rng);
    fillStructured (out, 330, commonSize - 330, rng);
    putText (out, 0, plan.name, 20);
    putText (out, 20, "ZJQ", 3);
    out[23] = 0;
    out[24] = 1;
    out[25] = 0;
    out[26] = 1;
    out[67] = (std::uint8_t) zonesPerSetup;

    for (int k = 0; k < 16; ++k)
    {
        const auto used = plan.number == 1 ? k < 4 : (k < zonesPerSetup && rng.range (0, 3) != 0);
        out[70 + (std::size_t) k] = (std::uint8_t) (used ? 1 : 0);
        out[86 + (std::size_t) k] = (std::uint8_t) (used ? (plan.number == 1 && k == 0 ? 1 : rng.range (0, 2)) : 0);
        const auto s16 = plan.number == 1 && k == 0 ? -1 : (used ? rng.range (-1, 12) : -1);
        putU16 (out, 102 + 2 * (std::size_t) k, s16 & 0xFFFF);
        putU16 (out, 134 + 2 * (std::size_t) k, (used ? rng.range (0, 100) : 0) & 0xFFFF);
        out[199 + 2 * (std::size_t) k] = clean (used ? rng.range (0, 127) : 0);
        out[231 + 2 * (std::size_t) k] = (std::uint8_t) (used ? rng.range (0, 16) : 0);
    }
    putU16 (out, 294, rng.range (40, 240));
    putU16 (out, 296, rng.range (-12, 12) & 0xFFFF);
    out[301] = (std::uint8_t) rng.range (0, 3);
    out[307] = (std::uint8_t) rng.range (0, 1);
    out[309] = (std::uint8_t) rng.range (0, 15);
    out[312] = (std::uint8_t) rng.range (0, 127) & 0x7F;
    out[313] = (std::uint8_t) rng.range (0, 4);
}

bool holdsRecordMarker (const Bytes& payload)
{
    const auto* marker = setupMarkers.numberedOpen;
    const auto it = std::search (payload.begin(), payload.end(), marker, marker + BankMarkers::markerLength);
    return it != payload.end();
}
} // namespace

//==============================================================================
BankPayloads generateSetups (const std::filesystem::path& manifestDir)
{
    Rng rng (0x5E7095ull);

    std::vector<SetupPlan> plans;
    {
        std::set<std::string> names;
        for (auto number : setupNumbers())
        {
            SetupPlan p;
            p.number = number;
            if (number == 1)
                p.name = "Piano/AC Bass";
            else
                do
                    p.name = makeName (rng);
                while (p.name.size() > 20 || names.count (p.name) != 0);
            names.insert (p.name);
            plans.push_back (p);
        }
    }

    planSizes (plans, rng);
    planZones (plans, rng);
    planZoneContents (plans, rng);

    BankPayloads bank;
    bank.records.resize (recordCount + 1);

    // The manifest, one row per setup with a payload, tab-separated:
    //   number          setup (record) number
    //   name            the 20 name bytes exactly, trailing spaces included
    //   size            payload bytes
    //   zoneCount       common byte 67
    //   zoneOffsets     first byte of each zone, from the payload's start (comma list)
    //   zoneLengths     each zone's length as the zone walk finds it
    //   programNumbers  each zone's 16-bit program number
    //   lowKeys         zone byte 18
    //   highKeys        zone byte 19
    //   statuses        zone byte 2
    //   altForm         1 where the zone's sized blocks use the alternative form, else 0
    //   trailingBytes   bytes after the last zone
    //   common3000      the common-block values of ids 3000 to 3015 (comma list)
    std::string manifest = "number\tname\tsize\tzoneCount\tzoneOffsets\tzoneLengths\tprogramNumbers\tlowKeys"
                           "\thighKeys\tstatuses\taltForm\ttrailingBytes\tcommon3000\n";

    long long total = 0;
    for (const auto& plan : plans)
    {
        const auto style = makeStyle (rng);
        Bytes payload ((std::size_t) plan.size);
        writeCommon (payload, plan, rng);

        std::size_t pos = commonSize;
        for (int zi = 0; zi < zonesPerSetup; ++zi)
        {
            writeZone (payload, pos, zi, plan.zones[(std::size_t) zi], plan.number == 1 && zi == 0, style, rng);
            pos += (std::size_t) plan.zones[(std::size_t) zi].length;
        }
        fillStructured (payload, pos, (std::size_t) plan.trailing, rng);

        // Read it back the way the editor does.
        std::vector<int> offsets, lengths, programs, lows, highs, statuses, alt, common;
        std::size_t at = commonSize;
        for (int zi = 0; zi < payload[67]; ++zi)
        {
            const auto& zp = plan.zones[(std::size_t) zi];
            const auto w = walkZone (payload, at);
            if (w.length != (std::size_t) zp.length || w.program != zp.program || w.alternativeForm != zp.alternativeForm
                || w.listACount != zp.listACount || w.listBCount != zp.listBCount || ! w.onlyKinds0And1
                || w.tailCount < 2 || payload[at + w.tail + 54] == 1)
                throw std::runtime_error ("setups: zone walk disagrees with setup " + std::to_string (plan.number));
            offsets.push_back ((int) at);
            lengths.push_back ((int) w.length);
            programs.push_back (w.program);
            lows.push_back (payload[at + 18]);
            highs.push_back (payload[at + 19]);
            statuses.push_back (payload[at + 2]);
            alt.push_back (w.alternativeForm ? 1 : 0);
            at += w.length;
        }
        if (at + (std::size_t) plan.trailing != payload.size() || holdsRecordMarker (payload))
            throw std::runtime_error ("setups: bad payload for setup " + std::to_string (plan.number));
        for (int k = 0; k < 16; ++k)
            common.push_back (commonValue (payload, k));

        const std::string fields[] = { std::to_string (plan.number),
                                       std::string (payload.begin(), payload.begin() + 20),
                                       std::to_string (payload.size()),
                                       std::to_string (payload[67]),
                                       joined (offsets),
                                       joined (lengths),
                                       joined (programs),
                                       joined (lows),
                                       joined (highs),
                                       joined (statuses),
                                       joined (alt),
                                       std::to_string (plan.trailing),
                                       joined (common) };
        for (const auto& f : fields)
            manifest += (&f == fields ? "" : "\t") + f;
        manifest += '\n';

        total += (long long) payload.size();
        bank.records[(std::size_t) plan.number] = std::move (payload);
    }

    if (total != totalPayloadBytes || (int) plans.size() != setupCount)
        throw std::runtime_error ("setups: payload total is off");
    std::filesystem::create_directories (manifestDir);
    writeFileIfChanged (manifestDir / "setups.tsv", manifest);
    return bank;
}
} // namespace bankgen
