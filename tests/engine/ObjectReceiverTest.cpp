/*
 * Drives ObjectReceiver through whole transfer runs against a scripted instrument and checks the
 * banks it writes. Each test gives the instrument's store some objects, calls start with a type
 * and an id range, then feeds the queued replies back through handleMessage. Handling a reply can
 * queue the reply to the receiver's next request. The fixture's TransferBanks plan holds what
 * every bank should contain: expectStored edits that plan, and expectAllBanksAsPlanned compares
 * the model's banks with it byte for byte. Other tests call the receiver's static helpers for
 * reading ids, clamping ranges and progress fill directly.
 */
#include "engine/ObjectReceiver.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/TransferFixture.h"

#include <gtest/gtest.h>

namespace
{
// Type codes passed to start and to the store; each of these three has its own bank in the model,
// and expectAllBanksAsPlanned checks all three after a run.
constexpr int receiverPrograms = 138;
constexpr int receiverSetups = 155;
constexpr int receiverChains = 156;

// Listener that keeps a copy of the receiver's progress line on every change and counts run
// endings, so tests can check both the lines shown and that a run ended exactly once.
struct LineRecorder : public ObjectReceiver::Listener
{
    explicit LineRecorder (ObjectReceiver& r)
        : receiver (r)
    {
    }

    // The line is read at notification time; the receiver's later changes replace it, so only this
    // copy keeps the history.
    void receiveProgressChanged() override { lines.add (receiver.getProgressLine()); }
    void receiveRunEnded() override { ++endings; }

    ObjectReceiver& receiver;
    juce::StringArray lines;
    int endings = 0;
};

class ObjectReceiverTest : public ::testing::Test
{
protected:
    // The plan is built into the model before anything runs, so a bank that a run leaves alone
    // still matches expectAllBanksAsPlanned.
    void SetUp() override
    {
        banks.buildInto (model);
        receiver.setListener (&recorder);
    }

    /** Hands the instrument's replies to the receiver until none is left. */
    void deliverAll()
    {
        // Each handled reply can make the receiver send a request whose reply lands back in
        // pending, so the queue refills while it drains; the guard stops a receiver that keeps
        // asking forever from hanging the test.
        for (int guard = 0; guard < 100000 && ! instrument.pending.empty(); ++guard)
        {
            const auto reply = instrument.pending.front();
            instrument.pending.pop_front();
            receiver.handleMessage (reply.data(), reply.size());
        }
    }

    void giveObject (int type, int id, int size, const juce::String& name)
    {
        // The bytes are seeded from id * 7 + size, so objects differ by id and size; expectStored
        // must use the same seed to predict them.
        instrument.store.setObject (type, id, objectBytes (id * 7 + size, size), name);
    }

    /** What a stored object makes of the record's payload. */
    void expectStored (int type, int id, int size, const juce::String& name)
    {
        // The planned record is the 20-byte name followed by the object bytes, as the 70-byte
        // record for a 50-byte object in the name test shows.
        banks.payloadsOf (type)[id] = storedPayload (name, objectBytes (id * 7 + size, size));
    }

    void expectBankAsPlanned (int type)
    {
        EXPECT_TRUE (bankBytes (model, type) == banks.expectedBank (type)) << "bank of type " << type;
    }

    void expectAllBanksAsPlanned()
    {
        for (auto type : { receiverPrograms, receiverSetups, receiverChains })
            expectBankAsPlanned (type);
    }

    void handle (const std::vector<uint8_t>& message) { receiver.handleMessage (message.data(), message.size()); }

    // Members are built in declaration order, and receiver takes references to run, model and
    // instrument while recorder takes the receiver, so each must stay declared after what it uses.
    ZJQClass model;
    TransferBanks banks;
    TransferRunState run;
    ScriptedInstrument instrument;
    ObjectReceiver receiver { run, model, instrument };
    LineRecorder recorder { receiver };
};
} // namespace

TEST_F (ObjectReceiverTest, FetchesObjectsInChunksOfAtMost2048Bytes)
{
    struct Case
    {
        int size;
        std::vector<std::pair<int, int>> chunks;
    };

    // With a 2048-byte limit, 5000 bytes split as 2048 + 2048 + 904, 2049 leaves a one-byte last
    // chunk, and an exact multiple such as 4096 must not add an empty chunk.
    const Case cases[] = {
        { 2048, { { 0, 2048 } } },
        { 2049, { { 0, 2048 }, { 2048, 1 } } },
        { 5000, { { 0, 2048 }, { 2048, 2048 }, { 4096, 904 } } },
        { 1, { { 0, 1 } } },
        { 4096, { { 0, 2048 }, { 2048, 2048 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // The fixture is shared by every case, so requests and endings are reset here; the same id
        // 4096 is overwritten each time.
        instrument.requests.clear();
        recorder.endings = 0;

        giveObject (receiverPrograms, 4096, c.size, "Object " + juce::String (c.size));
        receiver.start (receiverPrograms, 4096, 4096);
        deliverAll();

        EXPECT_EQ (instrument.requestedIds(), std::vector<int> ({ 4096 }));
        EXPECT_EQ (instrument.chunkRequests(), c.chunks);
        EXPECT_EQ (recorder.endings, 1);
        EXPECT_FALSE (receiver.isRunning());
        // run is never reset between cases, so this expects each start to begin its counts afresh.
        EXPECT_EQ (run.storedCount, 1);

        expectStored (receiverPrograms, 4096, c.size, "Object " + juce::String (c.size));
        expectAllBanksAsPlanned();
    }
}

TEST_F (ObjectReceiverTest, AbsentIdIsEmptiedAndTheRunGoesOn)
{
    // Sizes follow 300 + id % 5 * 1000: 4096 gets 1300, 4097 gets 2300, 4099 gets 4300 and 4100
    // gets 300. 4098 is never given, so the instrument reports it absent.
    for (int id : { 4096, 4097, 4099, 4100 })
        giveObject (receiverPrograms, id, 300 + id % 5 * 1000, "P" + juce::String (id));

    receiver.start (receiverPrograms, 4096, 4100);
    deliverAll();

    EXPECT_EQ (instrument.requestedIds(), std::vector<int> ({ 4096, 4097, 4098, 4099, 4100 }));
    // An absent id shows a Checking line; a received one shows its name padded to 20 characters.
    EXPECT_TRUE (recorder.lines.contains ("Checking...  ID#: 4098"));
    EXPECT_TRUE (recorder.lines.contains ("Receiving ID#: 4097 P4097               "));
    EXPECT_EQ (recorder.endings, 1);
    EXPECT_EQ (run.storedCount, 4);
    EXPECT_EQ (run.absentCount, 1);
    // currentId returns to 0 once the run has ended.
    EXPECT_EQ (run.currentId, 0);

    for (int id : { 4096, 4097, 4099, 4100 })
        expectStored (receiverPrograms, id, 300 + id % 5 * 1000, "P" + juce::String (id));

    banks.programs[4098] = {}; // its payload gone, its markers kept
    expectAllBanksAsPlanned();
    // The absent id's record stays in the bank with zero length rather than being removed.
    EXPECT_EQ (model.programBank->bank.getRecordLength (4098), 0);
}

TEST_F (ObjectReceiverTest, AbsentIdsWhoseRecordsAreEmptyChangeNothing)
{
    // A run that changed no bytes must not have the bank file written back.
    for (int id : { 4096, 4097, 4098 })
        banks.programs[id] = {};

    // Rebuilt because SetUp built the plan before these records were emptied.
    banks.buildInto (model);
    // Taken before the run so the comparison below shows whether emptying already empty records
    // counted as a change.
    const auto before = model.programBank->bank.getModificationCount();

    receiver.start (receiverPrograms, 4096, 4098);
    deliverAll();

    EXPECT_EQ (run.absentCount, 3);
    EXPECT_EQ (recorder.endings, 1);
    EXPECT_EQ (model.programBank->bank.getModificationCount(), before);
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, AnObjectGoneAbsentDuringItsChunksIsEmptiedAndTheRunGoesOn)
{
    // The replies handled before the instrument reports the object absent:
    // its information only, or its information and its first chunk.
    for (const int handledFirst : { 1, 2 })
    {
        SCOPED_TRACE (handledFirst);
        // Each pass starts from a fresh plan and clears the fixture's queues and recorder, since
        // the model still holds the previous pass's bank.
        banks = {};
        banks.buildInto (model);
        instrument.requests.clear();
        instrument.pending.clear();
        recorder.lines.clear();
        recorder.endings = 0;

        // 5000 bytes need three chunks, so after one or two handled replies exactly one chunk
        // reply is still queued.
        giveObject (receiverPrograms, 4096, 5000, "Gone");
        giveObject (receiverPrograms, 4097, 100, "Next");
        receiver.start (receiverPrograms, 4096, 4097);

        for (int i = 0; i < handledFirst; ++i)
        {
            handle (instrument.pending.front());
            instrument.pending.pop_front();
        }

        // The chunk asked for comes only after the absent reply.
        ASSERT_EQ (instrument.pending.size(), 1u);
        const auto lateChunk = instrument.pending.front();
        // The queued chunk is held back so that it arrives after the absent reply, as a late reply
        // would.
        instrument.pending.clear();

        // Code 3 is the reply the absent-id tests treat as absent: the receiver must empty 4096
        // and request 4097 at once.
        handle (EmulatorObjectStore::makeCodeReply (3, receiverPrograms, 4096));
        EXPECT_EQ (instrument.requestedIds(), std::vector<int> ({ 4096, 4097 }));
        EXPECT_TRUE (recorder.lines.contains ("Checking...  ID#: 4096"));

        // This chunk belongs to 4096, which the run has already left; it must not be written into
        // 4096 or 4097.
        handle (lateChunk);
        deliverAll();

        EXPECT_EQ (recorder.endings, 1);
        EXPECT_EQ (run.absentCount, 1);
        EXPECT_EQ (run.storedCount, 1);
        // Any chunk already received for 4096 is dropped along with its payload.
        banks.programs[4096] = {};
        expectStored (receiverPrograms, 4097, 100, "Next");
        expectAllBanksAsPlanned();
    }
}

TEST_F (ObjectReceiverTest, EveryTypeStoresInItsOwnBank)
{
    giveObject (receiverSetups, 8190, 700, "Split Strings");
    giveObject (receiverChains, 8192, 2100, "Hall Chain");

    // Runs are started one after another on the same receiver, each drained before the next start.
    receiver.start (receiverSetups, 8190, 8190);
    deliverAll();
    receiver.start (receiverChains, 8192, 8192);
    deliverAll();

    expectStored (receiverSetups, 8190, 700, "Split Strings");
    expectStored (receiverChains, 8192, 2100, "Hall Chain");
    expectAllBanksAsPlanned();

    // A type without a bank is fetched and dropped.
    giveObject (149, 4096, 100, "Algorithm");
    // Cleared so the chunk count below covers only the run for a type that has no bank.
    instrument.requests.clear();
    receiver.start (149, 4096, 4096);
    deliverAll();
    // 100 bytes fit in one chunk, so one chunk request shows the object was still fetched in full
    // before being dropped.
    EXPECT_EQ (instrument.chunkRequests().size(), 1u);
    EXPECT_FALSE (receiver.isRunning());
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, RangeIsReadAndClampedByType)
{
    struct Case
    {
        int type;
        const char* from;
        const char* to;
        int first, last;
    };

    // The cases show readIdField taking a leading signed integer after blanks, and a value below 1
    // becoming 1. A last id below the first is raised to it, and ids past the type's top are
    // clamped. A first id at the top is pulled one below it, so 9000 gives 8190 to 8191 for
    // programs and setups but 8191 to 8192 for chains.
    const Case cases[] = {
        { receiverPrograms, "4096", "8191", 4096, 8191 },
        { receiverPrograms, "abc", "10", 1, 10 },
        { receiverPrograms, "12", "", 12, 12 },
        { receiverPrograms, "9000", "9000", 8190, 8191 },
        { receiverSetups, "9000", "9000", 8190, 8191 },
        { receiverChains, "9000", "9000", 8191, 8192 },
        { receiverPrograms, "-5", "3", 1, 3 },
        { receiverPrograms, "  +42x7", " 40", 42, 42 },
        { receiverPrograms, "- 5", "99999999999999999999", 1, 8191 },
        { receiverChains, "8192", "8192", 8191, 8192 },
    };

    for (const auto& c : cases)
    {
        const auto range = ObjectReceiver::clampRange (c.type, ObjectReceiver::readIdField (c.from),
                                                       ObjectReceiver::readIdField (c.to));
        EXPECT_EQ (range.firstId, c.first) << c.from << " " << c.to;
        EXPECT_EQ (range.lastId, c.last) << c.from << " " << c.to;
    }

    // A tab counts as a leading blank, and a sign must be followed by a digit, so "+-3" reads as
    // 0.
    EXPECT_EQ (ObjectReceiver::readIdField ("\t -17 "), -17);
    EXPECT_EQ (ObjectReceiver::readIdField ("+-3"), 0);
}

TEST_F (ObjectReceiverTest, NameIsSanitisedAndBeginsTheRecord)
{
    std::array<uint8_t, 20> raw;
    raw.fill ('z');
    // These ten bytes overwrite the start of a name that is otherwise filled with 'z'.
    const uint8_t odd[] = { 'A', 0x05, 0x80, 0xff, 'b', 20, 127, 19, 0x00, ' ' };
    std::copy (std::begin (odd), std::end (odd), raw.begin());

    const auto bytes = objectBytes (1, 50);
    instrument.store.setObjectWithNameBytes (receiverPrograms, 4096, bytes, raw);
    receiver.start (receiverPrograms, 4096, 4096);
    deliverAll();

    // From the expected text, bytes 5, 0x80, 0xff, 19 and 0 become blanks while 20 and 127 are
    // kept, so only bytes from 20 to 127 survive; the trailing blank and the ten 'z' bytes stay as
    // they are.
    const juce::String expected = juce::String ("A   b") + juce::String::charToString (20) + juce::String::charToString (127)
                                  + "   zzzzzzzzzz";
    const auto record = model.programBank->bank.getRecord (4096);
    // 70 bytes: the 20-byte name followed by the 50 object bytes.
    ASSERT_EQ (record.getSize(), 70u);
    EXPECT_EQ (juce::String (static_cast<const char*> (record.getData()), 20), expected);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (record.getData()) + 20, bytes.data(), bytes.size()), 0);

    // A reply that ends inside the name: the name is padded with blanks.
    instrument.store.removeObject (receiverPrograms, 4097);
    receiver.start (receiverPrograms, 4097, 4097);
    instrument.pending.clear();
    auto info = EmulatorObjectStore::makeInformationReply (receiverPrograms, 4097, 5, nameBytesOf ("Abcdef"));
    // Cutting the reply to 19 bytes and closing it again with 0xf7 leaves only the first three
    // name bytes in it.
    info.resize (19);
    info.push_back (0xf7);
    handle (info);
    // The name is taken from the information reply, before any chunk arrives.
    EXPECT_EQ (receiver.getObjectName(), "Abc                 ");

    const uint8_t five[] = { 9, 8, 7, 6, 5 };
    // One 5-byte chunk completes the 5-byte object announced above, so the record is written at
    // once: 20 name bytes plus 5.
    handle (EmulatorObjectStore::makeChunkReply (receiverPrograms, 4097, 0, 5, five, 5));
    const auto second = model.programBank->bank.getRecord (4097);
    ASSERT_EQ (second.getSize(), 25u);
    EXPECT_EQ (juce::String (static_cast<const char*> (second.getData()), 20), "Abc                 ");
}

TEST_F (ObjectReceiverTest, BracketRepliesCountAsTransferReplies)
{
    giveObject (receiverPrograms, 4096, 3000, "Bracket");
    // Every reply the instrument sends gets byte 5 set to 0x5b; the transfer must still complete
    // as if nothing changed.
    instrument.rewrite = [] (std::vector<uint8_t>& reply)
    { reply[5] = 0x5b; };
    receiver.start (receiverPrograms, 4096, 4096);
    deliverAll();

    expectStored (receiverPrograms, 4096, 3000, "Bracket");
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, FaultsLeaveTheBankIntact)
{
    // Only 4097 carries faults; the outcome decides which of 4097 and 4098 the plan expects
    // stored.
    enum class Outcome
    {
        waits, // the run stops where it is until cancelled
        skips, // 4097 is not stored, the run goes on
        completes
    };

    using Faults = EmulatorObjectStore::Faults;

    struct Case
    {
        const char* what;
        Faults faults;
        Outcome outcome;
    };

    // Builds a Faults value from the default by applying one change, so each case differs from a
    // clean reply in one field only.
    const auto with = [] (auto change)
    {
        Faults f;
        change (f);
        return f;
    };

    std::vector<Case> cases = {
        { "no reply", with ([] (Faults& f)
                            { f.noReply = true; }),
          Outcome::waits },
        { "information for another id", with ([] (Faults& f)
                                              { f.informationIdDelta = 1; }),
          Outcome::waits },
        { "information for another type", with ([] (Faults& f)
                                                { f.informationTypeDelta = 17; }),
          Outcome::waits },
        { "chunk for another id", with ([] (Faults& f)
                                        { f.chunkIdDelta = -1; }),
          Outcome::waits },
        { "chunk for another type", with ([] (Faults& f)
                                          { f.chunkTypeDelta = 18; }),
          Outcome::waits },
        { "chunk longer than asked", with ([] (Faults& f)
                                           { f.chunkLengthDelta = 1; }),
          Outcome::waits },
        { "short information", with ([] (Faults& f)
                                     { f.truncateReplyTo = 14; }),
          Outcome::waits },
        { "short chunk reply", with ([] (Faults& f)
                                     { f.truncateReplyTo = 20; }),
          Outcome::waits },
        { "reply in pieces", with ([] (Faults& f)
                                   { f.splitInto = 3; }),
          Outcome::waits },
        { "fewer bytes than named", with ([] (Faults& f)
                                          { f.chunkByteDelta = -1; }),
          Outcome::skips },
        { "far fewer bytes than named", with ([] (Faults& f)
                                              { f.chunkByteDelta = -2000; }),
          Outcome::skips },
        { "size 0", with ([] (Faults& f)
                          { f.announceSizeZero = true; }),
          Outcome::skips },
        { "more bytes than named", with ([] (Faults& f)
                                         { f.chunkByteDelta = 9; }),
          Outcome::completes },
        { "duplicate chunks", with ([] (Faults& f)
                                    { f.duplicateChunk = true; }),
          Outcome::completes },
        { "data message after each reply", with ([] (Faults& f)
                                                 { f.unsolicitedAfterReply = true; }),
          Outcome::completes },
    };

    // Error codes, and codes whose reply is too short for what it names.
    for (int code : { 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 0x7f })
        cases.push_back ({ "error code", with ([code] (Faults& f)
                                               { f.errorCode = code; }),
                           Outcome::waits });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what + juce::String (" ") + juce::String (c.faults.errorCode));

        // Each case gets its own model, plan, run state, instrument and receiver, so a receiver
        // left waiting or a faulted store cannot affect the next case.
        ZJQClass freshModel;
        TransferBanks plan;
        plan.buildInto (freshModel);
        TransferRunState freshRun;
        ScriptedInstrument fake;
        ObjectReceiver machine (freshRun, freshModel, fake);
        LineRecorder lines (machine);
        machine.setListener (&lines);

        // 4500 bytes take three chunks of 2048, 2048 and 404, so faults on 4097 can hit the
        // information reply and every chunk.
        for (int id = 4096; id <= 4098; ++id)
            fake.store.setObject (receiverPrograms, id, objectBytes (id, 4500), "Fault " + juce::String (id));

        fake.store.setFaults (4097, c.faults);

        // Same as deliverAll but on this case's own instrument and receiver, with a smaller guard.
        const auto drain = [&]
        {
            for (int guard = 0; guard < 1000 && ! fake.pending.empty(); ++guard)
            {
                const auto reply = fake.pending.front();
                fake.pending.pop_front();
                machine.handleMessage (reply.data(), reply.size());
            }
        };

        machine.start (receiverPrograms, 4096, 4098);
        drain();

        // Whatever the fault, including a size of 0 or byte counts that are off by thousands, no
        // chunk request may ask for an empty, oversized or negative range.
        for (const auto& r : fake.requests)
        {
            if (r.isChunkRequest)
            {
                EXPECT_GE (r.length, 1);
                EXPECT_LE (r.length, 2048);
                EXPECT_GE (r.offset, 0);
            }
        }

        // 4096 comes before the faulted id, so it is stored in every outcome.
        plan.programs[4096] = storedPayload ("Fault 4096", objectBytes (4096, 4500));

        if (c.outcome != Outcome::waits)
            plan.programs[4098] = storedPayload ("Fault 4098", objectBytes (4098, 4500));

        if (c.outcome == Outcome::completes)
            plan.programs[4097] = storedPayload ("Fault 4097", objectBytes (4097, 4500));

        // A waiting run is still running after the queue drains; a skipped or completed run has
        // ended.
        EXPECT_EQ (machine.isRunning(), c.outcome == Outcome::waits);
        EXPECT_EQ (freshRun.notStoredCount, c.outcome == Outcome::skips ? 1 : 0);

        if (c.outcome == Outcome::skips)
        {
            EXPECT_TRUE (lines.lines.contains ("Not stored ID#: 4097 Fault 4097          ")) << lines.lines.joinIntoString ("|");
        }

        if (c.outcome == Outcome::waits)
        {
            const auto requestsBefore = fake.requests.size();
            // Cancel must end a waiting run; after it, even well-formed replies for 4097 send no
            // requests and write nothing.
            machine.cancel();
            EXPECT_FALSE (machine.isRunning());

            // Good late replies change nothing once cancelled.
            fake.store.clearFaults();
            const auto info = EmulatorObjectStore::makeInformationReply (receiverPrograms, 4097, 10, nameBytesOf ("Late"));
            machine.handleMessage (info.data(), info.size());
            const uint8_t ten[10] = {};
            const auto chunk = EmulatorObjectStore::makeChunkReply (receiverPrograms, 4097, 0, 10, ten, 10);
            machine.handleMessage (chunk.data(), chunk.size());
            EXPECT_EQ (fake.requests.size(), requestsBefore);

            // And the receiver is ready for the next run.
            machine.start (receiverPrograms, 4098, 4098);
            // A new start after cancel must fetch 4098 normally, which is why the plan then
            // expects it stored.
            drain();
            EXPECT_FALSE (machine.isRunning());
            plan.programs[4098] = storedPayload ("Fault 4098", objectBytes (4098, 4500));
        }

        for (auto type : { receiverPrograms, receiverSetups, receiverChains })
            EXPECT_TRUE (bankBytes (freshModel, type) == plan.expectedBank (type)) << "type " << type;
    }
}

TEST_F (ObjectReceiverTest, LateAndRepeatedRepliesAreNotJoined)
{
    giveObject (receiverPrograms, 4096, 5000, "Twice");
    giveObject (receiverPrograms, 4097, 100, "Next");
    receiver.start (receiverPrograms, 4096, 4097);

    // The information twice, then a chunk at an offset not yet reached.
    ASSERT_EQ (instrument.pending.size(), 1u);
    const auto info = instrument.pending.front();
    // The second copy of the information must not restart the object or ask for chunk 0 again.
    handle (info);
    handle (info);
    EXPECT_EQ (instrument.chunkRequests(), (std::vector<std::pair<int, int>> { { 0, 2048 } }));

    const auto bytes = objectBytes (4096 * 7 + 5000, 5000);
    // A chunk at offset 2048 that arrives while the receiver waits for offset 0 is not joined and
    // asks for nothing.
    handle (EmulatorObjectStore::makeChunkReply (receiverPrograms, 4096, 2048, 2048, bytes.data() + 2048, 2048));
    EXPECT_EQ (instrument.chunkRequests().size(), 1u);

    // The queued reply to the first chunk request then carries the transfer through to the end.
    deliverAll();

    EXPECT_EQ (instrument.requestedIds(), std::vector<int> ({ 4096, 4097 }));
    // 4096's three chunks come first, then 4097's single 100-byte chunk.
    EXPECT_EQ (instrument.chunkRequests(), (std::vector<std::pair<int, int>> { { 0, 2048 }, { 2048, 2048 }, { 4096, 904 }, { 0, 100 } }));
    expectStored (receiverPrograms, 4096, 5000, "Twice");
    expectStored (receiverPrograms, 4097, 100, "Next");
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, CancelStopsTheRunAtOnce)
{
    // 3000 bytes need two chunks, so a chunk reply is still queued when cancel is called.
    giveObject (receiverPrograms, 4096, 3000, "Cancelled");
    receiver.start (receiverPrograms, 4096, 4100);

    handle (instrument.pending.front()); // the information
    instrument.pending.pop_front();
    ASSERT_EQ (instrument.pending.size(), 1u); // the first chunk

    receiver.cancel();
    // The queued chunk is handled after cancel and must be ignored.
    deliverAll();

    // Only the information request and the first chunk request were ever sent.
    EXPECT_EQ (instrument.requests.size(), 2u);
    EXPECT_FALSE (receiver.isRunning());
    // Cancelling does not report the run as ended to the listener.
    EXPECT_EQ (recorder.endings, 0);
    expectAllBanksAsPlanned();

    // An absent reply after cancelling empties nothing either.
    handle (EmulatorObjectStore::makeCodeReply (3, receiverPrograms, 4096));
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, NothingHappensBeforeStart)
{
    // Replies that arrive before any start must be ignored: no request is sent and no bank
    // changes.
    handle (EmulatorObjectStore::makeInformationReply (receiverPrograms, 4096, 10, nameBytesOf ("Stray")));
    handle (EmulatorObjectStore::makeCodeReply (3, receiverPrograms, 4096));

    EXPECT_TRUE (instrument.requests.empty());
    EXPECT_EQ (run.currentId, 0);
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, ObjectsThatCannotBeStoredAreReportedNotCounted)
{
    giveObject (receiverSetups, 8190, 500, "Stored");
    giveObject (receiverSetups, 8191, 500, "Last Setup");

    receiver.start (receiverSetups, 8190, 8191);
    deliverAll();

    // 8191 is given to the store but not stored, and it is counted apart from stored and absent
    // ids.
    EXPECT_EQ (run.storedCount, 1);
    EXPECT_EQ (run.notStoredCount, 1);
    EXPECT_TRUE (recorder.lines.contains ("Not stored ID#: 8191 Last Setup          "));
    EXPECT_EQ (recorder.endings, 1);

    expectStored (receiverSetups, 8190, 500, "Stored");
    expectAllBanksAsPlanned();

    // An object holding the bank's own record marker would split the record
    // when the bank is read back from its file.
    const auto marker = BankBuilder::recordMarker (ObjectType::Program, 4100);
    // The marker is copied in at offset 50 of 200 filler bytes.
    std::vector<uint8_t> bytes (200, 0x33);
    std::memcpy (bytes.data() + 50, marker.getData(), marker.getSize());
    instrument.store.setObject (receiverPrograms, 4099, bytes, "Marker Inside");

    receiver.start (receiverPrograms, 4099, 4099);
    deliverAll();
    // The count is 1 again after a fresh start and the plan is unchanged, so the object holding
    // the marker was rejected before anything was written.
    EXPECT_EQ (run.notStoredCount, 1);
    expectAllBanksAsPlanned();
}

TEST_F (ObjectReceiverTest, FillFollowsTheIdAcrossTheRange)
{
    struct Case
    {
        int id, first, last, width;
    };

    // Expected widths follow (id - first) * 384 / (last - first), truncated: 6143 gives 2047 * 384
    // / 4095 = 191, and 2 in the range 1 to 3 gives 192. Ids above last give the full 384, ids
    // below first give 1, and a one-id range gives 0 at its own id.
    const Case cases[] = {
        { 4096, 4096, 8191, 0 },
        { 8191, 4096, 8191, 384 },
        { 4095, 4096, 8191, 1 },
        { 0, 4096, 8191, 1 },
        { 6143, 4096, 8191, 191 },
        { 9000, 4096, 8191, 384 },
        { 5, 5, 5, 0 },
        { 6, 5, 5, 384 },
        { 4, 5, 5, 1 },
        { 2, 1, 3, 192 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ObjectReceiver::fillWidth (c.id, c.first, c.last, 384), c.width) << c.id << " " << c.first << " " << c.last;
}

TEST (ObjectReceiverFactory, StoresIntoTheFactoryProgramBank)
{
    // Skipped when the build has no factory banks.
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks in this build";

    FactoryModel factory (false);
    auto& bank = factory.model().programBank->bank;
    // Record 3 and the old lengths are kept to show that only records 1 and 2 were replaced.
    const auto before3 = bank.getRecord (3);
    const auto sizeBefore = bank.getDataSize();
    const auto length1 = bank.getRecordLength (1);
    const auto length2 = bank.getRecordLength (2);
    ASSERT_GT (length1, 0);

    TransferRunState run;
    ScriptedInstrument fake;
    ObjectReceiver receiver (run, factory.model(), fake);
    fake.store.setObject (receiverPrograms, 1, objectBytes (11, 2500), "New First");
    fake.store.setObject (receiverPrograms, 2, objectBytes (12, 40), "New Second");

    receiver.start (receiverPrograms, 1, 2);

    for (int guard = 0; guard < 100 && ! fake.pending.empty(); ++guard)
    {
        const auto reply = fake.pending.front();
        fake.pending.pop_front();
        receiver.handleMessage (reply.data(), reply.size());
    }

    EXPECT_EQ (run.storedCount, 2);
    // The stored name is padded with blanks to 20 characters.
    EXPECT_EQ (bank.getRecordName (1), "New First           ");
    EXPECT_TRUE (bank.getRecord (1) == storedPayload ("New First", objectBytes (11, 2500)));
    EXPECT_TRUE (bank.getRecord (2) == storedPayload ("New Second", objectBytes (12, 40)));
    EXPECT_TRUE (bank.getRecord (3) == before3);
    // Each new record is the 20-byte name plus its bytes, so 20 + 2500 = 2520 and 20 + 40 = 60
    // replace the two old lengths.
    EXPECT_EQ ((juce::int64) bank.getDataSize(), (juce::int64) sizeBefore - length1 - length2 + 2520 + 60);
}
