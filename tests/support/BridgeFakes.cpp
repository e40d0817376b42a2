/*
 * Records MIDI pieces and status words for tests without allocating once constructed. sendPiece
 * counts every event and copies each event's bytes into a shared pool, keeping an offset and size
 * per message, until either reserved vector is full. sent and describe later rebuild the messages
 * from those offsets. RecordingStatusSink refuses pushes while lockTaken is set and otherwise
 * stores words up to its reserved room.
 */
#include "BridgeFakes.h"

RecordingBridgeOutput::RecordingBridgeOutput (int messageRoom, int byteRoom)
{
    records.reserve ((size_t) messageRoom);
    bytePool.reserve ((size_t) byteRoom);
}

void RecordingBridgeOutput::sendPiece (const juce::MidiBuffer& handedOver, double startMs, double samplesPerSecond)
{
    auto events = 0;
    auto bytes = 0;

    for (const auto metadata : handedOver)
    {
        ++events;
        bytes += metadata.numBytes;
        ++messages;

        // Stores a message only while both vectors have reserved capacity, so push_back and insert
        // never reallocate; messages past that point are still counted in messages.
        if (records.size() < records.capacity() && bytePool.size() + (size_t) metadata.numBytes <= bytePool.capacity())
        {
            // pieces is read before it is incremented below, so the first piece's messages carry
            // piece 0.
            records.push_back ({ (int) bytePool.size(), metadata.numBytes, metadata.samplePosition, pieces, startMs, samplesPerSecond });
            bytePool.insert (bytePool.end(), metadata.data, metadata.data + metadata.numBytes);
        }
    }

    largestPieceEvents = juce::jmax (largestPieceEvents, events);

    // Only pieces with more than one event update the byte maximum, so a piece holding a single
    // message never sets it.
    if (events > 1)
        largestPieceBytes = juce::jmax (largestPieceBytes, bytes);

    ++pieces;
}

std::vector<RecordingBridgeOutput::Sent> RecordingBridgeOutput::sent() const
{
    std::vector<Sent> result;

    for (const auto& r : records)
    {
        Sent s;
        // offset and size were recorded together with the pool bytes, so this range always lies
        // inside bytePool.
        s.bytes.assign (bytePool.begin() + r.offset, bytePool.begin() + r.offset + r.size);
        s.samplePosition = r.samplePosition;
        s.startMs = r.startMs;
        s.samplesPerSecond = r.samplesPerSecond;
        s.piece = r.piece;
        result.push_back (std::move (s));
    }

    return result;
}

juce::String RecordingBridgeOutput::describe() const
{
    juce::StringArray parts;

    for (const auto& r : records)
        parts.add (juce::String::toHexString (bytePool.data() + r.offset, r.size).toUpperCase());

    return parts.joinIntoString (", ");
}

void RecordingBridgeOutput::clear() noexcept
{
    // clear keeps the vectors' capacity, so the reserved room stays available for the next run.
    records.clear();
    bytePool.clear();
    pieces = 0;
    messages = 0;
    largestPieceEvents = 0;
    largestPieceBytes = 0;
}

RecordingStatusSink::RecordingStatusSink (int room)
{
    words.reserve ((size_t) room);
}

bool RecordingStatusSink::tryPushStatusEvents (const juce::uint32* w, int count)
{
    if (lockTaken)
    {
        ++refusals;
        return false;
    }

    // Words past the reserved room are dropped, yet numPushed counts all of them and the push
    // still returns true.
    for (int i = 0; i < count; ++i)
        if (words.size() < words.capacity())
            words.push_back (w[i]);

    numPushed += count;
    return true;
}

juce::String describeMidiBuffer (const juce::MidiBuffer& buffer)
{
    juce::StringArray parts;

    for (const auto metadata : buffer)
        parts.add (juce::String (metadata.samplePosition) + ":" + juce::String::toHexString (metadata.data, metadata.numBytes).toUpperCase());

    return parts.joinIntoString (" ");
}
