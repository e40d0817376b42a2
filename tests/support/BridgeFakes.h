#pragma once

#include "plugin/BridgeOutput.h"
#include "plugin/StatusEventSink.h"

#include <cstdint>
#include <vector>

/** An output port that records every message handed to it, with the due time
    worked out from its piece's start and rate. Storage is given room at
    construction; beyond it messages are only counted, so recording never
    allocates. */
class RecordingBridgeOutput : public BridgeOutput
{
public:
    struct Sent
    {
        std::vector<uint8_t> bytes;
        int samplePosition = 0;
        double startMs = 0.0;
        double samplesPerSecond = 0.0;
        int piece = 0;

        double dueMs() const { return startMs + 1000.0 * samplePosition / samplesPerSecond; }
    };

    explicit RecordingBridgeOutput (int messageRoom = 4096, int byteRoom = 1 << 16);

    bool isOutputOpen() const override { return open; }
    void sendPiece (const juce::MidiBuffer& handedOver, double startMs, double samplesPerSecond) override;

    /** The recorded messages (builds copies; not for loops that must not allocate). */
    std::vector<Sent> sent() const;

    /** Every recorded message's bytes, one after the other, as text "F8, FB, F2 00 00". */
    juce::String describe() const;

    void clear() noexcept;

    int numPieces() const noexcept { return pieces; }
    int numMessages() const noexcept { return messages; }
    int maxEventsInAPiece() const noexcept { return largestPieceEvents; }
    int maxBytesInAPiece() const noexcept { return largestPieceBytes; }

    bool open = true;

private:
    struct Record
    {
        int offset, size, samplePosition, piece;
        double startMs, samplesPerSecond;
    };

    std::vector<Record> records;
    std::vector<uint8_t> bytePool;
    int pieces = 0;
    int messages = 0;
    int largestPieceEvents = 0;
    int largestPieceBytes = 0;
};

/** A status queue that records the words pushed, and can refuse while the
    test pretends another thread holds its lock. Room is given at
    construction; beyond it words are only counted. */
class RecordingStatusSink : public StatusEventSink
{
public:
    explicit RecordingStatusSink (int room = 1 << 16);

    bool tryPushStatusEvents (const juce::uint32* words, int count) override;

    std::vector<juce::uint32> words;
    long long numPushed = 0;
    int refusals = 0;
    bool lockTaken = false;
};

/** A message as the stamped to-host buffer holds it. */
struct StampedMessage
{
    juce::uint32 stamp = 0;
    juce::uint8 bytes[3] {};
    juce::uint8 numBytes = 0;
};

/** Text of a MIDI buffer's messages with their positions: "0:FC 0:F2 00 00 919:F8". */
juce::String describeMidiBuffer (const juce::MidiBuffer& buffer);
