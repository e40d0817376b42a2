/*
 * Splits a stream of MIDI messages into bounded pieces and passes each to sendPiece with the
 * send's start time and rate. beginSend resets the piece counters, addToSend flushes before any
 * message that would overflow the limits, and finishSend flushes what remains.
 */
#include "plugin/BridgeOutput.h"

BridgeOutput::BridgeOutput()
{
    piece.ensureSize ((size_t) reservedPieceBytes);
}

void BridgeOutput::send (const juce::MidiBuffer& messages, double startMs, double samplesPerSecond)
{
    beginSend (startMs, samplesPerSecond);

    for (const auto metadata : messages)
        addToSend (metadata.data, metadata.numBytes, metadata.samplePosition);

    finishSend();
}

void BridgeOutput::beginSend (double startMs, double samplesPerSecond) noexcept
{
    piece.clear();
    pieceEvents = 0;
    pieceBytes = 0;
    pieceStartMs = startMs;
    pieceRate = samplesPerSecond;
}

void BridgeOutput::addToSend (const juce::uint8* data, int numBytes, int samplePosition)
{
    if (data == nullptr || numBytes <= 0)
        return;

    // The pieceEvents test keeps an empty piece from being sent. With 250 bytes held, a 10-byte
    // message flushes those first, since 260 exceeds 256.
    if (pieceEvents > 0 && (pieceEvents >= maxEventsPerPiece || pieceBytes + numBytes > maxBytesPerPiece))
        flushPiece();

    piece.addEvent (data, numBytes, samplePosition);
    ++pieceEvents;
    pieceBytes += numBytes;

    // A message that fills a piece on its own goes at once, so that the next
    // one starts a new piece.
    if (numBytes >= maxBytesPerPiece)
        flushPiece();
}

void BridgeOutput::finishSend()
{
    if (pieceEvents > 0)
        flushPiece();
}

void BridgeOutput::flushPiece()
{
    sendPiece (piece, pieceStartMs, pieceRate);
    piece.clear();
    pieceEvents = 0;
    pieceBytes = 0;
}
