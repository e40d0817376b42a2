#include "engine/MIDI_PORTS_Control.h"
#include "params/ParameterTable.h"
#include "standins/VirtualMidiBackend.h"
#include "support/InstrumentEmulator.h"
#include "support/MessagePump.h"
#include "support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace
{
using Bytes = std::vector<uint8_t>;

/** An input callback that keeps what it is given, and on which thread. */
class InputRecorder : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        complete.emplace_back (message.getRawData(), message.getRawData() + message.getRawDataSize());
        threads.push_back (std::this_thread::get_id());
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int numBytesSoFar, double) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        partialSizes.push_back (numBytesSoFar);
        partialStartsWithF0.push_back (numBytesSoFar > 0 && data[0] == 0xF0);
    }

    std::vector<Bytes> getComplete()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return complete;
    }

    std::mutex mutex;
    std::vector<Bytes> complete;
    std::vector<std::thread::id> threads;
    std::vector<int> partialSizes;
    std::vector<bool> partialStartsWithF0;
};

Bytes messageBytes (const VirtualMidiBackend::RecordedBlock& block, size_t index)
{
    return block.messages[index].bytes;
}

InstrumentProtocol::ParameterMessage levelEdit (int channel, int value)
{
    // Built once, before any thread reads it.
    static const auto table = []
    {
        auto t = std::make_unique<ParameterTable>();
        t->build();
        return t;
    }();

    return InstrumentProtocol::buildParameterMessage (InstrumentProtocol::ParameterRowColumns::of (*table, ParameterTable::mixerRowOf (channel, MixerRow::level)), value);
}

struct PortsFixture : public ::testing::Test
{
    PortsFixture()
    {
        backend.addOutput ("Out A", "out-a");
        backend.addOutput ("Out B", "out-b");
        backend.addOutput ("Out C", "out-c");
        backend.addInput ("In A", "in-a");
        backend.addInput ("In B", "in-b");
    }

    VirtualMidiBackend backend;
    std::unique_ptr<MIDI_PORTS_Control> ports = std::make_unique<MIDI_PORTS_Control> (backend);

    void sendMarker (uint8_t value)
    {
        const uint8_t message[] { 0xB0, 0x07, value };
        ports->sendNow (message, 3);
    }

    juce::StringArray listNames (bool isInput) const
    {
        juce::StringArray names;

        for (auto* entry : ports->getDeviceList (isInput))
            names.add (entry->deviceInfoName);

        return names;
    }
};

/** One output device whose every block takes as long as asked, so that
    senders can outrun it; it keeps each block's tag (sender, sequence) in
    the order the blocks reach it. The hooks run on the thread that hands the
    block on or opens the device, under the ports' lock. */
class PortsSlowOutputBackend : public MidiBackend
{
public:
    struct Tag
    {
        int sender, sequence;
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Slow", "slow") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        if (whileOpening)
            whileOpening();

        return std::make_unique<Port> (*this);
    }

    std::vector<Tag> getTags()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return tags;
    }

    // Set before any sender starts.
    std::function<void()> whileOpening;
    std::function<void (int blockIndex)> whileSending;
    std::chrono::microseconds workPerBlock { 0 };

    std::atomic<int> blockCount { 0 };

private:
    struct Port : public MidiOutputPort
    {
        explicit Port (PortsSlowOutputBackend& b)
            : owner (b)
        {
        }
        void startBackgroundThread() override {}
        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override { owner.receive (buffer); }
        PortsSlowOutputBackend& owner;
    };

    void receive (const juce::MidiBuffer& buffer)
    {
        // Busy, not asleep: a sleep lasts far longer than asked for.
        const auto end = std::chrono::steady_clock::now() + workPerBlock;

        while (std::chrono::steady_clock::now() < end)
        {
        }

        Tag tag { -1, -1 };

        for (const auto metadata : buffer)
            if (metadata.numBytes == 7 && metadata.data[0] == 0xF0 && metadata.data[1] == 0x7D)
                tag = { metadata.data[2], (metadata.data[3] << 14) | (metadata.data[4] << 7) | metadata.data[5] };

        {
            const std::lock_guard<std::mutex> lock (mutex);
            tags.push_back (tag);
        }

        if (whileSending)
            whileSending (blockCount.load());

        ++blockCount;
    }

    std::mutex mutex;
    std::vector<Tag> tags;
};

void sendTaggedBlock (MIDI_PORTS_Control& ports, int sender, int sequence)
{
    MidiBlock block;
    block.add ({ 0xF0, 0x7D, (uint8_t) sender, (uint8_t) ((sequence >> 14) & 0x7F), (uint8_t) ((sequence >> 7) & 0x7F), (uint8_t) (sequence & 0x7F), 0xF7 });
    ports.sendAtOnce (block);
}

/** Waits (without the message loop) until the flag is set; false when the
    hang limit is up first. */
bool waitForFlag (const std::atomic<bool>& flag)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

    while (! flag.load())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::yield();
    }

    return true;
}

/** Each sender's sequences in the order they reached the device. */
std::map<int, std::vector<int>> sequencesBySender (const std::vector<PortsSlowOutputBackend::Tag>& tags)
{
    std::map<int, std::vector<int>> bySender;

    for (const auto& tag : tags)
        bySender[tag.sender].push_back (tag.sequence);

    return bySender;
}

/** A sender's sequences must rise: none lost in between is fine (a full
    queue drops), one out of turn is not. */
void expectEachSenderInOrder (const std::map<int, std::vector<int>>& bySender)
{
    for (const auto& [sender, sequences] : bySender)
    {
        const auto outOfTurn = std::adjacent_find (sequences.begin(), sequences.end(), std::greater_equal<int>());

        if (outOfTurn != sequences.end())
            ADD_FAILURE() << "sender " << sender << ": " << *outOfTurn << " went out before " << *(outOfTurn + 1);
    }
}
} // namespace

//==============================================================================
TEST_F (PortsFixture, ListsFollowTheSystemAndOpenByIndex)
{
    EXPECT_EQ (ports->getDeviceList (false).size(), 0);
    ports->updateDeviceList (false);
    ports->updateDeviceList (true);
    EXPECT_EQ (listNames (false), juce::StringArray ({ "Out A", "Out B", "Out C" }));
    EXPECT_EQ (listNames (true), juce::StringArray ({ "In A", "In B" }));

    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), -1);
    EXPECT_EQ (ports->getThirdPortIndex(), -1);

    ports->openOutput (1);
    EXPECT_TRUE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), 1);
    EXPECT_EQ (ports->getOutputNames(), juce::StringArray ({ "Out A", "Out B", "Out C" }));
    EXPECT_EQ (backend.getOpenCount ("out-b", false), 1);

    sendMarker (1);
    ASSERT_EQ (backend.getRecordedBlocks ("out-b").size(), 1u);
    EXPECT_EQ (messageBytes (backend.getRecordedBlocks ("out-b")[0], 0), (Bytes { 0xB0, 0x07, 0x01 }));

    // An index outside the list opens nothing and leaves nothing open.
    ports->openOutput (3);
    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), -1);
    EXPECT_EQ (backend.getOpenOutputCount(), 0);

    sendMarker (2);
    EXPECT_EQ (backend.getRecordedBlocks ("out-b").size(), 1u);

    // A device that does not open leaves the direction closed.
    backend.setFailToOpen ("out-c", true);
    ports->openOutput (2);
    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), -1);

    ports->openOutput (0);
    ports->closePort (false, 0);
    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (backend.getOpenCount ("out-a", false), 0);
    ports->closePort (false, 0); // nothing open there any more
    ports->closePort (false, 7);
    ports->closePort (false, -1);
}

TEST_F (PortsFixture, OpeningAnotherOutputClosesThePreviousOne)
{
    ports->updateDeviceList (false);
    ports->openOutput (0);
    ports->openOutput (2);

    EXPECT_EQ (backend.getOpenCount ("out-a", false), 0);
    EXPECT_EQ (backend.getOpenCount ("out-c", false), 1);
    EXPECT_EQ (backend.getOpenOutputCount(), 1);

    sendMarker (9);
    EXPECT_TRUE (backend.getRecordedBlocks ("out-a").empty());
    EXPECT_EQ (backend.getRecordedBlocks ("out-c").size(), 1u);

    // Reopening the same index gives a fresh port on the same device.
    ports->openOutput (2);
    EXPECT_EQ (backend.getOpenCount ("out-c", false), 1);
    sendMarker (10);
    const auto blocks = backend.getRecordedBlocks ("out-c");
    ASSERT_EQ (blocks.size(), 2u);
    EXPECT_EQ (blocks[1].openNumber, 2);
}

TEST_F (PortsFixture, SendsFollowTheOpenDeviceThroughReorderAndRemoval)
{
    ports->updateDeviceList (false);
    ports->openOutput (0); // Out A

    // Same devices in another order: the list is rebuilt, the open device
    // keeps its entry and its port, and the selection follows it.
    backend.setOutputOrder ({ "out-c", "out-a", "out-b" });
    ports->updateDeviceList (false);
    EXPECT_EQ (listNames (false), juce::StringArray ({ "Out C", "Out A", "Out B" }));
    EXPECT_TRUE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), 1);
    EXPECT_EQ (backend.getOpenCount ("out-a", false), 1);

    sendMarker (1);
    EXPECT_EQ (backend.getRecordedBlocks ("out-a").size(), 1u);
    EXPECT_TRUE (backend.getRecordedBlocks ("out-c").empty());
    EXPECT_EQ (backend.getRecordedBlocks ("out-a")[0].openNumber, 1);

    // The same list again changes nothing.
    ports->updateDeviceList (false);
    EXPECT_EQ (ports->getSelectedOutput(), 1);

    // The open device disappears: its entry is released, which closes it,
    // and sends go nowhere, not to whatever sits at the old index now.
    backend.removeOutput ("out-a");
    ports->updateDeviceList (false);
    EXPECT_EQ (listNames (false), juce::StringArray ({ "Out C", "Out B" }));
    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (ports->getSelectedOutput(), -1);
    EXPECT_EQ (backend.getOpenOutputCount(), 0);

    sendMarker (2);
    EXPECT_EQ (backend.getRecordedBlocks ("out-a").size(), 1u);
    EXPECT_TRUE (backend.getRecordedBlocks ("out-b").empty());
    EXPECT_TRUE (backend.getRecordedBlocks ("out-c").empty());

    // A device that returns gets a new entry with nothing open.
    backend.addOutput ("Out A", "out-a");
    ports->updateDeviceList (false);
    EXPECT_EQ (listNames (false), juce::StringArray ({ "Out C", "Out B", "Out A" }));
    EXPECT_FALSE (ports->isOutputOpen());
}

TEST_F (PortsFixture, InputsDeliverOnTheirOwnThreadWithSysExPieces)
{
    InputRecorder recorder;
    ports->updateDeviceList (true);
    ports->openInput (1, recorder);
    EXPECT_TRUE (ports->isInputOpen());
    EXPECT_EQ (ports->getSelectedInput(), 1);
    EXPECT_EQ (ports->getInputNames(), juce::StringArray ({ "In A", "In B" }));

    Bytes longSysEx (600, 0x11);
    longSysEx.front() = 0xF0;
    longSysEx.back() = 0xF7;
    const Bytes note { 0x90, 60, 100 };

    ASSERT_TRUE (backend.deliverToInput ("in-b", note.data(), (int) note.size()));
    ASSERT_TRUE (backend.deliverToInput ("in-b", longSysEx.data(), (int) longSysEx.size()));
    EXPECT_FALSE (backend.deliverToInput ("in-a", note.data(), (int) note.size())); // not open
    ASSERT_TRUE (backend.waitUntilInputIdle ("in-b", hangLimitMilliseconds));

    EXPECT_EQ (recorder.getComplete(), (std::vector<Bytes> { note, longSysEx }));
    EXPECT_EQ (recorder.partialSizes, (std::vector<int> { 256, 512 }));
    EXPECT_EQ (recorder.partialStartsWithF0, (std::vector<bool> { true, true }));
    EXPECT_NE (recorder.threads.front(), std::this_thread::get_id());

    // Opening another input closes the first: only one feeds the engine.
    ports->openInput (0, recorder);
    EXPECT_EQ (backend.getOpenCount ("in-b", true), 0);
    EXPECT_EQ (backend.getOpenCount ("in-a", true), 1);
    EXPECT_EQ (ports->getSelectedInput(), 0);

    // Reordered, the open input keeps running and the selection follows it;
    // removed, it is stopped and closed.
    backend.setInputOrder ({ "in-b", "in-a" });
    ports->updateDeviceList (true);
    EXPECT_EQ (ports->getSelectedInput(), 1);
    EXPECT_TRUE (ports->isInputOpen());
    EXPECT_EQ (backend.getOpenCount ("in-a", true), 1);

    backend.removeInput ("in-a");
    ports->updateDeviceList (true);
    EXPECT_FALSE (ports->isInputOpen());
    EXPECT_EQ (ports->getSelectedInput(), -1);
    EXPECT_EQ (backend.getOpenCount ("in-a", true), 0);

    // A failing device leaves the input closed.
    backend.setFailToOpen ("in-b", true);
    ports->openInput (0, recorder);
    EXPECT_FALSE (ports->isInputOpen());
    EXPECT_EQ (ports->getSelectedInput(), -1);
}

TEST_F (PortsFixture, ClosingAnInputWaitsForItsCallback)
{
    struct SlowCallback : public juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override
        {
            entered = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            finished = true;
        }

        std::atomic<bool> entered { false }, finished { false };
    } slow;

    ports->updateDeviceList (true);
    ports->openInput (0, slow);
    const Bytes note { 0x90, 60, 100 };
    backend.deliverToInput ("in-a", note.data(), 3);

    while (! slow.entered)
        std::this_thread::yield();

    ports->closePort (true, 0);
    EXPECT_TRUE (slow.finished);
    EXPECT_FALSE (ports->isInputOpen());
    EXPECT_EQ (backend.getOpenCount ("in-a", true), 0);
}

TEST_F (PortsFixture, TheEmulatorAnswersTheIdentityRequest)
{
    InputRecorder recorder;
    ports->updateDeviceList (false);
    ports->updateDeviceList (true);
    ports->openOutput (0);
    ports->openInput (0, recorder);

    InstrumentEmulator instrument (backend, "out-a", "in-a");
    instrument.setIdentityReplyDelay (20.0);

    ports->sendNow (InstrumentProtocol::identityRequest.data(), (int) InstrumentProtocol::identityRequest.size());
    ASSERT_TRUE (backend.waitUntilDelivered ("out-a", hangLimitMilliseconds));
    EXPECT_EQ (instrument.getIdentityRequestCount(), 1);

    // The reply comes 20 ms after the request, or later on a loaded machine.
    EXPECT_TRUE (pumpMessagesUntil ([&recorder]
                                    { return ! recorder.getComplete().empty(); }));

    EXPECT_EQ (recorder.getComplete(), (std::vector<Bytes> { InstrumentEmulator::tamroIdentityReply() }));

    // A shortened reply is sent as it is.
    instrument.setIdentityReplyLength (7);
    instrument.setIdentityReplyDelay (0.0);
    ports->sendNow (InstrumentProtocol::identityRequest.data(), 6);
    ASSERT_TRUE (backend.waitUntilDelivered ("out-a", hangLimitMilliseconds));
    ASSERT_TRUE (backend.waitUntilInputIdle ("in-a", hangLimitMilliseconds));

    const auto complete = recorder.getComplete();
    ASSERT_EQ (complete.size(), 2u);
    EXPECT_EQ (complete[1].size(), 7u);
}

TEST_F (PortsFixture, TheEmulatorFlagsAGroupBrokenByOtherTraffic)
{
    ports->updateDeviceList (false);
    ports->openOutput (0);
    InstrumentEmulator instrument (backend, "out-a", "in-a");

    MidiBlock broken;
    auto edit = InstrumentProtocol::buildAddressedEdit (2, 1, 0, 1, 0, 20, 5);
    InstrumentProtocol::addAddressedEdit (broken, edit);
    MidiBlock interrupted;

    for (int i = 0; i < broken.getNumEvents(); ++i)
    {
        interrupted.add (broken.eventData (i), broken.eventSize (i));

        if (i == 3)
            interrupted.add ({ 0x92, 60, 1 });
        if (i == 1)
            interrupted.add ({ 0xF8 }); // real-time messages may fall anywhere
    }

    ports->sendAtOnce (broken);
    ports->sendAtOnce (interrupted);
    ASSERT_TRUE (backend.waitUntilDelivered ("out-a", hangLimitMilliseconds));

    const auto groups = instrument.getAddressedEdits();
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_FALSE (groups[0].broken);
    EXPECT_EQ (groups[0].channel, 2);
    EXPECT_EQ (groups[0].kind, 1);
    EXPECT_EQ (groups[0].address, (std::array<int, 4> { 0, 1, 0, 20 }));
    EXPECT_EQ (groups[0].value, 5);
    EXPECT_TRUE (groups[1].broken);
    EXPECT_EQ (instrument.getBrokenGroupCount(), 1);
    EXPECT_EQ (instrument.getClock().ticks, 1);
    EXPECT_EQ (instrument.getNotes().size(), 1u);
}

//==============================================================================
TEST_F (PortsFixture, TwoThreadsSendingEditsNeverBreakAGroup)
{
    ports->updateDeviceList (false);
    ports->openOutput (0);
    InstrumentEmulator instrument (backend, "out-a", "in-a");

    // Each sender works like an audio callback: a burst of edits per block.
    constexpr int perThread = 400, perBlock = 40;
    auto sender = [this] (int channel)
    {
        for (int i = 0; i < perThread; ++i)
        {
            ports->sendParameterMessage (levelEdit (channel, i % 120 - 96), 0, 0.0);

            if (i % perBlock == perBlock - 1)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    };

    std::thread first (sender, 3);
    std::thread second (sender, 9);

    // The message thread sends too, taking the lock the others only try.
    for (int i = 0; i < perThread; ++i)
        ports->sendParameterMessage (levelEdit (12, i % 120 - 96), 0, 0.0);

    first.join();
    second.join();

    EXPECT_EQ (ports->getDroppedSendCount(), 0u);
    EXPECT_EQ (backend.getRecordedBlocks ("out-a").size(), (size_t) perThread * 3);
    ASSERT_TRUE (instrument.waitForReceivedCount ((size_t) perThread * 3 * 7)) << instrument.getReceivedCount();
    ASSERT_TRUE (backend.waitUntilDelivered ("out-a", hangLimitMilliseconds));

    const auto groups = instrument.getAddressedEdits();
    ASSERT_EQ (groups.size(), (size_t) perThread * 3);
    EXPECT_EQ (instrument.getBrokenGroupCount(), 0);

    // Each thread's edits arrive in the order it sent them.
    std::map<int, std::vector<int>> valuesByChannel;

    for (const auto& g : groups)
        valuesByChannel[g.channel].push_back (g.value);

    for (auto channel : { 3, 9, 12 })
    {
        ASSERT_EQ (valuesByChannel[channel].size(), (size_t) perThread);

        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ (valuesByChannel[channel][(size_t) i], i % 120 - 96);
    }
}

TEST_F (PortsFixture, OtherThreadsDoNotWaitForASlowOpen)
{
    ports->updateDeviceList (false);
    backend.setOpenDelay ("out-b", 300);

    std::atomic<bool> stillOpeningAfterSends { false };
    constexpr int sends = 40;

    std::thread audio ([&]
                       {
        while (backend.getOpensInProgress() == 0)
            std::this_thread::yield();

        for (int i = 0; i < sends; ++i)
            ports->sendParameterMessage (levelEdit (0, i), 0, 0.0);

        stillOpeningAfterSends = backend.getOpensInProgress() > 0; });

    ports->openOutput (1); // holds the ports' lock for the whole open
    audio.join();

    EXPECT_TRUE (stillOpeningAfterSends);

    // What was queued meanwhile reached the new output once the open was
    // done, in order, as one block per send.
    const auto blocks = backend.getRecordedBlocks ("out-b");
    ASSERT_EQ (blocks.size(), (size_t) sends);

    for (int i = 0; i < sends; ++i)
    {
        ASSERT_EQ (blocks[(size_t) i].messages.size(), 7u);
        EXPECT_EQ (blocks[(size_t) i].messages[6].bytes[2], (uint8_t) ((i + 8192) % 128));
    }
}

TEST_F (PortsFixture, AFullQueueDropsAndCounts)
{
    ports->updateDeviceList (false);
    backend.setOpenDelay ("out-a", 300);
    constexpr int sends = MIDI_PORTS_Control::sendQueueCapacity + 30;

    std::thread audio ([&]
                       {
        while (backend.getOpensInProgress() == 0)
            std::this_thread::yield();

        for (int i = 0; i < sends; ++i)
            ports->sendParameterMessage (levelEdit (0, i), 0, 0.0); });

    ports->openOutput (0);
    audio.join();

    EXPECT_EQ (ports->getDroppedSendCount(), 30u);
    const auto blocks = backend.getRecordedBlocks ("out-a");
    ASSERT_EQ (blocks.size(), (size_t) MIDI_PORTS_Control::sendQueueCapacity);
    EXPECT_EQ (blocks.back().messages[6].bytes[2], (uint8_t) ((MIDI_PORTS_Control::sendQueueCapacity - 1 + 8192) % 128));
}

TEST_F (PortsFixture, DevicesChangeWhileSendsAreInFlight)
{
    ports->updateDeviceList (false);
    ports->openOutput (0);

    std::atomic<bool> running { true };
    std::vector<std::thread> senders;

    for (int t = 0; t < 3; ++t)
    {
        senders.emplace_back ([&, t]
                              {
            juce::MidiBuffer clock;
            clock.addEvent (juce::MidiMessage::midiClock(), 0);
            int i = 0;

            while (running)
            {
                ports->sendParameterMessage (levelEdit (t, i++ % 100), t == 0 ? 5 : 0, 48000.0);
                ports->sendProgramSelect (t, 1 + i % 500);
                ports->sendBuffer (clock, juce::Time::getMillisecondCounterHiRes(), 44100.0);

                // Bursts, as from an audio callback.
                if (i % 16 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (500));
            } });
    }

    const juce::StringArray orders[] { { "out-c", "out-b", "out-a" }, { "out-b", "out-a", "out-c" }, { "out-a", "out-c", "out-b" } };

    for (int round = 0; round < 30; ++round)
    {
        backend.setOutputOrder (orders[round % 3]);
        ports->updateDeviceList (false);

        if (round % 5 == 2)
        {
            backend.removeOutput ("out-a");
            ports->updateDeviceList (false);
            backend.addOutput ("Out A", "out-a");
            ports->updateDeviceList (false);
        }

        if (! ports->isOutputOpen())
            ports->openOutput (round % 3);

        if (round % 7 == 3)
            ports->openOutput ((round + 1) % 3);

        if (round % 4 == 0)
            ports->timerCallback();

        std::this_thread::sleep_for (std::chrono::milliseconds (2));

        // Whatever happened, at most the one selected output is open.
        EXPECT_LE (backend.getOpenOutputCount(), 1);

        if (ports->isOutputOpen())
        {
            const auto list = ports->getDeviceList (false);
            const auto selected = ports->getSelectedOutput();
            ASSERT_TRUE (juce::isPositiveAndBelow (selected, list.size()));
            EXPECT_EQ (backend.getOpenCount (list[selected]->deviceInfoIdentifier, false), 1);
        }
    }

    running = false;

    for (auto& s : senders)
        s.join();

    // After the last removal nothing more reaches the removed device.
    backend.removeOutput ("out-a");
    backend.removeOutput ("out-b");
    backend.removeOutput ("out-c");
    ports->updateDeviceList (false);
    EXPECT_FALSE (ports->isOutputOpen());
    EXPECT_EQ (backend.getOpenOutputCount(), 0);

    size_t before = 0;
    for (auto id : { "out-a", "out-b", "out-c" })
        before += backend.getRecordedBlocks (id).size();

    sendMarker (1);
    ports->sendParameterMessage (levelEdit (1, 1), 0, 0.0);

    size_t after = 0;
    for (auto id : { "out-a", "out-b", "out-c" })
        after += backend.getRecordedBlocks (id).size();

    EXPECT_EQ (before, after);
    EXPECT_GT (before, 0u);
    ports.reset();
}

TEST_F (PortsFixture, DestructionClosesEverything)
{
    InputRecorder recorder;
    ports->updateDeviceList (false);
    ports->updateDeviceList (true);
    ports->openOutput (2);
    ports->openInput (1, recorder);

    ports.reset();
    EXPECT_EQ (backend.getOpenOutputCount(), 0);
    EXPECT_EQ (backend.getOpenCount ("in-b", true), 0);
}

//==============================================================================
// A holder of the ports' lock hands on what others queued meanwhile, but only
// its share: a flood must not keep it there.

TEST (PortsHandOn, OneHolderHandsOnAQueuesWorthAndTheTimerTheRest)
{
    constexpr int capacity = MIDI_PORTS_Control::sendQueueCapacity;
    constexpr int whileOpening = capacity - 24, whileHandingOn = 25;

    PortsSlowOutputBackend backend;
    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (false);

    std::atomic<bool> opening { false }, queuedWhileOpening { false }, handingOn { false }, queuedWhileHandingOn { false };
    backend.whileOpening = [&]
    {
        opening = true;
        waitForFlag (queuedWhileOpening);
    };
    backend.whileSending = [&] (int blockIndex)
    {
        if (blockIndex == 0)
        {
            handingOn = true;
            waitForFlag (queuedWhileHandingOn);
        }
    };

    // The sender finds the lock taken every time: first by the open, then by
    // the open handing on the sender's first blocks.
    std::thread sender ([&]
                        {
        if (! waitForFlag (opening))
            return;

        for (int i = 0; i < whileOpening; ++i)
            sendTaggedBlock (ports, 1, i);

        queuedWhileOpening = true;

        if (! waitForFlag (handingOn))
            return;

        for (int i = whileOpening; i < whileOpening + whileHandingOn; ++i)
            sendTaggedBlock (ports, 1, i);

        queuedWhileHandingOn = true; });

    ports.openOutput (0);
    sender.join();

    ASSERT_TRUE (ports.isOutputOpen());
    EXPECT_EQ (ports.getDroppedSendCount(), 0u);
    EXPECT_EQ (backend.blockCount.load(), capacity) << "the open handed on more than a queue's worth";

    // The block left over is not stranded: the message thread's timer, woken
    // by the open as it left, hands it on.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return backend.blockCount.load() == whileOpening + whileHandingOn; }))
        << backend.blockCount.load();

    const auto sequences = sequencesBySender (backend.getTags())[1];
    ASSERT_EQ (sequences.size(), (size_t) (whileOpening + whileHandingOn));

    for (size_t i = 0; i < sequences.size(); ++i)
        ASSERT_EQ (sequences[i], (int) i);
}

TEST (PortsHandOn, AWaitingCallerGetsOutWhileSendersFlood)
{
    // Handing a block on takes longer than queueing one: the senders outrun
    // the device and the queue stays full.
    PortsSlowOutputBackend backend;
    backend.workPerBlock = std::chrono::microseconds (20);
    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (false);
    ports.openOutput (0);

    constexpr int numSenders = 2, callerSender = 9, callerSends = 6;
    std::atomic<bool> callerDone { false }, floodGaveUp { false };
    std::array<std::atomic<int>, numSenders> sent {};
    std::vector<std::thread> senders;

    for (int t = 0; t < numSenders; ++t)
    {
        senders.emplace_back ([&, t]
                              {
            // The flood lasts until the caller is done, or gives up at the
            // hang limit: then the caller was held for as long as it lasted.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);
            int i = 0;

            while (! callerDone)
            {
                if (std::chrono::steady_clock::now() > end)
                {
                    floodGaveUp = true;
                    break;
                }

                sendTaggedBlock (ports, t, i++);
            }

            sent[(size_t) t] = i; });
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

    while (ports.getDroppedSendCount() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();

    EXPECT_GT (ports.getDroppedSendCount(), 0u) << "the senders never outran the device";

    // The message thread's own work: edits, and a device opened again.
    for (int i = 0; i < callerSends; ++i)
    {
        sendTaggedBlock (ports, callerSender, i);

        if (i == callerSends / 2)
            ports.openOutput (0);
    }

    const auto floodStillRunning = ! floodGaveUp.load();
    callerDone = true;

    for (auto& s : senders)
        s.join();

    EXPECT_TRUE (floodStillRunning) << "the caller got out only once the flood had ended";

    // Every block not dropped reaches the device, the last ones through the
    // timer, and each sender's in the order it sent them.
    const auto expected = sent[0] + sent[1] + callerSends - (int) ports.getDroppedSendCount();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return backend.blockCount.load() == expected; }))
        << backend.blockCount.load() << " of " << expected;

    const auto bySender = sequencesBySender (backend.getTags());
    EXPECT_EQ (bySender.at (callerSender), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    expectEachSenderInOrder (bySender);
}

TEST (PortsHandOn, EachSendersBlocksKeepTheirOrderAmongManySenders)
{
    // More senders than cores: a sender is now and then stopped halfway
    // through a push, holding up the blocks queued behind it, while the
    // others go on sending. (Many blocks are dropped on a full queue, in
    // the sanitized builds most.)
    PortsSlowOutputBackend backend;
    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (false);
    ports.openOutput (0);

    const auto numSenders = (int) std::thread::hardware_concurrency() + 4;
    const auto perSender = sanitizedBuild ? 3000 : 20000;
    std::vector<std::thread> senders;

    for (int t = 0; t < numSenders; ++t)
        senders.emplace_back ([&, t]
                              {
            for (int i = 0; i < perSender; ++i)
                sendTaggedBlock (ports, t, i); });

    for (auto& s : senders)
        s.join();

    const auto expected = numSenders * perSender - (int) ports.getDroppedSendCount();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return backend.blockCount.load() == expected; }))
        << backend.blockCount.load() << " of " << expected;

    const auto bySender = sequencesBySender (backend.getTags());
    EXPECT_GT (bySender.size(), 1u);
    expectEachSenderInOrder (bySender);
}
