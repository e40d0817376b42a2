#include "engine/MidiCntrState.h"
#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// The engine's files over whole lives of the engine: what a first start and
// its shut-down leave behind, and which bank files a later shut-down writes.
namespace
{
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

juce::MemoryBlock factoryBank (int objectType)
{
    juce::MemoryBlock bytes;

    if (objectType == toInt (ObjectType::Program))
        Factory_Banks_Tamro().appendProgramBank (bytes);
    else if (objectType == toInt (ObjectType::Setup))
    {
        Factory_Multi_A_Tamro().appendPiece (bytes);
        Factory_Multi_B_Tamro().appendPiece (bytes);
    }
    else
        Factory_Banks_Tamro().appendFxChainBank (bytes);

    return bytes;
}

/** The safe writer's temporary files ("<name>_temp<digits>") in a folder. */
juce::StringArray temporaryFilesIn (const juce::File& folder)
{
    juce::StringArray left;

    for (const auto& name : namesIn (folder))
        if (name.contains ("_temp"))
            left.add (name);

    return left;
}

juce::StringArray savedItems (const juce::File& folder)
{
    return SettingsFile::splitSettings (folder.getChildFile (SettingsFile::fileName).loadFileAsString());
}

const juce::Time longAgo (2001, 0, 1, 12, 0);

struct BankFile
{
    int objectType;
    const char* name;
};

const BankFile bankFiles[] = {
    { toInt (ObjectType::Program), "O_ProgramData.dat" },
    { toInt (ObjectType::Setup), "O_SetupData.dat" },
    { toInt (ObjectType::FxChain), "O_FX_Chain_Data.dat" },
};

class EngineFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";
    }

    std::unique_ptr<MidiCntrState> start()
    {
        return std::make_unique<MidiCntrState> (
            folder, &backend, [this]
            { return now.load(); },
            juce::File ("/usr/bin/tamrohost"));
    }

    juce::File bankFile (int objectType) const { return ZJQClass::bankFileFor (folder, objectType); }

    /** A first start and stop, which leaves all three bank files. */
    void startAndStopOnce()
    {
        start().reset();
        for (const auto& bank : bankFiles)
            ASSERT_TRUE (folder.getChildFile (bank.name).existsAsFile());
    }

    /** Puts every bank file's time far in the past, so that a rewrite shows. */
    void ageBankFiles()
    {
        for (const auto& bank : bankFiles)
        {
            if (bankFile (bank.objectType).existsAsFile())
            {
                ASSERT_TRUE (bankFile (bank.objectType).setLastModificationTime (longAgo));
            }
        }
    }

    bool wasRewritten (int objectType) const
    {
        return bankFile (objectType).getLastModificationTime() != longAgo;
    }

    TemporaryFolder parent;
    juce::File folder = parent.getFolder().getChildFile ("Vantic Tamro");
    VirtualMidiBackend backend;
    std::atomic<juce::uint32> now { 1000 };
};
} // namespace

TEST_F (EngineFiles, FirstStartWritesDefaultsAndShutDownAddsTheFactoryBanks)
{
    ASSERT_FALSE (folder.exists());

    auto engine = start();

    // The start writes the missing settings and port-names files at once.
    EXPECT_EQ (savedItems (folder), SettingsFile::defaultSettings());
    EXPECT_EQ (savedItems (folder).size(), 55);
    EXPECT_EQ (contentOf (engine->portNamesFile()), juce::MemoryBlock ("NONE\x0fNONE\x10NONE\x11", 15));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("tamroports.dat", "tavriniptamro.dat"));

    EXPECT_EQ (engine->settings.size(), 87);
    EXPECT_EQ (engine->getDataFolder(), folder);

    engine.reset();

    const auto saved = savedItems (folder);
    ASSERT_EQ (saved.size(), 87);
    EXPECT_EQ (saved[10], "333");
    EXPECT_EQ (saved[17], "402");
    EXPECT_EQ (saved[42], "1");

    for (const auto& bank : bankFiles)
    {
        SCOPED_TRACE (bank.name);
        const auto expected = factoryBank (bank.objectType);
        ASSERT_GT (expected.getSize(), 0u);
        EXPECT_TRUE (contentOf (folder.getChildFile (bank.name)) == expected);
    }

    // No temporary file of the safe writer is left behind.
    EXPECT_EQ (temporaryFilesIn (folder), juce::StringArray());
}

TEST_F (EngineFiles, UnchangedBanksAreNotWrittenEvenWhenAnotherInstanceReplacedTheFile)
{
    startAndStopOnce();

    // A second start loads the files; meanwhile another instance receives a
    // program and writes its bank over the file.
    auto engine = start();

    auto otherBank = contentOf (bankFile (toInt (ObjectType::Program)));
    ASSERT_GT (otherBank.getSize(), 100u);
    const auto firstName = engine->model.programBank->bank.getRecordStart (1);
    ASSERT_GT (firstName, 0);
    otherBank[(size_t) firstName] = 'Q';
    ASSERT_TRUE (bankFile (toInt (ObjectType::Program)).replaceWithData (otherBank.getData(), otherBank.getSize()));
    ageBankFiles();

    // The settings file is the exception: the last writer wins.
    ASSERT_TRUE (folder.getChildFile (SettingsFile::fileName).replaceWithText ("^|other|^^|1|^^|2|^"));

    engine.reset();

    for (const auto& bank : bankFiles)
        EXPECT_FALSE (wasRewritten (bank.objectType)) << bank.name;

    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::Program))) == otherBank);
    EXPECT_EQ (savedItems (folder).size(), 87);

    // The next start takes the other instance's bank.
    engine = start();
    EXPECT_TRUE (engine->model.programBank->bank.getRecordName (1).startsWith ("Q"));
}

TEST_F (EngineFiles, ChangedBanksAndMissingFilesAreWritten)
{
    startAndStopOnce();

    auto engine = start();
    auto& programs = engine->model.programBank->bank;
    auto& chains = engine->model.fxChainBank->bank;

    // A received program replaces record 2; an effect chain the instrument
    // reports absent loses its payload.
    const juce::MemoryBlock objectBytes ("received program bytes .................", 40);
    const char prefix[] = "Received Program    ";
    ASSERT_TRUE (programs.replaceRecord (2, objectBytes, prefix, 20));
    ASSERT_GT (chains.getRecordLength (3), 0);
    ASSERT_TRUE (chains.removeRecordPayload (3));

    const auto expectedPrograms = programs.getData();
    const auto expectedChains = chains.getData();
    const auto setupsBefore = contentOf (bankFile (toInt (ObjectType::Setup)));
    ageBankFiles();

    engine.reset();

    EXPECT_TRUE (wasRewritten (toInt (ObjectType::Program)));
    EXPECT_TRUE (wasRewritten (toInt (ObjectType::FxChain)));
    EXPECT_FALSE (wasRewritten (toInt (ObjectType::Setup)));
    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::Program))) == expectedPrograms);
    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::FxChain))) == expectedChains);
    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::Setup))) == setupsBefore);

    // A file deleted behind the engine's back is written again, from the bank
    // as it is. One emptied stays empty, as another instance's bank without
    // data leaves it: nothing could replace it only while it is still empty.
    engine = start();
    ASSERT_TRUE (bankFile (toInt (ObjectType::Setup)).deleteFile());
    ASSERT_TRUE (FileWriter::writeWhole (bankFile (toInt (ObjectType::FxChain)), nullptr, 0));
    ASSERT_TRUE (bankFile (toInt (ObjectType::FxChain)).existsAsFile());
    ageBankFiles();
    engine.reset();

    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::Setup))) == setupsBefore);
    EXPECT_EQ (bankFile (toInt (ObjectType::FxChain)).getSize(), 0);
    EXPECT_FALSE (wasRewritten (toInt (ObjectType::Program)));

    engine = start();
    EXPECT_EQ (engine->model.programBank->bank.getRecordName (2), "Received Program    ");
    EXPECT_TRUE (engine->model.fxChainBank->bank.getData() == factoryBank (toInt (ObjectType::FxChain)));
}

TEST_F (EngineFiles, AnEmptiedBankLeavesAnEmptyFileAndTheNextStartTakesTheFactoryBank)
{
    startAndStopOnce();

    auto engine = start();
    engine->model.setupBank->bank.clear();
    engine.reset();

    EXPECT_EQ (bankFile (toInt (ObjectType::Setup)).getSize(), 0);

    engine = start();
    EXPECT_TRUE (engine->model.setupBank->bank.getData() == factoryBank (toInt (ObjectType::Setup)));
    engine.reset();

    // Still the factory bank and unchanged: the empty file, which reads as
    // that bank, stays.
    EXPECT_EQ (bankFile (toInt (ObjectType::Setup)).getSize(), 0);
}

TEST_F (EngineFiles, AFailedBankWriteKeepsTheOldFile)
{
    startAndStopOnce();
    const auto oldPrograms = contentOf (bankFile (toInt (ObjectType::Program)));
    ASSERT_GT (oldPrograms.getSize(), (size_t) (1 << 20));

    auto engine = start();
    const juce::MemoryBlock objectBytes ("never saved ...........", 23);
    ASSERT_TRUE (engine->model.programBank->bank.replaceRecord (1, objectBytes, nullptr, 0));
    engine->settings.set (9, "after");

    {
        // A disk that fills up after the first megabyte.
        FileSizeLimit limit (1 << 20);
        ASSERT_TRUE (limit.active);
        engine.reset();
    }

    EXPECT_TRUE (contentOf (bankFile (toInt (ObjectType::Program))) == oldPrograms);
    EXPECT_EQ (savedItems (folder)[9], "after");
    EXPECT_EQ (temporaryFilesIn (folder), juce::StringArray());
}

// Each leaves a missing file to the other while that one still holds the
// bytes: going at once, one of them must still write it.
TEST_F (EngineFiles, TwoInstancesGoingAtOnceStillWriteTheMissingFiles)
{
    for (int round = 0; round < 6; ++round)
    {
        for (const auto& bank : bankFiles)
            folder.getChildFile (bank.name).deleteFile();

        auto a = start();
        auto b = start();
        std::thread other ([&a]
                           { a.reset(); });
        b.reset();
        other.join();

        for (const auto& bank : bankFiles)
            EXPECT_GT (folder.getChildFile (bank.name).getSize(), 0) << "round " << round << ", " << bank.name;
    }
}

// A shut-down writes an unchanged bank only because its file was missing
// when it looked; the write must not replace a file that another instance or
// process put there before the write takes its place, whether before the
// placement's last look at the file or just after it. An empty file is left
// as it is: nothing can replace it only while it is still empty.
TEST_F (EngineFiles, AFileWrittenBecauseItWasMissingNeverReplacesOneThatAppearedMeanwhile)
{
    startAndStopOnce();
    const auto programs = bankFile (toInt (ObjectType::Program));
    const auto factoryPrograms = factoryBank (toInt (ObjectType::Program));

    enum class AtTheLook
    {
        missing,
        empty
    };

    enum class Meanwhile
    {
        nothing,
        anotherInstanceSavesItsChange,
        anEmptyFileAppears,
        theFileGoes
    };

    enum class When
    {
        beforeTheWritesArePlaced,
        justBeforeTheRename
    };

    enum class Left
    {
        theFactoryBank,
        theOthersBank,
        anEmptyFile,
        noFile
    };

    struct Case
    {
        const char* what;
        AtTheLook atTheLook;
        Meanwhile meanwhile;
        When when;
        Left left;
    };

    constexpr auto before = When::beforeTheWritesArePlaced;
    constexpr auto atTheRename = When::justBeforeTheRename;

    const Case cases[] = {
        { "missing, nothing else", AtTheLook::missing, Meanwhile::nothing, before, Left::theFactoryBank },
        { "missing, another saves", AtTheLook::missing, Meanwhile::anotherInstanceSavesItsChange, before, Left::theOthersBank },
        { "missing, another saves at the rename", AtTheLook::missing, Meanwhile::anotherInstanceSavesItsChange, atTheRename,
          Left::theOthersBank },
        { "missing, an empty one appears", AtTheLook::missing, Meanwhile::anEmptyFileAppears, before, Left::anEmptyFile },
        { "missing, an empty one appears at the rename", AtTheLook::missing, Meanwhile::anEmptyFileAppears, atTheRename,
          Left::anEmptyFile },
        { "empty, still empty", AtTheLook::empty, Meanwhile::nothing, before, Left::anEmptyFile },
        { "empty, another saves", AtTheLook::empty, Meanwhile::anotherInstanceSavesItsChange, before, Left::theOthersBank },
        { "empty, another saves at the rename", AtTheLook::empty, Meanwhile::anotherInstanceSavesItsChange, atTheRename,
          Left::theOthersBank },
        { "empty, then gone", AtTheLook::empty, Meanwhile::theFileGoes, before, Left::noFile },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (programs.deleteFile());

        if (c.atTheLook == AtTheLook::empty)
        {
            ASSERT_TRUE (FileWriter::writeWhole (programs, nullptr, 0));
        }

        // The other starts as this one does, and receives a program.
        std::unique_ptr<MidiCntrState> other;
        juce::MemoryBlock othersBank;

        if (c.meanwhile == Meanwhile::anotherInstanceSavesItsChange)
        {
            other = start();
            auto& bank = other->model.programBank->bank;
            ASSERT_TRUE (bank.replaceRecord (2, juce::MemoryBlock ("received program bytes .........", 32), nullptr, 0));
            othersBank = bank.getData();
        }

        bool happened = false;
        const auto meanwhile = [&]
        {
            if (std::exchange (happened, true))
                return;

            if (c.meanwhile == Meanwhile::anotherInstanceSavesItsChange)
                other.reset();
            else if (c.meanwhile == Meanwhile::anEmptyFileAppears)
                FileWriter::writeWhole (programs, nullptr, 0);
            else if (c.meanwhile == Meanwhile::theFileGoes)
                programs.deleteFile();
        };

        auto engine = start();

        if (c.when == before)
            engine->beforeBankFilesArePlaced = meanwhile;
        else
            engine->justBeforeABankFileIsPlaced = [&] (const juce::File& file)
            {
                if (file == programs)
                    meanwhile();
            };

        engine.reset();

        // Where this one placed no file, the other comes after it.
        meanwhile();

        ASSERT_EQ (other, nullptr);
        ASSERT_EQ (programs.existsAsFile(), c.left != Left::noFile);

        if (c.left == Left::theFactoryBank)
        {
            EXPECT_TRUE (contentOf (programs) == factoryPrograms);
        }
        else if (c.left == Left::theOthersBank)
        {
            EXPECT_TRUE (contentOf (programs) == othersBank);
        }
        else if (c.left == Left::anEmptyFile)
        {
            EXPECT_EQ (programs.getSize(), 0);
        }

        // The bytes not placed are gone with their temporary file.
        EXPECT_EQ (temporaryFilesIn (folder), juce::StringArray());
    }
}

// A shut-down that found its file there writes nothing, and may not be left
// a file that goes missing after its look: the instance that finds it
// missing later writes it.
TEST_F (EngineFiles, AMissingFileIsNotLeftToAnInstanceThatHasLookedAlready)
{
    startAndStopOnce();
    const auto programs = bankFile (toInt (ObjectType::Program));
    const auto before = contentOf (programs);

    auto first = start();
    auto later = start();
    ASSERT_EQ (first->model.programBank->bank.getSharedImage(), later->model.programBank->bank.getSharedImage());

    first->beforeBankFilesArePlaced = [&]
    {
        ASSERT_TRUE (programs.deleteFile());
        later.reset();
    };
    first.reset();

    EXPECT_TRUE (contentOf (programs) == before);
}

// A first shut-down copies the factory banks into their files straight from
// the plug-in's binary. A binary copied over the installed one in place keeps
// its file, so the copy takes the new file's bytes, and the program's memory
// holds no good copy either: the banks and their digests lie in the pages of
// that file. Here a file mapped read-only stands for the binary.
TEST_F (EngineFiles, AFactoryBankCopiedFromABinaryChangedInPlaceIsNotPlaced)
{
    const auto type = toInt (ObjectType::FxChain);
    const auto chains = factoryBank (type);
    const auto binary = parent.getFolder().getChildFile ("binary.so");
    ASSERT_TRUE (binary.replaceWithData (chains.getData(), chains.getSize()));

    const auto descriptor = ::open (binary.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    ASSERT_GE (descriptor, 0);
    auto* const mapped = ::mmap (nullptr, chains.getSize(), PROT_READ, MAP_SHARED, descriptor, 0);
    ASSERT_NE (mapped, MAP_FAILED);

    for (const bool changedInPlace : { false, true })
    {
        SCOPED_TRACE (changedInPlace ? "changed in place" : "as loaded");
        bankFile (type).deleteFile();

        auto engine = start();
        engine->model.fxChainBank->bank.build (RecordBank::makeConstantImage (type, mapped, chains.getSize(), ZJQClass::fxChainRecordCount));
        ASSERT_TRUE (engine->model.fxChainBank->bank.getSharedData()->isConstant());

        // One byte of a new version of the binary, written into its file.
        const auto middle = chains.getSize() / 2;
        const char newByte = (char) (chains[middle] ^ (changedInPlace ? 0x01 : 0x00));
        ASSERT_EQ (::pwrite (descriptor, &newByte, 1, (off_t) middle), 1);

        engine.reset();

        EXPECT_EQ (bankFile (type).exists(), ! changedInPlace);

        if (! changedInPlace)
        {
            EXPECT_TRUE (contentOf (bankFile (type)) == chains);
        }

        // Nothing left of the copy that was not placed.
        EXPECT_EQ (temporaryFilesIn (folder), juce::StringArray());
    }

    ::munmap (mapped, chains.getSize());
    ::close (descriptor);
}

TEST (RecordBankChanges, CountOnlyWhatChangesTheBytes)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks in this build";

    FactoryModel factory (false);
    auto& bank = factory.model().programBank->bank;
    const auto loaded = bank.getModificationCount();

    // Reads, index shifts by zero and refused replacements change nothing.
    bank.getRecord (1);
    bank.shiftOffsets (5, 0);
    EXPECT_FALSE (bank.replaceRecord (0, {}, nullptr, 0));
    EXPECT_FALSE (bank.replaceRecord (99999, {}, nullptr, 0));
    EXPECT_EQ (bank.getModificationCount(), loaded);

    EXPECT_TRUE (bank.replaceRecord (1, juce::MemoryBlock ("abcdefghijklmnopqrstuvwxyz", 26), nullptr, 0));
    EXPECT_EQ (bank.getModificationCount(), loaded + 1);
    EXPECT_TRUE (bank.removeRecordPayload (1));
    EXPECT_EQ (bank.getModificationCount(), loaded + 2);

    factory.model().loadBank (toInt (ObjectType::Program));
    EXPECT_GT (bank.getModificationCount(), loaded + 2);
}
