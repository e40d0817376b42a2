#pragma once

#include "model/ObjectType.h"

#include <juce_core/juce_core.h>

#include <map>

/** Frames payloads into bank bytes of the text-tagged format, for tests and
    benchmarks. Nothing here checks what it is given: a record number is
    written with four digits (zero-filled, the last four digits of a larger
    number), so tests can also build damaged banks by joining pieces. */
namespace BankBuilder
{
/** The four-digit text of a record number ("0007"). */
juce::String recordNumberText (int number);

/** The numbered open marker text of a type followed by the record number:
    the 14 bytes that the index searches for. */
juce::MemoryBlock recordMarker (ObjectType type, int number);

/** One whole record: markers, number, payload, closing markers and number. */
juce::MemoryBlock makeRecord (ObjectType type, int number, const juce::MemoryBlock& payload);

/** A whole bank: the bank open marker (for types that have one), the records
    in rising number, the bank close marker. A record number missing from
    the map is an absent record. */
juce::MemoryBlock makeBank (ObjectType type, const std::map<int, juce::MemoryBlock>& records);

/** Records first to last, all with the same payload. */
juce::MemoryBlock makeUniformBank (ObjectType type, int first, int last, const juce::MemoryBlock& payload);

/** A payload of size bytes: name padded with spaces to 20 bytes (cut at
    size), then fill bytes. */
juce::MemoryBlock makePayload (const juce::String& name, int size, juce::uint8 fill = 0);

/** size bytes from random (any value 0 to 255). */
juce::MemoryBlock randomBytes (juce::Random& random, int size);

/** The bank bytes, in order, joined into one block. */
juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> pieces);
} // namespace BankBuilder
