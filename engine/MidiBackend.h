#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** An opened MIDI input device. Messages go to the callback given when it was
    opened, on the device's own thread, from start() until stop(). */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;

    /** Returns once no callback is running and none will follow. */
    virtual void stop() = 0;
};

/** An opened MIDI output device with its background sending thread. The
    destructor stops that thread; messages not yet sent are dropped. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual void startBackgroundThread() = 0;

    /** Hands the messages to the sending thread: a message at sample position
        p leaves at millisecondCounterToStartAt + 1000 p / samplesPerSecond,
        messages due at the same time in the order given. */
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer, double millisecondCounterToStartAt, double samplesPerSecond) = 0;
};

/** The operating system's MIDI devices, as the ports see them: the devices of
    each direction by name and identifier, and opening one by identifier.

    Open calls return nullptr for a device that cannot be opened. */
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    /** The callback receives complete messages and, for a long SysEx message,
        the pieces received so far, the way juce::MidiInputCallback does; the
        source argument may be nullptr. The callback must outlive the port. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;

    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;
};
