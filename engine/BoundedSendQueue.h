#pragma once

#include "engine/MemoryPages.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

/** A bounded queue of fixed-size items for any number of producers and
    consumers, without locks and without allocation after construction: each
    cell carries a sequence number that tells producers and consumers whose
    turn it is (the well-known bounded MPMC ring).

    push() fails when the queue is full; pop() fails when it is empty. The
    capacity is rounded up to a power of two.

    The sequence numbers lie apart from the items, whose room is left
    untouched until a push first fills it or the owner prefaults it: a queue
    of large items (whole MIDI blocks) that is rarely used costs an instance
    that never plays neither the time to clear it nor resident memory (see
    MemoryPages). */
template <typename Item>
class BoundedSendQueue
{
    static_assert (std::is_trivially_copyable_v<Item>, "items are copied into room that holds no object yet");

public:
    explicit BoundedSendQueue (size_t minimumCapacity)
        : capacity (roundUp (minimumCapacity))
        , mask (capacity - 1)
        , sequences (new std::atomic<size_t>[capacity])
        , items (MemoryPages::canPrefault() ? new Room[capacity] : new Room[capacity]())
    {
        for (size_t i = 0; i < capacity; ++i)
            sequences[i].store (i, std::memory_order_relaxed);
    }

    bool push (const Item& item) noexcept
    {
        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            const auto cell = position & mask;
            const auto sequence = sequences[cell].load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

            if (difference == 0)
            {
                if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    std::memcpy (&items[cell], &item, sizeof (Item));
                    sequences[cell].store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = tail.load (std::memory_order_relaxed);
            }
        }
    }

    bool pop (Item& item) noexcept
    {
        auto position = head.load (std::memory_order_relaxed);

        for (;;)
        {
            const auto cell = position & mask;
            const auto sequence = sequences[cell].load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1);

            if (difference == 0)
            {
                if (head.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    std::memcpy (static_cast<void*> (&item), &items[cell], sizeof (Item));
                    sequences[cell].store (position + mask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = head.load (std::memory_order_relaxed);
            }
        }
    }

    size_t getCapacity() const noexcept { return capacity; }

    /** Gives the items' room its pages now, so that no push takes a page
        fault; any thread, while others push and pop. */
    void prefault() noexcept { MemoryPages::prefault (items.get(), capacity * sizeof (Room)); }

private:
    /** Room for one item; no object until a push copies one in. */
    struct Room
    {
        alignas (Item) unsigned char bytes[sizeof (Item)];
    };

    static size_t roundUp (size_t n) noexcept
    {
        size_t c = 2;
        while (c < n)
            c <<= 1;
        return c;
    }

    const size_t capacity, mask;
    std::unique_ptr<std::atomic<size_t>[]> sequences;
    std::unique_ptr<Room[]> items;
    alignas (64) std::atomic<size_t> tail { 0 };
    alignas (64) std::atomic<size_t> head { 0 };
};
