/*
 * Tests that a program bank reports each record's name and the offset of its assignment block, and
 * that an edit buffer loads records from that bank, bounds its byte access and sizes its trailing
 * block. Most tests describe programs with a ProgramSpec, turn them into payloads with makeProgram
 * and store them as numbered records of a bank. They then compare what the bank and the edit class
 * read against the offsets makeProgram reports. The last test uses the built-in factory banks
 * instead and checks their 32-layer programs against a manifest.
 */
#include "model/ObjProgramEditClass.h"
#include "model/ObjProgramBankClass.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/FactoryManifest.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/RecordPayloads.h"

#include <gtest/gtest.h>

using RecordPayloads::makeProgram;
using RecordPayloads::ProgramSpec;

namespace
{
// Definitions are numbered from 100, and each assignment's first byte cycles through 1 to 4; for
// example, i = 5 gives {2, 105, 64, 25}.
ProgramSpec specWith (int layers, int definitions, int assignments)
{
    ProgramSpec spec;
    spec.layers = layers;

    for (int i = 0; i < definitions; ++i)
        spec.definitions.push_back ({ 100 + i, "Param " + juce::String (i) });

    for (int i = 0; i < assignments; ++i)
        spec.assignments.push_back ({ (juce::uint8) (1 + i % 4), (juce::uint8) (100 + i), 64, (juce::uint8) (20 + i) });

    return spec;
}

/** A program bank with the given payloads as records 1, 2, ...; one more
    empty record ends the last. */
void buildProgramBank (RecordBank& bank, const std::vector<juce::MemoryBlock>& payloads)
{
    std::map<int, juce::MemoryBlock> records;

    for (size_t i = 0; i < payloads.size(); ++i)
        records[(int) i + 1] = payloads[i];

    // Payload i lands at record i + 1, so two payloads fill records 1 and 2, and the empty record
    // goes at 3.
    records[(int) payloads.size() + 1] = {};
    bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 8191);
}
} // namespace

TEST (ObjProgramBankClass, SizeIsTheOffsetOfTheAssignmentBlock)
{
    // Layer counts around the 32-layer exception, with and without effect
    // entries.
    const std::vector<ProgramSpec> specs = { specWith (1, 6, 5), specWith (2, 0, 5), specWith (31, 3, 7),
                                             specWith (32, 33, 45), specWith (32, 0, 4), specWith (5, 1, 0) };

    std::vector<RecordPayloads::BuiltProgram> built;
    std::vector<juce::MemoryBlock> payloads;

    for (const auto& spec : specs)
    {
        built.push_back (makeProgram (spec));
        payloads.push_back (built.back().bytes);
    }

    ObjProgramBankClass programs;
    buildProgramBank (programs.bank, payloads);

    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto n = (int) i + 1;
        // The bank's size for a record is where its assignment block starts, not the payload
        // length.
        EXPECT_EQ (programs.getProgramSize (n), built[i].assignmentBlock) << n;

        if (specs[i].layers == 32)
        {
            // The general formula would give 250 + 318 * 32 = 10426, but a 32-layer program puts
            // its effect block at 10425.
            EXPECT_EQ (built[i].effectBlock, 10425);
        }
        else
        {
            // For example, 1 layer gives 568 and 31 layers give 10108.
            EXPECT_EQ (built[i].effectBlock, 250 + 318 * specs[i].layers);
        }

        ObjProgramEditClass edit;
        ASSERT_TRUE (edit.loadProgram (n, programs.bank));
        EXPECT_EQ (edit.getProgramBytes(), built[i].bytes);
        EXPECT_EQ (edit.getTailBlockSize(), built[i].assignmentBlockSize) << n;
        // The tail is a 4-byte header plus 4 bytes per assignment, so 7 assignments give 32.
        EXPECT_EQ (edit.getTailBlockSize(), 4 + 4 * (int) specs[i].assignments.size()) << n;
    }
}

TEST (ObjProgramBankClass, AbsentAndEmptyProgramsHaveNoNameAndSize254)
{
    ObjProgramBankClass programs;
    std::map<int, juce::MemoryBlock> records;
    records[1] = makeProgram (specWith (1, 2, 4)).bytes;
    records[2] = {};
    records[3] = BankBuilder::makePayload ("X", 1);
    // Record 4 is missing, so 5 is unreadable even though it holds a valid program.
    records[5] = makeProgram (specWith (1, 2, 4)).bytes; // 4 is absent, so 3 and 5 are not readable
    programs.bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 8191);

    // Numbers that are invalid, empty, too short, unreadable or beyond 8190 all fall back to an
    // empty name and the default size. That size is 254, which is 250 + 4 with no layers.
    for (int n : { 0, -1, 2, 3, 4, 5, 8191, 8192, 9000 })
    {
        EXPECT_EQ (programs.getProgramName (n), "") << n;
        EXPECT_EQ (programs.getProgramSize (n), 254) << n;
    }

    // The name is the first 20 payload bytes, padding spaces included.
    EXPECT_EQ (programs.getProgramName (1), "Test Program        ");
}

TEST (ObjProgramBankClass, NameSkipsNulAndHighBytes)
{
    auto program = makeProgram (specWith (1, 1, 4)).bytes;
    // These bytes are the space and the 'o' of "Test Program". Dropped bytes shorten the name
    // rather than being replaced, so its length falls from 20 to 18.
    program[4] = (char) 0xE9;
    program[7] = 0;

    ObjProgramBankClass programs;
    buildProgramBank (programs.bank, { program });

    const auto name = programs.getProgramName (1);
    EXPECT_EQ (name, "TestPrgram        ");
    EXPECT_EQ (name.length(), 18);
}

TEST (ObjProgramBankClass, ALayerByteAboveThirtyTwoNeverGivesAPositionBeforeTheLayers)
{
    // 200 read as a signed byte would put the effect block at 250 - 318 * 56.
    auto spec = specWith (1, 2, 4);
    spec.layerByte = 200;
    const auto program = makeProgram (spec);

    ObjProgramBankClass programs;
    buildProgramBank (programs.bank, { program.bytes });

    // The layer byte is read unsigned, so 200 layers give 250 + 318 * 200 = 63850. That is far
    // past the payload, and the size is 63854.
    const auto farEffectBlock = 250 + 318 * 200;
    EXPECT_EQ (programs.getProgramSize (1), farEffectBlock + 4);

    ObjProgramEditClass edit;
    edit.loadProgram (1, programs.bank);
    // Every byte read beyond the payload counts as zero, so the assignment count is 0 and only the
    // header remains.
    EXPECT_EQ (edit.getTailBlockSize(), 4);
}

TEST (ObjProgramEditClass, TailSizeReadsZeroPastTheEnd)
{
    const auto built = makeProgram (specWith (2, 3, 9));
    ObjProgramEditClass edit;

    // The assignment count's high byte inside, its low byte cut off.
    edit.setProgramBytes (juce::MemoryBlock (built.bytes.getData(), (size_t) built.assignmentBlock + 3));
    EXPECT_EQ (edit.getTailBlockSize(), 4);

    juce::MemoryBlock bigCount (built.bytes.getData(), (size_t) built.assignmentBlock + 3);
    // The count's high byte is now 1 and its missing low byte reads as 0, so the count is 256 and
    // the tail is 1028.
    bigCount[built.assignmentBlock + 2] = 1;
    edit.setProgramBytes (bigCount);
    EXPECT_EQ (edit.getTailBlockSize(), 4 * 256 + 4);

    // Fewer than 61 bytes: no layers, effect block at 250, beyond the bytes.
    edit.setProgramBytes (juce::MemoryBlock (built.bytes.getData(), 60));
    EXPECT_EQ (edit.getTailBlockSize(), 4);

    edit.setProgramBytes (built.bytes);
    EXPECT_EQ (edit.getTailBlockSize(), 4 + 4 * 9);
}

TEST (ObjProgramEditClass, LoadingFollowsTheRecordRules)
{
    ObjProgramBankClass programs;
    const auto first = makeProgram (specWith (1, 2, 4)).bytes;
    const auto second = makeProgram (specWith (2, 2, 4)).bytes;
    std::map<int, juce::MemoryBlock> records;
    records[1] = first;
    records[2] = second;
    records[3] = BankBuilder::makePayload ("Short", 20);
    records[4] = BankBuilder::makePayload ("Odd", 22);
    records[5] = {};
    programs.bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 8191);

    ObjProgramEditClass edit;
    // Zero and negative numbers are refused and leave no program current.
    EXPECT_FALSE (edit.loadProgram (0, programs.bank));
    EXPECT_FALSE (edit.loadProgram (-3, programs.bank));
    EXPECT_EQ (edit.getCurrentProgramNumber(), 0);

    EXPECT_TRUE (edit.loadProgram (1, programs.bank));
    EXPECT_EQ (edit.getProgramBytes(), first);
    // Loading the number that is already current returns false and changes nothing.
    EXPECT_FALSE (edit.loadProgram (1, programs.bank)); // already current

    // A record of 20 bytes or fewer keeps the bytes but becomes current.
    EXPECT_TRUE (edit.loadProgram (3, programs.bank));
    EXPECT_EQ (edit.getCurrentProgramNumber(), 3);
    EXPECT_EQ (edit.getProgramBytes(), first);
    // An empty record is also accepted as current but leaves the previous bytes in place.
    EXPECT_TRUE (edit.loadProgram (5, programs.bank)); // not readable
    EXPECT_EQ (edit.getProgramBytes(), first);

    EXPECT_TRUE (edit.loadProgram (2, programs.bank));
    EXPECT_EQ (edit.getProgramBytes(), second);

    // 21 to 23 bytes: longer than a name, too short for a record copy.
    EXPECT_TRUE (edit.loadProgram (4, programs.bank));
    // Unlike a short record, this one clears the buffer instead of keeping the previous program.
    EXPECT_EQ (edit.getProgramSize(), 0u);
}

TEST (ObjProgramEditClass, BytesAreChangedOnlyInsideTheProgram)
{
    ObjProgramEditClass edit;
    // An empty buffer has no valid index, so every write is refused.
    EXPECT_FALSE (edit.setProgramByte (0, 1));

    edit.setProgramBytes (juce::MemoryBlock (112, true));
    EXPECT_TRUE (edit.setProgramByte (111, 0xA5));
    EXPECT_EQ (edit.getProgramByte (111), 0xA5);
    // Writes outside 0 to 111 return false, reads there return 0, and neither changes the size.
    EXPECT_FALSE (edit.setProgramByte (112, 1));
    EXPECT_FALSE (edit.setProgramByte (-1, 1));
    EXPECT_EQ (edit.getProgramByte (112), 0);
    EXPECT_EQ (edit.getProgramByte (-1), 0);
    EXPECT_EQ (edit.getProgramSize(), 112u);
}

TEST (ObjProgramEditClass, KeepsTheReceivedBlockAndItsKind)
{
    ObjProgramEditClass edit;
    const auto block = BankBuilder::makePayload ("Layer data", 90);

    // Setting the kind alone leaves the received block empty.
    edit.setChangeKind (ObjProgramEditClass::changeKindSub2);
    EXPECT_EQ (edit.getChangeKind(), 35);
    EXPECT_EQ (edit.getReceivedBlock().getSize(), 0u);

    // Storing a block records the kind along with it.
    edit.storeReceivedBlock (block, ObjProgramEditClass::changeKindSub6);
    EXPECT_EQ (edit.getChangeKind(), 36);
    EXPECT_EQ (edit.getReceivedBlock(), block);

    edit.setChangeKind (ObjProgramEditClass::changeKindSub4);
    // A later kind change keeps the stored block.
    EXPECT_EQ (edit.getChangeKind(), 33);
    EXPECT_EQ (edit.getReceivedBlock(), block);
}

TEST (ObjProgramEditClass, FactoryThirtyTwoLayerPrograms)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks built in";

    FactoryModel factory (false);
    auto& model = factory.model();
    FactoryManifest programs ("programs.tsv");
    ASSERT_FALSE (programs.isEmpty());

    int fullPrograms = 0;

    for (int row = 0; row < programs.getNumRows(); ++row)
    {
        if (programs.number (row, "layers") != 32)
            continue;

        ++fullPrograms;
        const auto n = programs.number (row, "number");
        EXPECT_EQ (programs.number (row, "effectBlockOffset"), 10425) << n;
        EXPECT_EQ (model.programBank->getProgramSize (n), programs.number (row, "assignmentOffset")) << n;

        auto& edit = *model.programEdits[0];
        // The same edit object is reused for every row. Without this reset, a program number that
        // matched the current one would make loadProgram return false.
        edit.setCurrentProgramNumber (0);
        ASSERT_TRUE (edit.loadProgram (n, model.programBank->bank));
        EXPECT_EQ (edit.getTailBlockSize(), 4 + 4 * programs.number (row, "assignmentCount")) << n;
    }

    // The manifest lists exactly four 32-layer programs.
    EXPECT_EQ (fullPrograms, 4);
}
