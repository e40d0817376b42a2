#include "engine/JuceMidiBackend.h"
#include "engine/MIDI_PORTS_Control.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/StandInMidiDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

// The plug-in's own backend, on a machine without a sound system: it starts,
// finds no device, opens nothing and drops every send quietly.
TEST (JuceMidiBackend, StartsWithEmptyDeviceListsWithoutASoundSystem)
{
    if (juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP() << "this machine has a MIDI sequencer";

    JuceMidiBackend backend;
    EXPECT_TRUE (backend.getAvailableInputs().isEmpty());
    EXPECT_TRUE (backend.getAvailableOutputs().isEmpty());
    EXPECT_EQ (backend.openOutput ("no such device"), nullptr);

    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    EXPECT_TRUE (ports.getDeviceList (true).isEmpty());
    EXPECT_TRUE (ports.getDeviceList (false).isEmpty());

    ports.openOutput (0);
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_EQ (ports.getSelectedOutput(), -1);
    EXPECT_TRUE (ports.getOutputNames().isEmpty());

    ports.sendNow (InstrumentProtocol::identityRequest.data(), 6);
    ports.sendProgramSelect (0, 5);
    ports.timerCallback();
    EXPECT_EQ (ports.getDroppedSendCount(), 0u);
}

namespace
{
using Bytes = std::vector<uint8_t>;

juce::MidiBuffer bufferOf (const std::vector<std::pair<Bytes, int>>& messages)
{
    juce::MidiBuffer buffer;

    for (const auto& [bytes, position] : messages)
        buffer.addEvent (bytes.data(), (int) bytes.size(), position);

    return buffer;
}

Bytes sysEx (int dataBytes, uint8_t fill)
{
    Bytes bytes ((size_t) dataBytes + 2, fill);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

/** The engine's side of the input: what reaches it. */
struct RecordingCallback : public juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        complete.emplace_back (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int numBytesSoFar, double) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        partialSizes.push_back (numBytesSoFar);
    }

    std::mutex mutex;
    std::vector<Bytes> complete;
    std::vector<int> partialSizes;
};
} // namespace

// The audio thread hands blocks over; the port's own thread sends each
// message at its time, in due-time order, and the caller allocates nothing.
TEST (JuceMidiBackendOutput, SendsAtTheDueTimesOnItsOwnThreadWithoutAllocatingForTheCaller)
{
    StandInMidiDevices devices;
    JuceMidiBackend backend (devices);
    auto port = backend.openOutput (StandInMidiDevices::outputId);
    ASSERT_NE (port, nullptr);

    // 1000 positions per second: a position is a millisecond.
    const auto later = bufferOf ({ { { 0x90, 60, 100 }, 0 }, { sysEx (300, 0x22), 40 }, { { 0x80, 60, 0 }, 40 } });
    const auto sooner = bufferOf ({ { { 0xB0, 7, 1 }, 0 }, { { 0xF8 }, 10 } });
    const auto start = juce::Time::getMillisecondCounterHiRes();
    long long allocations = -1;
    std::thread::id audioThread;
    std::atomic<bool> handedOver { false }, checked { false };

    // The audio thread stays alive until the sends are looked at, so that no
    // other thread can take its identity.
    std::thread audio ([&]
                       {
                           audioThread = std::this_thread::get_id();
                           {
                               const ScopedAllocationCount count;
                               port->sendBlockOfMessages (later, start + 60.0, 1000.0);
                               port->sendBlockOfMessages (sooner, start + 20.0, 1000.0);
                               allocations = count.count();
                           }
                           handedOver = true;
                           while (! checked)
                               juce::Thread::sleep (1); });

    while (! handedOver)
        juce::Thread::sleep (1);

    // Started only now, so that a slow machine cannot let the first message
    // fall due before the second block is handed over.
    port->startBackgroundThread();
    const auto delivered = devices.waitForSent (5);
    const auto sent = devices.getSent();
    checked = true;
    audio.join();

    EXPECT_EQ (allocations, 0);
    ASSERT_TRUE (delivered);
    const std::vector<std::pair<Bytes, double>> expected { { { 0xB0, 7, 1 }, 20.0 },
                                                           { { 0xF8 }, 30.0 },
                                                           { { 0x90, 60, 100 }, 60.0 },
                                                           { sysEx (300, 0x22), 100.0 },
                                                           { { 0x80, 60, 0 }, 100.0 } };
    ASSERT_EQ (sent.size(), expected.size());

    for (size_t i = 0; i < sent.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (sent[i].bytes, expected[i].first);
        EXPECT_DOUBLE_EQ (sent[i].dueMs, start + expected[i].second);
        // Never early; how late is the machine's business.
        EXPECT_GE (sent[i].sentMs, sent[i].dueMs);
        EXPECT_NE (sent[i].thread, audioThread);
        EXPECT_NE (sent[i].thread, std::this_thread::get_id());
    }

    EXPECT_EQ (backend.getDroppedOutputMessages(), 0u);
}

// Closing the port does not wait for the next message's time.
TEST (JuceMidiBackendOutput, ClosingDoesNotWaitForTheNextDueTime)
{
    StandInMidiDevices devices;
    JuceMidiBackend backend (devices);
    auto port = backend.openOutput (StandInMidiDevices::outputId);
    port->startBackgroundThread();
    // Due at the hang limit: a close that waited for it would take that long,
    // and no close that does not wait takes so long on any machine.
    const auto due = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
    port->sendBlockOfMessages (bufferOf ({ { { 0xFA }, 0 } }), due, 1000.0);
    juce::Thread::sleep (20); // the sender is asleep until the message is due

    port.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes(), due);
    EXPECT_EQ (devices.getSentCount(), 0u);
    EXPECT_EQ (devices.outputCloses.load(), 1);
}

// A full FIFO drops whole blocks at once, never waits and never allocates;
// what it took goes out in order.
TEST (JuceMidiBackendOutput, AFullFifoDropsWholeBlocksAndKeepsTheOrderOfTheRest)
{
    StandInMidiDevices devices;
    JuceMidiBackend backend (devices);
    auto port = backend.openOutput (StandInMidiDevices::outputId);
    constexpr int blocks = 400;
    std::vector<juce::MidiBuffer> buffers;

    for (int b = 0; b < blocks; ++b)
        buffers.push_back (bufferOf ({ { sysEx (1000, (uint8_t) (b % 128)), 0 }, { { 0xB0, 7, (uint8_t) (b % 128) }, 0 } }));

    const auto due = juce::Time::getMillisecondCounterHiRes();

    {
        const ScopedAllocationCount count;

        for (const auto& buffer : buffers) // the sending thread is not running yet
            port->sendBlockOfMessages (buffer, due, 1000.0);

        EXPECT_EQ (count.count(), 0);
    }

    const auto dropped = backend.getDroppedOutputMessages();
    EXPECT_GT (dropped, 0u);
    EXPECT_EQ (dropped % 2, 0u);
    const auto taken = (size_t) (2 * blocks) - (size_t) dropped;

    port->startBackgroundThread();
    ASSERT_TRUE (devices.waitForSent (taken));
    const auto sent = devices.getSent();
    ASSERT_EQ (sent.size(), taken);

    for (size_t i = 0; i < taken; ++i)
        EXPECT_EQ (sent[i].bytes.back() == 0xF7 ? sent[i].bytes[1] : sent[i].bytes[2], (uint8_t) ((i / 2) % 128)) << i;

    // Once sent, there is room again.
    port->sendBlockOfMessages (buffers.front(), due, 1000.0);
    EXPECT_TRUE (devices.waitForSent (taken + 2));
    EXPECT_EQ (backend.getDroppedOutputMessages(), dropped);
}

// JUCE's ALSA reader shows a SysEx message that has not ended only to
// handlePartialSysexMessage, growing its buffer with every piece. Past the
// limit the message is dropped for good: nothing more of it reaches the
// engine, and every device is closed and opened again on the message thread
// (while the reader goes on calling).
TEST (JuceMidiBackendInput, AnUnendedSysExPastTheLimitIsDroppedAndTheDevicesReopened)
{
    StandInMidiDevices devices;
    JuceMidiBackend backend (devices);
    RecordingCallback engine;
    auto output = backend.openOutput (StandInMidiDevices::outputId);
    auto input = backend.openInput (StandInMidiDevices::inputId, engine);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (input, nullptr);
    output->startBackgroundThread();
    input->start();

    auto* reader = devices.startedInput();
    ASSERT_NE (reader, nullptr);

    constexpr int limit = JuceMidiBackend::maxSysExSize;
    constexpr int piece = 4096;
    const auto runaway = sysEx (3 * limit, 0x11);
    std::atomic<bool> reopened { false };

    std::thread juceReader ([&]
                            {
                                int soFar = piece;

                                for (; soFar <= limit + piece; soFar += piece)
                                    reader->handlePartialSysexMessage (nullptr, runaway.data(), soFar, 0.0);

                                reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xF8, 0.0));

                                for (; ! reopened && soFar < (int) runaway.size(); soFar += piece)
                                    reader->handlePartialSysexMessage (nullptr, runaway.data(), soFar, 0.0);

                                reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (runaway.data(), (int) runaway.size(), 0.0)); });

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return devices.inputOpens == 2 && devices.outputOpens == 2; }));
    reopened = true;
    juceReader.join();

    std::vector<int> pieces;

    for (int soFar = piece; soFar <= limit; soFar += piece)
        pieces.push_back (soFar);

    {
        const std::lock_guard<std::mutex> lock (engine.mutex);
        EXPECT_EQ (engine.partialSizes, pieces);
        EXPECT_EQ (engine.complete, (std::vector<Bytes> { { 0xF8 } }));
    }

    EXPECT_EQ (backend.getDroppedSysExMessages(), 1u);
    EXPECT_EQ (devices.inputCloses.load(), 1);
    EXPECT_EQ (devices.outputCloses.load(), 1);

    // The devices work as before: the input is started again, the next
    // message comes through whole, a whole one past the limit does not, and
    // the output sends.
    reader = devices.startedInput();
    ASSERT_NE (reader, nullptr);
    const auto reply = sysEx (20, 0x33);
    const auto tooLong = sysEx (limit, 0x44);
    reader->handlePartialSysexMessage (nullptr, reply.data(), 10, 0.0);
    reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (reply.data(), (int) reply.size(), 0.0));
    reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (tooLong.data(), (int) tooLong.size(), 0.0));

    {
        const std::lock_guard<std::mutex> lock (engine.mutex);
        EXPECT_EQ (engine.partialSizes.back(), 10);
        EXPECT_EQ (engine.complete.back(), reply);
    }

    EXPECT_EQ (backend.getDroppedSysExMessages(), 2u);
    output->sendBlockOfMessages (bufferOf ({ { { 0xFC }, 0 } }), juce::Time::getMillisecondCounterHiRes(), 1000.0);
    EXPECT_TRUE (devices.waitForSent (1));
}

// JUCE's reader reads whether an input is started just before it calls, and
// stopping JUCE's input neither locks that out nor waits for the call: a
// call may still come after stop(), and must reach nothing.
TEST (JuceMidiBackendInput, ACallOfJucesReaderAfterStopReachesNothing)
{
    StandInMidiDevices devices;
    JuceMidiBackend backend (devices);
    RecordingCallback engine;
    auto input = backend.openInput (StandInMidiDevices::inputId, engine);
    ASSERT_NE (input, nullptr);
    input->start();

    auto* reader = devices.startedInput();
    ASSERT_NE (reader, nullptr);
    input->stop();

    // JUCE's device reads on until the port closes: stopping JUCE's last
    // started input ends the reader thread that all inputs share without
    // waiting for it, and JUCE never reads an input started before that
    // thread has ended (a new instance's, say).
    EXPECT_EQ (devices.startedInput(), reader);

    // A message, and a SysEx message past the limit, whose dropping would
    // post the reopening of the devices.
    const auto runaway = sysEx (JuceMidiBackend::maxSysExSize, 0x11);
    reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xF8, 0.0));
    reader->handlePartialSysexMessage (nullptr, runaway.data(), (int) runaway.size(), 0.0);

    {
        const std::lock_guard<std::mutex> lock (engine.mutex);
        EXPECT_TRUE (engine.complete.empty());
        EXPECT_TRUE (engine.partialSizes.empty());
    }

    EXPECT_EQ (backend.getDroppedSysExMessages(), 0u);

    // Started again, it passes messages on as before.
    input->start();
    reader = devices.startedInput();
    ASSERT_NE (reader, nullptr);
    reader->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xF8, 0.0));

    {
        const std::lock_guard<std::mutex> lock (engine.mutex);
        EXPECT_EQ (engine.complete, (std::vector<Bytes> { { 0xF8 } }));
    }

    input.reset();
    EXPECT_EQ (devices.startedInput(), nullptr);
    EXPECT_EQ (devices.inputCloses.load(), 1);
}
