#pragma once

#include "engine/ArrangementBank.h"

#include <juce_core/juce_core.h>

class ParameterTable;

//==============================================================================
/** The plug-in's 64 arrangements (the host's programs) and the current
    arrangement record, and the turning of records into parameter values and
    back.

    The host calls the program and state operations on a thread of its
    choosing while the editor and the librarian use the bank on the message
    thread, so every operation runs under the bank's own lock and every read
    hands out a copy. The lock is a leaf: nothing is called under it except the
    parameter table's atomic value cells, so it may be taken while holding any
    other lock.

    The bank is empty from construction until the first restoreBankChunk() or
    applyFactoryFill() (the processor's construction does one of them, see
    ArrangementFiles::loadBank) and never holds more than 64 records. Indexes
    outside 0..63 are ignored: reads give empty results, writes do nothing. */
class PlugBank
{
public:
    PlugBank();
    ~PlugBank();

    //==============================================================================
    /** Writes the name bytes of a record: cut to 24 characters, padded with
        spaces, characters outside the instrument's set as spaces (an empty
        name gives 24 spaces). The rest of the record is untouched. */
    void setName (int index, const juce::String& name);

    /** The 24 name bytes of a record as characters 0..255, zero bytes left
        out, trailing spaces kept. */
    juce::String getName (int index) const;

    //==============================================================================
    /** Makes a record of the current parameter values under a name and
        returns it in out; the current record becomes the same record. The
        carried bytes come from the current record, which is first reloaded
        from record `index` of the bank unless it holds exactly 300 bytes.
        The bank itself is not written. */
    void buildRecord (juce::MemoryBlock& out, const ParameterTable& values, const juce::String& name, int index);

    /** Sets every channel's Program row and the global rows multi, playing
        mode and AUX overrides from a record, each clamped to its row's range,
        and keeps a copy of the record as the current record. Nothing is sent
        and nothing is queued: the caller does that.

        A record too short to hold those rows (under 67 bytes) is ignored
        altogether. */
    void applyRecord (const juce::MemoryBlock& record, ParameterTable& values);

    //==============================================================================
    /** A copy of one record; empty for an index outside 0..63 or a record the
        bank does not hold. */
    juce::MemoryBlock getRecord (int index) const;

    /** Replaces one record with the first 300 bytes of `record`; a record of
        fewer than 300 bytes is ignored. */
    void setRecord (int index, const juce::MemoryBlock& record);

    /** A copy of the whole bank. */
    juce::MemoryBlock getBank() const;

    /** A copy of the current record: empty until the first build or apply. */
    juce::MemoryBlock getCurrentRecord() const;

    /** True when the bank holds all 64 records. */
    bool holdsWholeBank() const;

    /** Replaces the bank by EDM, Hip Hop, Rock and 61 blank arrangements. */
    void applyFactoryFill();

    //==============================================================================
    /** Appends the bank as a 19,227-byte bank chunk: the host state. */
    void appendBankChunk (juce::MemoryBlock& dest) const;

    /** Restores the bank from a bank chunk, the host state. Bytes with
        another name part, or fewer than the 27 header bytes, are ignored
        (false). Otherwise the records that follow the header are copied over
        the bank from its first byte on: a short chunk replaces only what it
        holds and the rest of the bank stays, and bytes beyond the 64th record
        play no part (they are neither read nor kept). Nothing is applied to
        the parameters. */
    bool restoreBankChunk (const void* data, int numBytes);

    /** Appends a 329-byte arrangement chunk, the host's current-program
        state: the record built from the current values under the name of
        record `currentIndex` (see buildRecord). */
    void appendArrangementChunk (juce::MemoryBlock& dest, const ParameterTable& values, int currentIndex);

    /** Applies the record of an arrangement chunk to the values (see
        applyRecord). Fewer than 329 bytes or another name part are ignored
        (false); the bank is never touched. When it returns true the caller
        sends the current arrangement to the instrument. */
    bool applyArrangementChunk (const void* data, int numBytes, ParameterTable& values);

private:
    void buildRecordLocked (juce::MemoryBlock& out, const ParameterTable& values, const juce::String& name, int index);
    void applyRecordLocked (const uint8_t* record, size_t numBytes, ParameterTable& values);
    bool holdsRecord (int index) const noexcept;

    juce::CriticalSection lock;
    juce::MemoryBlock bank;
    juce::MemoryBlock currentRecord;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlugBank)
};
