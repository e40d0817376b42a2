/*
 * Feeds a MidiCntrState a hundred thousand generated malformed messages on one thread while
 * another thread drains its queues. It then checks that every queue and model block stayed within
 * its limit, that the banks were not touched, and that the input still reads a proper identity
 * reply. A second test drives SysEx assembly directly: an unclosed message past the size cap is
 * dropped, one exactly at the cap passes, and a partial-message call hands on what was open.
 * MessageMaker draws from a fixed-seed mt19937, so every run sends the same sequence.
 */
#include "engine/MidiCntrState.h"
#include "model/FIFO_Class.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/InstrumentEmulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
using Bytes = std::vector<uint8_t>;

/** Makes messages as a broken or hostile device might send them: random
    channel and system bytes, instrument frames with the right header and
    garbage inside, frames cut short or never closed, pieces of SysEx with no
    start, and now and then one far too long. */
class MessageMaker
{
public:
    // A fixed seed makes the message sequence, and so the outcome, repeatable.
    explicit MessageMaker (uint32_t seed)
        : random (seed)
    {
    }

    Bytes next()
    {
        // Ten-way choice: channel messages 2 in 10, instrument frames 3 in 10, and random bytes,
        // identity messages, headless pieces, cut frames and single system bytes 1 in 10 each. One
        // in 200 of the last kind is an oversized message instead.
        switch (pick (10))
        {
            case 0:
            case 1:
                return channelMessage();
            case 2:
                return randomBytes (1 + pick (4));
            case 3:
            case 4:
            case 5:
                return instrumentFrame();
            case 6:
                return identityMessage();
            case 7:
                return piece();
            case 8:
                return truncated (instrumentFrame());
            default:
                return pick (200) == 0 ? oversized() : Bytes { (uint8_t) (0xF0 + pick (16)) };
        }
    }

    // Modulo of the generator's output, giving 0 to n - 1; n must be positive.
    int pick (int n) { return (int) (random() % (uint32_t) n); }

private:
    uint8_t anyByte() { return (uint8_t) pick (256); }
    uint8_t dataByte() { return (uint8_t) pick (128); }

    Bytes randomBytes (int n)
    {
        Bytes b ((size_t) n);
        for (auto& x : b)
            x = anyByte();
        return b;
    }

    Bytes channelMessage()
    {
        // 0x80 + pick (0x70) gives a status from 0x80 to 0xEF, followed by 0 to 3 bytes, about one
        // in eight of them with the top bit possibly set.
        Bytes m { (uint8_t) (0x80 + pick (0x70)) };
        const auto n = pick (4);
        for (int i = 0; i < n; ++i)
            m.push_back (pick (8) == 0 ? anyByte() : dataByte());
        return m;
    }

    Bytes instrumentFrame()
    {
        static constexpr int lengths[] = { 14, 85, 119, 185, 377, 464, 11, 13, 20, 300, 2400 };
        static constexpr uint8_t commands[] = { 2, 4, 11, 13, 0x5A, 0x5B, 3, 5, 0x20, 0x11 };

        // One frame in three takes a random length of 4 to 603 bytes; the rest take a length from
        // the table.
        const auto length = pick (3) == 0 ? 4 + pick (600) : lengths[pick ((int) std::size (lengths))];
        Bytes m ((size_t) length);

        for (auto& x : m)
            x = pick (50) == 0 ? anyByte() : dataByte();

        const uint8_t header[] = { 0xF0, 0x07, 0x46, 0x03, 0x00 };
        // A frame shorter than the header keeps only as much of it as fits; set below likewise
        // skips indexes past the end.
        for (size_t i = 0; i < std::size (header) && i < m.size(); ++i)
            m[i] = header[i];

        auto set = [&m] (size_t i, uint8_t v)
        {
            if (i < m.size())
                m[i] = v;
        };

        set (5, commands[pick ((int) std::size (commands))]);
        set (8, pick (4) == 0 ? anyByte() : (uint8_t) pick (18));
        set (9, (uint8_t) pick (8));
        set (10, pick (3) == 0 ? anyByte() : (uint8_t) pick (18));
        set (11, pick (6) == 0 ? anyByte() : 1);
        // Usually closed by 0xF7, but one in ten ends with any byte, so some frames never close.
        m.back() = pick (10) == 0 ? anyByte() : 0xF7;
        return m;
    }

    Bytes identityMessage()
    {
        // A fixed five-byte opening, 0 to 13 extra bytes biased toward 0x40 to 0x47, and a closing
        // 0xF7.
        Bytes m { 0xF0, 0x7E, dataByte(), 0x06, (uint8_t) (1 + pick (2)) };
        const auto n = pick (14);
        for (int i = 0; i < n; ++i)
            m.push_back (pick (4) == 0 ? (uint8_t) (0x40 + pick (8)) : anyByte());
        m.push_back (0xF7);
        return m;
    }

    Bytes piece()
    {
        auto m = randomBytes (1 + pick (300));
        // Clearing the top bit means the piece never starts with a status byte, so it arrives as
        // SysEx data with no start; one in three ends with 0xF7.
        m[0] &= 0x7F;
        if (pick (3) == 0)
            m.back() = 0xF7;
        return m;
    }

    Bytes truncated (Bytes m)
    {
        // Keeps 1 up to the full length, so a cut frame may be just its first byte or left whole.
        m.resize ((size_t) (1 + pick ((int) m.size())));
        return m;
    }

    Bytes oversized()
    {
        // At least one byte over maxMessageSize and up to 5000 more, starting with 0xF0; half end
        // with 0xF7 and the rest stay open.
        Bytes m ((size_t) (SysExAssembler::maxMessageSize + 1 + pick (5000)), 0x11);
        m[0] = 0xF0;
        if (pick (2) == 0)
            m.back() = 0xF7;
        return m;
    }

    std::mt19937 random;
};

// Returns the bank's data by value, so the snapshots taken before the run can be compared after
// it.
juce::MemoryBlock bankData (const RecordBank& bank)
{
    return bank.getData();
}
} // namespace

TEST (MidiInputRobustness, HundredThousandBadMessagesLeaveTheEngineSound)
{
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    backend.addOutput ("Tamro MIDI", "tamro-out");
    backend.addInput ("Tamro MIDI", "tamro-in");
    MidiCntrState engine { folder.getFolder(), &backend };
    // The emulator answers on the same virtual devices. The port list is refreshed and port 0
    // opened, so the engine is listening before the run.
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    engine.ports->updateDeviceList (false);
    engine.openPort (false, 0);

    const auto programsBefore = bankData (engine.model.programBank->bank);
    const auto setupsBefore = bankData (engine.model.setupBank->bank);
    const auto chainsBefore = bankData (engine.model.fxChainBank->bank);

    std::atomic<bool> done { false };
    // Written only by the editor thread and read after its join, which orders the access.
    size_t largestStatusDrain = 0;

    // The editor's side: drains the queues now and then while the input runs.
    std::thread editor ([&]
                        {
                            while (! done.load())
                            {
                                largestStatusDrain = std::max (largestStatusDrain, engine.takeStatusEvents().size());
                                engine.takeParameterEvents();
                                engine.takeHostChanges();
                                std::vector<uint8_t> message;
                                // Every pending transfer message is taken, so the FIFO is emptied
                                // while input runs.
                                while (engine.model.transferReceiver->takeNext (message))
                                {
                                }
                                // The 2 ms pause lets the queues fill between drains, so their
                                // limits are exercised.
                                std::this_thread::sleep_for (std::chrono::milliseconds (2));
                            } });

    // The MIDI input thread.
    std::thread input ([&]
                       {
                           MessageMaker maker (20261212);

                           for (int i = 0; i < 100000; ++i)
                           {
                               // Flags flip now and then on the input thread itself, so messages
                               // meet varying modes.
                               if (maker.pick (500) == 0)
                                   engine.bulkMode = ! engine.bulkMode.load();

                               if (maker.pick (300) == 0)
                                   engine.copyInstrumentMidiToHost = ! engine.copyInstrumentMidiToHost.load();

                               if (maker.pick (300) == 0)
                                   engine.programChangeViaAutomation = ! engine.programChangeViaAutomation.load();

                               const auto m = maker.next();

                               // One message in twenty is delivered as a partial SysEx piece
                               // rather than a whole message.
                               if (maker.pick (20) == 0)
                                   engine.handlePartialSysexMessage (nullptr, m.data(), (int) m.size(), 0.0);
                               else
                                   engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (m.data(), (int) m.size()));
                           } });

    // The input thread finishes first; done then stops the editor loop, which may run one more
    // drain.
    input.join();
    done = true;
    editor.join();

    // The messages did reach the model (the fixed seed makes this certain).
    int blocksReplaced = 0;
    // Blocks are numbered 1 to numBlocks inclusive; a block whose size differs from
    // initialBlockSize counts as replaced.
    for (int block = 1; block <= ObjMasterClass::numBlocks; ++block)
        blocksReplaced += engine.model.master->getBlockSize (block) != (size_t) ObjMasterClass::initialBlockSize ? 1 : 0;
    EXPECT_GT (blocksReplaced, 0);
    EXPECT_FALSE (engine.getModelName().isEmpty());

    // Nothing grew without bound.
    EXPECT_LE (largestStatusDrain, (size_t) EngineQueues::QueueLimit);
    EXPECT_LE (engine.takeStatusEvents().size(), (size_t) EngineQueues::QueueLimit);
    EXPECT_LE (engine.takeParameterEvents().size(), (size_t) EngineQueues::QueueLimit);
    EXPECT_LE (engine.model.transferReceiver->getNumPending(), FIFO_Class::queueCapacity);

    for (int block = 1; block <= ObjMasterClass::numBlocks; ++block)
        EXPECT_LE (engine.model.master->getBlockSize (block), (size_t) SysExAssembler::maxMessageSize);

    // The multi's common data keeps its 462-byte size whatever arrived.
    EXPECT_EQ ((int) engine.model.multi->getCommon().getSize(), 462);

    for (int z = 0; z < ObjMultiClass::numZoneObjects; ++z)
        EXPECT_LE (engine.model.multi->getZone (z)->getData().getSize(), (size_t) SysExAssembler::maxMessageSize);

    for (int c = 0; c < 16; ++c)
    {
        // Every channel's program stays within 1 to 8191.
        const auto program = engine.parameterTable.value (ParameterTable::mixerRowOf (c, MixerRow::program));
        EXPECT_GE (program, 1);
        EXPECT_LE (program, 8191);
    }

    // Without a transfer dialog nothing touches the banks.
    EXPECT_TRUE (bankData (engine.model.programBank->bank) == programsBefore);
    EXPECT_TRUE (bankData (engine.model.setupBank->bank) == setupsBefore);
    EXPECT_TRUE (bankData (engine.model.fxChainBank->bank) == chainsBefore);

    // And the input still works.
    engine.bulkMode = false;
    // Status events left from the run are discarded, so only the reply's event is compared.
    engine.takeStatusEvents();
    // A lone 0xF7 closes any SysEx the last random message left open, so the reply below is read
    // as a fresh message.
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xF7, 0));
    const Bytes reply = InstrumentEmulator::tamroIdentityReply();
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (reply.data(), (int) reply.size()));
    EXPECT_EQ (engine.getModelName(), "TESSARIN TAMRO");
    EXPECT_EQ (engine.takeStatusEvents(), (std::vector<juce::uint32> { 0x03000000 }));
}

TEST (MidiInputRobustness, AnUnclosedSysExIsCappedAndForgotten)
{
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    auto& fifo = *engine.model.transferReceiver;
    // Pending messages are cleared so the counts below start from zero.
    fifo.clearPending();

    // An opening piece, then data pieces past the cap: the message is dropped
    // and later pieces are not collected.
    const Bytes start { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x5A, 0x01 };
    // Seven bytes starting with 0xF0 and no 0xF7, so the message stays open.
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (start.data(), (int) start.size()));

    const Bytes piece (10000, 0x22);
    // Ten pieces of 10000 data bytes, 100000 in all, take the open message past maxMessageSize.
    for (int i = 0; i < 10; ++i)
        engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (piece.data(), (int) piece.size()));

    const Bytes end { 0x22, 0xF7 };
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (end.data(), (int) end.size()));
    // Even the closing piece yields nothing.
    EXPECT_EQ (fifo.getNumPending(), 0);

    // A message just below the cap still goes through.
    Bytes big (SysExAssembler::maxMessageSize, 0x22);
    std::copy (start.begin(), start.end(), big.begin());
    big.back() = 0xF7;
    const auto half = big.size() / 2;
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (big.data(), (int) half));
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (big.data() + half, (int) (big.size() - half)));
    EXPECT_EQ (fifo.getNumPending(), 1);

    // An open message is handed on, cut short, by the next partial piece.
    fifo.clearPending();
    engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (start.data(), (int) start.size()));
    // The partial call hands on the seven open bytes as a message of their own; the three partial
    // bytes are not appended, since the taken message equals start.
    engine.handlePartialSysexMessage (nullptr, start.data(), 3, 0.0);
    std::vector<uint8_t> taken;
    ASSERT_TRUE (fifo.takeNext (taken));
    EXPECT_EQ (taken, start);
    // With nothing open, a second partial call queues nothing.
    engine.handlePartialSysexMessage (nullptr, start.data(), 3, 0.0);
    EXPECT_EQ (fifo.getNumPending(), 0);
}
