#include "analysis/task_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/search_memory.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/saved.h"

namespace {

TEST(TaskQueue, TakesNoMemoryUntilTheFirstElement) {
    Saved<void* (*)(size_t, size_t)> allocate(searchAllocate);
    searchAllocate = countedAllocate;
    allocationCalls = 0;
    allocationFailFrom = 0;
    TaskQueue<int, SearchAllocator<int>> queue;
    EXPECT_EQ(allocationCalls, 0u);
    EXPECT_TRUE(queue.empty());
    queue.push_back(1);
    EXPECT_GT(allocationCalls, 0u);
    queue.release();
    EXPECT_TRUE(queue.empty());
}

// A producer that keeps the queue between 500 and 1000 long, as the search's driver does: the elements
// come out in the order they went in, across every time the taken ones are let go.
TEST(TaskQueue, FirstInFirstOutWhileItNeverEmpties) {
    TaskQueue<int> queue;
    std::vector<int> out;
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        while (queue.size() < 1000) queue.push_back(next++);
        while (queue.size() > 500) {
            out.push_back(queue.front());
            queue.pop_front();
        }
    }
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    ASSERT_EQ(static_cast<int>(out.size()), next);
    for (int i = 0; i < next; ++i) ASSERT_EQ(out[i], i);
    queue.emplace_back(7);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front(), 7);
}

}  // namespace
