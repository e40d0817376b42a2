// The engine's MIDI input, fed any bytes as the input port hands them over:
// whole messages and SysEx messages in pieces, notices of a message left
// open, transfer mode switched on and off, and a receive run whose replies
// the message thread takes from the transfer receiver. One engine serves the
// whole run, without ports; its banks go back to their start-up images
// before every input.
//
// An input starts with four bytes: the run's type (bits 0-1), whether a run
// starts (bit 2) and transfer mode (bit 3); the first id, big-endian; the
// count of ids less one. Then come events, each led by one byte: 00-3F and
// one more byte, a piece of 1 to 16,384 bytes; 40-7F, the notice of a
// message left open; 80-BF, transfer mode switched; C0-FF, the message
// thread's turn (bit 0: the run is cancelled first, bit 1: it starts
// again).

#include "engine/MidiCntrState.h"
#include "engine/ObjectReceiver.h"
#include "fuzz/FuzzTarget.h"
#include "model/FIFO_Class.h"
#include "model/ObjFXChainClass.h"
#include "model/ObjProgramBankClass.h"
#include "model/ObjSetupBankClass.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EmulatorObjectStore.h"
#include "tests/support/InstrumentEmulator.h"

#include <array>
#include <deque>

namespace
{
using FuzzTarget::Bytes;

constexpr int sysExFuzzTypes[] = { 138, 155, 156 };
constexpr size_t sysExFuzzHeaderSize = 4;
constexpr uint8_t sysExFuzzOpenNotice = 0x40;
constexpr uint8_t sysExFuzzBulkSwitch = 0x80;
constexpr uint8_t sysExFuzzTurn = 0xc0;

/** Builds inputs in the target's layout. */
struct SysExFuzzInput
{
    SysExFuzzInput (int typeIndex, bool runs, int firstId, int idCount, bool bulk)
        : bytes { (uint8_t) (typeIndex | (runs ? 4 : 0) | (bulk ? 8 : 0)), (uint8_t) (firstId >> 8), (uint8_t) firstId, (uint8_t) (idCount - 1) }
    {
    }

    SysExFuzzInput& piece (const std::vector<uint8_t>& message, size_t from = 0, size_t to = SIZE_MAX)
    {
        to = juce::jmin (to, message.size());
        const auto length = to - from - 1;
        bytes.push_back ((uint8_t) (length >> 8));
        bytes.push_back ((uint8_t) length);
        bytes.insert (bytes.end(), message.begin() + (long) from, message.begin() + (long) to);
        return *this;
    }

    /** A message in two pieces, as a port hands over a long one. */
    SysExFuzzInput& split (const std::vector<uint8_t>& message)
    {
        return piece (message, 0, message.size() / 2).piece (message, message.size() / 2);
    }

    SysExFuzzInput& event (uint8_t code)
    {
        bytes.push_back (code);
        return *this;
    }

    Bytes bytes;
};

/** Answers a receive run's requests from an object store, as the
    instrument does, and keeps the replies in order. */
struct SysExFuzzInstrument : public TransferRequestSender
{
    void sendStoredSysEx (const uint8_t* bytes, int count) override
    {
        std::vector<uint8_t> wire { 0xf0, 0x07, 0x46, 0x03, 0x00 };

        if (count > 4)
            wire.insert (wire.end(), bytes + 4, bytes + count);

        for (auto& reply : store.answer (wire.data(), wire.size()))
            replies.push_back (std::move (reply.bytes));
    }

    EmulatorObjectStore store;
    std::deque<std::vector<uint8_t>> replies;
};

/** The replies of a whole run over [firstId, lastId], each handed over and
    taken in turn; the given ids hold objects of the given sizes. */
SysExFuzzInput sysExFuzzRun (int typeIndex, int firstId, int lastId, const std::vector<std::pair<int, int>>& objects, bool inPieces)
{
    const auto type = sysExFuzzTypes[typeIndex];
    SysExFuzzInstrument instrument;

    for (const auto& [id, size] : objects)
    {
        std::vector<uint8_t> content ((size_t) size);
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = (uint8_t) (i * 7 + (size_t) id);
        instrument.store.setObject (type, id, content, "Object " + juce::String (id));
    }

    ZJQClass model;
    TransferRunState run;
    ObjectReceiver receiver (run, model, instrument);
    SysExFuzzInput input (typeIndex, true, firstId, lastId - firstId + 1, true);
    receiver.start (type, firstId, lastId);

    while (! instrument.replies.empty())
    {
        const auto reply = instrument.replies.front();
        instrument.replies.pop_front();
        (inPieces ? input.split (reply) : input.piece (reply)).event (sysExFuzzTurn);
        receiver.handleMessage (reply.data(), reply.size());
    }

    return input;
}

std::vector<Bytes> sysExInputSeeds()
{
    const std::vector<uint8_t> controller { 0xb0, 0x07, 0x64 };
    const std::vector<uint8_t> bankSelect { 0xb1, 0x20, 0x01 };
    const std::vector<uint8_t> programChange { 0xc1, 0x05 };
    const std::vector<uint8_t> noteOn { 0x92, 0x3c, 0x40 };
    const std::vector<uint8_t> bend { 0xe0, 0x00, 0x40 };
    const auto master = EmulatorObjectStore::makeUnsolicitedDataMessage();
    const auto identity = InstrumentEmulator::tamroIdentityReply();
    const auto absent = EmulatorObjectStore::makeCodeReply (3, 138, 12);

    return {
        sysExFuzzRun (0, 4096, 4098, { { 4096, 3000 }, { 4098, 24 } }, false).bytes,
        sysExFuzzRun (1, 100, 101, { { 100, 2100 } }, true).bytes,
        sysExFuzzRun (2, 8191, 8192, { { 8192, 500 } }, false).bytes,
        SysExFuzzInput (0, false, 0, 0, false).piece (identity).piece (controller).piece (bankSelect).piece (programChange).piece (noteOn).piece (bend).piece (master).bytes,
        SysExFuzzInput (1, false, 0, 0, false).piece (master, 0, 9).event (sysExFuzzOpenNotice).split (master).event (sysExFuzzBulkSwitch).piece (master).event (sysExFuzzTurn).bytes,
        SysExFuzzInput (0, true, 12, 1, true).piece (absent).event (sysExFuzzTurn | 1).piece (absent).event (sysExFuzzTurn | 2).piece (absent).event (sysExFuzzTurn).bytes,
    };
}

/** The engine with its start-up banks, in a folder of its own. */
struct SysExFuzzEngine
{
    struct Folder
    {
        Folder() { FUZZ_CHECK (folder.createDirectory().wasOk()); }
        ~Folder() { folder.deleteRecursively(); }

        static juce::File parent()
        {
            const juce::File memory ("/dev/shm");
            return memory.isDirectory() && memory.hasWriteAccess() ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
        }

        const juce::File folder = parent().getNonexistentChildFile ("tamro-fuzz-engine", {});
    };

    SysExFuzzEngine()
    {
        for (size_t i = 0; i < images.size(); ++i)
        {
            const auto* bank = engine.model.bankForType (sysExFuzzTypes[i]);
            FUZZ_CHECK (bank != nullptr);
            images[i] = RecordBank::makeImage (sysExFuzzTypes[i], bank->getData(), bank->getNumSlots() - 2);
        }
    }

    RecordBank& bank (size_t typeIndex) { return *engine.model.bankForType (sysExFuzzTypes[typeIndex]); }

    Folder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.folder, &backend };
    std::array<std::shared_ptr<const RecordBank::Image>, 3> images;
};

SysExFuzzEngine& sysExFuzzEngine()
{
    static SysExFuzzEngine holder;
    return holder;
}
} // namespace

TAMRO_FUZZ_TARGET (sysex_input, sysExInputSeeds)
{
    if (size < sysExFuzzHeaderSize)
        return;

    auto& fixture = sysExFuzzEngine();
    auto& engine = fixture.engine;
    auto& transfer = engine.getTransferReceiver();

    std::array<juce::uint64, 3> countsBefore {};

    for (size_t i = 0; i < fixture.images.size(); ++i)
    {
        fixture.bank (i).build (fixture.images[i]);
        countsBefore[i] = fixture.bank (i).getModificationCount();
    }

    const auto typeIndex = (size_t) (data[0] & 3) % std::size (sysExFuzzTypes);
    const auto type = sysExFuzzTypes[typeIndex];
    const auto runs = (data[0] & 4) != 0;
    const auto range = ObjectReceiver::clampRange (type, (data[1] << 8) | data[2], ((data[1] << 8) | data[2]) + data[3]);
    engine.setBulkMode ((data[0] & 8) != 0);

    ObjectReceiver receiver (transfer.run, engine.model, engine);
    auto started = false;

    const auto startRun = [&]
    {
        started = true;
        transfer.clearPending();
        receiver.start (type, range.firstId, range.lastId);
    };

    const auto messageThreadTurn = [&]
    {
        std::vector<uint8_t> message;

        while (transfer.takeNext (message))
            receiver.handleMessage (message.data(), message.size());
    };

    if (runs)
        startRun();

    for (size_t at = sysExFuzzHeaderSize; at < size;)
    {
        const auto code = data[at++];
        FUZZ_CHECK (transfer.getNumPending() <= FIFO_Class::queueCapacity);

        if (code < sysExFuzzOpenNotice)
        {
            if (at >= size)
                break;

            const auto length = juce::jmin (size - at - 1, (size_t) (((code << 8) | data[at]) + 1));
            ++at;

            if (length > 0)
                engine.handleIncomingMidiMessage (nullptr, juce::MidiMessage (data + at, (int) length));

            at += length;
        }
        else if (code < sysExFuzzBulkSwitch)
        {
            engine.handlePartialSysexMessage (nullptr, data + at, 0, 0.0);
        }
        else if (code < sysExFuzzTurn)
        {
            engine.setBulkMode (! engine.bulkMode.load());
        }
        else
        {
            if ((code & 1) != 0)
                receiver.cancel();

            if ((code & 2) != 0)
                startRun();

            messageThreadTurn();
        }
    }

    // A message left open must not carry over into the next input.
    engine.handlePartialSysexMessage (nullptr, nullptr, 0, 0.0);
    messageThreadTurn();
    receiver.cancel();
    FUZZ_CHECK (! receiver.isRunning());

    // Replies store objects only into the bank of a run's type.
    for (size_t i = 0; i < fixture.images.size(); ++i)
        FUZZ_CHECK ((started && i == typeIndex) || fixture.bank (i).getModificationCount() == countsBefore[i]);

    engine.setBulkMode (false);
    transfer.clearPending();
}
