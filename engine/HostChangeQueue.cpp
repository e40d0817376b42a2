#include "engine/HostChangeQueue.h"

#include "engine/MemoryPages.h"

#include <algorithm>

HostChangeQueue::HostChangeQueue()
    : entries ((size_t) capacity, ! MemoryPages::canPrefault())
    , scratch ((size_t) capacity, ! MemoryPages::canPrefault())
    , latestOfRow ((size_t) directRows, -1)
{
}

void HostChangeQueue::push (int row, int value) noexcept
{
    if (count == capacity)
        foldToLatestPerRow();

    // Only rows outside the parameter table can keep the queue full after
    // folding; the oldest of them gives way.
    if (count == capacity)
    {
        std::move (entries + 1, entries + capacity, entries.get());
        --count;
    }

    entries[(size_t) count] = { row, value };
    ++count;
}

void HostChangeQueue::prefault() noexcept
{
    MemoryPages::prefault (entries.get(), (size_t) capacity * sizeof (HostChange));
    MemoryPages::prefault (scratch.get(), (size_t) capacity * sizeof (Numbered));
}

void HostChangeQueue::takeAll (std::vector<HostChange>& destination)
{
    destination.insert (destination.end(), entries.get(), entries + count);
    count = 0;
}

void HostChangeQueue::foldToLatestPerRow() noexcept
{
    // The fold runs under the engine lock, which the audio thread also takes:
    // the usual case must stay short.
    if (foldDirectly())
        return;

    for (int i = 0; i < count; ++i)
        scratch[(size_t) i] = { entries[(size_t) i].row, entries[(size_t) i].value, i };

    // Rising rows; within a row the latest change first, so it is the one kept.
    // std::sort works in place: no allocation on the pushing thread.
    std::sort (scratch.get(), scratch + count, [] (const Numbered& a, const Numbered& b)
               { return a.row != b.row ? a.row < b.row : a.order > b.order; });

    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        if (kept > 0 && entries[(size_t) kept - 1].row == scratch[(size_t) i].row)
            continue;

        entries[(size_t) kept++] = { scratch[(size_t) i].row, scratch[(size_t) i].value };
    }

    count = kept;
}

bool HostChangeQueue::foldDirectly() noexcept
{
    for (int i = 0; i < count; ++i)
        if (! juce::isPositiveAndBelow (entries[(size_t) i].row, directRows))
            return false;

    for (int i = 0; i < count; ++i)
        latestOfRow[(size_t) entries[(size_t) i].row] = i;

    int kept = 0;
    for (int row = 0; row < directRows; ++row)
    {
        auto& latest = latestOfRow[(size_t) row];
        if (latest >= 0)
        {
            scratch[(size_t) kept++] = { row, entries[(size_t) latest].value, 0 };
            latest = -1;
        }
    }

    for (int i = 0; i < kept; ++i)
        entries[(size_t) i] = { scratch[(size_t) i].row, scratch[(size_t) i].value };

    count = kept;
    return true;
}
