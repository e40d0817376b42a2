/*
 * Builds and tears down the model root. The constructor hands the one model lock to every bank and
 * object, then adds the owned parts as hidden child components. The destructor stops bank-file
 * writing first, then frees the parts in reverse order. bankForType maps a type code to its
 * RecordBank. loadBanks and loadBank fill the three real banks from images that BankFiles reads,
 * reading slow files side by side.
 */
#include "model/ZJQClass.h"

#include "model/BankFiles.h"
#include "model/ModelLock.h"
#include "model/UserDataFolder.h"

#include <future>
#include <system_error>
#include <vector>

ZJQClass::ZJQClass()
    : bankFolder (UserDataFolder::tamro())
{
    // Each bank gets the lock before any other thread can reach it, since a RecordBank without one
    // locks nothing.
    const auto* lock = &modelLock;

    for (auto* store : { &keymaps.bank, &arpPatterns.bank, &intonationTables.bank, &shiftPatterns.bank,
                         &velocityPatterns.bank, &algorithms.bank, &samples.bank, &songs.bank })
        store->setLock (lock);

    // Children are added in this order, and the destructor removes them in reverse.
    transferReceiver = std::make_unique<FIFO_Class>();
    addChildComponent (transferReceiver.get());

    programBank = std::make_unique<ObjProgramBankClass>();
    programBank->setLock (lock);
    addChildComponent (programBank.get());

    // One edit object per MIDI channel, at the index of its channel; they are not child
    // components.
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
    // First, while every bank is still whole for anyone looking.
    BankFiles::removeWriter (*this);

    // OwnedArray::remove deletes each edit object, from the last channel down.
    while (! programEdits.isEmpty())
        programEdits.remove (programEdits.size() - 1);

    // The children, from the last added to the first.
    const auto removeAndDelete = [this] (auto& owned)
    {
        // Each child is detached from this component before it is deleted.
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
    return BankFiles::fileName (objectType);
}

juce::File ZJQClass::bankFileFor (const juce::File& folder, int objectType)
{
    const auto* name = bankFileName (objectType);
    // A type without a bank file gives a default File, not a child of the folder.
    return name != nullptr ? folder.getChildFile (name) : juce::File();
}

void ZJQClass::setBankFolder (const juce::File& folder)
{
    // Guarded because loadBank reads the folder from worker threads.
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
    // The program, setup and effect-chain banks sit inside heap objects, while the other stores
    // are members; any type not listed gives nullptr.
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
    // The non-const overload only takes addresses, so the const version reuses it.
    return const_cast<ZJQClass*> (this)->bankForType (objectType);
}

void ZJQClass::loadBanks()
{
    // Only a bank file that this process has not read yet takes time to load
    // (it is read whole to tell whether it holds the factory bank): those
    // are read side by side. The others load at once, without a thread.
    std::vector<int> toRead;

    for (const auto type : { toInt (ObjectType::Program), toInt (ObjectType::Setup), toInt (ObjectType::FxChain) })
    {
        if (BankFiles::needsReading (bankFileFor (getBankFolder(), type), type))
            toRead.push_back (type);
        else
            loadBank (type);
    }

    // Futures of the loads running on worker threads.
    std::vector<std::future<void>> others;

    // Starts at 1 because the first file is loaded on this thread meanwhile: with three files to
    // read, two worker threads run beside it.
    for (size_t i = 1; i < toRead.size(); ++i)
    {
        const auto type = toRead[i];

        try
        {
            others.push_back (std::async (std::launch::async, [this, type]
                                          { loadBank (type); }));
        }
        catch (const std::system_error&)
        {
            // When no thread can be started, the bank loads here instead, one after another.
            loadBank (type);
        }
    }

    if (! toRead.empty())
        loadBank (toRead.front());

    // get() waits for each worker and rethrows any exception its load raised.
    for (auto& other : others)
        other.get();
}

void ZJQClass::writesBankFilesWhenItGoes()
{
    BankFiles::addWriter (*this);
}

void ZJQClass::loadBank (int objectType)
{
    // Types without a record count have no bank, so they return here before bankForType could give
    // nullptr; the file is read outside the lock, and build then holds the bank's lock while it
    // takes the image.
    if (BankFiles::recordCountOf (objectType) == 0)
        return;

    // The file is read without the model lock.
    bankForType (objectType)->build (BankFiles::read (bankFileFor (getBankFolder(), objectType), objectType));
}
