#include "model/ZJQClass.h"

#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"
#include "model/ModelLock.h"
#include "model/UserDataFolder.h"

#include <utility>

namespace
{
struct BankFileEntry
{
    int objectType;
    const char* fileName;
};

constexpr BankFileEntry bankFiles[] = {
    { toInt (ObjectType::Program), "O_ProgramData.dat" },
    { toInt (ObjectType::Setup), "O_SetupData.dat" },
    { toInt (ObjectType::FxChain), "O_FX_Chain_Data.dat" },
};

constexpr int factoryHolderWidth = 600;
constexpr int factoryHolderHeight = 400;
} // namespace

ZJQClass::ZJQClass()
    : bankFolder (UserDataFolder::tamro())
{
    const auto* lock = &modelLock;

    for (auto* store : { &keymaps.bank, &arpPatterns.bank, &intonationTables.bank, &shiftPatterns.bank,
                         &velocityPatterns.bank, &algorithms.bank, &samples.bank, &songs.bank })
        store->setLock (lock);

    transferReceiver = std::make_unique<FIFO_Class>();
    addChildComponent (transferReceiver.get());

    programBank = std::make_unique<ObjProgramBankClass>();
    programBank->setLock (lock);
    addChildComponent (programBank.get());

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* edit = programEdits.add (new ObjProgramEditClass());
        edit->setLock (lock);
    }

    setupBank = std::make_unique<ObjSetupBankClass>();
    setupBank->setLock (lock);
    addChildComponent (setupBank.get());

    multi = std::make_unique<ObjMultiClass>();
    multi->setLock (lock);
    addChildComponent (multi.get());

    fxChainBank = std::make_unique<ObjFXChainClass>();
    fxChainBank->setLock (lock);
    addChildComponent (fxChainBank.get());

    master = std::make_unique<ObjMasterClass>();
    master->setLock (lock);
    addChildComponent (master.get());
}

ZJQClass::~ZJQClass()
{
    while (! programEdits.isEmpty())
        programEdits.remove (programEdits.size() - 1);

    // The children, from the last added to the first.
    const auto removeAndDelete = [this] (auto& owned)
    {
        removeChildComponent (owned.get());
        owned.reset();
    };

    removeAndDelete (master);
    removeAndDelete (fxChainBank);
    removeAndDelete (multi);
    removeAndDelete (setupBank);
    removeAndDelete (programBank);
    removeAndDelete (transferReceiver);
}

const char* ZJQClass::bankFileName (int objectType) noexcept
{
    for (const auto& entry : bankFiles)
        if (entry.objectType == objectType)
            return entry.fileName;

    return nullptr;
}

juce::File ZJQClass::bankFileFor (const juce::File& folder, int objectType)
{
    const auto* name = bankFileName (objectType);
    return name != nullptr ? folder.getChildFile (name) : juce::File();
}

void ZJQClass::setBankFolder (const juce::File& folder)
{
    const ScopedModelLock sl (&modelLock);
    bankFolder = folder;
}

juce::File ZJQClass::getBankFolder() const
{
    const ScopedModelLock sl (&modelLock);
    return bankFolder;
}

RecordBank* ZJQClass::bankForType (int objectType) noexcept
{
    switch (objectType)
    {
        case toInt (ObjectType::Program):
            return &programBank->bank;
        case toInt (ObjectType::Setup):
            return &setupBank->bank;
        case toInt (ObjectType::FxChain):
            return &fxChainBank->bank;
        case ObjKeyMapClass::objectType:
            return &keymaps.bank;
        case ObjArpClass::objectType:
            return &arpPatterns.bank;
        case ObjPatIntClass::objectType:
            return &intonationTables.bank;
        case ObjPatShiftClass::objectType:
            return &shiftPatterns.bank;
        case ObjPatVelClass::objectType:
            return &velocityPatterns.bank;
        case ObjAlgClass::objectType:
            return &algorithms.bank;
        case ObjSampleClass::objectType:
            return &samples.bank;
        case ObjSongClass::objectType:
            return &songs.bank;
        default:
            return nullptr;
    }
}

const RecordBank* ZJQClass::bankForType (int objectType) const noexcept
{
    return const_cast<ZJQClass*> (this)->bankForType (objectType);
}

void ZJQClass::loadBank (int objectType)
{
    Factory_Banks_Tamro factoryBanks;
    Factory_Multi_A_Tamro factorySetupsA;
    Factory_Multi_B_Tamro factorySetupsB;

    for (auto* holder : std::initializer_list<juce::Component*> { &factoryBanks, &factorySetupsA, &factorySetupsB })
        holder->setSize (factoryHolderWidth, factoryHolderHeight);

    RecordBank* target = nullptr;
    int numRecords = 0;

    switch (objectType)
    {
        case toInt (ObjectType::Program):
            target = &programBank->bank;
            numRecords = programRecordCount;
            break;
        case toInt (ObjectType::Setup):
            target = &setupBank->bank;
            numRecords = setupRecordCount;
            break;
        case toInt (ObjectType::FxChain):
            target = &fxChainBank->bank;
            numRecords = fxChainRecordCount;
            break;
        default:
            return;
    }

    // The file is read, and the factory bytes inflated, without the model
    // lock; only the build of the index holds it.
    juce::MemoryBlock bytes;
    const auto file = bankFileFor (getBankFolder(), objectType);

    if (file.existsAsFile() && ! file.loadFileAsData (bytes))
        bytes.reset();

    // A non-empty file is taken as it is, bank or not; only a missing, empty
    // or unreadable one (or a folder in its place) gives the factory bank.
    if (bytes.isEmpty())
    {
        bytes.reset();

        switch (objectType)
        {
            case toInt (ObjectType::Program):
                factoryBanks.appendProgramBank (bytes);
                break;
            case toInt (ObjectType::Setup):
                factorySetupsA.appendPiece (bytes);
                factorySetupsB.appendPiece (bytes);
                break;
            default:
                factoryBanks.appendFxChainBank (bytes);
                break;
        }
    }

    target->build (objectType, std::move (bytes), numRecords);
}
