/*
 * Tests ZJQClass, a model that keeps three record banks (programs, setups and FX chains), a master
 * object, a multi and sixteen program edits as hidden child components. Most tests build a model,
 * point it at a TemporaryFolder with setBankFolder, write a file at the path bankFileFor gives,
 * call loadBank with a type code and then inspect the store that bankForType returns. When a bank
 * file is missing, empty or not a file, loading falls back to the factory bank built into the
 * program. A file that matches the factory bytes is read in place and marked so a later start
 * skips reading it. Tests that need the factory bytes skip when
 * FactoryModel::factoryBanksBuiltIn() is false.
 */
#include "model/ZJQClass.h"
#include "FactoryBankData.h"
#include "model/BankMarkers.h"
#include "model/ByteDigest.h"
#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"
#include "model/UserDataFolder.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/FileSystemMarks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
// Builds a bank image of the given type holding records 1 to 4, each a 60-byte payload named
// namePrefix plus its number, so the prefix "File " gives "File 1" to "File 4". The 0x41 is passed
// through to makePayload unchanged. A later test compares a bank against a fresh call, so it
// relies on equal arguments giving equal bytes.
juce::MemoryBlock smallBank (ObjectType type, const juce::String& namePrefix)
{
    std::map<int, juce::MemoryBlock> records;

    for (int k = 1; k <= 4; ++k)
        records[k] = BankBuilder::makePayload (namePrefix + juce::String (k), 60, 0x41);

    return BankBuilder::makeBank (type, records);
}

// Counts slots 1 to getNumSlots() - 1 whose record start is nonzero. Slot 0 is never counted, and
// a bank with no slots gives 0.
int numPresentRecords (const RecordBank& bank)
{
    int present = 0;

    for (int k = 1; k < bank.getNumSlots(); ++k)
        present += bank.getRecordStart (k) != 0 ? 1 : 0;

    return present;
}

// The byte size a factory bank of this type should have. The setup bank is made of two pieces, so
// its size is their sum; FxChain, and any other type, takes the default branch.
size_t factorySize (ObjectType type)
{
    switch (type)
    {
        case ObjectType::Program:
            return Factory_Banks_Tamro::getProgramBankSize();
        case ObjectType::Setup:
            return Factory_Multi_A_Tamro::getPieceSize() + Factory_Multi_B_Tamro::getPieceSize();
        default:
            return Factory_Banks_Tamro::getFxChainBankSize();
    }
}

// The three types that have a bank file. The tests loop over them so that each load path is
// checked once per bank.
const ObjectType bankTypes[] = { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain };
} // namespace

// A model built with no folder and no load must start hidden and parentless, with empty program
// edits, six hidden children, empty banks, zeroed master blocks and an empty multi.
TEST (ZJQClass, IsBuiltEmptyWithEveryObjectInPlace)
{
    ZJQClass model;

    EXPECT_FALSE (model.isVisible());
    EXPECT_EQ (model.getParentComponent(), nullptr);
    EXPECT_EQ (model.instrumentMode.load(), 1);

    ASSERT_EQ (model.programEdits.size(), 16);
    for (auto* edit : model.programEdits)
    {
        EXPECT_EQ (edit->getProgramSize(), 0u);
        EXPECT_EQ (edit->getReceivedBlock().getSize(), 0u);
        EXPECT_EQ (edit->getChangeKind(), 0);
        EXPECT_EQ (edit->getTailBlockSize(), 4);
        EXPECT_EQ (edit->getParentComponent(), nullptr);
    }

    // The hidden children, in the order they were added.
    const juce::Component* expectedChildren[] = { model.transferReceiver.get(), model.programBank.get(),
                                                  model.setupBank.get(), model.multi.get(),
                                                  model.fxChainBank.get(), model.master.get() };
    // Children are compared index by index, so adding, removing or reordering a child in the
    // constructor fails this check.
    ASSERT_EQ (model.getNumChildComponents(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (model.getChildComponent (i), expectedChildren[i]) << i;
        EXPECT_FALSE (model.getChildComponent (i)->isVisible()) << i;
    }

    for (auto type : bankTypes)
    {
        EXPECT_EQ (model.bankForType (toInt (type))->getDataSize(), 0u);
    }

    for (int block = 1; block <= 4; ++block)
    {
        // Master blocks are numbered 1 to 4 here, and each starts as 200 bytes. The second
        // MemoryBlock argument zero-fills it.
        EXPECT_EQ (model.master->getBlockSize (block), 200u);
        EXPECT_EQ (model.master->getBlock (block), juce::MemoryBlock (200, true));
    }

    for (int channel = 0; channel < 16; ++channel)
    {
        EXPECT_EQ (model.master->getChannelProgramNumber (channel), 0);
    }

    EXPECT_EQ (model.multi->getMultiDataSize(), 0u);
    EXPECT_EQ (model.multi->getCommon().getSize(), 0u);
    for (int z = 0; z < 16; ++z)
    {
        EXPECT_EQ (model.multi->getZone (z)->getDataSize(), 0u);
    }
}

// Each listed type code has a store, but it refuses every record, so its size and slot count stay
// 0. Codes 151 and 0 have no store at all.
TEST (ZJQClass, StoresNeverTakeAnObject)
{
    ZJQClass model;
    const auto object = BankBuilder::makePayload ("Received", 300);
    // A 20-byte prefix of zeros, passed together with its length.
    const char prefix[20] = {};

    for (int type : { 103, 112, 133, 149, 158, 163, 164, 168 })
    {
        auto* store = model.bankForType (type);
        ASSERT_NE (store, nullptr) << type;
        EXPECT_FALSE (store->replaceRecord (1, object, prefix, 20)) << type;
        EXPECT_EQ (store->getDataSize(), 0u) << type;
        EXPECT_EQ (store->getNumSlots(), 0) << type;
    }

    EXPECT_EQ (model.keymaps.block.getSize(), 0u);
    EXPECT_EQ (model.songs.block.getSize(), 0u);
    EXPECT_EQ (model.bankForType (151), nullptr);
    EXPECT_EQ (model.bankForType (0), nullptr);
}

TEST (ZJQClass, BankFilesAreNamedByType)
{
    // The folder is never touched: bankFileFor only builds a path, so the name with a space does
    // not need to exist.
    const juce::File folder ("/tmp/some folder");

    EXPECT_EQ (ZJQClass::bankFileFor (folder, 138), folder.getChildFile ("O_ProgramData.dat"));
    EXPECT_EQ (ZJQClass::bankFileFor (folder, 155), folder.getChildFile ("O_SetupData.dat"));
    EXPECT_EQ (ZJQClass::bankFileFor (folder, 156), folder.getChildFile ("O_FX_Chain_Data.dat"));
    // Type codes without a bank file give a default juce::File rather than a path.
    EXPECT_EQ (ZJQClass::bankFileFor (folder, 151), juce::File());
    EXPECT_EQ (ZJQClass::bankFileFor (folder, 133), juce::File());

    ZJQClass model;
    EXPECT_EQ (model.getBankFolder(), UserDataFolder::tamro());
}

// A bank file that holds data is taken byte for byte, and its records are found through the loaded
// image.
TEST (ZJQClass, ABankFileWithDataIsUsedAsItIs)
{
    TemporaryFolder folder;
    ZJQClass model;
    model.setBankFolder (folder.getFolder());

    for (auto type : bankTypes)
    {
        const auto bytes = smallBank (type, "File ");
        ASSERT_TRUE (ZJQClass::bankFileFor (folder.getFolder(), toInt (type)).replaceWithData (bytes.getData(), bytes.getSize()));
        model.loadBank (toInt (type));

        const auto& bank = *model.bankForType (toInt (type));
        EXPECT_EQ (bank.getData(), bytes);
        EXPECT_EQ (bank.getObjectType(), toInt (type));
        EXPECT_EQ (bank.getRecordName (1).trimEnd(), "File 1");
        EXPECT_EQ (bank.getRecordName (3).trimEnd(), "File 3");
        // The slot count does not depend on how many records the file holds: four records still
        // give 8193 slots, or 8194 for FX chains.
        EXPECT_EQ (bank.getNumSlots(), (type == ObjectType::FxChain ? 8192 : 8191) + 2);
    }
}

// Which source each state of the bank file gives: the file's bytes whatever
// they hold when it has any, the factory bank otherwise.
TEST (ZJQClass, LoadSourceFollowsTheBankFile)
{
    // The four states a bank file can be in before loading.
    enum class FileState
    {
        missing,
        empty,
        folderInItsPlace,
        notABank
    };

    struct Case
    {
        FileState state;
        bool factoryExpected;
    };

    const Case cases[] = { { FileState::missing, true },
                           { FileState::empty, true },
                           { FileState::folderInItsPlace, true },
                           { FileState::notABank, false } };

    // "no markers here. " is 17 characters long, so 6 repeats give 102, and substring trims them
    // to exactly 100 bytes.
    const juce::String text100 = juce::String::repeatedString ("no markers here. ", 6).substring (0, 100);

    for (const auto& c : cases)
    {
        for (auto type : bankTypes)
        {
            // A fresh folder and model for each state and type, so no file or load carries over to
            // the next case.
            TemporaryFolder folder;
            const auto file = ZJQClass::bankFileFor (folder.getFolder(), toInt (type));

            switch (c.state)
            {
                case FileState::missing:
                    break;
                case FileState::empty:
                    ASSERT_TRUE (file.create().wasOk());
                    break;
                case FileState::folderInItsPlace:
                    // A directory at the file's path exists but cannot be read as a file, so it
                    // must take the same fallback as a missing file.
                    ASSERT_TRUE (file.createDirectory().wasOk());
                    break;
                case FileState::notABank:
                    ASSERT_TRUE (file.replaceWithText (text100));
                    break;
            }

            ZJQClass model;
            model.setBankFolder (folder.getFolder());
            model.loadBank (toInt (type));
            const auto& bank = *model.bankForType (toInt (type));
            // Failure label: the state's enum ordinal, then the type code.
            const auto what = juce::String ((int) c.state) + " type " + juce::String (toInt (type));

            if (c.factoryExpected)
            {
                // The factory size is checked even without built-in banks. Only the record check
                // below needs real factory bytes.
                EXPECT_EQ (bank.getDataSize(), factorySize (type)) << what;

                if (FactoryModel::factoryBanksBuiltIn())
                {
                    EXPECT_GT (bank.getRecordLength (1), 0) << what;
                }
            }
            else
            {
                // A non-bank file is still kept, all 100 bytes of it, but no record is found in
                // it, so names and records read empty.
                EXPECT_EQ (bank.getDataSize(), 100u) << what;
                EXPECT_EQ (numPresentRecords (bank), 0) << what;
                EXPECT_EQ (bank.getRecordName (1), "") << what;
                EXPECT_TRUE (bank.getRecord (1).isEmpty()) << what;
            }

            // Loading never writes the file or its folder.
            EXPECT_EQ (file.exists(), c.state != FileState::missing) << what;
            if (c.state == FileState::notABank)
            {
                // The text must come back unchanged, which shows the load only read the file.
                EXPECT_EQ (file.loadFileAsString(), text100) << what;
            }
        }
    }
}

// A bank file the plug-in wrote from the factory bank, unchanged since, is
// read as that bank, in place; any other file, however close, as its bytes.
TEST (ZJQClass, ABankFileHoldingTheFactoryBankReadsTheProgramsOwnBytes)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    enum class Change
    {
        none,
        oneByteInTheMiddle,
        oneByteMore
    };

    for (const auto change : { Change::none, Change::oneByteInTheMiddle, Change::oneByteMore })
    {
        for (auto type : bankTypes)
        {
            // For setups, piece A's start stands for the whole bank, because the two pieces lie
            // one after the other.
            const auto* factoryData = type == ObjectType::Program ? Factory_Banks_Tamro::getProgramBankData()
                                      : type == ObjectType::Setup ? Factory_Multi_A_Tamro::getPieceData()
                                                                  : Factory_Banks_Tamro::getFxChainBankData();
            juce::MemoryBlock bytes (factoryData, factorySize (type));

            // Flips the low bit of the middle byte. The other change appends one space, so the
            // file is one byte longer than the factory bank.
            if (change == Change::oneByteInTheMiddle)
                bytes[bytes.getSize() / 2] = (char) (bytes[bytes.getSize() / 2] ^ 0x01);
            else if (change == Change::oneByteMore)
                bytes.append (" ", 1);

            TemporaryFolder folder;
            ASSERT_TRUE (ZJQClass::bankFileFor (folder.getFolder(), toInt (type)).replaceWithData (bytes.getData(), bytes.getSize()));

            ZJQClass model;
            model.setBankFolder (folder.getFolder());
            model.loadBank (toInt (type));
            const auto& bank = *model.bankForType (toInt (type));
            const auto what = juce::String ((int) change) + " type " + juce::String (toInt (type));

            // Only an unchanged file leaves the bank pointing at the program's own factory bytes.
            // Any change gives a bank with bytes stored elsewhere.
            EXPECT_EQ (bank.getSharedData()->getData() == factoryData, change == Change::none) << what;
            // The content always equals the file, whichever storage backs it.
            EXPECT_EQ (bank.getData(), bytes) << what;
            // Neither change moves record 1, so it stays readable in all three cases.
            EXPECT_GT (bank.getRecordLength (1), 0) << what;
        }
    }
}

// A bank file found to hold the factory bank is marked, so that the next
// start takes it for that bank without reading it: shown by changing a byte
// in place and setting the file's time back, which the mark cannot see. A
// file found to hold other bytes is not marked: the same change then reads.
TEST (ZJQClass, ABankFileFoundToHoldTheFactoryBankIsNotReadAgain)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    if (! temporaryFilesKeepMarks())
        GTEST_SKIP() << "this file system keeps no extended attributes or no fine file times";

    // Sets the file's access and modification times to a minute ago, with a nonzero nanosecond
    // part. The later in-place write can then restore exactly the same times.
    const auto settle = [] (const juce::File& file)
    {
        const timespec aMinuteAgo { std::time (nullptr) - 60, 123456789 };
        const timespec times[2] = { aMinuteAgo, aMinuteAgo };
        ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
    };

    // Reads one byte at position and writes it back with its low bit flipped, then sets both file
    // times to the modification time taken before the write. The file keeps its size and its
    // times, so only the content differs.
    const auto flipAByteInPlace = [] (const juce::File& file, juce::int64 position)
    {
        struct stat before
        {
        };
        ::stat (file.getFullPathName().toRawUTF8(), &before);
        juce::MemoryBlock byte;
        {
            // The inner scopes close the input and output streams before the times are reset.
            // Otherwise the write could land after utimensat and move the times again.
            auto in = file.createInputStream();
            in->setPosition (position);
            in->readIntoMemoryBlock (byte, 1);
        }
        {
            juce::FileOutputStream out (file);
            out.setPosition (position);
            out.writeByte ((char) (byte[0] ^ 0x01));
        }
        const timespec times[2] = { before.st_mtim, before.st_mtim };
        ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
    };

    for (const bool holdsTheFactoryBank : { true, false })
    {
        for (auto type : bankTypes)
        {
            TemporaryFolder folder;
            const auto* factoryData = type == ObjectType::Program ? Factory_Banks_Tamro::getProgramBankData()
                                      : type == ObjectType::Setup ? Factory_Multi_A_Tamro::getPieceData()
                                                                  : Factory_Banks_Tamro::getFxChainBankData();
            juce::MemoryBlock bytes (factoryData, factorySize (type));

            // In the other variant, byte 100 is flipped before the file is written, so the first
            // load already sees bytes that are not the factory bank.
            if (! holdsTheFactoryBank)
                bytes[100] = (char) (bytes[100] ^ 0x01);

            const auto file = ZJQClass::bankFileFor (folder.getFolder(), toInt (type));
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            settle (file);
            const auto what = juce::String ((int) holdsTheFactoryBank) + " type " + juce::String (toInt (type));

            {
                ZJQClass first;
                first.setBankFolder (folder.getFolder());
                first.loadBank (toInt (type));
                // The first load reads the file and recognises the factory bytes only when they
                // are unchanged.
                ASSERT_EQ (first.bankForType (toInt (type))->getSharedData()->getData() == factoryData, holdsTheFactoryBank) << what;
            }

            const auto middle = (juce::int64) bytes.getSize() / 2;
            flipAByteInPlace (file, middle);
            // The local copy is changed the same way, so it can be compared with what the second
            // load reads.
            bytes[(size_t) middle] = (char) (bytes[(size_t) middle] ^ 0x01);

            ZJQClass next;
            next.setBankFolder (folder.getFolder());
            next.loadBank (toInt (type));
            const auto& bank = *next.bankForType (toInt (type));

            if (holdsTheFactoryBank)
            {
                // The flipped byte is not seen: the bank still points at the built-in bytes,
                // because the marked file was taken for the factory bank without being read.
                EXPECT_EQ (bank.getSharedData()->getData(), factoryData) << what;
            }
            else
            {
                // With no mark, the second load reads the file and picks up the flipped middle
                // byte.
                EXPECT_EQ (bank.getData(), bytes) << what;
            }
        }
    }
}

// After all three banks are loaded from small files, loading a code that has no bank must leave
// each of them as it was.
TEST (ZJQClass, LoadBankOfATypeWithoutABankChangesNothing)
{
    TemporaryFolder folder;
    ZJQClass model;
    model.setBankFolder (folder.getFolder());

    for (auto type : bankTypes)
    {
        const auto bytes = smallBank (type, "Kept ");
        ZJQClass::bankFileFor (folder.getFolder(), toInt (type)).replaceWithData (bytes.getData(), bytes.getSize());
        model.loadBank (toInt (type));
    }

    // The codes include ones whose store refuses records, ones with no store at all, and values
    // out of range.
    for (int type : { 151, 103, 0, 133, -1, 9999 })
    {
        model.loadBank (type);

        for (auto bankType : bankTypes)
        {
            // Compared against a freshly built bank, which works only because smallBank is
            // deterministic.
            EXPECT_EQ (model.bankForType (toInt (bankType))->getData(), smallBank (bankType, "Kept ")) << type;
            EXPECT_EQ (model.bankForType (toInt (bankType))->getRecordName (2).trimEnd(), "Kept 2") << type;
        }
    }

    // Loading these codes also leaves their stores without any slots.
    for (int type : { 103, 112, 133, 149, 158, 163, 164, 168 })
    {
        EXPECT_EQ (model.bankForType (type)->getNumSlots(), 0);
    }
}

TEST (ZJQClass, ASecondLoadReplacesTheWholeBank)
{
    TemporaryFolder folder;
    ZJQClass model;
    model.setBankFolder (folder.getFolder());
    // Type code 156 is the FX chain bank, as bankFileFor's file name shows.
    const auto file = ZJQClass::bankFileFor (folder.getFolder(), 156);

    const auto first = smallBank (ObjectType::FxChain, "First ");
    file.replaceWithData (first.getData(), first.getSize());
    model.loadBank (156);
    EXPECT_EQ (model.fxChainBank->bank.getRecordName (1).trimEnd(), "First 1");

    // The second image holds only records 2 and 3, so any trace of the first bank would show in
    // slot 1.
    const auto second = BankBuilder::makeBank (ObjectType::FxChain,
                                               { { 2, BankBuilder::makePayload ("Second", 70) },
                                                 { 3, BankBuilder::makePayload ("Third", 70) } });
    file.replaceWithData (second.getData(), second.getSize());
    model.loadBank (156);

    EXPECT_EQ (model.fxChainBank->bank.getData(), second);
    // Record 1 has a zero start, so nothing of the first load is merged into the second.
    EXPECT_EQ (model.fxChainBank->bank.getRecordStart (1), 0);
    EXPECT_EQ (model.fxChainBank->bank.getRecordName (2).trimEnd(), "Second");
}

TEST (ZJQClass, MasterBlocksFollowTheSubTypeTable)
{
    ZJQClass model;
    auto& master = *model.master;

    struct Case
    {
        int subType;
        int block;
    };

    // The table that maps subtypes to blocks, used by replaceBlock: 0 to 3, 1 to 2, 2 to 1 and 3
    // to 4. Any other subtype gives 0.
    const Case cases[] = { { 0, 3 }, { 1, 2 }, { 2, 1 }, { 3, 4 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ObjMasterClass::blockForSubType (c.subType), c.block);
    }

    EXPECT_EQ (ObjMasterClass::blockForSubType (4), 0);
    EXPECT_EQ (ObjMasterClass::blockForSubType (-1), 0);

    juce::MemoryBlock bytes120 (120);
    for (int i = 0; i < 120; ++i)
        bytes120[i] = (char) i;

    // Subtype 2 writes block 1, and the 120 new bytes replace all 200 old ones, so a block takes
    // the size of its message.
    EXPECT_TRUE (master.replaceBlock (2, bytes120));
    EXPECT_EQ (master.getBlock (1), bytes120);
    for (int other : { 2, 3, 4 })
    {
        EXPECT_EQ (master.getBlock (other), juce::MemoryBlock (200, true)) << other;
    }

    // A 30-byte block 3 with 0x12 at byte 23 and 0x34 at byte 24 gives getBlock3Word 0x1234, read
    // big-endian from offset 23.
    juce::MemoryBlock block3 (30, true);
    block3[23] = 0x12;
    block3[24] = 0x34;
    EXPECT_TRUE (master.replaceBlock (0, block3));
    EXPECT_EQ (master.getBlock (3), block3);
    EXPECT_EQ (master.getBlock3Word(), 0x1234);

    // Subtypes outside the table are refused and leave every block as it was, as block 2's 200
    // zero bytes show.
    EXPECT_FALSE (master.replaceBlock (4, bytes120));
    EXPECT_FALSE (master.replaceBlock (-1, bytes120));
    EXPECT_EQ (master.getBlock (2), juce::MemoryBlock (200, true));

    // An empty message leaves its block empty; every read of it gives 0.
    EXPECT_TRUE (master.replaceBlock (1, {}));
    // Subtype 1 maps to block 2, so block 2 is now empty.
    EXPECT_EQ (master.getBlockSize (2), 0u);
    EXPECT_EQ (master.readMasterByte (2, 0), 0);
    // Block numbers outside 1 to 4 give an empty block.
    EXPECT_EQ (master.getBlock (0).getSize(), 0u);
    EXPECT_EQ (master.getBlock (5).getSize(), 0u);
}

// Program numbers are read from block 4 as two big-endian bytes per channel, and every read past a
// block's end gives 0.
TEST (ZJQClass, ShortMasterBlocksReadAsZeroPastTheirEnd)
{
    ZJQClass model;
    auto& master = *model.master;

    // Channel c's program number lies at block4 bytes 8c + 2 and 8c + 3.
    juce::MemoryBlock block4 (128, true);
    for (int c = 0; c < 16; ++c)
    {
        block4[8 * c + 2] = (char) (c >> 1);
        block4[8 * c + 3] = (char) (c * 16 + 1);
    }

    master.replaceBlock (3, block4);
    for (int c = 0; c < 16; ++c)
    {
        // For channel 5, the bytes are 2 and 81, giving 2 * 256 + 81 = 593. For channel 15, they
        // are 7 and 241, giving 2033.
        EXPECT_EQ (master.getChannelProgramNumber (c), (c >> 1) * 256 + c * 16 + 1) << c;
    }

    // Channels outside 0 to 15 read as 0.
    EXPECT_EQ (master.getChannelProgramNumber (16), 0);
    EXPECT_EQ (master.getChannelProgramNumber (-1), 0);

    // Only channel 0's number and the first byte of channel 1's fit.
    master.replaceBlock (3, juce::MemoryBlock (block4.getData(), 11));
    // Channel 0's bytes, at offsets 2 and 3, are 0 and 1, giving 1.
    EXPECT_EQ (master.getChannelProgramNumber (0), 1);
    EXPECT_EQ (master.getChannelProgramNumber (1), 0);
    EXPECT_EQ (master.readMasterByte (4, 10), 0);
    EXPECT_EQ (master.readMasterU16 (4, 10), 0);
    // Offset 11 is one past the 11-byte block, and offset -1 is before it. Both read 0.
    EXPECT_EQ (master.readMasterByte (4, 11), 0);
    EXPECT_EQ (master.readMasterU16 (4, -1), 0);
    EXPECT_EQ (master.readMasterByte (4, -1), 0);

    // Block 3 has only 24 bytes: byte 23 holds 0x7F, but byte 24 is missing. The word reads 0
    // rather than a partial 0x7F00.
    juce::MemoryBlock block3 (24, true);
    block3[23] = 0x7F;
    master.replaceBlock (0, block3);
    EXPECT_EQ (master.getBlock3Word(), 0);
}

TEST (ZJQClass, FactoryHoldersPaintWhite)
{
    Factory_Banks_Tamro banks;
    Factory_Multi_A_Tamro pieceA;
    Factory_Multi_B_Tamro pieceB;

    // Each factory holder is painted into an 8 by 8 image, and the centre pixel must be white.
    for (auto* holder : std::initializer_list<juce::Component*> { &banks, &pieceA, &pieceB })
    {
        holder->setSize (8, 8);
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        {
            // The Graphics object is destroyed before the pixel is read, so everything drawn has
            // reached the image.
            juce::Graphics g (image);
            holder->paint (g);
        }
        EXPECT_EQ (image.getPixelAt (3, 3), juce::Colours::white);
    }
}

TEST (ZJQClass, FactoryBanksHaveTheirDeclaredSizesAndAreReadInPlace)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    Factory_Banks_Tamro banks;
    Factory_Multi_A_Tamro pieceA;
    Factory_Multi_B_Tamro pieceB;

    EXPECT_EQ (Factory_Banks_Tamro::getProgramBankSize(), 5806078u);
    EXPECT_EQ (Factory_Banks_Tamro::getFxChainBankSize(), 2322342u);
    EXPECT_EQ (Factory_Multi_A_Tamro::getPieceSize(), 9000000u);
    EXPECT_EQ (Factory_Multi_B_Tamro::getPieceSize(), 9286018u);

    juce::MemoryBlock programs, chains, setups;
    // Each append call returns the number of bytes it added. Pieces A and B are appended in that
    // order, giving 9000000 + 9286018 = 18286018 setup bytes.
    EXPECT_EQ (banks.appendProgramBank (programs), 5806078u);
    EXPECT_EQ (banks.appendFxChainBank (chains), 2322342u);
    EXPECT_EQ (pieceA.appendPiece (setups), 9000000u);
    EXPECT_EQ (pieceB.appendPiece (setups), 9286018u);
    ASSERT_EQ (setups.getSize(), 18286018u);

    // Compares exactly 10 bytes, the length of each marker such as "Prog*Bank>".
    const auto startsWith = [] (const juce::MemoryBlock& b, const char* text)
    {
        return std::memcmp (b.getData(), text, 10) == 0;
    };
    const auto endsWith = [] (const juce::MemoryBlock& b, const char* text)
    {
        return std::memcmp (static_cast<const char*> (b.getData()) + b.getSize() - 10, text, 10) == 0;
    };

    EXPECT_TRUE (startsWith (programs, "Prog*Bank>") && endsWith (programs, "<Prog*Bank"));
    EXPECT_TRUE (startsWith (chains, "FX***Bank>") && endsWith (chains, "<FX***Bank"));
    EXPECT_TRUE (startsWith (setups, "Set**Bank>") && endsWith (setups, "<Set**Bank"));

    // The pieces lie one after the other, so the setup bank is read in place
    // as well; a model's banks read the program's own bytes until they change.
    EXPECT_EQ (Factory_Multi_A_Tamro::getPieceData() + 9000000, Factory_Multi_B_Tamro::getPieceData());

    FactoryModel factory;
    auto& model = factory.model();
    // A model built from the factory reads each bank straight from the program's bytes; for setups
    // that starts at piece A.
    EXPECT_EQ (model.programBank->bank.getSharedData()->getData(), Factory_Banks_Tamro::getProgramBankData());
    EXPECT_EQ (model.setupBank->bank.getSharedData()->getData(), Factory_Multi_A_Tamro::getPieceData());
    EXPECT_EQ (model.fxChainBank->bank.getSharedData()->getData(), Factory_Banks_Tamro::getFxChainBankData());
    EXPECT_EQ (std::memcmp (model.setupBank->bank.getSharedData()->getData(), setups.getData(), setups.getSize()), 0);

    // Removing a record's payload makes the bank stop pointing at the factory bytes, and those
    // bytes stay unchanged.
    ASSERT_TRUE (model.programBank->bank.removeRecordPayload (5));
    EXPECT_NE (model.programBank->bank.getSharedData()->getData(), Factory_Banks_Tamro::getProgramBankData());
    EXPECT_EQ (std::memcmp (Factory_Banks_Tamro::getProgramBankData(), programs.getData(), programs.getSize()), 0);
}

// The build indexes each factory bank and takes the digest of each of its
// pieces, so that no bank page is read before a record is: both must be
// those of the bytes built in, or the banks would read wrong records, or take
// a bank file for the factory bank. The index is checked as the model loads
// it and whole, as far as any record count reaches.
TEST (ZJQClass, EachFactoryBankComesWithTheIndexAndDigestsOfItsBytes)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    // For each bank type: the built-in index, the number of records the model loads and the
    // built-in pieces with their digests.
    struct Case
    {
        ObjectType type;
        const tamro::factory::BankIndex& index;
        int numRecords;
        std::vector<const tamro::factory::ConstantBank*> pieces;
    };

    const Case cases[] = {
        { ObjectType::Program, tamro::factory::programBankIndex, ZJQClass::programRecordCount, { &tamro::factory::programBank } },
        { ObjectType::Setup, tamro::factory::setupBankIndex, ZJQClass::setupRecordCount, { &tamro::factory::setupPieceA, &tamro::factory::setupPieceB } },
        { ObjectType::FxChain, tamro::factory::fxChainBankIndex, ZJQClass::fxChainRecordCount, { &tamro::factory::fxChainBank } },
    };

    // The false is passed to FactoryModel unchanged, and its banks are read only through the
    // model.
    FactoryModel factory (false);

    for (const auto& c : cases)
    {
        const auto type = toInt (c.type);
        const auto& bank = *factory.model().bankForType (type);
        const auto bytes = bank.getSharedData();
        ASSERT_EQ (bytes->getSize(), factorySize (c.type)) << type;

        for (const auto* piece : c.pieces)
            EXPECT_EQ (ByteDigest::of (piece->data, piece->size), piece->digest) << type;

        // Scans the loaded bytes for the model's record count, and the slot starts the model
        // loaded must equal this scan.
        const auto indexed = RecordBank::makeConstantImage (type, bytes->getData(), bytes->getSize(), c.numRecords);
        std::vector<int> loaded;
        for (int k = 0; k < bank.getNumSlots(); ++k)
            loaded.push_back (bank.getRecordStart (k));
        EXPECT_EQ (loaded, indexed->recordStarts) << type;
        EXPECT_GT (bank.getRecordLength (1), 0) << type;

        // A second scan reaches as far as any record number can. The built-in index is copied into
        // a zero-filled vector of that length, so equality also shows that every slot past the
        // index has no record.
        const auto all = RecordBank::makeConstantImage (type, bytes->getData(), bytes->getSize(), BankMarkers::highestRecordNumber - 1);
        ASSERT_LE (c.index.numSlots, all->recordStarts.size()) << type;
        std::vector<int> known (all->recordStarts.size(), 0);
        std::copy_n (c.index.recordStarts, c.index.numSlots, known.begin());
        EXPECT_EQ (known, all->recordStarts) << type;
    }
}

TEST (ZJQClass, FirstStartLoadsTheFactoryBanksAndStartUpObjects)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    FactoryModel factory;
    auto& model = factory.model();

    // The setup bank's size is the sum of both pieces, 18286018 bytes.
    EXPECT_EQ (model.programBank->bank.getDataSize(), 5806078u);
    EXPECT_EQ (model.setupBank->bank.getDataSize(), 18286018u);
    EXPECT_EQ (model.fxChainBank->bank.getDataSize(), 2322342u);

    // Readable records: programs and chains 1 to 8191, setups 1 to 8190.
    EXPECT_GE (model.programBank->bank.getRecordLength (8191), 0);
    // A negative length marks a record that cannot be read; the last readable number is the first
    // check of each pair.
    EXPECT_LT (model.programBank->bank.getRecordLength (8192), 0);
    EXPECT_GE (model.fxChainBank->bank.getRecordLength (8191), 0);
    EXPECT_LT (model.fxChainBank->bank.getRecordLength (8192), 0);
    EXPECT_GE (model.setupBank->bank.getRecordLength (8190), 0);
    EXPECT_LT (model.setupBank->bank.getRecordLength (8191), 0);

    const auto program1 = model.programBank->bank.getRecord (1);
    // All sixteen program edits start on program 1 and hold its bytes.
    for (auto* edit : model.programEdits)
    {
        EXPECT_EQ (edit->getCurrentProgramNumber(), 1);
        EXPECT_EQ (edit->getProgramBytes(), program1);
    }

    // The multi starts with setup record 1, which gives five zones.
    EXPECT_EQ (model.multi->getMultiData(), model.setupBank->bank.getRecord (1));
    EXPECT_EQ (model.multi->getZoneCount(), 5);

    // Nothing was written into the bank folder.
    EXPECT_EQ (factory.bankFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
