#include <gtest/gtest.h>

#include <cerrno>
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

}  // namespace
