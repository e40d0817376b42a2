// The substitute factory setups (multis).
//
// Every setup is a 462-byte common block, five zones and a stretch of further
// data. The sizes are planned first (per setup, per zone: SetupPlanning) so
// that the bank as a whole has exactly the shape the editor and its tests rely
// on; each zone is then built to its planned length (SetupWriting) and walked
// again (ZoneWalk) to prove that a reader finds the same length, program and
// form.

#include "BankFraming.h"
#include "BankGen.h"
#include "SetupPlan.h"
#include "SetupPlanning.h"
#include "SetupWriting.h"
#include "ZoneWalk.h"

#include <algorithm>
#include <stdexcept>

namespace bankgen
{
namespace
{
constexpr int recordCount = 8191;
constexpr int setupCount = 825;

int commonValue (const Bytes& payload, int k)
{
    const auto a = payload[70 + (std::size_t) k];
    return a == 0 ? 0 : a + payload[86 + (std::size_t) k];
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
    const auto plans = planSetups (rng);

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
        auto payload = writeSetup (plan, rng);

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
