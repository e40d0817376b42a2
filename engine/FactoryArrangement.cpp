/*
 * Keeps the three example arrangements and the blank one as plain data. record() builds a full
 * record from any of them. It zeroes a block of ArrangementRecord::size bytes, then writes the
 * name, the sixteen programs, and the eleven global bytes as one run. Last it writes the fixed
 * carried bytes.
 */
#include "engine/FactoryArrangement.h"

#include "engine/ArrangementRecord.h"

namespace
{
const std::array<FactoryArrangement, FactoryArrangement::numExamples> exampleArrangements { {
    { "EDM",
      { 42, 542, 631, 600, 521, 1373, 508, 507, 1267, 937, 1501, 1502, 1503, 1469, 1228, 1346 },
      { 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
    { "Hip Hop",
      { 54, 878, 631, 628, 523, 306, 676, 840, 571, 894, 883, 930, 31, 126, 294, 993 },
      { 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
    { "Rock",
      { 14, 59, 867, 841, 845, 161, 681, 112, 53, 884, 883, 952, 966, 429, 277, 606 },
      { 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
} };

// Every channel's program is 1 here, and its globals differ from the examples' own.
const FactoryArrangement blankArrangement {
    "------------------------",
    { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
    { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7f, 0x00, 0x00, 0x40 },
};

// One fixed byte of the record: where it goes and what it holds.
struct CarriedByte
{
    size_t offset;
    uint8_t value;
};

// The carried bytes every built-in arrangement holds; all others are zero.
constexpr std::array<CarriedByte, 11> carriedBytes { {
    { 69, 0x40 },
    { 78, 0x6f },
    { 79, 0x22 },
    { 80, 0x65 },
    { 82, 0x1f },
    { 84, 0x14 },
    { 191, 0x7f },
    { 194, 0x40 },
    { 207, 0x02 },
    { 210, 0x2d },
    { 212, 0x31 },
} };
} // namespace

juce::MemoryBlock FactoryArrangement::record() const
{
    // The true flag zeroes the block, so any byte not written below stays zero.
    juce::MemoryBlock block (ArrangementRecord::size, true);
    auto* bytes = static_cast<uint8_t*> (block.getData());

    ArrangementRecord::writeName (bytes, juce::String (name));

    const auto& fields = ArrangementRecord::fields();

    // Programs go through fields 0 to 15, and fields[16] gives the offset where the globals begin.
    for (size_t channel = 0; channel < programs.size(); ++channel)
        ArrangementRecord::writeField (bytes, fields[channel], programs[channel]);

    // The global bytes are kept exactly as stored, so they go in as one run
    // from the first global field on.
    std::copy (globals.begin(), globals.end(), bytes + fields[programs.size()].offset);

    // Written last, so at these offsets they override anything the name, programs or globals put
    // there.
    for (const auto& carried : carriedBytes)
        bytes[carried.offset] = carried.value;

    return block;
}

// Returns a reference to namespace-scope data that lives as long as the program.
const std::array<FactoryArrangement, FactoryArrangement::numExamples>& FactoryArrangement::examples() noexcept
{
    return exampleArrangements;
}

const FactoryArrangement& FactoryArrangement::blank() noexcept
{
    return blankArrangement;
}
