#pragma once

// The substitute factory bank generator: deterministic, no time, no locale.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bankgen
{
using Bytes = std::vector<std::uint8_t>;

/** A fixed-seed PRNG (splitmix64), so two runs give identical bytes.

    Never two draws in the arguments of one call or the operands of one
    operator (a braced list, which runs left to right, and ?: are fine): their
    order is the compiler's choice (GCC takes a call's arguments from the
    last), and the banks must come out the same whatever compiler builds the
    generator. For the same reason the draws are this class's own arithmetic,
    never a <random> distribution, whose algorithms differ between standard
    libraries. */
class Rng
{
public:
    explicit Rng (std::uint64_t seed)
        : state (seed)
    {
    }

    std::uint64_t next()
    {
        auto z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /** Uniform in [lo, hi], both inclusive. */
    int range (int lo, int hi)
    {
        return lo + (int) (next() % (std::uint64_t) (hi - lo + 1));
    }

private:
    std::uint64_t state;
};

/** One bank's payloads by record number: records[0] is unused, records[k] is
    the payload of record k (empty for an empty record). The framing (markers,
    numbers) is added by the caller. */
struct BankPayloads
{
    std::vector<Bytes> records;
};

inline void putU16 (Bytes& b, std::size_t pos, int v)
{
    b[pos] = (std::uint8_t) ((v >> 8) & 0xFF);
    b[pos + 1] = (std::uint8_t) (v & 0xFF);
}

inline void putU32 (Bytes& b, std::size_t pos, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + (std::size_t) i] = (std::uint8_t) ((v >> (24 - 8 * i)) & 0xFF);
}

inline void putText (Bytes& b, std::size_t pos, const std::string& text, std::size_t width, std::uint8_t pad = ' ')
{
    for (std::size_t i = 0; i < width; ++i)
        b[pos + i] = i < text.size() ? (std::uint8_t) text[i] : pad;
}

/** The number of entries of a nullptr-terminated list, at most max. */
inline int listSize (const char* const* list, int max)
{
    int n = 0;

    while (n < max && list[n] != nullptr)
        ++n;

    return n;
}

/** The name cut to 20 characters, or, when usedNames already holds that,
    the first of "name 2", "name 3", ... (cut to make room for the number)
    that it does not; the result is added to usedNames. */
inline std::string uniqueName (std::string name, std::set<std::string>& usedNames)
{
    if (name.size() > 20)
        name.resize (20);

    auto candidate = name;

    for (int k = 2; usedNames.count (candidate) != 0; ++k)
    {
        const auto suffix = " " + std::to_string (k);
        candidate = name.substr (0, std::min (name.size(), 20 - suffix.size())) + suffix;
    }

    usedNames.insert (candidate);
    return candidate;
}

/** The values as comma-separated decimal text, for the manifests. */
inline std::string joined (const std::vector<int>& values)
{
    std::string s;

    for (std::size_t i = 0; i < values.size(); ++i)
        s += (i > 0 ? "," : "") + std::to_string (values[i]);

    return s;
}

/** Writes text to a file unless the file already holds exactly that text, so
    that an unchanged output keeps its time stamp and triggers no rebuild. */
void writeFileIfChanged (const std::filesystem::path& file, const std::string& content);

/** Each generator returns its bank's payloads and writes its record of what it
    wrote (one TSV file) into manifestDir, for the tests. */
BankPayloads generateFxChains (const std::filesystem::path& manifestDir);
BankPayloads generateSetups (const std::filesystem::path& manifestDir);

/** The programs refer to effect chains by number and name their parameters,
    so they are generated from the chains already generated. */
BankPayloads generatePrograms (const std::filesystem::path& manifestDir, const BankPayloads& chains);
} // namespace bankgen
