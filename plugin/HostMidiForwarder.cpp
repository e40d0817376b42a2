#include "plugin/HostMidiForwarder.h"

namespace
{
// Data bytes a channel message carries, by status nibble 0x8 to 0xE.
constexpr int channelDataBytes[] = { 2, 2, 2, 2, 1, 1, 2 };

// The controllers that reach the instrument: bank select (0 and 32) and the
// modulation wheel (1).
constexpr int forwardedControllers[] = { 0, 1, 32 };
} // namespace

bool HostMidiForwarder::isCompleteChannelMessage (const juce::uint8* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes <= 0 || data[0] < 0x80 || data[0] >= 0xF0)
        return false;

    if (numBytes != 1 + channelDataBytes[(data[0] >> 4) - 8])
        return false;

    for (int i = 1; i < numBytes; ++i)
        if (data[i] >= 0x80)
            return false;

    return true;
}

bool HostMidiForwarder::isForwarded (const juce::uint8* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes <= 0)
        return false;

    const auto status = data[0];

    if (status < 0x80)
        return false;

    if (status >= 0xF0)
        return true; // system exclusive and system messages go as they are

    if (! isCompleteChannelMessage (data, numBytes))
        return false;

    if ((status & 0xF0) != 0xB0)
        return true;

    for (const auto controller : forwardedControllers)
        if (data[1] == controller)
            return true;

    return false;
}

int HostMidiForwarder::forward (const juce::MidiBuffer& hostMidi, bool forwardingOn, BridgeOutput& output, double startMs, double sampleRate)
{
    if (! forwardingOn || hostMidi.isEmpty() || ! output.isOutputOpen())
        return 0;

    auto forwarded = 0;
    output.beginSend (startMs, sampleRate);

    for (const auto metadata : hostMidi)
    {
        if (isForwarded (metadata.data, metadata.numBytes))
        {
            output.addToSend (metadata.data, metadata.numBytes, metadata.samplePosition);
            ++forwarded;
        }
    }

    output.finishSend();
    return forwarded;
}
