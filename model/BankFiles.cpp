#include "model/BankFiles.h"

#include "FactoryBankData.h"
#include "model/BankFileMark.h"
#include "model/ByteDigest.h"
#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"
#include "model/ZJQClass.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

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

using BankImage = std::shared_ptr<const RecordBank::Image>;

/** The bank images of this process, held by the banks built from them: a
    second plug-in instance shares the first's index of the factory banks,
    or the bytes of a bank file that has not changed since, instead of
    reading and indexing them again. An image goes with its last bank,
    unless it was made to be kept for good. */
class BankImageCache
{
public:
    static BankImageCache& instance()
    {
        static BankImageCache cache;
        return cache;
    }

    /** The image kept under key, or the one make() gives (kept unless null).
        One key is made once at a time: instances started at once wait for
        the first one's image rather than making their own, while other keys
        are made side by side. An image made to be kept for good stays
        after its last bank (a factory bank's index, which is small: its
        bytes are the program's own). */
    template <typename Make>
    BankImage find (const std::string& key, Make&& make, bool keepForGood = false)
    {
        std::unique_lock<std::mutex> hold (lock);

        for (;;)
        {
            if (const auto found = images.find (key); found != images.end())
                if (auto image = found->second.lock())
                    return image;

            if (making.count (key) == 0)
                break;

            madeOne.wait (hold);
        }

        making.insert (key);
        hold.unlock();

        BankImage made;

        try
        {
            made = make();
        }
        catch (...)
        {
            finishMaking (key, nullptr, false);
            throw;
        }

        finishMaking (key, made, keepForGood);
        return made;
    }

    /** Whether an image is kept under key now. */
    bool holds (const std::string& key)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto found = images.find (key);
        return found != images.end() && ! found->second.expired();
    }

private:
    void finishMaking (const std::string& key, const BankImage& made, bool keepForGood)
    {
        const std::lock_guard<std::mutex> hold (lock);
        making.erase (key);

        for (auto i = images.begin(); i != images.end();)
            i = i->second.expired() ? images.erase (i) : std::next (i);

        if (made != nullptr)
            images[key] = made;

        if (made != nullptr && keepForGood)
            keptForGood.push_back (made);

        madeOne.notify_all();
    }

    std::mutex lock;
    std::condition_variable madeOne;
    std::set<std::string> making;
    std::map<std::string, std::weak_ptr<const RecordBank::Image>> images;
    std::vector<BankImage> keptForGood;
};

/** The models of the process whose owners write their bank files when they
    go, each with the bank types whose missing file it has left to the
    others. */
struct LiveModels
{
    static LiveModels& instance()
    {
        // Never destroyed: models may outlive the statics of this library.
        // It lies in the library's own storage rather than on the heap, so
        // that a host that unloads the plug-in, its models all gone, loses
        // nothing: the list is empty then, and the storage goes with the
        // library.
        alignas (LiveModels) static unsigned char storage[sizeof (LiveModels)];
        static auto* models = new (storage) LiveModels();
        return *models;
    }

    std::mutex lock;
    std::map<const ZJQClass*, std::set<int>> typesLeft;
};

/** What tells one version of a file from another: a rewrite (which the
    plug-in makes by renaming a new file into place) gives a new inode and
    change time. Empty for anything but a non-empty regular file. */
std::string fileVersion (const juce::File& file)
{
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size <= 0)
        return {};

    return std::to_string (info.st_dev) + ":" + std::to_string (info.st_ino) + ":" + std::to_string (info.st_size)
           + ":" + std::to_string (info.st_mtim.tv_sec) + "." + std::to_string (info.st_mtim.tv_nsec)
           + ":" + std::to_string (info.st_ctim.tv_sec) + "." + std::to_string (info.st_ctim.tv_nsec);
}

/** The whole file in one read into a block of its size: reading through a
    growing stream copied a bank of megabytes over and over. False when the
    file could not be read whole. */
bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    juce::FileInputStream in (file);
    const auto size = in.openedOk() ? in.getTotalLength() : -1;

    if (size < 0)
        return false;

    if (size > std::numeric_limits<int>::max())
        return file.loadFileAsData (bytes);

    bytes.setSize ((size_t) size, false);
    auto* out = static_cast<char*> (bytes.getData());

    for (juce::int64 done = 0; done < size;)
    {
        const auto got = in.read (out + done, (int) (size - done));

        if (got <= 0)
            return false;

        done += got;
    }

    return true;
}

struct ConstantBytes
{
    const juce::uint8* data = nullptr;
    size_t size = 0;
};

/** The factory bank of a type where it lies in one run of the program's
    data, which the build makes sure of; nothing when the setup pieces lie
    apart. */
ConstantBytes factoryBytesInPlace (int objectType) noexcept
{
    switch (objectType)
    {
        case toInt (ObjectType::Program):
            return { Factory_Banks_Tamro::getProgramBankData(), Factory_Banks_Tamro::getProgramBankSize() };
        case toInt (ObjectType::Setup):
        {
            const auto* a = Factory_Multi_A_Tamro::getPieceData();
            const auto sizeA = Factory_Multi_A_Tamro::getPieceSize();

            if (a + sizeA != Factory_Multi_B_Tamro::getPieceData())
                return {};

            return { a, sizeA + Factory_Multi_B_Tamro::getPieceSize() };
        }
        default:
            return { Factory_Banks_Tamro::getFxChainBankData(), Factory_Banks_Tamro::getFxChainBankSize() };
    }
}

/** The sizes and digests of the factory banks' pieces, copied into memory of
    the process's own as the plug-in's library is loaded. A binary copied over
    the installed one in place keeps its file, so the program's constant data,
    the digests beside the bytes included, turns into the new file's under a
    running process: then only this copy still tells what the factory banks
    were when the library was loaded. Plain values, which nothing destroys:
    models may outlive the statics of this library. */
struct KeptFactoryFacts
{
    struct Piece
    {
        std::size_t size = 0;
        std::uint64_t digest = 0;
    };

    /** At most two pieces, one after the other. */
    struct Bank
    {
        Piece pieces[2];
        std::size_t numPieces = 0;
    };

    Bank programs, setups, chains;

    const Bank& of (int objectType) const noexcept
    {
        switch (objectType)
        {
            case toInt (ObjectType::Program):
                return programs;
            case toInt (ObjectType::Setup):
                return setups;
            default:
                return chains;
        }
    }
};

static_assert (std::is_trivially_destructible_v<KeptFactoryFacts>);

KeptFactoryFacts::Bank keptFactoryBank (std::initializer_list<const tamro::factory::ConstantBank*> pieces)
{
    KeptFactoryFacts::Bank bank;

    for (const auto* piece : pieces)
    {
        // Read through volatile: an optimiser that worked the copy out at
        // build time would leave it in the binary's data, file-backed pages
        // that a binary copied over in place changes too.
        const volatile auto& constant = *piece;
        bank.pieces[bank.numPieces++] = { constant.size, constant.digest };
    }

    return bank;
}

/** Filled by the library's initialisation, so it lies in zeroed memory
    (.bss) and is written as the library is loaded. */
KeptFactoryFacts keptFactoryFacts { keptFactoryBank ({ &tamro::factory::programBank }),
                                    keptFactoryBank ({ &tamro::factory::setupPieceA, &tamro::factory::setupPieceB }),
                                    keptFactoryBank ({ &tamro::factory::fxChainBank }) };

/** The index the build made of the factory bank of a type. */
const tamro::factory::BankIndex& factoryIndex (int objectType) noexcept
{
    switch (objectType)
    {
        case toInt (ObjectType::Program):
            return tamro::factory::programBankIndex;
        case toInt (ObjectType::Setup):
            return tamro::factory::setupBankIndex;
        default:
            return tamro::factory::fxChainBankIndex;
    }
}

/** The factory bank of a type, read in place with the index the build made
    of it: no page of the bank is read until a record is. */
BankImage factoryImage (int objectType, int numRecords)
{
    Factory_Banks_Tamro factoryBanks;
    Factory_Multi_A_Tamro factorySetupsA;
    Factory_Multi_B_Tamro factorySetupsB;

    for (auto* holder : std::initializer_list<juce::Component*> { &factoryBanks, &factorySetupsA, &factorySetupsB })
        holder->setSize (factoryHolderWidth, factoryHolderHeight);

    if (const auto bytes = factoryBytesInPlace (objectType); bytes.data != nullptr)
    {
        const auto& index = factoryIndex (objectType);
        return RecordBank::makeConstantImage (objectType, bytes.data, bytes.size, numRecords, index.recordStarts, index.numSlots);
    }

    juce::MemoryBlock joined;
    factorySetupsA.appendPiece (joined);
    factorySetupsB.appendPiece (joined);
    return RecordBank::makeImage (objectType, std::move (joined), numRecords);
}

/** Whether the file's bytes from offset on begin with those of the piece,
    as far as its digest tells. Read through a small buffer: finding out
    costs no memory of the piece's size, and reads none of its own pages. */
bool fileHoldsPieceAt (const juce::File& file, juce::int64 offset, const KeptFactoryFacts::Piece& piece)
{
    juce::FileInputStream in (file);

    if (! in.openedOk() || ! in.setPosition (offset))
        return false;

    // Small and never cleared: each page of a buffer costs a fault on its
    // first touch.
    constexpr size_t bufferSize = 1 << 16;
    juce::HeapBlock<char> buffer (bufferSize);
    ByteDigest digest;

    for (size_t done = 0; done < piece.size;)
    {
        const auto got = in.read (buffer.get(), (int) std::min (bufferSize, piece.size - done));

        if (got <= 0)
            return false;

        digest.add (buffer.get(), (size_t) got);
        done += (size_t) got;
    }

    return digest.get() == piece.digest;
}

/** What the mark of a bank file that holds the factory bank of a type names:
    the type and the digests of the bank's pieces, which change with the
    bank's bytes. */
std::string factoryBankName (int objectType)
{
    const auto& bank = keptFactoryFacts.of (objectType);
    auto name = std::to_string (objectType);

    for (std::size_t i = 0; i < bank.numPieces; ++i)
        name += ":" + juce::String::toHexString ((juce::int64) bank.pieces[i].digest).toStdString();

    return name;
}

std::string typeKeyOf (int objectType)
{
    return std::to_string (objectType) + ":" + std::to_string (BankFiles::recordCountOf (objectType));
}

/** The cache's key for what a version of a bank file gives. */
std::string fileImageKey (const juce::File& file, int objectType, const std::string& version)
{
    return "file:" + file.getFullPathName().toStdString() + ":" + typeKeyOf (objectType) + ":" + version;
}

/** Takes the model off the writers of its bank file of a type, and tells
    whether another writer model, still on them, shares the model's image of
    that bank, unchanged, for the same file: that one goes later, and looks
    for the file itself then. */
bool anotherWriterGoesLater (const ZJQClass& model, int objectType)
{
    const auto* bank = model.bankForType (objectType);
    const auto file = ZJQClass::bankFileFor (model.getBankFolder(), objectType);
    const auto image = bank != nullptr ? bank->getSharedImage() : nullptr;

    // Other models' locks are taken under this one, never the other way.
    auto& live = LiveModels::instance();
    const std::lock_guard<std::mutex> hold (live.lock);
    const auto self = live.typesLeft.find (&model);

    if (self == live.typesLeft.end())
        return false;

    self->second.insert (objectType);

    if (image == nullptr || file == juce::File())
        return false;

    for (const auto& [other, left] : live.typesLeft)
        if (other != &model && left.count (objectType) == 0 && other->bankForType (objectType)->getSharedImage() == image
            && ZJQClass::bankFileFor (other->getBankFolder(), objectType) == file)
            return true;

    return false;
}
} // namespace

const char* BankFiles::fileName (int objectType) noexcept
{
    for (const auto& entry : bankFiles)
        if (entry.objectType == objectType)
            return entry.fileName;

    return nullptr;
}

int BankFiles::recordCountOf (int objectType) noexcept
{
    switch (objectType)
    {
        case toInt (ObjectType::Program):
            return ZJQClass::programRecordCount;
        case toInt (ObjectType::Setup):
            return ZJQClass::setupRecordCount;
        case toInt (ObjectType::FxChain):
            return ZJQClass::fxChainRecordCount;
        default:
            return 0;
    }
}

bool BankFiles::holdsFactoryBank (const juce::File& file, int objectType)
{
    const auto& bank = keptFactoryFacts.of (objectType);
    juce::int64 offsets[2] {}, size = 0;

    for (std::size_t i = 0; i < bank.numPieces; ++i)
    {
        offsets[i] = size;
        size += (juce::int64) bank.pieces[i].size;
    }

    if (recordCountOf (objectType) == 0 || size == 0 || file.getSize() != size)
        return false;

    // The pieces are read side by side.
    std::vector<std::future<bool>> others;

    for (std::size_t i = 1; i < bank.numPieces; ++i)
    {
        try
        {
            others.push_back (std::async (std::launch::async, fileHoldsPieceAt, file, offsets[i], std::cref (bank.pieces[i])));
        }
        catch (const std::system_error&)
        {
            others.push_back (std::async (std::launch::deferred, fileHoldsPieceAt, file, offsets[i], std::cref (bank.pieces[i])));
        }
    }

    auto same = fileHoldsPieceAt (file, offsets[0], bank.pieces[0]);

    for (auto& other : others)
        same = other.get() && same;

    return same;
}

bool BankFiles::needsReading (const juce::File& file, int objectType)
{
    const auto version = fileVersion (file);
    return ! version.empty() && ! BankImageCache::instance().holds (fileImageKey (file, objectType, version))
           && ! BankFileMark::isSet (file, factoryBankName (objectType));
}

void BankFiles::addWriter (const ZJQClass& model)
{
    auto& live = LiveModels::instance();
    const std::lock_guard<std::mutex> hold (live.lock);
    live.typesLeft[&model];
}

void BankFiles::removeWriter (const ZJQClass& model)
{
    auto& live = LiveModels::instance();
    const std::lock_guard<std::mutex> hold (live.lock);
    live.typesLeft.erase (&model);
}

BankFiles::Write BankFiles::writeAtShutDown (const ZJQClass& model, int objectType, bool changedHere)
{
    // Whatever it decides now, the model no longer writes a file that goes
    // missing later: one that finds it missing after this look must not
    // leave it to this one.
    const auto anotherGoesLater = anotherWriterGoesLater (model, objectType);

    if (changedHere)
        return Write::replacing;

    // One that changed nothing must not write its start-up copy over what
    // another has received since. An empty file, which reads as the factory
    // bank, stays too: it may be another's bank without data, and no call of
    // the system replaces a file only while it is empty, so a write over it
    // could replace a bank that another process placed after the look.
    const auto file = ZJQClass::bankFileFor (model.getBankFolder(), objectType);

    if (file.exists())
        return Write::none;

    // A missing file is written by the last instance sharing the same image
    // unchanged: a host re-creating an instance would otherwise sync the
    // whole bank to the disk while the new one starts.
    if (anotherGoesLater)
        return Write::none;

    // Written only because it was missing: a file that another instance or
    // process puts there meanwhile stays.
    return Write::whereNone;
}

BankFiles::Image BankFiles::read (const juce::File& file, int objectType)
{
    const auto numRecords = recordCountOf (objectType);
    auto& cache = BankImageCache::instance();
    Image image;

    const auto factory = [&]
    {
        return cache.find (
            "factory:" + typeKeyOf (objectType), [&]
            { return factoryImage (objectType, numRecords); },
            true);
    };

    // A non-empty file is taken as it is, bank or not; only a missing, empty
    // or unreadable one (or a folder in its place) gives the factory bank.
    if (const auto version = fileVersion (file); ! version.empty())
    {
        Image readHere;

        // Kept for the others only when the file did not change while it was read.
        image = cache.find (fileImageKey (file, objectType, version), [&]() -> Image
                            {
                                // A file the plug-in wrote from the factory bank, unchanged
                                // since, reads as that bank: nothing to copy or index. Once
                                // found so, the file carries a mark that saves the next
                                // start from reading it.
                                const auto markName = factoryBankName (objectType);
                                const auto stamp = BankFileMark::stampOf (file);

                                if (BankFileMark::isSet (file, markName))
                                {
                                    readHere = factory();
                                }
                                else if (holdsFactoryBank (file, objectType))
                                {
                                    readHere = factory();
                                    BankFileMark::set (file, markName, stamp);
                                }
                                else
                                {
                                    juce::MemoryBlock bytes;

                                    if (! readWholeFile (file, bytes) || bytes.isEmpty())
                                        return nullptr;

                                    readHere = RecordBank::makeImage (objectType, std::move (bytes), numRecords);
                                }

                                return fileVersion (file) == version ? readHere : nullptr; });

        if (image == nullptr)
            image = std::move (readHere);
    }

    if (image == nullptr)
        image = factory();

    return image;
}
