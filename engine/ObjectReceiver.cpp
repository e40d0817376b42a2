/*
 * Drives a receive run as a chain of one request and one awaited reply. start resets the shared
 * TransferRunState and asks for the first id. Each reply handler first checks run.awaiting and the
 * reply's type, id and offset, and every accepted reply ends by sending the next request or,
 * through requestNextId and requestObject, by ending the run past lastId. Progress reaches the
 * listener through showProgress, whose line depends on objectName and lineReportsNotStored. The
 * static helpers clamp typed ranges, parse typed ids and size the progress bar's fill.
 */
#include "engine/ObjectReceiver.h"

#include "engine/SevenBitPacking.h"
#include "engine/TransferMessages.h"
#include "model/ZJQClass.h"

#include <algorithm>
#include <limits>

namespace
{
using Awaiting = TransferRunState::Awaiting;

// Highest From and To ids a run of one bank type may use; clampRange applies the entry whose type
// matches and leaves other types unbounded above.
struct RangeLimit
{
    ObjectType type;
    int maxFirstId;
    int maxLastId;
};

constexpr RangeLimit rangeLimits[] = {
    { ObjectType::Program, 8190, 8191 },
    { ObjectType::Setup, 8190, 8191 },
    { ObjectType::FxChain, 8191, 8192 },
};

constexpr int nameLength = 20;

// Only these three types are looked up as banks; storeObject and handleObjectAbsent leave every
// other type's records alone.
bool isBankType (int objectType) noexcept
{
    return objectType == toInt (ObjectType::Program) || objectType == toInt (ObjectType::Setup)
           || objectType == toInt (ObjectType::FxChain);
}

juce::String nameFromBytes (const std::array<uint8_t, nameLength>& bytes)
{
    // Name bytes outside 20..127 (control and 8-bit bytes) show as blanks.
    char text[nameLength + 1] {};

    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = (bytes[i] >= 20 && bytes[i] <= 127) ? static_cast<char> (bytes[i]) : ' ';

    // Every one of the 20 slots is filled, since a zero byte also becomes a blank, so the name is
    // always exactly 20 characters and never stops early at a terminator.
    return juce::String (text, (size_t) nameLength);
}
} // namespace

ObjectReceiver::ObjectReceiver (TransferRunState& runState, ZJQClass& objectModel, TransferRequestSender& requestSender)
    : run (runState)
    , model (objectModel)
    , sender (requestSender)
{
}

ObjectReceiver::~ObjectReceiver() = default;

//==============================================================================
ObjectReceiver::Range ObjectReceiver::clampRange (int objectType, int firstId, int lastId) noexcept
{
    // Example: a program run typed as 9000..9500 becomes 8190..8191; an unknown type is only
    // raised below, so 0..-5 becomes 1..1.
    for (const auto& limit : rangeLimits)
    {
        if (toInt (limit.type) == objectType)
        {
            firstId = std::min (firstId, limit.maxFirstId);
            lastId = std::min (lastId, limit.maxLastId);
        }
    }

    firstId = std::max (firstId, 1);
    lastId = std::max (lastId, firstId);
    return { firstId, lastId };
}

int ObjectReceiver::readIdField (const juce::String& text) noexcept
{
    // Each digit step is capped at 1000000000, so a long run of digits cannot overflow int; "
    // -12ab" gives -12 and "abc" gives 0.
    constexpr juce::int64 saturation = 1000000000;

    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;

    // A sign is consumed only when present; getAndAdvance returns it and moves past it.
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;

    while (p.isDigit())
        value = std::min (saturation, value * 10 + (p.getAndAdvance() - '0'));

    return static_cast<int> (negative ? -value : value);
}

int ObjectReceiver::fillWidth (int currentId, int firstId, int lastId, int barWidth) noexcept
{
    // A one-id range would divide by zero: it counts as a range of one step.
    const auto steps = std::max (1, lastId - firstId);
    // Example: id 50 in 1..101 on a bar 200 wide gives 200 / 100 * 49 = 98; id 0 gives a negative
    // width and returns 1; ids past lastId are capped at barWidth.
    const auto width = (static_cast<double> (barWidth) / steps) * (static_cast<double> (currentId) - firstId);

    if (width < 0.0)
        return 1;

    return static_cast<int> (std::min (width, static_cast<double> (barWidth)));
}

//==============================================================================
void ObjectReceiver::start (int objectType, int firstId, int lastId)
{
    // Every counter and the buffer are reset so a new run carries nothing of an earlier one;
    // awaiting stays nothing until requestObject sets it.
    run.active = true;
    run.currentId = firstId;
    run.objectType = objectType;
    run.chunkOffset = 0;
    run.firstId = firstId;
    run.lastId = lastId;
    run.transferState = TransferRunState::receivingRange;
    run.totalSize = 0;
    run.objectBuffer.clear();
    run.awaiting = Awaiting::nothing;
    run.requestedLength = 0;
    run.storedCount = 0;
    run.notStoredCount = 0;
    run.absentCount = 0;

    // If firstId were above lastId, requestObject would end the run at once without sending
    // anything.
    requestObject (objectType, firstId);
}

void ObjectReceiver::cancel() noexcept
{
    // With awaiting cleared every reply handler returns early, and with the run inactive
    // handleMessage and requestObject do nothing.
    run.active = false;
    run.awaiting = Awaiting::nothing;
}

void ObjectReceiver::handleMessage (const uint8_t* message, size_t size)
{
    if (! run.active)
        return;

    switch (TransferMessages::replyCodeOf (message, size))
    {
        case static_cast<int> (TransferReplyCode::objectInformation):
            handleObjectInformation (message, size);
            break;

        case static_cast<int> (TransferReplyCode::dataChunk):
            handleDataChunk (message, size);
            break;

        case static_cast<int> (TransferReplyCode::objectAbsent):
            handleObjectAbsent();
            break;

        default:
            // Error codes, unknown codes and other messages: the run waits.
            break;
    }
}

juce::String ObjectReceiver::getProgressLine() const
{
    const juce::String id (run.currentId);
    // Example: id 12 named "Piano" reads "Receiving ID#: 12 Piano" plus the name's padding; a
    // not-stored report takes precedence, and with no name the line falls back to "Checking...
    // ID#: 12".
    const auto named = objectName.isNotEmpty() ? id + " " + objectName : id;

    if (lineReportsNotStored)
        return "Not stored ID#: " + named;

    if (objectName.isNotEmpty())
        return "Receiving ID#: " + named;

    return "Checking...  ID#: " + id;
}

//==============================================================================
void ObjectReceiver::handleObjectInformation (const uint8_t* message, size_t size)
{
    TransferMessages::ObjectInformation info;

    // Information is accepted only while an object request is outstanding, so a late or repeated
    // information reply after chunks began is dropped.
    if (run.awaiting != Awaiting::objectReply || ! TransferMessages::readObjectInformation (message, size, info))
        return;

    if (info.objectType != run.objectType || info.objectId != run.currentId)
        return;

    // declaredSize holds the object's full size here and is overwritten with each chunk's length
    // later; totalSize keeps the full size for the chunk loop.
    run.declaredSize = info.objectSize;
    objectName = nameFromBytes (info.nameBytes);

    // Every character of the blank-substituted name is below 128, so each one fits a uint8_t
    // unchanged.
    for (size_t i = 0; i < namePrefix.size(); ++i)
        namePrefix[i] = static_cast<uint8_t> (objectName[(int) i]);

    // Any bytes joined for this id by an earlier information reply are dropped before the first
    // chunk is asked for.
    run.objectBuffer.clear();
    run.totalSize = run.declaredSize;

    // An empty object has nothing to fetch or store; asking for 0 bytes
    // would only get a reply that moves nothing.
    if (run.totalSize == 0)
    {
        reportNotStored();
        requestNextId();
        return;
    }

    // The first chunk starts at offset 0 and is no longer than the object or the chunk cap.
    requestChunk (0, std::min (run.totalSize, TransferMessages::maxChunkBytes));
}

void ObjectReceiver::handleDataChunk (const uint8_t* message, size_t size)
{
    TransferMessages::DataChunk chunk;

    if (run.awaiting != Awaiting::chunk || ! TransferMessages::readDataChunk (message, size, chunk))
        return;

    // The expected offset is the count of bytes joined so far, so chunks must arrive in order and
    // a repeated chunk no longer matches.
    const auto joined = static_cast<int> (run.objectBuffer.size());

    if (chunk.objectType != run.objectType || chunk.objectId != run.currentId || chunk.offset != joined
        || chunk.length < 1 || chunk.length > run.requestedLength)
        return;

    run.chunkOffset = chunk.offset;
    run.declaredSize = chunk.length;

    // decoded is a member buffer reused for every chunk; only its first chunk.length bytes are
    // appended below, so any decoded bytes past the requested length are dropped.
    decoded.resize (unpackedSevenBitSize (chunk.packedSize));
    const auto numDecoded = unpackSevenBit (chunk.packedData, chunk.packedSize, decoded.data(), decoded.size());

    // A chunk that holds fewer bytes than it names would leave a hole in the
    // object: it is not stored and the run moves on.
    if (numDecoded < static_cast<size_t> (chunk.length))
    {
        reportNotStored();
        requestNextId();
        return;
    }

    run.objectBuffer.insert (run.objectBuffer.end(), decoded.begin(), decoded.begin() + chunk.length);

    const auto received = static_cast<int> (run.objectBuffer.size());

    if (received < run.totalSize)
    {
        // Each request asks for the smaller of the cap and the bytes still missing: with a cap of
        // 2048, an object of 5000 bytes is fetched as 2048, 2048 and 904.
        requestChunk (received, std::min (TransferMessages::maxChunkBytes, run.totalSize - received));
        return;
    }

    // The last chunk completes the object: it is stored, and the next id is asked for whether
    // storing succeeded or not.
    storeObject();
    requestNextId();
}

void ObjectReceiver::handleObjectAbsent()
{
    // The reply names no id, so it stands for the current one, whether its
    // information or one of its chunks is awaited: an object can go between
    // its information and its chunks, and the run must not stop there.
    if (run.awaiting == Awaiting::nothing)
        return;

    // With the name cleared and the not-stored flag off, the progress line shows the checking form
    // for this id.
    objectName = {};

    // removeRecordPayload is called on the matching bank for the current id; a type without a
    // bank, or a null bank, skips it.
    if (isBankType (run.objectType))
        if (auto* bank = model.bankForType (run.objectType))
            bank->removeRecordPayload (run.currentId);

    ++run.absentCount;
    lineReportsNotStored = false;
    showProgress();
    requestNextId();
}

//==============================================================================
void ObjectReceiver::requestObject (int objectType, int objectId)
{
    if (! run.active)
        return;

    // This is how a run ends normally: requestNextId increments first, so the id after lastId
    // lands here.
    if (objectId > run.lastId)
    {
        endRun();
        return;
    }

    // awaiting is set before sending so that the reply is accepted by handleObjectInformation or
    // handleObjectAbsent.
    run.awaiting = Awaiting::objectReply;
    const auto request = TransferMessages::makeObjectRequest (objectType, objectId);
    sender.sendStoredSysEx (request.data(), static_cast<int> (request.size()));
}

void ObjectReceiver::requestChunk (int offset, int length)
{
    run.chunkOffset = offset;
    // requestedLength is the upper bound handleDataChunk checks the next chunk's length against.
    run.requestedLength = length;
    run.awaiting = Awaiting::chunk;

    // Clearing the flag ends any earlier not-stored report, so the line switches to the receiving
    // form for this object.
    lineReportsNotStored = false;
    showProgress();

    const auto request = TransferMessages::makeChunkRequest (run.objectType, run.currentId, offset, length);
    sender.sendStoredSysEx (request.data(), static_cast<int> (request.size()));
}

void ObjectReceiver::requestNextId()
{
    // awaiting is cleared first so that, when requestObject ends the run instead of sending, no
    // reply is accepted afterwards.
    run.awaiting = Awaiting::nothing;
    ++run.currentId;
    requestObject (run.objectType, run.currentId);
}

void ObjectReceiver::storeObject()
{
    // Objects of types without a bank are received and dropped.
    if (! isBankType (run.objectType))
        return;

    // A null bank and a refused replaceRecord both count as not stored; the 20 name bytes are
    // handed over with the object bytes.
    auto* bank = model.bankForType (run.objectType);
    const juce::MemoryBlock objectBytes (run.objectBuffer.data(), run.objectBuffer.size());

    if (bank != nullptr && bank->replaceRecord (run.currentId, objectBytes, namePrefix.data(), (int) namePrefix.size()))
        ++run.storedCount;
    else
        reportNotStored();
}

void ObjectReceiver::reportNotStored()
{
    ++run.notStoredCount;
    // The flag keeps the line on the not-stored form until requestChunk or an absent object resets
    // it.
    lineReportsNotStored = true;
    showProgress();
}

void ObjectReceiver::showProgress()
{
    if (listener != nullptr)
        listener->receiveProgressChanged();
}

void ObjectReceiver::endRun()
{
    // currentId and totalSize go back to 0, leaving the shared state idle; the listener hears of
    // an end only here, never from cancel.
    run.active = false;
    run.totalSize = 0;
    run.awaiting = Awaiting::nothing;
    run.currentId = 0;

    if (listener != nullptr)
        listener->receiveRunEnded();
}
