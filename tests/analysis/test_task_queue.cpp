#include "analysis/task_queue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Counts what the queue asks of the memory.
int allocations = 0;

template <class T>
struct CountingAllocator {
    using value_type = T;
    CountingAllocator() = default;
    template <class U>
    CountingAllocator(const CountingAllocator<U>&) {}
    T* allocate(size_t n) {
        ++allocations;
        return static_cast<T*>(malloc(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) { free(p); }
};
template <class T, class U>
bool operator==(const CountingAllocator<T>&, const CountingAllocator<U>&) {
    return true;
}
template <class T, class U>
bool operator!=(const CountingAllocator<T>&, const CountingAllocator<U>&) {
    return false;
}

TEST(TaskQueue, TakesNoMemoryUntilTheFirstElement) {
    allocations = 0;
    TaskQueue<int, CountingAllocator<int>> queue;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(queue.empty());
    queue.push_back(1);
    EXPECT_GT(allocations, 0);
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
