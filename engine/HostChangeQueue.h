#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One parameter change for the host: the parameter row and its new value. */
struct HostChange
{
    int row = 0;
    int value = 0;

    bool operator== (const HostChange& other) const noexcept { return row == other.row && value == other.value; }
};

/** Parameter changes waiting for the processor to report them to the host.

    Bounded: when it fills up (the message thread is not draining it), the
    pending changes are folded down to the latest value of each row, in rising
    row order. The host then ends up with the same values, and a program's
    bank half still comes before its number half. A push never allocates. Not
    synchronised: the owner guards it with its lock. */
class HostChangeQueue
{
public:
    static constexpr int capacity = 8192;

    HostChangeQueue();

    void push (int row, int value) noexcept;

    int size() const noexcept { return count; }
    HostChange operator[] (int index) const noexcept { return entries[(size_t) index]; }

    /** Appends every pending change, in order, to the destination; the queue
        is empty afterwards. */
    void takeAll (std::vector<HostChange>& destination);

    void clear() noexcept { count = 0; }

    /** Gives the queue's room its pages now, so that no push takes a page
        fault (see MemoryPages). Reads and writes no entry: the owner's lock
        need not be held. */
    void prefault() noexcept;

private:
    struct Numbered
    {
        int row;
        int value;
        int order;
    };

    // Rows below this (the parameter table's rows) fold in linear time.
    static constexpr int directRows = 4096;

    void foldToLatestPerRow() noexcept;
    bool foldDirectly() noexcept;

    // Room that is only touched as it fills or is prefaulted: a queue that
    // no host drains costs no time or resident memory until then.
    juce::HeapBlock<HostChange> entries;
    juce::HeapBlock<Numbered> scratch;
    std::vector<int> latestOfRow;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostChangeQueue)
};
