#include "engine/MIDI_PORTS_Control.h"
#include "params/ParameterTable.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** An output that only counts what it is handed, allocating nothing, so that
    what is counted here is the ports' own work. Opening it can be made slow. */
class CountingBackend : public MidiBackend
{
public:
    struct Output : public MidiOutputPort
    {
        explicit Output (CountingBackend& b)
            : backend (b)
        {
        }
        void startBackgroundThread() override {}

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override
        {
            backend.blocks.fetch_add (1);
            backend.messages.fetch_add (buffer.getNumEvents());
        }

        CountingBackend& backend;
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Counting", "counting") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        opening = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (openDelayMs.load()));
        opening = false;
        return std::make_unique<Output> (*this);
    }

    std::atomic<int> blocks { 0 }, messages { 0 }, openDelayMs { 0 };
    std::atomic<bool> opening { false };
};

const ParameterTable& table()
{
    static const auto built = []
    {
        auto t = std::make_unique<ParameterTable>();
        t->build();
        return t;
    }();

    return *built;
}

/** Every kind of send a host's automation can make, in one go. */
void sendEveryKind (MIDI_PORTS_Control& ports, int value)
{
    for (auto row : { ParameterTable::mixerRowOf (2, MixerRow::level),
                      ParameterTable::mixerRowOf (2, MixerRow::pan),
                      ParameterTable::mixerRowOf (2, MixerRow::program),
                      ParameterTable::mixerRowOf (2, MixerRow::program),
                      ParameterTable::controllerRowOf (2, 74),
                      ParameterTable::globalRowOf (GlobalRow::multi),
                      ParameterTable::globalRowOf (GlobalRow::playingMode) })
    {
        const auto message = InstrumentProtocol::buildParameterMessage (InstrumentProtocol::ParameterRowColumns::of (table(), row), value);
        ports.sendParameterMessage (message, 10, 48000.0);
    }
}
} // namespace

TEST (PortsAllocation, AudioThreadSendsAllocateNothing)
{
    CountingBackend backend;
    MIDI_PORTS_Control ports (backend);
    ports.setTimerDrivenByHand (true); // the juce::Timer is JUCE's to run
    ports.updateDeviceList (false);
    ports.openOutput (0);
    table();

    const MIDI_PORTS_Control::NonBlockingSends audioThread;

    // The lock is free: the block is handed on at once.
    {
        const ScopedAllocationCount count;
        sendEveryKind (ports, 1);
        EXPECT_EQ (count.count(), 0);
    }

    EXPECT_EQ (backend.blocks.load(), 7);

    // Another thread holds the lock while it opens a device: the blocks go
    // into the queue and reach the new output when the open is done.
    backend.openDelayMs = 200;
    std::thread opener ([&]
                        { ports.openOutput (0); });

    while (! backend.opening)
        std::this_thread::yield();

    {
        const ScopedAllocationCount count;
        sendEveryKind (ports, 2);
        EXPECT_EQ (count.count(), 0);
    }

    EXPECT_TRUE (backend.opening);
    opener.join();
    EXPECT_EQ (backend.blocks.load(), 12); // the held program selects wait for the timer
    EXPECT_EQ (ports.getDroppedSendCount(), 0u);
}
