// A bank file of programs, setups or effect chains as the object model loads
// it: the index is built, every record is read, each setup is loaded into the
// multi edit buffer (the zone walk) and the effect chains are walked and
// sorted into their category lists.
//
// The first byte picks the bank type; the rest are the bank's bytes.

#include "fuzz/FuzzTarget.h"
#include "fuzz/PlainReading.h"
#include "model/FxChainCategory.h"
#include "model/ObjFXChainClass.h"
#include "model/ObjMultiClass.h"
#include "model/ObjProgramBankClass.h"
#include "model/ObjProgramEditClass.h"
#include "model/ObjSetupBankClass.h"
#include "model/ZJQClass.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/RecordPayloads.h"

#include <algorithm>
#include <cstring>

namespace
{
using FuzzTarget::Bytes;

// Pairs a bank's object type with the record count that build is given for it.
struct RecordBankFuzzType
{
    ObjectType type;
    int numRecords;
};

// The first input byte modulo three picks an entry: for example, byte 4 gives index 1, the setup
// bank.
constexpr RecordBankFuzzType recordBankFuzzTypes[] = {
    { ObjectType::Program, ZJQClass::programRecordCount },
    { ObjectType::Setup, ZJQClass::setupRecordCount },
    { ObjectType::FxChain, ZJQClass::fxChainRecordCount },
};

// Puts the type-index byte in front of the bank's bytes, in the layout the target reads.
Bytes recordBankFuzzInput (int typeIndex, const juce::MemoryBlock& bank)
{
    const auto* begin = static_cast<const uint8_t*> (bank.getData());
    Bytes bytes (begin, begin + bank.getSize());
    bytes.insert (bytes.begin(), (uint8_t) typeIndex);
    return bytes;
}

std::vector<Bytes> recordBankSeeds()
{
    using namespace RecordPayloads;
    using BankBuilder::makeBank;

    ProgramSpec program;
    program.definitions = { { 4, "Reverb" }, { 9, "Chorus" } };
    program.assignments = { { { 1, 4, 64, 7 } }, { { 2, 9, 10, 11 } } };
    ProgramSpec twoLayers;
    twoLayers.name = "Two Layers";
    twoLayers.layers = 2;
    twoLayers.category = 5;

    ChainSpec chain;
    chain.effects = { { 4, 10 }, { 900, 2 }, { 1600, 1 } };
    chain.parameterNames = { "Mix", "Time" };
    ChainSpec late;
    late.markerPosition = 59;
    late.effects = { { 12, 3 } };

    ZoneSpec shortLists;
    shortLists.listAShort = { true, true };
    shortLists.listBShort = { true };
    ZoneSpec alternative;
    alternative.alternativeForm = true;
    alternative.sizedBlockContent = { 3, 0, 7, 4 };
    alternative.tailEntries = { { 0, 1, 2, 3 }, { 0, 4, 5, 6 }, { 0, 7, 8, 9 } };
    ZoneSpec longCounts;
    // These counts are far larger than the zone's lists hold, so the zone walk has to stop at the
    // data's end rather than at the count.
    longCounts.listACountOverride = 30000;
    longCounts.tailCountOverride = 65535;

    const auto setup = makeSetup ("Three Zones", { makeZone ({}).bytes, makeZone (shortLists).bytes, makeZone (alternative).bytes });
    const auto hostile = makeSetup ("Counts", { makeZone (longCounts).bytes }, 40, 200);

    // The last seed is the setup type with no bank bytes at all, which builds an empty bank.
    return {
        recordBankFuzzInput (0, makeBank (ObjectType::Program, { { 1, makeProgram (program).bytes }, { 2, makeProgram (twoLayers).bytes }, { 3, BankBuilder::makePayload ("Short", 30) } })),
        recordBankFuzzInput (1, makeBank (ObjectType::Setup, { { 1, setup }, { 2, hostile }, { 3, BankBuilder::makePayload ("Empty", 40) } })),
        recordBankFuzzInput (2, makeBank (ObjectType::FxChain, { { 1, makeChain (chain).bytes }, { 2, makeChain (late).bytes }, { 8119, makeChain (chain).bytes }, { 8120, BankBuilder::makePayload ("End", 24) } })),
        recordBankFuzzInput (2, makeBank (ObjectType::FxChain, { { 5, makeChain (chain).bytes } })),
        recordBankFuzzInput (0, BankBuilder::makeUniformBank (ObjectType::Program, 1, 6, BankBuilder::makePayload ("Same", 60, 0x7f))),
        { 1 },
    };
}

/** A record's name read plainly from the bank's bytes at the record's start:
    its first 20 bytes (as far as the bank goes), those from 1 to 127; empty
    when the record is too short to have one. */
std::u32string recordBankFuzzPlainName (const Bytes& bytes, int start, bool hasName)
{
    // A negative start or one at or past the end has no name bytes, so the expected name is empty.
    if (! hasName || start < 0 || (size_t) start >= bytes.size())
        return {};

    // At most 20 bytes are read, fewer near the end: a start five bytes before the end reads only
    // those five.
    return PlainReading::characters (bytes.data() + start, std::min ((size_t) 20, bytes.size() - (size_t) start), [] (uint8_t b)
                                     { return b >= 1 && b <= 127; });
}

/** Every read of every slot stays inside the bank and gives what its
    contract promises. */
void recordBankFuzzReadAll (const RecordBank& bank, const Bytes& bytes)
{
    const auto size = (juce::int64) bank.getDataSize();
    const auto slots = bank.getNumSlots();

    // The loop includes slots itself as well as 0, so both end slots are read.
    for (int k = 0; k <= slots; ++k)
    {
        const auto start = bank.getRecordStart (k);
        const auto length = bank.getRecordLength (k);
        // A marker at the very end gives a start past it (its payload would
        // begin after the marker's own bytes), never further.
        FUZZ_CHECK (start >= 0 && start <= size + 24);

        // Absent records all read alike (as empty); one at each end stands
        // for the rest.
        if (start == 0 && k != 0 && k != slots)
            continue;

        const auto record = bank.getRecord (k);
        // A record that is read is either empty or exactly as long as its reported length.
        FUZZ_CHECK (record.isEmpty() || (juce::int64) record.getSize() == length);
        // A negative length marks an absent record; a present one must end inside the bank.
        FUZZ_CHECK (length < 0 || start + (juce::int64) length <= size);

        // A name is expected only when the record holds at least 25 bytes.
        FUZZ_CHECK (PlainReading::sameText (bank.getRecordName (k), recordBankFuzzPlainName (bytes, start, length >= 25)));

        // The positions include the record's length, one past its last byte, and a far offset;
        // every read must still give a byte value from 0 to 255.
        for (const auto position : { 0, 1, 23, 49, length, 1 << 20 })
        {
            const auto value = bank.getRecordByte (k, position);
            FUZZ_CHECK (value >= 0 && value <= 255);
        }

        // The last two ranges start at or past the record's end; any read must be empty or exactly
        // the requested count.
        for (const auto& [offset, count] : { std::pair { 0, 20 }, std::pair { 10, 100 }, std::pair { length, 4 }, std::pair { 1 << 30, 1 << 30 } })
        {
            const auto range = bank.readRecordBytes (k, offset, count);
            FUZZ_CHECK (range.isEmpty() || (int) range.getSize() == count);
        }

        // Its result is not checked; the call only has to stay inside the bank.
        bank.getProgramCategory (k);
    }
}

void recordBankFuzzPrograms (ObjProgramBankClass& programs, const Bytes& bytes)
{
    // A single edit buffer takes every program in turn.
    ObjProgramEditClass edit;

    const auto slots = programs.bank.getNumSlots();

    // Slots 0 and slots itself are left out; only the inner slots hold programs.
    for (int k = 1; k < slots; ++k)
    {
        if (programs.bank.getRecordLength (k) < 0)
            continue;

        // Here a name is expected from a length of 2 upward, unlike the 25 that the bank's own
        // name reading needs.
        FUZZ_CHECK (PlainReading::sameText (programs.getProgramName (k), recordBankFuzzPlainName (bytes, programs.bank.getRecordStart (k), programs.bank.getRecordLength (k) >= 2)));
        FUZZ_CHECK (programs.getProgramSize (k) >= 0);
        edit.loadProgram (k, programs.bank);
        edit.getTailBlockSize();
    }
}

void recordBankFuzzSetups (ObjSetupBankClass& setups)
{
    // One multi object is reused for every setup, which is why zones past a setup's count still
    // hold an earlier setup's bytes.
    ObjMultiClass multi;

    const auto slots = setups.bank.getNumSlots();

    for (int k = 1; k < slots; ++k)
    {
        if (setups.bank.getRecordLength (k) < 0)
            continue;

        setups.loadSetup (k, multi);
        // The multi buffer must be exactly as large as the setup's record.
        FUZZ_CHECK (multi.getMultiDataSize() == setups.bank.getRecord (k).getSize());

        for (int z = 0; z < ObjMultiClass::numZoneObjects; ++z)
        {
            const auto* zone = multi.getZone (z);
            FUZZ_CHECK (zone != nullptr);

            // Zones past the setup's count keep an earlier setup's bytes.
            FUZZ_CHECK (z >= multi.getMultiDataZoneCount() || zone->getDataSize() <= multi.getMultiDataSize());
            zone->getProgramNumber();
            // The parameter indexes vary with the zone number, so the list reads are tried at
            // several depths.
            zone->getListAParameter (z * 10 + 2);
            zone->getListBParameter (z * 100 + 7);
            FUZZ_CHECK (zone->getByte (zone->getProgramPosition()) >= 0);
        }
    }
}

void recordBankFuzzChains (ObjFXChainClass& chains)
{
    const auto slots = chains.bank.getNumSlots();

    for (int k = 1; k < slots; ++k)
    {
        if (chains.bank.getRecordLength (k) < 0)
            continue;

        const auto chain = chains.parseChainResult (k);
        FUZZ_CHECK (chain.effectCount >= 0 && chain.effectCount <= 127);
        FUZZ_CHECK (chain.offsets.size() == chain.effectCount);
        // A chain without a block marker must read as empty: no effects and a zero end offset.
        FUZZ_CHECK (chains.findBlockMarker (k) >= 0 || (chain.effectCount == 0 && chain.endOffset == 0));
    }

    chains.buildCategoryLists();
    FUZZ_CHECK (chains.areCategoriesBuilt());

    for (int c = 0; c < FxChainCategory::numCategories; ++c)
    {
        const auto list = chains.getCategoryList (c);

        for (int i = 0; i < list.size(); ++i)
        {
            // Each listed chain must lie in the categorised range, appear in ascending order, and
            // be a record that is present.
            FUZZ_CHECK (list[i] >= 1 && list[i] <= ObjFXChainClass::lastCategorisedChain);
            FUZZ_CHECK (i == 0 || list[i - 1] <= list[i]);
            FUZZ_CHECK (chains.bank.getRecordLength (list[i]) >= 0);
        }
    }
}
} // namespace

TAMRO_FUZZ_TARGET (record_bank, recordBankSeeds)
{
    if (size == 0)
        return;

    const auto& kind = recordBankFuzzTypes[data[0] % std::size (recordBankFuzzTypes)];
    // The bank bytes are kept twice: as a block for build and as a vector for the plain name
    // readings.
    const juce::MemoryBlock bytes (data + 1, size - 1);
    const Bytes raw (data + 1, data + size);

    ObjProgramBankClass programs;
    ObjSetupBankClass setups;
    ObjFXChainClass chains;
    // The bank that is built belongs to the object of the chosen type, so the matching walk below
    // sees it.
    auto& bank = kind.type == ObjectType::Program ? programs.bank : kind.type == ObjectType::Setup ? setups.bank
                                                                                                   : chains.bank;
    bank.build (kind.type, bytes, kind.numRecords);
    // Build must keep every byte it was given and must record the chosen type.
    FUZZ_CHECK (bank.getDataSize() == bytes.getSize());
    FUZZ_CHECK (bank.getObjectType() == toInt (kind.type));
    recordBankFuzzReadAll (bank, raw);

    // The index depends on the bytes alone: the bank's own bytes index alike.
    RecordBank again;
    // Rebuilding from the bank's stored bytes must give the same slot count, starts and lengths
    // for every slot from 0 to slots.
    again.build (kind.type, bank.getData(), kind.numRecords);
    const auto slots = bank.getNumSlots();
    FUZZ_CHECK (again.getNumSlots() == slots);

    for (int k = 0; k <= slots; ++k)
        FUZZ_CHECK (again.getRecordStart (k) == bank.getRecordStart (k) && again.getRecordLength (k) == bank.getRecordLength (k));

    // Any type other than program or setup is the effect-chain type, the third entry of the table.
    switch (kind.type)
    {
        case ObjectType::Program:
            recordBankFuzzPrograms (programs, raw);
            break;
        case ObjectType::Setup:
            recordBankFuzzSetups (setups);
            break;
        default:
            recordBankFuzzChains (chains);
            break;
    }
}
