#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Short MIDI messages waiting for the host's MIDI output, each stamped with
    the millisecond counter at which it was added.

    Whenever a message is added, messages more than maxAgeMs older than it are
    dropped, so a host that stops processing blocks never finds stale notes.
    Fixed storage: neither adding nor moving the content out allocates, so the
    audio thread can drain it. When even the last maxAgeMs hold more than
    capacity messages, the oldest give way. Not synchronised: the owner guards
    it with its lock. */
class ToHostMidiBuffer
{
public:
    static constexpr int capacity = 4096;
    static constexpr juce::uint32 maxAgeMs = 500;

    struct Message
    {
        juce::uint32 stamp = 0;
        juce::uint8 bytes[3] {};
        juce::uint8 numBytes = 0;

        juce::MidiMessage toMidiMessage() const;
    };

    ToHostMidiBuffer();

    /** Adds a message of 1 to 3 bytes stamped now, then drops every message
        stamped more than maxAgeMs before now (counter wrap-around included).
        Stamps are expected in the order of adding, as the engine takes them
        under its lock. Other sizes are ignored and return false. */
    bool add (juce::uint32 now, const juce::uint8* data, int numBytes) noexcept;

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }

    /** The message at a position, 0 being the oldest. */
    const Message& operator[] (int index) const noexcept { return slots[(size_t) ((head + index) & mask)]; }

    /** Replaces the destination's content with this buffer's and empties this one. */
    void moveAllTo (ToHostMidiBuffer& destination) noexcept;

    void clear() noexcept;

private:
    static constexpr int mask = capacity - 1;

    void dropOldest() noexcept;

    std::array<Message, (size_t) capacity> slots;
    int head = 0;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToHostMidiBuffer)
};
