/*
 * Lays out the record's 24 fields and converts them. makeFields builds, at compile time, the 16
 * channel Program fields and then the 8 global fields from the table below, mapping each to its
 * parameter-table row. readField and writeField handle one-byte values and two-byte big-endian
 * values. writeName and readName convert the 24 name bytes.
 */
#include "engine/ArrangementRecord.h"

#include "params/ParameterTable.h"

#include <algorithm>

namespace
{
// A global row's place in the record, keyed by its GlobalRow number before it is mapped to a table
// row.
struct GlobalField
{
    int globalRow;
    size_t offset;
    size_t width;
};

// The global rows an arrangement keeps, in record order.
constexpr std::array<GlobalField, 8> globalFields { {
    { GlobalRow::multi, 56, 2 },
    { GlobalRow::playingMode, 58, 1 },
    { GlobalRow::aux1Override, 59, 2 },
    { GlobalRow::aux1OverrideOn, 61, 1 },
    { GlobalRow::aux1OverrideMod, 62, 1 },
    { GlobalRow::aux2Override, 63, 2 },
    { GlobalRow::aux2OverrideOn, 65, 1 },
    { GlobalRow::aux2OverrideMod, 66, 1 },
} };

constexpr std::array<ArrangementRecord::Field, ArrangementRecord::numFields> makeFields() noexcept
{
    std::array<ArrangementRecord::Field, ArrangementRecord::numFields> result {};

    // Channel c's Program takes bytes 24 + 2c and 25 + 2c: channel 15 ends at byte 55, so the
    // global fields start at 56.
    for (int channel = 0; channel < ParameterTable::numChannels; ++channel)
        result[(size_t) channel] = { ParameterTable::mixerRowOf (channel, MixerRow::program),
                                     ArrangementRecord::firstProgramByte + 2 * (size_t) channel,
                                     2 };

    for (size_t i = 0; i < globalFields.size(); ++i)
        result[(size_t) ParameterTable::numChannels + i] = { ParameterTable::globalRowOf (globalFields[i].globalRow),
                                                             globalFields[i].offset,
                                                             globalFields[i].width };

    return result;
}

constexpr auto allFields = makeFields();

// The last field (offset 66, width 1) must end at byte 67, so a table edit that shifts the offsets
// fails to compile.
static_assert (allFields.back().offset + allFields.back().width == ArrangementRecord::firstCarriedByte,
               "the fields end where the carried bytes begin");
} // namespace

const std::array<ArrangementRecord::Field, ArrangementRecord::numFields>& ArrangementRecord::fields() noexcept
{
    return allFields;
}

int ArrangementRecord::readField (const uint8_t* record, const Field& field) noexcept
{
    // Two bytes 0x01 0x2C read as 300.
    if (field.width == 2)
        return (record[field.offset] << 8) | record[field.offset + 1];

    return record[field.offset];
}

void ArrangementRecord::writeField (uint8_t* record, const Field& field, int value) noexcept
{
    if (field.width == 2)
    {
        // A value of 70000 stores as 0xffff and -5 as 0. A one-byte field keeps only the low byte,
        // so 300 stores as 44.
        const auto clamped = std::clamp (value, 0, 0xffff);
        record[field.offset] = (uint8_t) (clamped >> 8);
        record[field.offset + 1] = (uint8_t) (clamped & 0xff);
        return;
    }

    record[field.offset] = (uint8_t) (value & 0xff);
}

uint8_t ArrangementRecord::characterCode (juce::juce_wchar character) noexcept
{
    // The instrument's character set covers code points 20 to 159.
    return character >= 20 && character <= 159 ? (uint8_t) character : (uint8_t) ' ';
}

void ArrangementRecord::writeName (uint8_t* record, const juce::String& name)
{
    auto text = name.getCharPointer();

    // Once the text runs out, every remaining byte up to 24 becomes a space; characters past the
    // 24th are never read.
    for (int i = 0; i < nameLength; ++i)
        record[i] = text.isEmpty() ? (uint8_t) ' ' : characterCode (text.getAndAdvance());
}

juce::String ArrangementRecord::readName (const uint8_t* record)
{
    juce::String name;
    name.preallocateBytes (nameLength * 2);

    for (int i = 0; i < nameLength; ++i)
        if (record[i] != 0)
            name += juce::String::charToString ((juce::juce_wchar) record[i]);

    return name;
}
