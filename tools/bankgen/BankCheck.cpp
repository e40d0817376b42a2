/*
 * Checks that generated banks match the factory banks' layout and statistics, gathering failures
 * instead of stopping at the first. readPayloads checks each bank's framing and slices out every
 * numbered record's payload. checkPayloadFacts compares counts, sizes and runs of filled records
 * with fixed figures. checkFxChainBank and checkProgramBank then walk each payload field by field
 * and pin exact values in a few named records, while checkSetupBank stops at framing and payload
 * figures. Failures are thrown as one runtime_error, right after framing if that already failed,
 * otherwise at the end of the check.
 */
#include "BankCheck.h"

#include "BankFraming.h"
#include "EffectCodes.h"
#include "ParameterRoles.h"
#include "RecordReading.h"
#include "params/ControllerKindTable.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Failure messages for one bank. Only the first 40 are kept so a badly broken bank still yields a
// readable error, and later ones are dropped.
class Failures
{
public:
    explicit Failures (std::string bankName)
        : bank (std::move (bankName))
    {
    }

    void expect (bool ok, const std::string& what)
    {
        if (! ok && messages.size() < 40)
            messages.push_back (what);
    }

    // Both values go through std::to_string, so they must be arithmetic.
    template <typename A, typename B>
    void expectEqual (const A& actual, const B& expected, const std::string& what)
    {
        expect (actual == expected, what + ": " + std::to_string (actual) + ", expected " + std::to_string (expected));
    }

    void throwIfAny() const
    {
        if (messages.empty())
            return;

        std::string text = "the " + bank + " bank does not match the factory bank:";

        for (const auto& m : messages)
            text += "\n  " + m;

        throw std::runtime_error (text);
    }

private:
    std::string bank;
    std::vector<std::string> messages;
};

// Returns false instead of reading beyond the buffer when the text would run past its end.
bool textAt (const Bytes& b, std::size_t pos, const char* text)
{
    const auto n = std::strlen (text);
    return pos + n <= b.size() && std::equal (text, text + n, b.begin() + (std::ptrdiff_t) pos);
}

/** Indexes the bank and takes every record's payload out of it, checking the
    frame around each. */
std::vector<Bytes> readPayloads (const Bytes& bank, const BankMarkers& markers, int lastRecord, long long totalBytes, Failures& f)
{
    f.expectEqual ((long long) bank.size(), totalBytes, "bank size");
    f.expect (textAt (bank, 0, markers.bankOpen), "bank open marker");
    // The close marker is expected to start 10 bytes before the bank's end.
    f.expect (bank.size() >= 10 && textAt (bank, bank.size() - 10, markers.bankClose), "bank close marker");
    f.expectEqual (countOccurrences (bank, markers.numberedOpen), (long long) lastRecord,
                   "numbered open markers in the bank (a payload holding one breaks the index)");

    // indexBank gives each record's payload start, or 0 when the record is absent. It has one
    // extra slot past lastRecord, which must stay 0.
    const auto starts = indexBank (bank, markers, lastRecord);
    std::vector<Bytes> payloads ((std::size_t) lastRecord + 1);
    f.expectEqual (starts[(std::size_t) lastRecord + 1], 0LL, "record after the last");

    for (int k = 1; k <= lastRecord; ++k)
    {
        const auto start = starts[(std::size_t) k];

        if (start == 0)
        {
            f.expect (false, "record " + std::to_string (k) + " is absent");
            continue;
        }

        // A record ends markers.gap bytes before the next record's payload start, and the last one
        // ends 34 bytes before the bank's end. If the next record is absent its start is 0, so the
        // end comes out negative and is caught just below.
        const auto end = k < lastRecord ? starts[(std::size_t) k + 1] - markers.gap : (long long) bank.size() - 34;

        if (end < start)
        {
            f.expect (false, "record " + std::to_string (k) + " ends before it starts");
            continue;
        }

        const auto e = (std::size_t) end;
        // Around each payload: innerOpen in the 10 bytes before it, then innerClose, numberedClose
        // and the record number text at 10-byte steps after it.
        f.expect (textAt (bank, (std::size_t) start - 10, markers.innerOpen) && textAt (bank, e, markers.innerClose)
                      && textAt (bank, e + 10, markers.numberedClose) && textAt (bank, e + 20, recordNumberText (k).c_str()),
                  "frame of record " + std::to_string (k));
        payloads[(std::size_t) k].assign (bank.begin() + start, bank.begin() + end);
    }

    // Throws here, so broken framing is reported before any check of payload contents.
    f.throwIfAny();
    return payloads;
}

// Expected figures for a bank's payloads. ranges are inclusive record numbers, rangesFilled
// demands that every record inside them holds a payload, and runs of 0 skips the run check.
struct PayloadFacts
{
    int count;
    std::vector<std::pair<int, int>> ranges; // every payload lies in one; for exact ranges all of them are filled
    bool rangesFilled;
    int runs;
    int minSize;
    int maxSize;
    long long total;
};

void checkPayloadFacts (const std::vector<Bytes>& payloads, const PayloadFacts& facts, Failures& f)
{
    // smallest starts high so the first payload replaces it. If no record has a payload it stays
    // there and the minSize check fails.
    int count = 0, runs = 0, smallest = 1 << 30, largest = 0;
    long long total = 0;

    for (std::size_t k = 1; k < payloads.size(); ++k)
    {
        const auto size = (int) payloads[k].size();
        const auto inRange = std::any_of (facts.ranges.begin(), facts.ranges.end(),
                                          [k] (const auto& r)
                                          { return (int) k >= r.first && (int) k <= r.second; });

        if (size == 0)
        {
            // An empty record fails only when it lies in a range that must be filled.
            f.expect (! (inRange && facts.rangesFilled), "record " + std::to_string (k) + " has no payload");
            continue;
        }

        f.expect (inRange, "record " + std::to_string (k) + " should be empty");
        ++count;
        total += size;
        smallest = std::min (smallest, size);
        largest = std::max (largest, size);

        // A run starts at each filled record whose predecessor is empty. Slot 0 is never filled,
        // so a filled record 1 starts a run.
        if (payloads[k - 1].empty())
            ++runs;
    }

    f.expectEqual (count, facts.count, "records with a payload");
    f.expectEqual (total, facts.total, "payload bytes");
    f.expectEqual (smallest, facts.minSize, "smallest payload");
    f.expectEqual (largest, facts.maxSize, "largest payload");

    if (facts.runs > 0)
        f.expectEqual (runs, facts.runs, "runs of records with a payload");
}

std::vector<Bytes> readChainPayloads (const Bytes& chainBank, Failures& f)
{
    // The chain bank holds 8192 numbered records and is this many bytes long.
    return readPayloads (chainBank, fxChainMarkers, 8192, 2322342, f);
}

// Expected number of effects counted into each chain category list, indexed by category.
const int categoryTargets[numChainCategories] = { 236, 430, 45, 547, 297, 47, 421, 670, 0, 201, 863, 49, 600, 0, 82, 140, 1294 };
} // namespace

void checkFxChainBank (const Bytes& chainBank)
{
    Failures f ("effect-chain");
    const auto chains = readChainPayloads (chainBank, f);
    // Chains may have gaps anywhere in 1..4085, since rangesFilled is false, but the 2797 filled
    // ones must form 70 runs.
    checkPayloadFacts (chains, { 2797, { { 1, 4085 } }, false, 70, 408, 1241, 1929106 }, f);
    f.expectEqual (codedEntryCount(), 211, "effect ids with a code");
    f.expectEqual (distinctCodeCount(), 55, "different effect codes");

    int categoryCounts[numChainCategories] = {};
    int largestNameCount = 0, longestName = 0;

    for (std::size_t n = 1; n < chains.size(); ++n)
    {
        const auto& b = chains[n];

        if (b.empty())
            continue;

        const auto where = "chain " + std::to_string (n) + ": ";

        // The first 20 bytes are the chain's name and must be printable ASCII.
        for (int i = 0; i < 20; ++i)
            f.expect (b[(std::size_t) i] >= 32 && b[(std::size_t) i] < 127, where + "name byte");

        f.expectEqual (u16At (b, 20), 0x000A, where + "header word");

        // Where the layout really puts the block marker: past the search for
        // chains of nine effects.
        const auto walk = walkChain (b);
        // When the marker search finds nothing, which happens for nine-effect chains, offset 62 is
        // used, the value 26 + 4 × 9 gives. The effect count byte sits 349 bytes past the marker.
        const auto stored = walk.marker != 0 ? walk.marker : 62;
        const auto count = byteAt (b, stored + 349);
        f.expect (count >= 1 && count <= 9, where + "effect count");
        f.expectEqual (stored, 26 + 4 * count, where + "block marker position");
        f.expect (byteAt (b, stored) == 0x14 && byteAt (b, stored - 1) == 0 && byteAt (b, stored - 2) == 0, where + "block marker");
        // The search must fail exactly when the count is nine.
        f.expect ((walk.marker == 0) == (count == 9), where + "the marker search");

        long long m = stored + 350;

        for (int i = 0; i < count; ++i)
        {
            const auto id = u16At (b, m);
            f.expect (id >= 1 && id <= 799, where + "effect id " + std::to_string (id));
            f.expectEqual (u16At (b, m + 2), 0x0003, where + "effect header");
            // Each effect entry is an id word, a header word, and at +6 a count of 16-bit words,
            // so it spans 8 + 2 × count bytes; a count of 13 gives 34 bytes.
            m += 8 + 2 * u16At (b, m + 6);
        }

        f.expectEqual (u16At (b, m), 0x0102, where + "name block word");
        const auto names = u16At (b, m + 2);
        f.expect (names <= 26, where + "name entries");
        largestNameCount = std::max (largestNameCount, names);
        long long h = m + 4;

        // Each name entry is an 8-byte header whose word at +6 gives the length of the name text
        // that follows.
        for (int j = 0; j < names; ++j)
        {
            const auto t = u16At (b, h + 6);
            f.expect (t <= 106, where + "name length");
            longestName = std::max (longestName, t);
            h += 8 + t;
        }

        // The name block must end the payload exactly, and definitionBlockSize must measure it the
        // same way.
        f.expectEqual (h, (long long) b.size(), where + "end of the name block");
        f.expectEqual (definitionBlockSize (b, m), (int) (h - m), where + "name block size as the readers take it");

        // Categories are tallied only for chains up to 8119 whose walk found 1 to 15 effects, and
        // only for effect ids up to 1500. Each such effect adds one to every category whose bit
        // its mask sets.
        if (n <= 8119 && walk.effectCount >= 1 && walk.effectCount <= 15)
            for (auto id : walk.ids)
                for (int c = 0; c < numChainCategories; ++c)
                    if (id <= 1500 && (effectCategoryMask (id) & (1u << c)) != 0)
                        ++categoryCounts[c];
    }

    f.expectEqual (largestNameCount, 26, "most name entries of a chain");
    f.expectEqual (longestName, 106, "longest parameter name");

    for (int c = 0; c < numChainCategories; ++c)
        f.expectEqual (categoryCounts[c], categoryTargets[c], std::string ("category list ") + chainCategoryName (c));

    // The chains that others name.
    const auto& booth = chains[1];
    // Chain 1 pins one exact layout: the marker at 30, which is 26 + 4 × 1, and its one effect at
    // 380 (30 + 350), id 4, 34 bytes long, ending at 414. A name block of one entry follows, whose
    // 8-byte name ends the payload at 434.
    const auto boothWalk = walkChain (booth);
    f.expect (std::string (booth.begin(), booth.begin() + 20) == "Little Booth        ", "chain 1 name");
    f.expect (boothWalk.marker == 30 && boothWalk.effectCount == 1 && boothWalk.offsets == std::vector<int> { 380 }
                  && boothWalk.ids == std::vector<int> { 4 } && boothWalk.lengths == std::vector<int> { 34 }
                  && boothWalk.endOffset == 414 && booth.size() == 434 && u16At (booth, 416) == 1,
              "chain 1 layout");
    f.expect (effectCategoryMask (4) == 1u, "chain 1 sorts into Reverb only");

    const auto& rotary = chains[44];
    const auto rotaryWalk = walkChain (rotary);
    f.expect (std::string (rotary.begin(), rotary.begin() + 20) == "Rotary start        ", "chain 44 name");
    // Chain 44 must hold exactly two effects, with these two codes in order.
    f.expect (rotaryWalk.effectCount == 2 && effectCode (rotaryWalk.ids[0]) == "ZXJa" && effectCode (rotaryWalk.ids[1]) == "ZXJb",
              "chain 44 effects");

    // These two chains hold nine effects: the marker search finds nothing, offset 62 holds the
    // marker and 62 + 349 holds a count of 9.
    for (auto n : { 1276, 1277 })
    {
        const auto& b = chains[(std::size_t) n];
        f.expect (! b.empty() && findBlockMarker (b) == 0 && byteAt (b, 62) == 0x14 && byteAt (b, 62 + 349) == 9,
                  "chain " + std::to_string (n) + " holds nine effects beyond the marker search");
    }

    f.throwIfAny();
}

void checkProgramBank (const Bytes& programBank, const Bytes& chainBank)
{
    Failures f ("program");
    const auto programs = readPayloads (programBank, programMarkers, 8192, 5806078, f);
    // Records 1..1519 and 2043..2047 must all be filled, and nothing else. Runs are not checked.
    checkPayloadFacts (programs, { 1524, { { 1, 1519 }, { 2043, 2047 } }, true, 0, 1577, 11950, 5412842 }, f);

    // Chain framing failures are reported under the effect-chain bank's own name.
    Failures chainFailures ("effect-chain");
    const auto chains = readChainPayloads (chainBank, chainFailures);
    std::set<int> categories;
    int organs = 0, fullLayers = 0;
    int fewestLayers = 99, mostLayers = 0, fewestEntries = 99, mostEntries = 0, fewestAssignments = 99, mostAssignments = 0;
    int shortestTail = 1 << 30, longestTail = 0;

    for (std::size_t n = 1; n < programs.size(); ++n)
    {
        const auto& b = programs[n];

        if (b.empty())
            continue;

        const auto where = "program " + std::to_string (n) + ": ";
        // The ten bytes after the name must match this tag exactly.
        const std::uint8_t family[] = { 'Z', 'J', 'Q', 0x04, 0x09, 'Z', 'J', 'Q', 0x03, 0x03 };

        for (int i = 0; i < 20; ++i)
            f.expect (b[(std::size_t) i] >= 32 && b[(std::size_t) i] < 127, where + "name byte");

        f.expect (std::equal (std::begin (family), std::end (family), b.begin() + 20), where + "family tag");
        // The category byte must be 1..11, and all eleven values must occur somewhere in the bank.
        categories.insert (b[30]);
        f.expect (b[30] >= 1 && b[30] <= 11, where + "category");
        f.expectEqual ((int) b[249], 0x09, where + "layer mark");
        organs += b[157] == 'x' ? 1 : 0;
        f.expect (b[157] == 'x' || b[157] == 0, where + "organ marker");

        const auto layers = (int) b[60];
        f.expect (layers >= 1 && layers <= 32, where + "layer count");
        fewestLayers = std::min (fewestLayers, layers);
        mostLayers = std::max (mostLayers, layers);
        fullLayers += layers == 32 ? 1 : 0;

        for (int k = 0; k < layers; ++k)
        {
            // Layers are 318 bytes each, starting at 250. Each one ends with a text at +309 and a
            // byte at +317 that is 0x09 when another layer follows and 0 after the last. The 32nd
            // layer's byte is not checked.
            const auto at = (std::size_t) (250 + 318 * k);
            f.expect (textAt (b, at + 309, "LayerRFU"), where + "layer end");

            if (k < 31)
                f.expectEqual ((int) b[at + 317], k + 1 < layers ? 0x09 : 0x00, where + "byte after a layer");
        }

        const auto e = effectBlockOffset (b);
        // For 32 layers, 250 + 318 × 32 would be 10426, but the block starts at 10425, one byte
        // earlier, so a full program has no byte after its last layer.
        f.expectEqual (e, layers == 32 ? 10425LL : 250 + 318LL * layers, where + "effect block offset");
        f.expectEqual (u16At (b, e), 0x0102, where + "effect block word");
        const auto entries = u16At (b, e + 2);
        fewestEntries = std::min (fewestEntries, entries);
        mostEntries = std::max (mostEntries, entries);
        long long h = e + 4;

        // Each effect entry has a zero word, an id word at +2, a value at +4 of 0..127 or 0xFFFF,
        // and at +6 the length of the name that follows its 8-byte header.
        for (int j = 0; j < entries; ++j)
        {
            f.expect (u16At (b, h) == 0 && byteAt (b, h + 6) == 0, where + "effect entry header");
            const auto value = u16At (b, h + 4);
            f.expect (value <= 127 || value == 0xFFFF, where + "effect entry value");
            h += 8 + u16At (b, h + 6);
        }

        f.expectEqual (definitionBlockSize (b, e), (int) (h - e), where + "effect block size as the readers take it");
        const auto a = h;
        f.expectEqual (u16At (b, a), 0x0003, where + "assignment block word");
        const auto assignments = u16At (b, a + 2);
        fewestAssignments = std::min (fewestAssignments, assignments);
        mostAssignments = std::max (mostAssignments, assignments);
        // The tail is what follows the 4-byte header and 4 bytes per assignment; for example, 41
        // assignments take 168 bytes.
        const auto tail = (long long) b.size() - (a + 4 + 4LL * assignments);
        shortestTail = std::min (shortestTail, (int) tail);
        longestTail = std::max (longestTail, (int) tail);

        // The three chain references must each be 0 or name a chain with a payload.
        for (auto at : { 109, 121, 133 })
        {
            const auto chain = u16At (b, at);
            f.expect (chain == 0 || (chain < (int) chains.size() && ! chains[(std::size_t) chain].empty()),
                      where + "chain " + std::to_string (chain) + " has no payload");
        }

        // What the program page shows of it: switches on switches, the rest
        // on knobs, an organ's drawbars and switches where its layout binds them.
        const auto chainOf = [&chains, &b] (int at) -> const Bytes&
        {
            // A reference past the chain bank yields an empty chain instead of indexing out of
            // range.
            static const Bytes none;
            const auto chain = (std::size_t) u16At (b, at);
            return chain < chains.size() ? chains[chain] : none;
        };
        const auto rows = rebuildOnFreshChannel (b, chainOf (109), chainOf (121), chainOf (133));

        // A named controller must be a toggle exactly when its name reads as on/off. Unnamed
        // controllers pass.
        for (const auto& [controller, name] : rows.names)
            f.expect (name.empty() || isOnOffName (name) == (ControllerKindTable::kindOf (controller) == ControllerKindTable::Kind::toggle),
                      where + "controller " + std::to_string (controller) + " shows \"" + name + "\" as the wrong kind of control");

        if (b[157] == 'x')
        {
            for (int k = 0; k < organRoles; ++k)
            {
                const auto drawbar = rows.names.find (drawbarControllers[k]);
                const auto organSwitch = rows.names.find (switchControllers[k]);
                f.expect (drawbar != rows.names.end() && drawbar->second == drawbarNames[k], where + "drawbar " + std::to_string (k + 1));
                f.expect (organSwitch != rows.names.end() && isOnOffName (organSwitch->second), where + "switch " + std::to_string (k + 1));
            }

            // A drawbar name may appear only on a drawbar controller.
            for (const auto& [controller, name] : rows.names)
                f.expect (isDrawbarController (controller) || ! isDrawbarName (name),
                          where + "a drawbar again on controller " + std::to_string (controller));
        }
    }

    // Figures over the whole program bank.
    f.expectEqual ((int) categories.size(), 11, "categories used");
    f.expectEqual (organs, 76, "organ programs");
    f.expectEqual (fullLayers, 4, "programs of 32 layers");
    f.expectEqual (fewestLayers, 1, "fewest layers");
    f.expectEqual (mostLayers, 32, "most layers");
    f.expectEqual (fewestEntries, 6, "smallest effect block");
    f.expectEqual (mostEntries, 33, "largest effect block");
    f.expectEqual (fewestAssignments, 5, "smallest assignment block");
    f.expectEqual (mostAssignments, 45, "largest assignment block");
    f.expectEqual (shortestTail, 740, "shortest data after the assignments");
    f.expectEqual (longestTail, 4388, "longest data after the assignments");

    // The first program on a channel with its own chains.
    const auto& first = programs[1];
    f.expect (u16At (first, 109) == 2562 && u16At (first, 121) == 2638 && u16At (first, 133) == 1557, "program 1 chains");
    const auto rows = rebuildOnFreshChannel (first, chains[2562], chains[2638], chains[1557]);
    const auto e = effectBlockOffset (first);
    // The assignment count is the word 2 bytes past the end of the effect block.
    f.expectEqual (u16At (first, e + definitionBlockSize (first, e) + 2), 41, "program 1 assignments");
    // The rebuilt rows must give lists of 18 and 21 controllers, a list holding only controller 9,
    // and an empty fourth list.
    f.expect (rows.lists[0].size() == 18 && rows.lists[1].size() == 21 && rows.lists[2] == std::vector<int> { 9 } && rows.lists[3].empty(),
              "program 1 controller lists");
    f.expect (std::find (rows.lists[0].begin(), rows.lists[0].end(), 64) != rows.lists[0].end(), "program 1 takes controller 64 first");
    f.expect (std::find (rows.lists[1].begin(), rows.lists[1].end(), switchControllers[0]) != rows.lists[1].end()
                  && rows.names.at (switchControllers[0]) == "Rotor Speed",
              "program 1's brake switch turns its insert chain's rotor");

    std::string name69;
    long long h = e + 4;

    // Finds the name of program 1's definition 69 by walking its effect entries, then checks that
    // controller 83 shows it.
    for (int j = 0; j < u16At (first, e + 2); ++j)
    {
        if (u16At (first, h + 2) == 69)
            name69 = nameFromBytes (first, h + 8, u16At (first, h + 6));

        h += 8 + u16At (first, h + 6);
    }

    f.expect (! name69.empty() && rows.names.count (83) != 0 && rows.names.at (83) == name69, "program 1 controller 83 takes definition 69");
    f.throwIfAny();
}

void checkSetupBank (const Bytes& setupBank)
{
    Failures f ("setup");
    const auto setups = readPayloads (setupBank, setupMarkers, 8191, 18286018, f);
    // The payload total is the whole bank minus 20 bytes and 48 framing bytes for each of the 8191
    // records.
    checkPayloadFacts (setups, { 825, { { 1, 821 }, { 2044, 2047 } }, true, 0, 8452, 31224, 18286018 - 20 - 48LL * 8191 }, f);
    f.throwIfAny();
}
} // namespace bankgen
