#include "engine/HostChangeQueue.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
std::vector<HostChange> takeAll (HostChangeQueue& queue)
{
    std::vector<HostChange> taken;
    queue.takeAll (taken);
    return taken;
}
} // namespace

TEST (HostChangeQueue, KeepsEveryChangeInOrderBelowItsCapacity)
{
    auto queue = std::make_unique<HostChangeQueue>();
    std::vector<HostChange> expected;

    for (int i = 0; i < HostChangeQueue::capacity; ++i)
    {
        queue->push (i % 3, i);
        expected.push_back ({ i % 3, i });
    }

    EXPECT_EQ (takeAll (*queue), expected);
    EXPECT_EQ (queue->size(), 0);
}

// Full: the pending changes fold to the latest value of each row, rows rising,
// and the change that did not fit follows them. Table rows fold one way,
// rows beyond the table another; both must agree.
TEST (HostChangeQueue, WhenFullKeepsTheLatestValuePerRowInRisingRowOrder)
{
    // A program choice on channel 2 queues its number half (row 47) and then
    // its bank half (row 46) many times over, mixed with other rows.
    const std::vector<std::vector<int>> rowSets = {
        { 47, 46, 2313, 10, 11, 12, 13, 14, 15, 16 },
        { 47, 46, 5000, -3, 9000, 10 },
    };

    for (const auto& rows : rowSets)
    {
        auto queue = std::make_unique<HostChangeQueue>();
        std::map<int, int> latest;

        for (int i = 0; i < HostChangeQueue::capacity; ++i)
        {
            const int row = rows[(size_t) (i * 7 / 3) % rows.size()];
            queue->push (row, i);
            latest[row] = i;
        }

        queue->push (2312, -5);

        std::vector<HostChange> expected;
        for (const auto& [row, value] : latest)
            expected.push_back ({ row, value });
        expected.push_back ({ 2312, -5 });

        EXPECT_EQ (takeAll (*queue), expected);
    }
}

// Rows that are all different cannot be folded; the queue still never grows.
TEST (HostChangeQueue, StaysBoundedEvenWithoutRepeatedRows)
{
    auto queue = std::make_unique<HostChangeQueue>();

    for (int i = 0; i < HostChangeQueue::capacity + 100; ++i)
        queue->push (100000 + i, i);

    const auto taken = takeAll (*queue);
    ASSERT_EQ ((int) taken.size(), HostChangeQueue::capacity);
    EXPECT_EQ (taken.back(), (HostChange { 100000 + HostChangeQueue::capacity + 99, HostChangeQueue::capacity + 99 }));
    for (size_t i = 1; i < taken.size(); ++i)
        ASSERT_LT (taken[i - 1].row, taken[i].row);
}
