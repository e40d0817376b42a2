/*
 * Sizes planned chains by changing only name padding and effect word counts. The largest chain is
 * set to exactly maxChainSize, and each other unfixed chain is pulled strictly inside the size
 * limits. The remaining difference is then spread over those free chains in passes until the
 * payloads sum to chainPayloadTotal. adjustChain makes every change and reports the bytes it
 * actually moved, which can fall short of the request.
 */
#include "ChainSizing.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Grows or shrinks the chain by up to delta bytes: a byte of padding on its
// last name for an odd delta, the rest a word of each effect at a time, from
// the last effect back. Returns the bytes it changed by.
int adjustChain (ChainPlan& c, int delta)
{
    int applied = 0;

    // Effect words move two bytes each, so an odd delta takes a pad byte; if the pad cannot
    // change, the odd byte is lost (delta 5 then moves 4).
    if (delta % 2 != 0 && ! c.params.empty())
    {
        auto& last = c.params.back();
        const auto t = (int) last.text.size() + last.pad;

        if (delta > 0 && t < maxNameLength)
        {
            ++last.pad;
            applied = 1;
        }
        else if (delta < 0 && last.pad > 0)
        {
            --last.pad;
            applied = -1;
        }
    }

    auto words = (delta - applied) / 2;

    // Passes over the effects from the last, keeping each within 4 to 160 words, until all words
    // are placed or a whole pass moves nothing.
    for (bool moved = true; words != 0 && moved;)
    {
        moved = false;

        for (auto it = c.effects.rbegin(); it != c.effects.rend() && words != 0; ++it)
        {
            if (words > 0 && it->words < 160)
            {
                ++it->words;
                --words;
                applied += 2;
                moved = true;
            }
            else if (words < 0 && it->words > 4)
            {
                --it->words;
                ++words;
                applied -= 2;
                moved = true;
            }
        }
    }

    return applied;
}
} // namespace

void fitChainSizes (std::vector<ChainPlan>& chains)
{
    auto& largest = chains[largestChain];
    const auto toLargest = maxChainSize - chainSize (largest);

    // Padding the first name evens the distance, so adjustChain moves whole words only: 7 bytes
    // short becomes one pad byte and three words.
    if (toLargest % 2 != 0)
        ++largest.params.front().pad;

    adjustChain (largest, maxChainSize - chainSize (largest));

    if (chainSize (largest) != maxChainSize)
        throw std::runtime_error ("effect chains: the largest chain cannot be sized");

    std::vector<ChainPlan*> free;
    long long total = 0;

    for (int n = 1; n <= bankRecords; ++n)
    {
        auto& c = chains[(std::size_t) n];

        if (! c.present)
            continue;

        if (! c.fixedSize)
        {
            const auto size = chainSize (c);
            // One byte inside the limits, so only fixed chains sit on the extreme sizes.
            adjustChain (c, std::clamp (size, minChainSize + 1, maxChainSize - 1) - size);
            free.push_back (&c);
        }

        total += chainSize (c);
    }

    for (int pass = 0; total != chainPayloadTotal; ++pass)
    {
        if (pass > 1000)
            throw std::runtime_error ("effect chains: cannot reach the bank size");

        const auto remaining = chainPayloadTotal - total;
        // A truncated even share of what is left; a share below one (3 bytes over 4 chains)
        // becomes a single byte in the right direction.
        auto step = (int) (remaining / (long long) free.size());

        if (step == 0)
            step = remaining > 0 ? 1 : -1;

        for (auto* c : free)
        {
            const auto gap = chainPayloadTotal - total;

            if (gap == 0)
                break;

            const auto size = chainSize (*c);
            auto want = (int) std::clamp ((long long) step, -std::abs (gap), std::abs (gap));
            want = std::clamp (want, minChainSize + 1 - size, maxChainSize - 1 - size);
            total += adjustChain (*c, want);
        }
    }
}
} // namespace bankgen
