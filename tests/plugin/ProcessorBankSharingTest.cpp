#include "support/FactoryModel.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct SharedBank
{
    const char* name;
    RecordBank& (*of) (VanticAudioProcessor&);
};

const SharedBank sharedBanks[] = {
    { "programs", [] (VanticAudioProcessor& p) -> RecordBank&
      { return p.engine.model.programBank->bank; } },
    { "setups", [] (VanticAudioProcessor& p) -> RecordBank&
      { return p.engine.model.setupBank->bank; } },
    { "effect chains", [] (VanticAudioProcessor& p) -> RecordBank&
      { return p.engine.model.fxChainBank->bank; } },
};

RecordBank& programsOf (VanticAudioProcessor& p) { return p.engine.model.programBank->bank; }

std::string stringOfBytes (const juce::MemoryBlock& block)
{
    return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
}

const juce::MemoryBlock receivedObject ("received program bytes .................", 40);
const char receivedPrefix[] = "Received Program    ";

/** Two processors of one process: they read one copy of each bank until one
    of them receives an object, from then on each reads its own. */
void expectSharingUntilAReceive (VanticAudioProcessor& first, VanticAudioProcessor& second)
{
    for (const auto& bank : sharedBanks)
    {
        EXPECT_EQ (bank.of (first).getSharedData().get(), bank.of (second).getSharedData().get()) << bank.name;
        EXPECT_GT (bank.of (first).getDataSize(), 0u) << bank.name;
    }

    const auto before = programsOf (second).getData();
    const auto recordBefore = programsOf (second).getRecord (2);
    ASSERT_TRUE (programsOf (first).replaceRecord (2, receivedObject, receivedPrefix, 20));

    EXPECT_NE (programsOf (first).getSharedData().get(), programsOf (second).getSharedData().get());
    EXPECT_EQ (stringOfBytes (programsOf (first).getRecord (2)).substr (20), stringOfBytes (receivedObject));
    EXPECT_EQ (stringOfBytes (programsOf (second).getRecord (2)), stringOfBytes (recordBefore));
    EXPECT_EQ (stringOfBytes (programsOf (second).getData()), stringOfBytes (before));

    // The banks nobody changed are still one.
    for (const auto& bank : sharedBanks)
    {
        if (&bank.of (first) != &programsOf (first))
        {
            EXPECT_EQ (bank.of (first).getSharedData().get(), bank.of (second).getSharedData().get()) << bank.name;
        }
    }
}

class ProcessorBankSharing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";
    }
};
} // namespace

TEST_F (ProcessorBankSharing, TheFactoryBanksAreHeldOnceUntilAProcessorReceivesAnObject)
{
    // Separate folders without bank files: both start from the factory banks.
    ProcessorHarness a, b;
    expectSharingUntilAReceive (a.create(), b.create());
}

TEST_F (ProcessorBankSharing, AnUnchangedBankFileIsHeldOnceAndAChangedOneIsReadAgain)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("Vantic Tamro");

    // A first start and stop leaves the bank files.
    ProcessorHarness (folder).create();
    ASSERT_TRUE (ZJQClass::bankFileFor (folder, toInt (ObjectType::Program)).existsAsFile());

    ProcessorHarness a (folder), b (folder);
    expectSharingUntilAReceive (a.create(), b.create());
    const auto received = programsOf (*a.processor).getData();
    const auto unchanged = programsOf (*b.processor).getData();

    // The one that received writes its bank file when it goes; b, unchanged,
    // leaves it; a processor started afterwards reads what a wrote, though b
    // still holds the bytes of the file as it was.
    a.destroy();
    ProcessorHarness c (folder);
    EXPECT_EQ (stringOfBytes (programsOf (c.create()).getData()), stringOfBytes (received));
    EXPECT_EQ (stringOfBytes (programsOf (*b.processor).getData()), stringOfBytes (unchanged));
    b.destroy();
    c.destroy();

    juce::MemoryBlock written;
    ASSERT_TRUE (ZJQClass::bankFileFor (folder, toInt (ObjectType::Program)).loadFileAsData (written));
    EXPECT_EQ (stringOfBytes (written), stringOfBytes (received));
}

TEST_F (ProcessorBankSharing, AMissingBankFileIsWrittenOnceByTheLastInstanceHoldingItsBytes)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("Vantic Tamro");
    const auto fileOf = [&folder] (ObjectType type)
    { return ZJQClass::bankFileFor (folder, toInt (type)); };

    // As a host re-creating an instance does: the new one starts before the
    // old one goes.
    ProcessorHarness old (folder), current (folder);
    old.create();
    current.create();
    old.destroy();

    for (auto type : { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain })
        EXPECT_FALSE (fileOf (type).exists()) << toInt (type);

    // One that changed its bank writes it, whoever else holds the old bytes.
    ProcessorHarness receiver (folder);
    ASSERT_TRUE (programsOf (receiver.create()).replaceRecord (2, receivedObject, receivedPrefix, 20));
    const auto received = programsOf (*receiver.processor).getData();
    const auto factorySetups = current.processor->engine.model.setupBank->bank.getData();
    receiver.destroy();
    EXPECT_TRUE (fileOf (ObjectType::Program).existsAsFile());
    EXPECT_FALSE (fileOf (ObjectType::Setup).exists());

    // The last one writes what is still missing and leaves the rest.
    current.destroy();
    juce::MemoryBlock programs, setups;
    ASSERT_TRUE (fileOf (ObjectType::Program).loadFileAsData (programs));
    ASSERT_TRUE (fileOf (ObjectType::Setup).loadFileAsData (setups));
    EXPECT_TRUE (fileOf (ObjectType::FxChain).existsAsFile());
    EXPECT_EQ (stringOfBytes (programs), stringOfBytes (received));
    EXPECT_EQ (stringOfBytes (setups), stringOfBytes (factorySetups));
}
