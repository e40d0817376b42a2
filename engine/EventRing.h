#pragma once

#include "engine/MemoryPages.h"

#include <array>
#include <cstddef>
#include <vector>

/** A fixed ring of event words for a queue that nobody may be draining.

    While no editor is open the engine keeps pushing; the ring then keeps the
    newest Capacity words and lets the oldest go. A push never allocates, so it
    is safe on the audio and MIDI threads. Not synchronised: the owner guards
    it with its lock. */
template <typename Word, int Capacity>
class EventRing
{
    static_assert (Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "Capacity must be a power of two");

public:
    static constexpr int capacity = Capacity;

    EventRing() noexcept
    {
        if (! MemoryPages::canPrefault())
            slots.fill (Word {});
    }

    /** Gives the ring's room its pages now, so that no push takes a page
        fault (see MemoryPages). Reads and writes no word: the owner's lock
        need not be held. */
    void prefault() noexcept { MemoryPages::prefault (slots.data(), sizeof (slots)); }

    /** Appends a word; when full, the oldest word gives way. Returns false when
        a word was dropped to make room. */
    bool push (Word word) noexcept
    {
        bool kept = true;

        if (count == Capacity)
        {
            head = (head + 1) & mask;
            --count;
            kept = false;
        }

        slots[(size_t) ((head + count) & mask)] = word;
        ++count;
        return kept;
    }

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }

    /** The word at a position, 0 being the oldest. */
    Word operator[] (int index) const noexcept { return slots[(size_t) ((head + index) & mask)]; }

    /** Appends every word, oldest first, to the destination and empties the ring. */
    void takeAll (std::vector<Word>& destination)
    {
        destination.reserve (destination.size() + (size_t) count);
        for (int i = 0; i < count; ++i)
            destination.push_back ((*this)[i]);
        clear();
    }

    void clear() noexcept
    {
        head = 0;
        count = 0;
    }

private:
    static constexpr int mask = Capacity - 1;

    // Not cleared: only the words pushed since are ever read, and a ring
    // that stays empty costs no page of memory until it is prefaulted.
    std::array<Word, (size_t) Capacity> slots;
    int head = 0;
    int count = 0;
};
