/*
 * Stands in for one MIDI input and one MIDI output. openInput and openOutput accept only the fixed
 * ids and return objects that keep a reference back to these devices, so the devices must outlive
 * every input and output they open. One mutex guards the record of sent messages, the open input's
 * callback and whether that input is started. The open and close counters are atomics. A test
 * reads what was sent through getSent or waitForSent, and delivers input by calling the callback
 * that startedInput returns.
 */
#pragma once

#include "engine/JuceMidiBackend.h"
#include "tests/support/MessageWaits.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/** The devices behind JuceMidiBackend on a machine without a sound system:
    one input and one output, in place of juce::MidiInput and
    juce::MidiOutput. The output records every message it is made to send;
    the input gives the test the callback that JUCE's reader would call.
    Counts how often each is opened and closed. */
class StandInMidiDevices : public JuceMidiBackend::Devices
{
public:
    // The ids that the device lists report; opening any other id gives nullptr, and the open count
    // is left as it was.
    static constexpr const char* inputId = "stand-in-in";
    static constexpr const char* outputId = "stand-in-out";

    struct Sent
    {
        std::vector<uint8_t> bytes;
        double dueMs = 0.0; // the message's time stamp
        // Taken from the high-resolution millisecond counter when sendMessageNow ran, to compare
        // with dueMs.
        double sentMs = 0.0;
        // Lets a test check which thread did the sending.
        std::thread::id thread;
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return { juce::MidiDeviceInfo ("Stand-in", inputId) }; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Stand-in", outputId) }; }

    std::unique_ptr<Input> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        if (identifier != inputId)
            return nullptr;

        ++inputOpens;
        return std::make_unique<StandInInput> (*this, callback);
    }

    std::unique_ptr<Output> openOutput (const juce::String& identifier) override
    {
        if (identifier != outputId)
            return nullptr;

        ++outputOpens;
        return std::make_unique<StandInOutput> (*this);
    }

    // Returns a copy made under the lock, so a test can read it while another thread keeps
    // sending.
    std::vector<Sent> getSent() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return sent;
    }

    size_t getSentCount() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return sent.size();
    }

    // Polls every millisecond. waitForSent(3) returns true once the third message is recorded, and
    // false once the timeout has passed with fewer recorded.
    bool waitForSent (size_t count, int timeoutMs = hangLimitMilliseconds) const
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (getSentCount() < count)
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            juce::Thread::sleep (1);
        }

        return true;
    }

    /** What JUCE's reader would call: the callback of the open input, while
        it is started; nullptr otherwise. */
    juce::MidiInputCallback* startedInput() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // An input that is open but not started, or no input at all, gives nullptr.
        return inputStarted ? inputCallback : nullptr;
    }

    // Raised as inputs and outputs are opened and destroyed, so a test can compare opens with
    // closes.
    std::atomic<int> inputOpens { 0 }, inputCloses { 0 }, outputOpens { 0 }, outputCloses { 0 };

private:
    struct StandInInput : public Input
    {
        StandInInput (StandInMidiDevices& d, juce::MidiInputCallback& callback)
            : devices (d)
        {
            const std::lock_guard<std::mutex> lock (devices.mutex);
            devices.inputCallback = &callback;
        }

        ~StandInInput() override
        {
            // Clears the started flag before the callback goes, so startedInput never returns a
            // callback that is being torn down.
            stop();
            const std::lock_guard<std::mutex> lock (devices.mutex);
            devices.inputCallback = nullptr;
            ++devices.inputCloses;
        }

        void start() override { setStarted (true); }
        void stop() override { setStarted (false); }

        void setStarted (bool started)
        {
            const std::lock_guard<std::mutex> lock (devices.mutex);
            devices.inputStarted = started;
        }

        StandInMidiDevices& devices;
    };

    struct StandInOutput : public Output
    {
        explicit StandInOutput (StandInMidiDevices& d)
            : devices (d)
        {
        }

        ~StandInOutput() override { ++devices.outputCloses; }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const auto* raw = message.getRawData();
            // Copies the raw bytes, the time stamp, the time now and the thread before taking the
            // lock, so the lock is held only for the push.
            Sent s { std::vector<uint8_t> (raw, raw + message.getRawDataSize()), message.getTimeStamp(), juce::Time::getMillisecondCounterHiRes(), std::this_thread::get_id() };
            const std::lock_guard<std::mutex> lock (devices.mutex);
            devices.sent.push_back (std::move (s));
        }

        StandInMidiDevices& devices;
    };

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::vector<Sent> sent;
    juce::MidiInputCallback* inputCallback = nullptr;
    bool inputStarted = false;
};
