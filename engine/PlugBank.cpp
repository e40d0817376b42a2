/*
 * Holds a bank of fixed-size arrangement records in one byte block and a working record,
 * currentRecord, both guarded by one lock. Records are found by index through
 * ArrangementBank::offsetOf and read or written only when the block holds them whole. buildRecord
 * fills a record from a ParameterTable and applyRecord does the reverse, each through a Locked
 * variant that the chunk methods reuse while already holding the lock. The chunk methods write the
 * bank and the current arrangement into byte chunks and read them back from chunks a host hands
 * over.
 */
#include "engine/PlugBank.h"

#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementChunk.h"
#include "params/ParameterTable.h"

#include <algorithm>
#include <cstring>

PlugBank::PlugBank() = default;
PlugBank::~PlugBank() = default;

bool PlugBank::holdsRecord (int index) const noexcept
{
    // The block must reach the end of the record, which is where the next index's record begins:
    // index 3 needs at least offsetOf (4) bytes, so a partial last record counts as not held.
    return ArrangementBank::isValidIndex (index) && bank.getSize() >= ArrangementBank::offsetOf (index + 1);
}

//==============================================================================
void PlugBank::setName (int index, const juce::String& name)
{
    const juce::ScopedLock sl (lock);

    // An index the block does not hold is ignored.
    if (holdsRecord (index))
        ArrangementRecord::writeName (static_cast<uint8_t*> (bank.getData()) + ArrangementBank::offsetOf (index), name);
}

juce::String PlugBank::getName (int index) const
{
    const juce::ScopedLock sl (lock);

    if (! holdsRecord (index))
        return {};

    return ArrangementRecord::readName (static_cast<const uint8_t*> (bank.getData()) + ArrangementBank::offsetOf (index));
}

//==============================================================================
void PlugBank::buildRecord (juce::MemoryBlock& out, const ParameterTable& values, const juce::String& name, int index)
{
    const juce::ScopedLock sl (lock);
    // appendArrangementChunk calls the Locked variant directly because it already holds the lock.
    buildRecordLocked (out, values, name, index);
}

void PlugBank::buildRecordLocked (juce::MemoryBlock& out, const ParameterTable& values, const juce::String& name, int index)
{
    // currentRecord is reused only when it has exactly the record size; otherwise it is seeded
    // from the bank's record at index or, when the bank lacks that record, from zeros.
    if (currentRecord.getSize() != ArrangementRecord::size)
    {
        if (holdsRecord (index))
            currentRecord.replaceAll (static_cast<const char*> (bank.getData()) + ArrangementBank::offsetOf (index),
                                      ArrangementRecord::size);
        else
            currentRecord.replaceAll (juce::MemoryBlock (ArrangementRecord::size, true).getData(), ArrangementRecord::size);
    }

    auto* record = static_cast<uint8_t*> (currentRecord.getData());
    ArrangementRecord::writeName (record, name);

    // Only the name and the listed fields are overwritten; every other byte of currentRecord keeps
    // whatever its seed or an applied record put there.
    for (const auto& field : ArrangementRecord::fields())
        ArrangementRecord::writeField (record, field, values.value (field.row));

    // The caller gets a copy; currentRecord stays as the base for the next build.
    out = currentRecord;
}

void PlugBank::applyRecord (const juce::MemoryBlock& record, ParameterTable& values)
{
    const juce::ScopedLock sl (lock);
    applyRecordLocked (static_cast<const uint8_t*> (record.getData()), record.getSize(), values);
}

void PlugBank::applyRecordLocked (const uint8_t* record, size_t numBytes, ParameterTable& values)
{
    // A record too short to reach the first carried byte changes neither currentRecord nor the
    // table.
    if (record == nullptr || numBytes < ArrangementRecord::firstCarriedByte)
        return;

    // A record of another length than 300 is kept as it is; the next build
    // notices and starts again from a bank record.
    currentRecord.replaceAll (record, numBytes);

    for (const auto& field : ArrangementRecord::fields())
    {
        // Fields whose row the table lacks are skipped.
        if (! values.contains (field.row))
            continue;

        // Stored arrangements can hold values outside a row's range (the
        // blank one has multi 0 and an AUX 2 override of 32512); the table
        // must not, or the host would see them outside 0..1.
        const auto value = std::clamp (ArrangementRecord::readField (record, field),
                                       (int) values.minValue (field.row),
                                       (int) values.maxValue (field.row));
        // Example: in a row ranging 0..100, a stored 32512 is set to 100 and a stored -5 to 0.
        values.setValue (field.row, value);
    }
}

//==============================================================================
juce::MemoryBlock PlugBank::getRecord (int index) const
{
    const juce::ScopedLock sl (lock);

    if (! holdsRecord (index))
        return {};

    // An index that is not held gives an empty block; otherwise a copy of exactly one record's
    // bytes.
    return { static_cast<const char*> (bank.getData()) + ArrangementBank::offsetOf (index), ArrangementRecord::size };
}

void PlugBank::setRecord (int index, const juce::MemoryBlock& record)
{
    const juce::ScopedLock sl (lock);

    // A shorter record is ignored, and a longer one contributes only its first record-size bytes.
    if (holdsRecord (index) && record.getSize() >= ArrangementRecord::size)
        bank.copyFrom (record.getData(), (int) ArrangementBank::offsetOf (index), ArrangementRecord::size);
}

juce::MemoryBlock PlugBank::getBank() const
{
    const juce::ScopedLock sl (lock);
    // The copy is taken under the lock, so later changes to the bank do not show in it.
    return bank;
}

juce::MemoryBlock PlugBank::getCurrentRecord() const
{
    const juce::ScopedLock sl (lock);
    return currentRecord;
}

bool PlugBank::holdsWholeBank() const
{
    const juce::ScopedLock sl (lock);
    // A block short of the full size still serves the records it holds whole; this reports only
    // whether all of them are there.
    return bank.getSize() >= ArrangementBank::size;
}

void PlugBank::applyFactoryFill()
{
    // The fill is built before the lock is taken, so the lock covers only the swap; the old bank
    // leaves with fill at the end of the call.
    auto fill = ArrangementBank::factoryFill();

    const juce::ScopedLock sl (lock);
    bank.swapWith (fill);
}

//==============================================================================
void PlugBank::appendBankChunk (juce::MemoryBlock& dest) const
{
    const juce::ScopedLock sl (lock);
    ArrangementBankChunk::append (dest, bank.getData(), bank.getSize());
}

bool PlugBank::restoreBankChunk (const void* data, int numBytes)
{
    // Only the header is looked at before anything is copied, and at most 64
    // records are: a host may hand us any number of bytes.
    if (numBytes < 0 || ! ArrangementBankChunk::hasHeader (data, (size_t) numBytes))
        return false;

    // count comes from the chunk's length; the bank grows to it when smaller but never shrinks, so
    // bytes past count keep their old values.
    const auto count = ArrangementBankChunk::bankByteCount ((size_t) numBytes);

    const juce::ScopedLock sl (lock);

    if (bank.getSize() < count)
        bank.setSize (count, true);

    // A header with no bank bytes still counts as restored.
    if (count > 0)
        std::memcpy (bank.getData(), ArrangementBankChunk::bankBytes (data), count);

    return true;
}

void PlugBank::appendArrangementChunk (juce::MemoryBlock& dest, const ParameterTable& values, int currentIndex)
{
    const juce::ScopedLock sl (lock);

    // The name comes from the stored record at currentIndex, or is blank when the bank lacks that
    // record.
    const auto name = holdsRecord (currentIndex)
                          ? ArrangementRecord::readName (static_cast<const uint8_t*> (bank.getData()) + ArrangementBank::offsetOf (currentIndex))
                          : juce::String();

    juce::MemoryBlock record;
    buildRecordLocked (record, values, name, currentIndex);
    ArrangementChunk::append (dest, record.getData());
}

bool PlugBank::applyArrangementChunk (const void* data, int numBytes, ParameterTable& values)
{
    if (numBytes < 0)
        return false;

    const auto* record = ArrangementChunk::findRecord (data, (size_t) numBytes);

    // A chunk in which no record is found leaves the table and currentRecord untouched.
    if (record == nullptr)
        return false;

    const juce::ScopedLock sl (lock);
    // The found record is read at the full record length.
    applyRecordLocked (record, ArrangementRecord::size, values);
    return true;
}
