#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "analysis/locks.h"

namespace {

// True when nobody holds the mutex; leaves it free.
bool isFree(pthread_mutex_t& mutex) {
    if (pthread_mutex_trylock(&mutex) != 0) return false;
    pthread_mutex_unlock(&mutex);
    return true;
}

// Leaves its scope by the way the case names; `held` tells whether the mutex was held inside.
int leaveBy(pthread_mutex_t& mutex, int way, bool& held) {
    for (int i = 0; i < 3; ++i) {
        MutexGuard lock(mutex);
        held = pthread_mutex_trylock(&mutex) == EBUSY;
        if (way == 0) return i;
        if (way == 1) break;
        if (way == 2) continue;
    }
    return -1;
}

TEST(MutexGuard, HoldsForItsScopeAndFreesOnEveryWayOut) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    struct Case {
        const char* name;
        int way;
    } cases[] = {{"return", 0}, {"break", 1}, {"continue", 2}, {"end of the loop", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool held = false;
        leaveBy(mutex, c.way, held);
        EXPECT_TRUE(held);
        EXPECT_TRUE(isFree(mutex));
    }
    pthread_mutex_destroy(&mutex);
}

TEST(MutexGuard, TheUnguardLetsGoForItsScopeOnly) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    {
        MutexGuard lock(mutex);
        {
            MutexUnguard unlocked(lock);
            // Another thread gets the mutex meanwhile.
            bool taken = false;
            std::thread other([&] {
                MutexGuard theirs(mutex);
                taken = true;
            });
            other.join();
            EXPECT_TRUE(taken);
        }
        EXPECT_EQ(pthread_mutex_trylock(&mutex), EBUSY);
    }
    EXPECT_TRUE(isFree(mutex));
    pthread_mutex_destroy(&mutex);
}

TEST(WaitUntil, ReturnsAtOnceWhenTheConditionAlreadyHolds) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    int tests = 0;
    {
        MutexGuard lock(mutex);
        // Nobody signals: a wait here would never end.
        waitUntil(cond, lock, [&] {
            ++tests;
            return true;
        });
        EXPECT_EQ(pthread_mutex_trylock(&mutex), EBUSY);
    }
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(isFree(mutex));
    pthread_cond_destroy(&cond);
    pthread_mutex_destroy(&mutex);
}

TEST(WaitUntil, AWakeUpThatBringsTooLittleWaitsAgain) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    int value = 0;
    int tests = 0;  // under the mutex, as are the two below
    int seen = -1;
    bool finished = false;
    std::thread waiter([&] {
        MutexGuard lock(mutex);
        waitUntil(cond, lock, [&] {
            ++tests;
            return value == 3;
        });
        seen = value;
        finished = true;
    });
    // Each step wakes the waiter once it sleeps again: after its k-th test it waits for a signal. A
    // waiter that returned too early ends the steps.
    for (int step = 1; step <= 3; ++step) {
        bool given = false;
        while (!given) {
            MutexGuard lock(mutex);
            if (finished) break;
            if (tests >= step) {
                value = step;
                pthread_cond_broadcast(&cond);
                given = true;
            }
        }
        if (!given) break;
    }
    waiter.join();
    EXPECT_EQ(seen, 3);
    EXPECT_GE(tests, 4);
    EXPECT_TRUE(isFree(mutex));
    pthread_cond_destroy(&cond);
    pthread_mutex_destroy(&mutex);
}

// The wait let go of the mutex; the pair is no longer needed.
void expectFreeThenDestroy(pthread_mutex_t& mutex, pthread_cond_t& cond) {
    EXPECT_TRUE(isFree(mutex));
    pthread_cond_destroy(&cond);
    pthread_mutex_destroy(&mutex);
}

TEST(WaitUntilPolling, DeadlinesCarryIntoTheNextSecond) {
    struct Case {
        long sec, usec;
        int periodMs;
        long wantSec, wantNsec;
    } cases[] = {
        {100, 0, 50, 100, 50000000},   {100, 949999, 50, 100, 999999000}, {100, 950000, 50, 101, 0},
        {100, 999999, 1, 101, 999000}, {100, 500000, 2500, 103, 0},       {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sec << " s " << c.usec << " us + " << c.periodMs << " ms");
        timeval now;
        now.tv_sec = c.sec;
        now.tv_usec = c.usec;
        const timespec deadline = deadlineAfter(now, c.periodMs);
        EXPECT_EQ(deadline.tv_sec, c.wantSec);
        EXPECT_EQ(deadline.tv_nsec, c.wantNsec);
    }
}

// What a signal handler does: the condition changes and nobody signals. The waiter sees it at its next
// look, without spinning in between.
TEST(WaitUntilPolling, SeesAChangeThatNobodySignals) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    std::atomic<bool> flag{false};
    std::atomic<bool> finished{false};
    bool rescued = false;
    int tests = 0;
    std::thread waiter([&] {
        MutexGuard lock(mutex);
        waitUntilPolling(cond, lock, 50, [&] {
            ++tests;
            return flag.load();
        });
        EXPECT_EQ(pthread_mutex_trylock(&mutex), EBUSY);
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    flag = true;
    // A waiter that never looks again is woken after five seconds, so the test ends either way.
    for (int i = 0; i < 500 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!finished) {
        MutexGuard lock(mutex);
        rescued = true;
        pthread_cond_broadcast(&cond);
    }
    waiter.join();
    EXPECT_FALSE(rescued);
    EXPECT_GE(tests, 2);
    EXPECT_LE(tests, 100);  // about one look per 50 ms over 0.3 s
    expectFreeThenDestroy(mutex, cond);
}

TEST(WaitUntilPolling, ASignalStillWakesBeforeTheDeadline) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    bool ready = false;  // under the mutex
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] {
        MutexGuard lock(mutex);
        waitUntilPolling(cond, lock, 60000, [&] { return ready; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        MutexGuard lock(mutex);
        ready = true;
        pthread_cond_signal(&cond);
    }
    waiter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    expectFreeThenDestroy(mutex, cond);
}

}  // namespace
