#include "model/RecordBank.h"
#include "model/ModelLock.h"

#include "model/BankMarkers.h"
#include "model/ByteReader.h"
#include "model/ProgramCategory.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
/** Starts are ints and a slot holds a marker position plus skip, so a bank
    must leave that much room below the largest int. */
constexpr juce::int64 maxDataSize = std::numeric_limits<int>::max() - 64;

constexpr int minRecordLength = 24;
constexpr int minNameLength = 25;
constexpr int nameLength = 20;
constexpr int minByteSpan = 50;
constexpr int minRangeSpan = 20;

constexpr int programType = 138;

/** Position of the first occurrence of text (textLength bytes) in
    [bytes, bytes + size), or -1. */
juce::int64 findText (const juce::uint8* bytes, size_t size, const char* text, size_t textLength) noexcept
{
    if (textLength == 0 || size < textLength)
        return -1;

    const auto first = (int) (juce::uint8) text[0];
    const size_t lastPos = size - textLength;
    size_t i = 0;

    while (i <= lastPos)
    {
        const auto* hit = static_cast<const juce::uint8*> (std::memchr (bytes + i, first, lastPos - i + 1));

        if (hit == nullptr)
            return -1;

        i = (size_t) (hit - bytes);

        if (std::memcmp (bytes + i + 1, text + 1, textLength - 1) == 0)
            return (juce::int64) i;

        ++i;
    }

    return -1;
}

/** The four ASCII digits at p as a number, or -1 when any of them is not a digit. */
int parseRecordNumber (const juce::uint8* p) noexcept
{
    int number = 0;

    for (int i = 0; i < BankMarkers::numberDigits; ++i)
    {
        if (p[i] < '0' || p[i] > '9')
            return -1;

        number = number * 10 + (p[i] - '0');
    }

    return number;
}

void writeRecordNumber (juce::MemoryBlock& markerTemplate, int number) noexcept
{
    auto* digits = static_cast<char*> (markerTemplate.getData()) + BankMarkers::markerLength;

    for (int i = BankMarkers::numberDigits; --i >= 0;)
    {
        digits[i] = (char) ('0' + number % 10);
        number /= 10;
    }
}
} // namespace

//==============================================================================
int RecordBank::numIndexedRecords (int numRecords) noexcept
{
    // The record after the last one is searched too, and every number must
    // fit in four digits.
    return juce::jlimit (0, BankMarkers::highestRecordNumber - 1, numRecords);
}

void RecordBank::setLock (const juce::CriticalSection* lockToUse) noexcept
{
    lock = lockToUse;
}

void RecordBank::build (ObjectType type, const juce::MemoryBlock& bytes, int numRecords)
{
    build (toInt (type), bytes, numRecords);
}

void RecordBank::build (ObjectType type, juce::MemoryBlock&& bytes, int numRecords)
{
    build (toInt (type), std::move (bytes), numRecords);
}

void RecordBank::build (int objectTypeCode, const juce::MemoryBlock& bytes, int numRecords)
{
    // Copied before the lock is taken, so that the lock is held only for the
    // index. (The copy constructor, not operator=, which hands memcpy a null
    // pointer for an empty block.)
    build (objectTypeCode, juce::MemoryBlock (bytes), numRecords);
}

void RecordBank::build (int objectTypeCode, juce::MemoryBlock&& bytes, int numRecords)
{
    // Taken over, not copied: a setup bank runs to megabytes. The caller is
    // left with an empty block.
    Bytes taken (std::move (bytes));
    const ScopedModelLock scope (lock);
    buildUnlocked (objectTypeCode, std::move (taken), numRecords);
}

void RecordBank::buildUnlocked (int objectTypeCode, Bytes&& bytes, int numRecords)
{
    const auto* markers = setUpUnlocked (objectTypeCode, numRecords);

    if (markers == nullptr)
        return;

    ownsData = bytes.constantData == nullptr;
    data = std::make_shared<const Bytes> (std::move (bytes));

    indexRecords ((int) recordStarts.size() - 1);
}

/** Empties the bank and sets everything but the bytes and the index for a
    type; nullptr for a type without a bank (which stays empty). */
const BankMarkers* RecordBank::setUpUnlocked (int objectTypeCode, int numRecords)
{
    const int n = numIndexedRecords (numRecords);

    clearUnlocked();
    recordStarts.assign ((size_t) n + 1, 0);
    objectType = objectTypeCode;

    const auto* markers = BankMarkers::find (objectTypeCode);

    if (markers == nullptr)
    {
        categoryOffset = subtypeOffset = gap = skip = 0;
        return nullptr;
    }

    categoryOffset = markers->categoryOffset;
    subtypeOffset = markers->subtypeOffset;
    gap = markers->gap;
    skip = markers->skip;

    markerTemplate.replaceAll (markers->numberedOpen, (size_t) BankMarkers::markerLength);
    markerTemplate.append ("0000", (size_t) BankMarkers::numberDigits);
    return markers;
}

RecordBank::Bytes::Bytes (juce::MemoryBlock&& block) noexcept
{
    own.swapWith (block);
}

RecordBank::Bytes RecordBank::Bytes::constant (const void* data, size_t size) noexcept
{
    Bytes bytes;

    if (data != nullptr && size > 0)
    {
        bytes.constantData = data;
        bytes.constantSize = size;
    }

    return bytes;
}

std::shared_ptr<const RecordBank::Image> RecordBank::makeImage (int objectTypeCode, juce::MemoryBlock&& bytes, int numRecords)
{
    return makeImageFrom (objectTypeCode, Bytes (std::move (bytes)), numRecords);
}

std::shared_ptr<const RecordBank::Image> RecordBank::makeConstantImage (int objectTypeCode, const void* data, size_t size, int numRecords)
{
    return makeImageFrom (objectTypeCode, Bytes::constant (data, size), numRecords);
}

std::shared_ptr<const RecordBank::Image> RecordBank::makeConstantImage (int objectTypeCode, const void* data, size_t size, int numRecords,
                                                                        const std::int32_t* knownStarts, size_t numKnownSlots)
{
    if (BankMarkers::find (objectTypeCode) == nullptr)
        return makeImageFrom (objectTypeCode, {}, numRecords);

    auto image = std::make_shared<Image>();
    image->objectType = objectTypeCode;
    image->numRecords = numRecords;

    // The slots that indexing these bytes would fill: records 1 to n + 1.
    const auto numSlots = (size_t) numIndexedRecords (numRecords) + 2;
    image->recordStarts.assign (numSlots, 0);

    if (knownStarts != nullptr)
        std::copy_n (knownStarts, std::min (numSlots, numKnownSlots), image->recordStarts.begin());

    image->bytes = Bytes::constant (data, size);
    return image;
}

std::shared_ptr<const RecordBank::Image> RecordBank::makeImageFrom (int objectTypeCode, Bytes&& bytes, int numRecords)
{
    RecordBank bank;
    bank.buildUnlocked (objectTypeCode, std::move (bytes), numRecords);

    auto image = std::make_shared<Image>();
    image->objectType = objectTypeCode;
    image->numRecords = numRecords;
    image->recordStarts = std::move (bank.recordStarts);

    // The bank made these bytes and no one else holds them.
    if (bank.data != nullptr)
        image->bytes = std::move (const_cast<Bytes&> (*bank.data));

    return image;
}

void RecordBank::build (std::shared_ptr<const Image> image)
{
    const ScopedModelLock scope (lock);

    if (image == nullptr)
    {
        clearUnlocked();
        return;
    }

    if (setUpUnlocked (image->objectType, image->numRecords) == nullptr)
        return;

    // The bytes keep the whole image alive, so that a cache of images can
    // find it for as long as a bank reads it.
    data = std::shared_ptr<const Bytes> (image, &image->bytes);
    sourceImage = image;
    recordStarts = image->recordStarts;
    writeRecordNumber (markerTemplate, (int) recordStarts.size() - 1);
}

std::shared_ptr<const RecordBank::Image> RecordBank::getSharedImage() const
{
    const ScopedModelLock scope (lock);

    // A change reads from a copy of the image's bytes from then on.
    auto image = sourceImage.lock();
    return image != nullptr && data.get() == &image->bytes ? image : nullptr;
}

const juce::uint8* RecordBank::bytes() const noexcept
{
    return data != nullptr ? static_cast<const juce::uint8*> (data->getData()) : nullptr;
}

size_t RecordBank::dataSize() const noexcept
{
    return data != nullptr ? data->getSize() : 0;
}

/*  One pass over the bytes finds every numbered marker with its number; the
    records are then placed exactly where a marker-by-marker search would
    place them: record k at the first marker carrying k at or after the
    previous present record's payload, absent when there is none (and the
    next search starting where this one did). Searching the bytes once per
    record would scan to the end for every absent record, which a damaged
    bank with thousands of them turns into minutes. */
void RecordBank::indexRecords (int n)
{
    const int lastNumber = n + 1;
    recordStarts.resize ((size_t) lastNumber + 1, 0);
    writeRecordNumber (markerTemplate, lastNumber);

    const auto size = dataSize();

    if (size < (size_t) BankMarkers::templateLength || (juce::int64) size > maxDataSize)
        return;

    const auto* bytes = this->bytes();
    const auto* text = static_cast<const char*> (markerTemplate.getData());
    const auto first = (int) (juce::uint8) text[0];
    const size_t lastPos = size - (size_t) BankMarkers::templateLength;

    // Every marker of a wanted number, in rising position.
    std::vector<std::pair<int, int>> hits; // number, position
    std::vector<int> hitsPerNumber ((size_t) lastNumber + 2, 0);

    for (size_t i = 0; i <= lastPos;)
    {
        const auto* hit = static_cast<const juce::uint8*> (std::memchr (bytes + i, first, lastPos - i + 1));

        if (hit == nullptr)
            break;

        i = (size_t) (hit - bytes);

        if (std::memcmp (bytes + i + 1, text + 1, (size_t) BankMarkers::markerLength - 1) == 0)
        {
            const int number = parseRecordNumber (bytes + i + BankMarkers::markerLength);

            if (number >= 1 && number <= lastNumber)
            {
                hits.emplace_back (number, (int) i);
                ++hitsPerNumber[(size_t) number];
            }
        }

        ++i;
    }

    // Group the positions by number, keeping each group in rising order.
    std::vector<int> groupStart ((size_t) lastNumber + 2, 0);

    for (int k = 1; k <= lastNumber; ++k)
        groupStart[(size_t) k + 1] = groupStart[(size_t) k] + hitsPerNumber[(size_t) k];

    std::vector<int> positions (hits.size());
    std::vector<int> fill (groupStart.begin(), groupStart.end());

    for (const auto& [number, position] : hits)
        positions[(size_t) fill[(size_t) number]++] = position;

    int searchPosition = 0;

    for (int k = 1; k <= lastNumber; ++k)
    {
        const auto groupBegin = positions.begin() + groupStart[(size_t) k];
        const auto groupEnd = positions.begin() + groupStart[(size_t) k + 1];
        const auto found = std::lower_bound (groupBegin, groupEnd, searchPosition);

        if (found != groupEnd)
        {
            recordStarts[(size_t) k] = *found + skip;
            searchPosition = recordStarts[(size_t) k];
        }
    }
}

void RecordBank::clear()
{
    const ScopedModelLock scope (lock);
    clearUnlocked();
}

void RecordBank::clearUnlocked()
{
    ++modificationCount;
    std::vector<int>().swap (recordStarts);
    data.reset();
    ownsData = false;
    markerTemplate.reset();
}

//==============================================================================
int RecordBank::startOf (int k) const noexcept
{
    return k >= 0 && (size_t) k < recordStarts.size() ? recordStarts[(size_t) k] : 0;
}

bool RecordBank::isReadable (int k) const noexcept
{
    return k >= 1 && startOf (k) != 0 && startOf (k + 1) != 0;
}

juce::int64 RecordBank::spanOf (int k) const noexcept
{
    return (juce::int64) startOf (k + 1) - startOf (k);
}

juce::int64 RecordBank::lengthOf (int k) const noexcept
{
    return spanOf (k) - gap;
}

int RecordBank::byteAt (int k, int position) const noexcept
{
    if (! isReadable (k) || spanOf (k) < minByteSpan)
        return 0;

    const auto at = (juce::int64) startOf (k) + position;

    if (at < 0 || at >= (juce::int64) dataSize())
        return 0;

    return bytes()[at];
}

int RecordBank::getRecordStart (int k) const
{
    const ScopedModelLock scope (lock);
    return startOf (k);
}

int RecordBank::getRecordLength (int k) const
{
    const ScopedModelLock scope (lock);
    return isReadable (k) ? clampPositionToInt (lengthOf (k)) : -1;
}

juce::MemoryBlock RecordBank::getRecord (int k) const
{
    const ScopedModelLock scope (lock);

    if (! isReadable (k) || lengthOf (k) < minRecordLength)
        return {};

    const auto length = lengthOf (k);
    const auto start = (juce::int64) startOf (k);
    juce::MemoryBlock result ((size_t) length, true);

    // With an index built from these bytes the payload always lies inside
    // them; whatever does not reads as zero.
    const auto from = juce::jmax ((juce::int64) 0, start);
    const auto to = juce::jmin ((juce::int64) dataSize(), start + length);

    if (from < to)
        result.copyFrom (bytes() + from, (int) (from - start), (size_t) (to - from));

    return result;
}

juce::MemoryBlock RecordBank::readRecordBytes (int k, int offset, int size) const
{
    const ScopedModelLock scope (lock);

    if (! isReadable (k) || spanOf (k) < minRangeSpan || size <= 0)
        return {};

    const auto from = (juce::int64) startOf (k) + offset;

    if (from < 0 || from + size > (juce::int64) dataSize())
        return {};

    return { bytes() + from, (size_t) size };
}

juce::String RecordBank::getRecordName (int k) const
{
    const ScopedModelLock scope (lock);

    if (! isReadable (k) || lengthOf (k) < minNameLength)
        return {};

    const auto start = (juce::int64) startOf (k);

    if (start < 0 || (juce::int64) dataSize() < start + nameLength)
        return {};

    const auto* nameBytes = bytes() + start;
    char name[nameLength + 1];
    int numChars = 0;

    for (int i = 0; i < nameLength; ++i)
        if (nameBytes[i] >= 1 && nameBytes[i] <= 127)
            name[numChars++] = (char) nameBytes[i];

    return juce::String (name, (size_t) numChars);
}

int RecordBank::getRecordByte (int k, int position) const
{
    const ScopedModelLock scope (lock);
    return byteAt (k, position);
}

juce::String RecordBank::getProgramCategory (int k) const
{
    const ScopedModelLock scope (lock);

    if (! isReadable (k) || lengthOf (k) < minRecordLength || objectType != programType)
        return {};

    return programCategoryName ((juce::int8) byteAt (k, categoryOffset));
}

//==============================================================================
bool RecordBank::payloadHoldsRecordMarker (const juce::MemoryBlock& payload) const
{
    if (markerTemplate.getSize() < (size_t) BankMarkers::markerLength)
        return false;

    return findText (static_cast<const juce::uint8*> (payload.getData()),
                     payload.getSize(),
                     static_cast<const char*> (markerTemplate.getData()),
                     (size_t) BankMarkers::markerLength)
           >= 0;
}

bool RecordBank::replaceRecord (int k, const juce::MemoryBlock& objectBytes, const void* prefix, int prefixSize)
{
    const ScopedModelLock scope (lock);

    if (! isReadable (k))
        return false;

    juce::MemoryBlock payload;

    if (prefix != nullptr && prefixSize > 0)
        payload.append (prefix, (size_t) prefixSize);

    payload.append (objectBytes.getData(), objectBytes.getSize());

    // Payload bytes are not escaped: the bank's numbered marker text inside a
    // payload would be indexed as a record the next time the bank is read
    // from its file, and every record after it would be lost.
    if (payloadHoldsRecordMarker (payload))
        return false;

    const auto oldSize = (juce::int64) dataSize();
    const auto start = (juce::int64) startOf (k);
    const auto removed = juce::jmax ((juce::int64) 0, lengthOf (k));
    const auto added = (juce::int64) payload.getSize();

    if (start < 0 || start + removed > oldSize)
        return false;

    // The same bytes again (an absent object whose record is already empty)
    // are no change: counting them would have this instance write its bank
    // file over one that another instance has updated since.
    if (removed == added
        && (added == 0 || std::memcmp (bytes() + start, payload.getData(), (size_t) added) == 0))
        return true;

    const auto newSize = oldSize - removed + added;

    if (newSize > maxDataSize)
        return false;

    const auto tailFrom = start + removed;
    const auto tailLength = oldSize - tailFrom;

    if (! ownsData || data.use_count() > 1)
    {
        // Bytes that others read (an image other banks are built from, a
        // writer's snapshot) stay as they are: the change goes into a copy,
        // made in one pass.
        auto changed = std::make_shared<Bytes> (juce::MemoryBlock ((size_t) newSize, false));
        auto* out = static_cast<char*> (changed->own.getData());
        const auto* in = bytes();

        std::memcpy (out, in, (size_t) start);
        if (added > 0)
            std::memcpy (out + start, payload.getData(), (size_t) added);
        if (tailLength > 0)
            std::memcpy (out + start + added, in + tailFrom, (size_t) tailLength);

        data = std::move (changed);
        ownsData = true;
    }
    else
    {
        // The bank made these bytes and no one else holds them: changed in
        // place. The old payload goes and the new one
        // comes in with one move of the tail; growing first means a failed
        // allocation leaves the bank as it was.
        auto& own = const_cast<Bytes&> (*data).own;

        if (newSize > oldSize)
            own.setSize ((size_t) newSize, false);

        auto* out = static_cast<char*> (own.getData());

        if (tailLength > 0 && removed != added)
            std::memmove (out + start + added, out + tailFrom, (size_t) tailLength);

        if (added > 0)
            std::memcpy (out + start, payload.getData(), (size_t) added);

        if (newSize < oldSize)
            own.setSize ((size_t) newSize, false);
    }

    shiftOffsetsUnlocked (k + 1, added - removed);
    ++modificationCount;
    return true;
}

bool RecordBank::removeRecordPayload (int k)
{
    return replaceRecord (k, {}, nullptr, 0);
}

void RecordBank::shiftOffsets (int firstSlot, int delta)
{
    const ScopedModelLock scope (lock);
    shiftOffsetsUnlocked (firstSlot, delta);
}

void RecordBank::shiftOffsetsUnlocked (int firstSlot, juce::int64 delta) noexcept
{
    if (delta == 0)
        return;

    for (auto slot = (size_t) juce::jmax (0, firstSlot); slot < recordStarts.size(); ++slot)
        if (recordStarts[slot] != 0)
            recordStarts[slot] = clampPositionToInt (recordStarts[slot] + delta);
}

//==============================================================================
int RecordBank::getNumSlots() const
{
    const ScopedModelLock scope (lock);
    return (int) recordStarts.size();
}

int RecordBank::getObjectType() const
{
    const ScopedModelLock scope (lock);
    return objectType;
}

int RecordBank::getCategoryOffset() const
{
    const ScopedModelLock scope (lock);
    return categoryOffset;
}

int RecordBank::getSubtypeOffset() const
{
    const ScopedModelLock scope (lock);
    return subtypeOffset;
}

juce::MemoryBlock RecordBank::getData() const
{
    const ScopedModelLock scope (lock);
    return data != nullptr ? juce::MemoryBlock (data->getData(), data->getSize()) : juce::MemoryBlock();
}

std::shared_ptr<const RecordBank::Bytes> RecordBank::getSharedData() const
{
    const ScopedModelLock scope (lock);
    return data != nullptr ? data : std::make_shared<const Bytes>();
}

size_t RecordBank::getDataSize() const
{
    const ScopedModelLock scope (lock);
    return dataSize();
}

bool RecordBank::writeTo (juce::OutputStream& stream) const
{
    const ScopedModelLock scope (lock);

    if (dataSize() == 0)
        return true;

    return stream.write (bytes(), dataSize());
}

juce::uint64 RecordBank::getModificationCount() const
{
    const ScopedModelLock scope (lock);
    return modificationCount;
}
