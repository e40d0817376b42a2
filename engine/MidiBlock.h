#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <cstring>

/** A short list of complete MIDI messages that leave together: every send to
    the instrument is one of these, handed to the output in one call with one
    due time, so that its messages reach the wire in order and unbroken.

    Fixed capacity and no heap: a block can be built on the audio thread and
    copied into a preallocated queue slot. add() refuses what does not fit
    and leaves the block as it was. */
class MidiBlock
{
public:
    static constexpr int maxEvents = 24;
    static constexpr int maxBytes = 256;

    /** Appends one complete message at a sample position. Returns false, and
        changes nothing, when the bytes are empty or the block is full. */
    bool add (const uint8_t* bytes, int size, int samplePosition = 0) noexcept
    {
        if (bytes == nullptr || size <= 0 || numEvents >= maxEvents || numBytes + size > maxBytes)
            return false;

        std::memcpy (data.data() + numBytes, bytes, (size_t) size);
        events[(size_t) numEvents] = { (uint16_t) numBytes, (uint16_t) size, samplePosition };
        numBytes += size;
        ++numEvents;
        return true;
    }

    bool add (std::initializer_list<uint8_t> bytes, int samplePosition = 0) noexcept
    {
        return add (bytes.begin(), (int) bytes.size(), samplePosition);
    }

    /** Appends every message of the buffer; false (the block unchanged) when
        they do not all fit. */
    bool addAll (const juce::MidiBuffer& buffer) noexcept
    {
        const auto savedEvents = numEvents;
        const auto savedBytes = numBytes;

        for (const auto metadata : buffer)
        {
            if (! add (metadata.data, metadata.numBytes, metadata.samplePosition))
            {
                numEvents = savedEvents;
                numBytes = savedBytes;
                return false;
            }
        }

        return true;
    }

    void clear() noexcept
    {
        numEvents = 0;
        numBytes = 0;
    }

    bool isEmpty() const noexcept { return numEvents == 0; }
    int getNumEvents() const noexcept { return numEvents; }
    int getNumBytes() const noexcept { return numBytes; }

    const uint8_t* eventData (int index) const noexcept { return data.data() + events[(size_t) index].offset; }
    int eventSize (int index) const noexcept { return events[(size_t) index].size; }
    int eventPosition (int index) const noexcept { return events[(size_t) index].samplePosition; }

    /** Replaces the buffer's content with the block's messages. A buffer that
        was given room beforehand does not allocate here. */
    void writeTo (juce::MidiBuffer& buffer) const
    {
        buffer.clear();

        for (int i = 0; i < numEvents; ++i)
            buffer.addEvent (eventData (i), eventSize (i), eventPosition (i));
    }

    /** When the first message is due, in milliseconds of the system's
        millisecond counter, and how many sample positions make a second. */
    double dueMs = 0.0;
    double sampleRate = 1000.0;

private:
    struct Event
    {
        uint16_t offset;
        uint16_t size;
        int32_t samplePosition;
    };

    std::array<uint8_t, maxBytes> data {};
    std::array<Event, maxEvents> events {};
    int numEvents = 0;
    int numBytes = 0;
};
