#pragma once

#include "model/ObjectType.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

struct BankMarkers;

/** One bank of instrument records (programs, setups, effect chains, ...) in
    the text-tagged bank format, with the index of where each record's
    payload begins.

    Every record in the bytes is framed by text markers carrying its
    four-digit record number; the index is rebuilt from those markers by
    build(). Records are numbered from 1. Record k is "readable" when records
    k and k + 1 are both present: only then is its payload size known (the
    next record's start less the marker bytes between them). A record that is
    not readable reads as empty and cannot be replaced.

    Every read returns a copy; nothing hands out a pointer into the bank's
    bytes, because a replacement on another thread may move them.

    The bytes themselves are held read-only and may be shared: banks built
    from one Image (the same factory bank or bank file in several plug-in
    instances) share its bytes and index, and a bank copies the bytes only
    when it first changes them. getSharedData() hands out the bytes of the
    moment, which no later change touches.

    Locking: the owner may hand over a (recursive) lock with setLock(); every
    public operation then holds it for its whole run. Without one, nothing
    is locked.
*/
class RecordBank
{
public:
    RecordBank() = default;
    ~RecordBank() = default;

    /** Every public operation holds this lock while it runs (nullptr: no
        locking). Set it before the bank is shared between threads. */
    void setLock (const juce::CriticalSection* lockToUse) noexcept;

    /** Copies the bytes and indexes records 1 to numRecords (+ 1, so that the
        last one gets an end). Replaces any previous content. Types without a
        bank give an empty bank whose every slot is 0. numRecords is kept
        within 0 and 9998, since record numbers have four digits. */
    void build (int objectTypeCode, const juce::MemoryBlock& bytes, int numRecords);
    void build (ObjectType type, const juce::MemoryBlock& bytes, int numRecords);

    /** As above, but takes the bytes over instead of copying them. */
    void build (int objectTypeCode, juce::MemoryBlock&& bytes, int numRecords);
    void build (ObjectType type, juce::MemoryBlock&& bytes, int numRecords);

    /** Bytes that no one changes once they are made: a block of their own,
        or constant data of the program (the factory banks), which is read in
        place and never copied. */
    class Bytes
    {
    public:
        Bytes() = default;
        explicit Bytes (juce::MemoryBlock&& block) noexcept;

        /** Data that outlives every bank built from it. */
        static Bytes constant (const void* data, size_t size) noexcept;

        const void* getData() const noexcept { return constantData != nullptr ? constantData : own.getData(); }
        size_t getSize() const noexcept { return constantData != nullptr ? constantSize : own.getSize(); }

        /** Whether the bytes are constant data of the program. */
        bool isConstant() const noexcept { return constantData != nullptr; }

    private:
        friend class RecordBank;

        juce::MemoryBlock own;
        const void* constantData = nullptr;
        size_t constantSize = 0;
    };

    /** Bytes with their index, never changed once made. */
    struct Image
    {
        int objectType = 0;
        int numRecords = 0;
        Bytes bytes;
        std::vector<int> recordStarts;
    };

    /** Indexes the bytes (taken over) as build() does, for banks to share. */
    static std::shared_ptr<const Image> makeImage (int objectTypeCode, juce::MemoryBlock&& bytes, int numRecords);

    /** As above, for constant data that outlives every bank (the factory
        banks): the image reads it in place. */
    static std::shared_ptr<const Image> makeConstantImage (int objectTypeCode, const void* data, size_t size, int numRecords);

    /** As above, with the index already made from these very bytes: the
        record starts by record number, for slots 0 to numKnownSlots - 1
        (the slots past them hold 0). Not one byte of the data is read. */
    static std::shared_ptr<const Image> makeConstantImage (int objectTypeCode, const void* data, size_t size, int numRecords,
                                                           const std::int32_t* knownStarts, size_t numKnownSlots);

    /** As build(), from an image: the bank reads the image's bytes until it
        first changes them. A null image clears the bank. */
    void build (std::shared_ptr<const Image> image);

    /** The image the bank reads, while it reads it unchanged; null once the
        bank changed its bytes, and for a bank built from bytes. */
    std::shared_ptr<const Image> getSharedImage() const;

    /** Releases the bytes and the index. */
    void clear();

    /** Offset in the bank of record k's first payload byte, 0 when absent or
        beyond the slots. */
    int getRecordStart (int k) const;

    /** The payload size of a readable record; negative for any other. */
    int getRecordLength (int k) const;

    /** A copy of the payload; empty unless readable with at least 24 bytes. */
    juce::MemoryBlock getRecord (int k) const;

    /** size bytes from offset bytes past the record's start. The range is
        bounded by the bank, not by the payload, so it may run into the
        markers and records that follow. Empty when the record is not
        readable, its span is below 20, or the range leaves the bank. */
    juce::MemoryBlock readRecordBytes (int k, int offset, int size) const;

    /** The record's 20-byte name (payload bytes 0 to 19), padding spaces
        kept, NUL and non-ASCII bytes dropped; empty unless readable with at
        least 25 payload bytes. */
    juce::String getRecordName (int k) const;

    /** The byte at position p past the record's start (0 to 255), or 0 when
        the record is not readable, its span is below 50 or the position lies
        outside the bank. */
    int getRecordByte (int k, int position) const;

    /** The category text of a program record; empty for other banks and for
        records that are not readable or shorter than 24 bytes. */
    juce::String getProgramCategory (int k) const;

    /** Replaces the payload of readable record k with the prefix bytes
        followed by the object bytes, moving every later start. A payload
        equal to the one the record holds leaves the bank as it is and
        returns true.

        Returns false, leaving the bank unchanged, when the record is not
        readable, when the new bank would be too large, or when the new
        payload holds the bank's numbered record marker text: such a payload
        would be taken for a record of its own the next time the bank is
        indexed from its file. */
    bool replaceRecord (int k, const juce::MemoryBlock& objectBytes, const void* prefix, int prefixSize);

    /** Empties the payload of readable record k (an object the instrument
        reports absent). Same as replacing it with nothing. */
    bool removeRecordPayload (int k);

    /** Adds delta to every non-zero start from slot firstSlot to the last;
        absent slots stay 0. */
    void shiftOffsets (int firstSlot, int delta);

    //==============================================================================
    /** Slots 0 to n + 1 after building for n records; 0 when empty. */
    int getNumSlots() const;

    /** The object type code the bank was built for (0 before any build). */
    int getObjectType() const;

    /** Payload offsets of the category and subtype bytes for this bank's type. */
    int getCategoryOffset() const;
    int getSubtypeOffset() const;

    /** A copy of the bank's bytes. */
    juce::MemoryBlock getData() const;

    /** The bank's bytes as they are now, without a copy; later changes to the
        bank leave them as they are. Never null. */
    std::shared_ptr<const Bytes> getSharedData() const;
    size_t getDataSize() const;

    /** Writes the bank's bytes, unchanged and whole, to the stream. Returns
        false when the stream refused them. */
    bool writeTo (juce::OutputStream& stream) const;

    /** Goes up by one with every build, clear and replacement that changes
        the bytes (a removed payload included; giving a record the payload it
        already holds changes nothing). An owner that keeps the count of the
        moment it loaded the bank learns from it whether the bytes changed
        since: the bank is then saved only when they did. */
    juce::uint64 getModificationCount() const;

private:
    static int numIndexedRecords (int numRecords) noexcept;
    static std::shared_ptr<const Image> makeImageFrom (int objectTypeCode, Bytes&& bytes, int numRecords);
    void buildUnlocked (int objectTypeCode, Bytes&& bytes, int numRecords);
    void clearUnlocked();
    const BankMarkers* setUpUnlocked (int objectTypeCode, int numRecords);
    void indexRecords (int numRecords);
    const juce::uint8* bytes() const noexcept;
    size_t dataSize() const noexcept;
    int startOf (int k) const noexcept;
    bool isReadable (int k) const noexcept;
    juce::int64 spanOf (int k) const noexcept;
    juce::int64 lengthOf (int k) const noexcept;
    int byteAt (int k, int position) const noexcept;
    void shiftOffsetsUnlocked (int firstSlot, juce::int64 delta) noexcept;
    bool payloadHoldsRecordMarker (const juce::MemoryBlock& payload) const;

    // Null when empty. Shared read-only: a change to bytes that anyone else
    // holds, or that belong to an image, is made to a copy.
    std::shared_ptr<const Bytes> data;
    std::weak_ptr<const Image> sourceImage;
    bool ownsData = false;
    int objectType = 0;
    std::vector<int> recordStarts;
    juce::MemoryBlock markerTemplate;
    int categoryOffset = 0;
    int subtypeOffset = 0;
    int gap = 0;
    int skip = 0;

    juce::uint64 modificationCount = 0;

    const juce::CriticalSection* lock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordBank)
};
