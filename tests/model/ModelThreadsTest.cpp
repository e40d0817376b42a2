/*
 * Runs the model from several threads at once. The first test fills a model with eight programs,
 * setups and chains. A writer thread then spends 400 rounds replacing records, zones, common
 * bytes, master blocks and edit buffers, while a reader thread keeps reading the same objects and
 * counts any value that is neither the fill-time value nor the writer's. The second test starts
 * four models at once on a folder without banks and requires them all to hold the same shared data
 * for each bank.
 */
#include "model/ZJQClass.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/RecordPayloads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// One thread stores what the instrument and the editor send (records, zones,
// common bytes, master blocks, programs, setups) while another reads names,
// zones and sizes, as the host's and the message thread do. Every access goes
// through the model lock; run under ThreadSanitizer this must report nothing.
namespace
{
using namespace RecordPayloads;

// Drops the first 20 bytes of a built payload. replaceRecord takes those 20 bytes separately, as
// its last two arguments.
juce::MemoryBlock withoutName (const juce::MemoryBlock& payload)
{
    return juce::MemoryBlock (static_cast<const char*> (payload.getData()) + 20, payload.getSize() - 20);
}

void fillModel (ZJQClass& model)
{
    // Payloads keyed by record number, one map per bank.
    std::map<int, juce::MemoryBlock> programs, setups, chains;

    for (int k = 1; k <= 8; ++k)
    {
        ProgramSpec program;
        program.name = "Program A " + juce::String (k);
        program.layers = k;
        program.definitions = { { 1, "Cutoff" }, { 2, "Level" } };
        program.assignments = { { 1, 1, 64, 20 }, { 1, 2, 64, 21 }, { 2, 1, 0, 22 }, { 3, 2, 0, 23 } };
        programs[k] = makeProgram (program).bytes;

        // Each setup gets two default zones.
        setups[k] = makeSetup ("Setup A " + juce::String (k), { makeZone ({}).bytes, makeZone ({}).bytes });

        ChainSpec chain;
        // Every chain has two effects. The writer only walks chains and never replaces them, so
        // the reader can require an effect count of 2 in any round.
        chain.effects = { { 4, 13 }, { 299, 2 } };
        chains[k] = makeChain (chain).bytes;
    }

    // An empty record 9 follows the eight filled ones in each bank.
    for (auto* records : { &programs, &setups, &chains })
        (*records)[9] = {};

    model.programBank->bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, programs), 8191);
    model.setupBank->bank.build (ObjectType::Setup, BankBuilder::makeBank (ObjectType::Setup, setups), 8191);
    model.fxChainBank->bank.build (ObjectType::FxChain, BankBuilder::makeBank (ObjectType::FxChain, chains), 8192);
    // Loads setup 1 so the zones hold data before either thread starts.
    model.setupBank->loadSetup (1, *model.multi);
}
} // namespace

TEST (ModelThreads, StoresAndReadsOnTwoThreadsShareTheModelLock)
{
    ZJQClass model;
    fillModel (model);

    constexpr int rounds = 400;
    std::atomic<bool> writerDone { false };
    // Counts every inconsistent read, not only names: a chain without two effects or a walk
    // without an end also adds to it.
    std::atomic<int> badNames { 0 };

    std::thread writer ([&model, &writerDone]
                        {
        // The fixed seed makes the master block sizes (0 to 299 bytes) repeat on every run.
        juce::Random random (7);

        for (int round = 0; round < rounds; ++round)
        {
            // k cycles through records 1 to 8, the same range the reader uses.
            const auto k = 1 + round % 8;

            ProgramSpec program;
            program.name = "Program B " + juce::String (k);
            program.layers = 1 + round % 4;
            const auto bytes = makeProgram (program).bytes;
            model.programBank->bank.replaceRecord (k, withoutName (bytes), bytes.getData(), 20);

            const auto setup = makeSetup ("Setup B " + juce::String (k), { makeZone ({}).bytes });
            model.setupBank->bank.replaceRecord (k, withoutName (setup), setup.getData(), 20);

            ZoneSpec zone;
            zone.program = round;
            // round % 16 reaches each of the 16 zones in turn.
            model.multi->getZone (round % 16)->setData (makeZone (zone).bytes);

            const juce::uint8 name[20] = { 'R', 'e', 'c', 'e', 'i', 'v', 'e', 'd' };
            model.multi->getCommon().writeBytes (0, name, 20);
            model.master->replaceBlock (round % 4, BankBuilder::randomBytes (random, random.nextInt (300)));
            // Loads and then overwrites one of 16 edit buffers each round, so the reader's buffers
            // 1 to 8 change while it reads them.
            model.programEdits[round % 16]->loadProgram (k, model.programBank->bank);
            model.programEdits[round % 16]->storeReceivedBlock (bytes, 36);
            model.setupBank->loadSetup (k, *model.multi);
            model.fxChainBank->parseChain (k);
        }

        writerDone = true; });

    std::thread reader ([&model, &writerDone, &badNames]
                        {
        int k = 0;

        // Reads go on until the writer finishes, so the number of loops depends on scheduling.
        while (! writerDone)
        {
            k = 1 + (k % 8);
            // trimEnd drops the name padding. Any name other than the fill-time one or the
            // writer's counts as a bad read.
            const auto name = model.programBank->getProgramName (k).trimEnd();

            if (name != "Program A " + juce::String (k) && name != "Program B " + juce::String (k))
                ++badNames;

            model.programBank->getProgramSize (k);
            model.programBank->bank.getRecord (k);
            model.setupBank->bank.getRecordName (k);
            model.fxChainBank->bank.getRecordName (k);

            const auto chain = model.fxChainBank->parseChainResult (k);
            if (chain.effectCount != 2)
                ++badNames;

            for (int z = 0; z < 16; ++z)
            {
                const auto* zone = model.multi->getZone (z);
                zone->getProgramNumber();
                zone->getListAParameter (12);
                zone->getListBParameter (107);
                zone->getStatus();
                model.multi->getZoneOffset (z);
            }

            model.multi->getCommon().getParameter (3000);
            model.multi->getZoneCount();
            model.master->getChannelProgramNumber (k);
            model.master->getBlock3Word();
            model.programEdits[k]->getTailBlockSize();
            model.programEdits[k]->getProgramBytes();

            {
                // A walk and the reading of its results, as the controller
                // rows do it.
                const juce::ScopedLock sl (model.getLock());
                // parseChain keeps its results in the bank object. Holding the lock from the walk
                // through getEndOffset stops the writer's walk from replacing them in between.
                model.fxChainBank->parseChain (k);
                if (model.fxChainBank->getEndOffset() <= 0)
                    ++badNames;
            }
        } });

    writer.join();
    reader.join();

    EXPECT_EQ (badNames.load(), 0);
    // After 400 rounds every record 1 to 8 has been replaced, so the writer's names remain.
    EXPECT_EQ (model.programBank->getProgramName (1).trimEnd(), "Program B 1");
    EXPECT_EQ (model.setupBank->bank.getRecordName (8).trimEnd(), "Setup B 8");
}

// Models started at once, as a host restoring a project with the plug-in on
// several tracks may start them, make each bank once and share it.
TEST (ModelThreads, ModelsLoadingAtOnceShareOneCopyOfEachBank)
{
    // A temporary path with no banks in it serves as the bank folder for all four models.
    const auto emptyFolder = juce::File::createTempFile ("tamro-no-banks");
    std::vector<std::unique_ptr<ZJQClass>> models;

    for (int i = 0; i < 4; ++i)
    {
        models.push_back (std::make_unique<ZJQClass>());
        models.back()->setBankFolder (emptyFolder);
    }

    std::vector<std::thread> starts;

    // Each thread loads its own model's banks at the same moment as the others.
    for (auto& model : models)
        starts.emplace_back ([&model]
                             { model->loadBanks(); });

    for (auto& start : starts)
        start.join();

    // Comparing pointers, not contents, shows that all four models hold one copy of each bank.
    for (auto& model : models)
    {
        EXPECT_EQ (model->programBank->bank.getSharedData().get(), models[0]->programBank->bank.getSharedData().get());
        EXPECT_EQ (model->setupBank->bank.getSharedData().get(), models[0]->setupBank->bank.getSharedData().get());
        EXPECT_EQ (model->fxChainBank->bank.getSharedData().get(), models[0]->fxChainBank->bank.getSharedData().get());
    }
}
