/*
 * Runs whole receive transfers: a ProgBar dialog asks the engine for a range of object ids, the
 * emulated instrument answers each request from an EmulatorObjectStore, and the replies come back
 * through the engine's virtual MIDI input into its model. The fixture takes a click reported by
 * the dialog's cancel button as the end of a run. It records which payload each id should hold,
 * overlays these on the bank it built, and compares the engine's bank bytes with the result. The
 * tests check chunk sizes, absent objects, replies split into pieces, and faults that stall a run
 * until it is cancelled.
 */
#include "engine/MidiCntrState.h"
#include "model/FIFO_Class.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/InstrumentEmulator.h"
#include "support/MessagePump.h"
#include "support/TransferFixture.h"
#include "widgets/ProgBar.h"

#include "support/EnginePorts.h"

#include <gtest/gtest.h>

namespace
{
constexpr int programObjects = 138;
constexpr int setupObjects = 155;

// Counts the clicks the cancel button reports; runEnds waits until the count is above zero.
struct DialogClickCounter : public stsbutListener
{
    void stsbutClicked (StsBut*, int) override { ++clicks; }
    int clicks = 0;
};

/** The engine over virtual ports, the emulated instrument answering object
    requests from its object store on the wire, and the receive dialog on the
    message thread: replies travel through the engine's MIDI input. */
struct ReceiveRunTest : public ::testing::Test
{
    ReceiveRunTest()
    {
        // The bank is built into the model before any run, so every id the run leaves alone must
        // keep the bytes built here.
        openVirtualInstrumentPorts (backend, engine);

        banks.buildInto (engine.model);

        // Each request the emulator routes to this handler may get several replies, each sent back
        // after its own delay.
        instrument.setCommandHandler (0x5A, [this] (const std::vector<uint8_t>& request)
                                      {
                                          for (const auto& reply : store.answer (request.data(), request.size()))
                                              instrument.sendToPlugin (reply.bytes, reply.delayMs); });
    }

    ~ReceiveRunTest() override
    {
        // The dialog goes first so the run stops; the test then waits for the virtual input to go
        // idle before the members are destroyed.
        dialog.reset();
        backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds);
    }

    void giveObject (int type, int id, int size)
    {
        const auto name = "Object " + juce::String (id);
        store.setObject (type, id, objectBytes (id, size), name);
        // The expected payload is built from the same name and bytes the store answers with, so a
        // correct run reproduces it exactly.
        expectedAfterRun[id] = storedPayload (name, objectBytes (id, size));
    }

    /** A new dialog, as the transfer panel makes one, started on a range. */
    void startRun (int type, int first, int last)
    {
        // Each run gets a new dialog, and the count is reset so runEnds waits for this run and not
        // an earlier one.
        dialog = std::make_unique<ProgBar> (transfer, 1028, 666);
        panel.clicks = 0;
        dialog->cancelButton->addListener (&panel);
        dialog->setup (type, ProgBar::receiveDirection);
        dialog->fromField->setText (juce::String (first));
        dialog->toField->setText (juce::String (last));
        dialog->start();
    }

    // The result is false when the wait gives up, which the tests assert against.
    bool runEnds()
    {
        return pumpMessagesUntil ([this]
                                  { return panel.clicks > 0; });
    }

    /** Cancels the run as the panel does: the dialog goes and with it the
        transfer mode. */
    void cancel()
    {
        dialog->cancelButton->triggerClick();
        pumpMessages (50);
        dialog.reset();
        EXPECT_FALSE (engine.bulkMode.load());
    }

    // Recorded messages that readRequest cannot parse are dropped.
    std::vector<EmulatorObjectStore::Request> requests() const
    {
        std::vector<EmulatorObjectStore::Request> result;

        for (const auto& m : store.getRequests())
        {
            EmulatorObjectStore::Request r;
            if (EmulatorObjectStore::readRequest (m, r))
                result.push_back (r);
        }

        return result;
    }

    std::vector<int> objectRequests() const
    {
        std::vector<int> ids;
        for (const auto& r : requests())
            if (! r.isChunkRequest)
                ids.push_back (r.objectId);
        return ids;
    }

    // Gives the offset and length of each chunk request for one id, in the order they were made.
    std::vector<std::pair<int, int>> chunkRequests (int id) const
    {
        std::vector<std::pair<int, int>> chunks;
        for (const auto& r : requests())
            if (r.isChunkRequest && r.objectId == id)
                chunks.emplace_back (r.offset, r.length);
        return chunks;
    }

    bool bankIsAsExpected (int type)
    {
        // This overwrites the built payloads for good, so later checks in the same test still
        // include earlier expectations.
        auto& payloads = banks.payloadsOf (type);
        for (const auto& [id, payload] : expectedAfterRun)
            payloads[id] = payload;
        return bankBytes (engine.model, type) == banks.expectedBank (type);
    }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    EmulatorObjectStore store;
    TransferBanks banks;
    TransferEngine& transfer { engine };
    DialogClickCounter panel;
    std::unique_ptr<ProgBar> dialog;
    std::map<int, juce::MemoryBlock> expectedAfterRun;
};
} // namespace

// At most 2048 bytes per chunk: 2049 bytes is 2048 + 1, and 5000 is 2048 + 2048 + 904.
TEST_F (ReceiveRunTest, ObjectsComeInChunksOfAtMost2048Bytes)
{
    giveObject (programObjects, 4096, 2048);
    giveObject (programObjects, 4097, 2049);
    giveObject (programObjects, 4098, 5000);

    startRun (programObjects, 4096, 4098);
    ASSERT_TRUE (runEnds());

    EXPECT_EQ (objectRequests(), (std::vector<int> { 4096, 4097, 4098 }));
    EXPECT_EQ (chunkRequests (4096), (std::vector<std::pair<int, int>> { { 0, 2048 } }));
    EXPECT_EQ (chunkRequests (4097), (std::vector<std::pair<int, int>> { { 0, 2048 }, { 2048, 1 } }));
    EXPECT_EQ (chunkRequests (4098), (std::vector<std::pair<int, int>> { { 0, 2048 }, { 2048, 2048 }, { 4096, 904 } }));
    EXPECT_TRUE (bankIsAsExpected (programObjects));

    dialog.reset();
    EXPECT_FALSE (engine.bulkMode.load());
}

TEST_F (ReceiveRunTest, AnAbsentObjectIsEmptiedAndTheRunGoesOn)
{
    for (int id = 4096; id <= 4100; ++id)
        if (id != 4098)
            giveObject (programObjects, id, 100 + id % 7);

    startRun (programObjects, 4096, 4100);
    ASSERT_TRUE (runEnds());

    EXPECT_EQ (objectRequests(), (std::vector<int> { 4096, 4097, 4098, 4099, 4100 }));
    // The missing id is still requested, and its record ends up empty, with length 0.
    expectedAfterRun[4098] = {};
    EXPECT_TRUE (bankIsAsExpected (programObjects));
    EXPECT_EQ (engine.model.programBank->bank.getRecordLength (4098), 0);
}

TEST_F (ReceiveRunTest, AnObjectGoneAbsentAfterItsInformationIsEmptiedAndTheRunGoesOn)
{
    store.setObject (programObjects, 4096, objectBytes (3, 3000), "Going");
    EmulatorObjectStore::Faults gone;
    // The object's information is answered, but its first chunk reply carries code 3, so no
    // further chunk is requested even though 3000 bytes were announced.
    gone.chunkReplyCode = 3;
    store.setFaults (4096, gone);
    giveObject (programObjects, 4097, 2500);

    startRun (programObjects, 4096, 4097);
    ASSERT_TRUE (runEnds());

    EXPECT_EQ (objectRequests(), (std::vector<int> { 4096, 4097 }));
    EXPECT_EQ (chunkRequests (4096), (std::vector<std::pair<int, int>> { { 0, 2048 } }));
    expectedAfterRun[4096] = {};
    EXPECT_TRUE (bankIsAsExpected (programObjects));
}

TEST_F (ReceiveRunTest, RepliesInPiecesAndAcrossTheInputsPartialMessages)
{
    // The instrument splits its replies into separate messages, and the port
    // delivers long ones through partial callbacks first.
    backend.setSysExPieceSize (100);
    EmulatorObjectStore::Faults split;
    split.splitInto = 3;
    store.setFaultsForEveryId (split);

    giveObject (setupObjects, 8180, 3000);
    giveObject (setupObjects, 8181, 17);

    startRun (setupObjects, 8180, 8181);
    ASSERT_TRUE (runEnds());
    EXPECT_EQ (objectRequests(), (std::vector<int> { 8180, 8181 }));
    EXPECT_TRUE (bankIsAsExpected (setupObjects));
}

TEST_F (ReceiveRunTest, FaultsLeaveTheBankIntactAndCancelRecovers)
{
    struct Case
    {
        const char* what;
        EmulatorObjectStore::Faults faults;
    };

    std::vector<Case> cases;
    cases.push_back ({ "error reply", {} });
    cases.back().faults.errorCode = 4;
    cases.push_back ({ "no reply", {} });
    cases.back().faults.noReply = true;
    cases.push_back ({ "replies cut short", {} });
    cases.back().faults.truncateReplyTo = 12;
    cases.push_back ({ "master data after every reply", {} });
    cases.back().faults.unsolicitedAfterReply = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Faults, requests, expectations and the bank are all reset, so each case starts from the
        // same state.
        store.clearFaults();
        store.clearRequests();
        expectedAfterRun.clear();
        banks.buildInto (engine.model);

        giveObject (programObjects, 4096, 3000);
        store.setObject (programObjects, 4097, objectBytes (7, 2500), "Faulty");
        store.setFaults (4097, c.faults);

        startRun (programObjects, 4096, 4098);

        if (c.faults.unsolicitedAfterReply)
        {
            // Master data in transfer mode is the transfer's, not the model's:
            // the run is not disturbed.
            giveObject (programObjects, 4097, 2500);
            // With the faults still set, 4097 and 4098 are given normal contents, and the run must
            // store what was requested, not the unsolicited data.
            giveObject (programObjects, 4098, 10);
            ASSERT_TRUE (runEnds());
            EXPECT_TRUE (bankIsAsExpected (programObjects));
            dialog.reset();
            continue;
        }

        // The run waits on 4097; only 4096 has been stored.
        pumpMessagesUntil ([this]
                           { return objectRequests().size() >= 2; });
        // The extra 200 ms shows that the run stays stalled on 4097 rather than ending or moving
        // on to 4098.
        pumpMessages (200);
        EXPECT_EQ (panel.clicks, 0);
        EXPECT_EQ (objectRequests(), (std::vector<int> { 4096, 4097 }));
        EXPECT_TRUE (bankIsAsExpected (programObjects));

        cancel();

        // A new run for the same ids, the instrument healthy again, works.
        store.clearFaults();
        store.clearRequests();
        giveObject (programObjects, 4097, 2500);
        startRun (programObjects, 4097, 4097);
        ASSERT_TRUE (runEnds());
        EXPECT_EQ (objectRequests(), (std::vector<int> { 4097 }));
        EXPECT_TRUE (bankIsAsExpected (programObjects));
        dialog.reset();
    }
}
