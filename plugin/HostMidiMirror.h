#pragma once

#include "plugin/StatusEventSink.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

/** Shows the host's MIDI in the editor: notes, controllers, pitch bend and
    program changes become `StatusEvent` words for the engine's status queue.

    Words: kind in bits 24-31, channel in bits 16-23, data in bits 0-15. Notes,
    the modulation wheel and pitch bend carry the plain channel (0-15);
    program changes and the other controllers carry the channel plus one.
    Bank select MSB (controller 0) shows nothing; all notes off (123) also
    releases every key of its channel on screen.

    The words of a block wait here until the queue's lock can be had without
    waiting; what the lock refuses stays for the next block, in order. While
    nobody takes them the oldest words give way beyond `capacity`. Fixed
    storage: nothing here allocates. Audio thread only. */
class HostMidiMirror
{
public:
    static constexpr int capacity = 8192;

    /** The most words one message gives: all notes off and its 128 keys. */
    static constexpr int maxWordsPerMessage = 129;

    using Words = std::array<juce::uint32, (size_t) maxWordsPerMessage>;

    HostMidiMirror() = default;

    /** The words for one message, written to out; returns how many. */
    static int statusEventsFor (const juce::uint8* data, int numBytes, Words& out) noexcept;

    /** Queues the words of every message of the host's buffer, in order. */
    void mirror (const juce::MidiBuffer& hostMidi) noexcept;

    /** Queues the words of one message. */
    void mirror (const juce::uint8* data, int numBytes) noexcept;

    /** Hands the waiting words to the sink, oldest first. Returns false when
        the sink refused (its lock was taken); the refused words wait. */
    bool flush (StatusEventSink& sink) noexcept;

    int getNumPending() const noexcept { return count; }

    /** Words that gave way to newer ones since construction. */
    uint64_t getNumDropped() const noexcept { return dropped; }

private:
    void push (juce::uint32 word) noexcept;

    static constexpr int mask = capacity - 1;
    static_assert ((capacity & mask) == 0, "capacity must be a power of two");

    std::array<juce::uint32, (size_t) capacity> ring {};
    int head = 0;
    int count = 0;
    uint64_t dropped = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostMidiMirror)
};
