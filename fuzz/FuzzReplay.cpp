// Runs the fuzz targets without libFuzzer: over their seeds, over inputs
// given as files (inputs a fuzzer found), and over mutations of the seeds
// drawn from a fixed seed, so every run tries the same inputs.
//
//   tamro_fuzz_replay <target> [mutations]   seeds, then the mutations (default 3000)
//   tamro_fuzz_replay <target> --files <file>...
//   tamro_fuzz_replay --write-seeds <folder>  one folder of seed files per target
//   tamro_fuzz_replay --list

#include "fuzz/FuzzTarget.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <random>
#include <string>

namespace
{
using FuzzTarget::Bytes;

/** Byte values that sit at the edges of the formats' fields. */
constexpr uint8_t replayEdgeBytes[] = { 0x00, 0x01, 0x0a, 0x3f, 0x40, 0x7f, 0x80, 0x81, 0xfe, 0xff };

class ReplayMutator
{
public:
    explicit ReplayMutator (const std::vector<Bytes>& s)
        : seeds (s)
    {
    }

    Bytes next()
    {
        auto bytes = seeds[below (seeds.size())];
        const auto edits = 1 + below (4);

        for (size_t i = 0; i < edits; ++i)
            edit (bytes);

        return bytes;
    }

private:
    // std::mt19937's sequence is fixed by the standard; the distributions
    // are not, so they are left out.
    size_t below (size_t n) { return n == 0 ? 0 : (size_t) (random() % n); }
    uint8_t anyByte() { return (uint8_t) random(); }

    void edit (Bytes& bytes)
    {
        const auto size = bytes.size();

        switch (below (8))
        {
            case 0: // one bit
                if (size > 0)
                    bytes[below (size)] ^= (uint8_t) (1u << below (8));
                break;
            case 1: // an edge value
                if (size > 0)
                    bytes[below (size)] = replayEdgeBytes[below (sizeof (replayEdgeBytes))];
                break;
            case 2: // a run of random bytes, as wide as a number field
                for (size_t i = 0, at = below (size); i < 5 && at + i < size; ++i)
                    bytes[at + i] = anyByte();
                break;
            case 3: // cut short
                bytes.resize (below (size + 1));
                break;
            case 4: // a range taken out
            {
                const auto from = below (size + 1);
                bytes.erase (bytes.begin() + (long) from, bytes.begin() + (long) (from + below (size - from + 1)));
                break;
            }
            case 5: // random bytes put in
            {
                Bytes extra (1 + below (16));
                for (auto& b : extra)
                    b = anyByte();
                bytes.insert (bytes.begin() + (long) below (size + 1), extra.begin(), extra.end());
                break;
            }
            case 6: // a range repeated elsewhere
            {
                const auto from = below (size + 1);
                const Bytes part (bytes.begin() + (long) from, bytes.begin() + (long) (from + below (juce::jmin<size_t> (size - from, 64) + 1)));
                bytes.insert (bytes.begin() + (long) below (size + 1), part.begin(), part.end());
                break;
            }
            default: // the tail of another seed
            {
                const auto& other = seeds[below (seeds.size())];
                const auto at = below (size + 1);
                bytes.resize (at);
                bytes.insert (bytes.end(), other.begin() + (long) below (other.size() + 1), other.end());
                break;
            }
        }
    }

    const std::vector<Bytes>& seeds;
    std::mt19937 random { 20261213 };
};

const FuzzTarget::Entry* findTarget (const std::string& name)
{
    for (const auto& entry : FuzzTarget::registry())
        if (name == entry.name)
            return &entry;

    return nullptr;
}

/** Each input in a block of exactly its size, so that the sanitizers see a
    read past its end. */
void runExact (const FuzzTarget::Entry& target, const Bytes& bytes)
{
    std::unique_ptr<uint8_t[]> copy (new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);

    if (! bytes.empty())
        std::memcpy (copy.get(), bytes.data(), bytes.size());

    target.run (copy.get(), bytes.size());
}

int writeSeeds (const juce::File& folder)
{
    for (const auto& target : FuzzTarget::registry())
    {
        const auto dir = folder.getChildFile (target.name);

        if (! dir.createDirectory())
            return 1;

        int index = 0;

        for (const auto& seed : target.seeds())
            if (! dir.getChildFile ("seed-" + juce::String (index++)).replaceWithData (seed.data(), seed.size()))
                return 1;
    }

    return 0;
}

int usage()
{
    std::fprintf (stderr, "usage: tamro_fuzz_replay <target> [mutations] | <target> --files <file>... | --write-seeds <folder> | --list\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

#if defined(__GLIBC__)
    // A library entry may ask for 16 MiB of zeros. Given back to the system
    // after every input, such blocks cost a page fault per page again at the
    // next one, which on a virtual machine made a replay many times slower
    // than its reading and copying; kept in the heap, they are reused.
    mallopt (M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif

    const std::string first = argv[1];

    if (first == "--list")
    {
        for (const auto& target : FuzzTarget::registry())
            std::printf ("%s\n", target.name);
        return 0;
    }

    if (first == "--write-seeds")
        return argc == 3 ? writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])) : usage();

    const auto* target = findTarget (first);

    if (target == nullptr)
        return usage();

    if (argc >= 3 && std::strcmp (argv[2], "--files") == 0)
    {
        for (int i = 3; i < argc; ++i)
        {
            juce::MemoryBlock block;

            if (! juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]).loadFileAsData (block))
                return 1;

            const auto* begin = static_cast<const uint8_t*> (block.getData());
            runExact (*target, Bytes (begin, begin + block.getSize()));
        }

        std::printf ("%s: %d files\n", target->name, argc - 3);
        return 0;
    }

    const auto mutations = argc >= 3 ? std::atoi (argv[2]) : 3000;
    const auto seeds = target->seeds();

    for (const auto& seed : seeds)
        runExact (*target, seed);

    ReplayMutator mutator (seeds);

    for (int i = 0; i < mutations; ++i)
        runExact (*target, mutator.next());

    std::printf ("%s: %d seeds, %d mutations\n", target->name, (int) seeds.size(), mutations);
    return 0;
}
