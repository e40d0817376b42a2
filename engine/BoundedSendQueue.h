#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

/** A bounded queue of fixed-size items for any number of producers and
    consumers, without locks and without allocation after construction: each
    cell carries a sequence number that tells producers and consumers whose
    turn it is (the well-known bounded MPMC ring).

    push() fails when the queue is full; pop() fails when it is empty. The
    capacity is rounded up to a power of two. */
template <typename Item>
class BoundedSendQueue
{
public:
    explicit BoundedSendQueue (size_t minimumCapacity)
        : capacity (roundUp (minimumCapacity))
        , mask (capacity - 1)
        , cells (new Cell[capacity])
    {
        for (size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    bool push (const Item& item) noexcept
    {
        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

            if (difference == 0)
            {
                if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.item = item;
                    cell.sequence.store (position + 1, std::memory_order_release);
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
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1);

            if (difference == 0)
            {
                if (head.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    item = cell.item;
                    cell.sequence.store (position + mask + 1, std::memory_order_release);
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

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Item item {};
    };

    static size_t roundUp (size_t n) noexcept
    {
        size_t c = 2;
        while (c < n)
            c <<= 1;
        return c;
    }

    const size_t capacity, mask;
    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> tail { 0 };
    alignas (64) std::atomic<size_t> head { 0 };
};
