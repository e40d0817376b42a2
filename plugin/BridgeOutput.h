#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Where the block processing sends what it has for the instrument: the
    engine's open output port.

    Messages of one send share one due time: a message at sample position p
    is due at startMs + 1000 p / samplesPerSecond, and messages due at the
    same time leave in the order given. A send is handed over in pieces that
    the port can take without waiting: at most maxEventsPerPiece messages
    and maxBytesPerPiece message bytes each, except that a single message
    larger than that travels alone. All pieces of a send carry the same due
    time and rate, so splitting changes neither timing nor order.

    The building of a send keeps one piece buffer, given room once at
    construction; use one object from one thread (the audio thread). */
class BridgeOutput
{
public:
    static constexpr int maxEventsPerPiece = 24;
    static constexpr int maxBytesPerPiece = 256;

    /** Room kept for a piece, enough for one long System Exclusive message;
        only a longer one makes the piece buffer grow. */
    static constexpr int reservedPieceBytes = 8192;

    BridgeOutput();
    virtual ~BridgeOutput() = default;

    /** Whether an output port is open to send to. */
    virtual bool isOutputOpen() const = 0;

    /** Hands one piece to the output's sending thread. Must never wait for
        the device or for a lock that another thread may hold long. */
    virtual void sendPiece (const juce::MidiBuffer& piece, double startMs, double samplesPerSecond) = 0;

    //==============================================================================
    /** Sends all messages of the buffer, due from startMs. */
    void send (const juce::MidiBuffer& messages, double startMs, double samplesPerSecond);

    /** Builds a send message by message: begin, add..., finish. */
    void beginSend (double startMs, double samplesPerSecond) noexcept;
    void addToSend (const juce::uint8* data, int numBytes, int samplePosition);
    void finishSend();

private:
    void flushPiece();

    juce::MidiBuffer piece;
    int pieceEvents = 0;
    int pieceBytes = 0;
    double pieceStartMs = 0.0;
    double pieceRate = 1000.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BridgeOutput)
};
