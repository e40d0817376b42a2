#include "model/FactoryBankInflater.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
/** Where chunk i inflates to, and how many bytes it holds once inflated. */
size_t chunkStart (const tamro::factory::CompressedBank& bank, size_t i) noexcept
{
    return i * bank.chunkSize;
}

size_t chunkLength (const tamro::factory::CompressedBank& bank, size_t i) noexcept
{
    return std::min (bank.chunkSize, bank.size - chunkStart (bank, i));
}

/** Inflates chunk i to out; the number of bytes it gave. */
size_t inflateChunk (const tamro::factory::CompressedBank& bank, size_t i, char* out)
{
    const auto from = i == 0 ? 0 : bank.chunkEnds[i - 1];
    const auto to = bank.chunkEnds[i];

    if (from > to || to > bank.compressedSize)
        return 0;

    const auto wanted = chunkLength (bank, i);
    juce::MemoryInputStream compressed (bank.data + from, to - from, false);
    juce::GZIPDecompressorInputStream inflater (&compressed, false,
                                                juce::GZIPDecompressorInputStream::zlibFormat,
                                                (juce::int64) wanted);
    size_t done = 0;

    while (done < wanted)
    {
        const auto got = inflater.read (out + done, (int) (wanted - done));

        if (got <= 0)
            break;

        done += (size_t) got;
    }

    return done;
}

/** Runs work on the calling thread and on up to helpers more, and returns
    when all are done. A thread the system refuses leaves its share to the
    others. */
template <typename Work>
void runSideBySide (size_t helpers, Work&& work)
{
    std::vector<std::thread> threads;

    try
    {
        for (size_t i = 0; i < helpers; ++i)
            threads.emplace_back (work);
    }
    catch (const std::system_error&)
    {
    }

    work();

    for (auto& thread : threads)
        thread.join();
}
} // namespace

size_t appendInflatedFactoryBank (const tamro::factory::CompressedBank& bank, juce::MemoryBlock& dest)
{
    if (bank.data == nullptr || bank.compressedSize == 0 || bank.size == 0 || bank.chunkSize == 0
        || bank.chunkEnds == nullptr || bank.numChunks != (bank.size + bank.chunkSize - 1) / bank.chunkSize)
        return 0;

    const auto oldSize = dest.getSize();
    dest.setSize (oldSize + bank.size, false);
    auto* out = static_cast<char*> (dest.getData()) + oldSize;

    // Each chunk is its own stream: the cores take them one by one.
    std::vector<size_t> inflated (bank.numChunks, 0);
    std::atomic<size_t> nextChunk { 0 };

    const auto inflateChunks = [&]
    {
        for (auto i = nextChunk++; i < bank.numChunks; i = nextChunk++)
            inflated[i] = inflateChunk (bank, i, out + chunkStart (bank, i));
    };

    const auto cores = std::max (1u, std::thread::hardware_concurrency());
    runSideBySide (std::min<size_t> (cores, bank.numChunks) - 1, inflateChunks);

    // The bank ends where the first chunk came out short.
    size_t done = 0;

    for (size_t i = 0; i < bank.numChunks; ++i)
    {
        done += inflated[i];

        if (inflated[i] != chunkLength (bank, i))
            break;
    }

    dest.setSize (oldSize + done, false);
    return done;
}
