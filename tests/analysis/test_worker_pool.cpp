#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/evaluators.h"
#include "analysis/locks.h"
#include "analysis/worker_pool.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

// The first `taken` tasks were evaluated (task i scores i / 1000000) and every later one was dropped
// with its placeholder.
void expectOnlyTakenStored(const std::vector<AttrScore>& scores, int tasks, int taken) {
    for (int i = 0; i < tasks; ++i) ASSERT_EQ(scores[i].primary, i < taken ? i / 1000000.0 : -1) << i;
}

// Task i is the key with attr[0] = i % 10000 and attr[1] = i / 10000; its score is i / 1000000.
AttrKey taskKey(int i) {
    AttrKey key{};
    key.attr[0] = static_cast<int16_t>(i % 10000);
    key.attr[1] = static_cast<int16_t>(i / 10000);
    return key;
}
int taskOf(const AttrKey& key) {
    return key.attr[0] + 10000 * key.attr[1];
}

// Counts its calls per task and, when closed, holds every evaluation until permits are given.
struct CountingEval : AttrEval {
    explicit CountingEval(int tasks) : calls(new std::atomic<int>[tasks]) {
        for (int i = 0; i < tasks; ++i) calls[i] = 0;
    }
    AttrScore eval(const AttrKey& key, bool) const override {
        ++entered;
        {
            std::unique_lock<std::mutex> lock(gateMutex);
            gateCond.wait(lock, [this] { return open || permits > 0; });
            if (!open) --permits;
        }
        {
            MutexGuard lock(threadMutex);
            if (attrEvalTaskCount > maxQueued) maxQueued = attrEvalTaskCount;
        }
        ++calls[taskOf(key)];
        ++total;
        return {taskOf(key) / 1000000.0, 0};
    }
    bool isBest(const AttrScore&) const override { return false; }
    double getWinRate(const AttrScore& score) const override { return score.primary; }

    void close() {
        std::lock_guard<std::mutex> lock(gateMutex);
        open = false;
    }
    void allow(int n) {
        std::lock_guard<std::mutex> lock(gateMutex);
        permits += n;
        gateCond.notify_all();
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(gateMutex);
        open = true;
        gateCond.notify_all();
    }

    std::unique_ptr<std::atomic<int>[]> calls;
    mutable std::atomic<int> entered{0};
    mutable std::atomic<int> total{0};
    mutable int maxQueued = 0;  // under threadMutex
    mutable std::mutex gateMutex;
    mutable std::condition_variable gateCond;
    mutable bool open = true;
    mutable int permits = 0;
};

int lockedTaskCount() {
    MutexGuard lock(threadMutex);
    return attrEvalTaskCount;
}

// Polls until the condition holds; false after ten seconds.
template <class F>
bool eventually(F condition) {
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

struct Pool : ::testing::Test {
    SearchGlobalsGuard guard;
    void SetUp() override {
        calcAttrStage = -1;
        calcAttrCount = 0;
        bestWinRate = -1;
        bestProfit = -1;
    }
};

struct PoolSizes : Pool, ::testing::WithParamInterface<int> {};

TEST_P(PoolSizes, EveryTaskEvaluatedOnce) {
    const int tasks = 4000;
    CountingEval eval(tasks);
    gpAttrEval = &eval;
    std::vector<AttrKey> keys;
    for (int i = 0; i < tasks; ++i) keys.push_back(taskKey(i));
    std::vector<AttrScore> scores(tasks);

    ASSERT_EQ(startAttrEvalPool(GetParam()), GetParam());
    EXPECT_EQ(attrEvalAliveCount, GetParam());
    int maxSeen = 0;
    for (int i = 0; i < tasks; ++i) {
        queueAttrEvalTask(&keys[i], &scores[i]);
        int n = lockedTaskCount();
        if (n > maxSeen) maxSeen = n;
    }
    drainAttrEvalTasks();
    EXPECT_EQ(attrEvalTaskCount, 0);
    EXPECT_EQ(attrEvalWorkingCount, 0);
    for (int i = 0; i < tasks; ++i) {
        ASSERT_EQ(eval.calls[i], 1) << i;
        ASSERT_EQ(scores[i].primary, i / 1000000.0) << i;
    }
    EXPECT_EQ(calcAttrCount, tasks);
    EXPECT_EQ(bestWinRate, (tasks - 1) / 1000000.0);
    EXPECT_EQ(bestProfit, -1);  // this evaluator has no profit
    EXPECT_LE(maxSeen, 1000);
    EXPECT_LE(eval.maxQueued, 1000);
    stopAttrEvalPool();
    EXPECT_EQ(attrEvalAliveCount, 0);
    EXPECT_EQ(eval.total, tasks);
    EXPECT_TRUE(threadMutexIsFree());
}

INSTANTIATE_TEST_SUITE_P(Workers, PoolSizes, ::testing::Values(1, 2, 64));

TEST_F(Pool, StartAndStopWithoutTasks) {
    CountingEval eval(1);
    gpAttrEval = &eval;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(startAttrEvalPool(8), 8);
        drainAttrEvalTasks();
        stopAttrEvalPool();
        EXPECT_EQ(attrEvalAliveCount, 0);
    }
    EXPECT_EQ(eval.total, 0);
}

TEST_F(Pool, StageResetCountsFromZero) {
    calcAttrStage = -1;
    calcAttrCount = 17;
    resetAttrEvalStage();
    EXPECT_EQ(calcAttrStage, 0);
    EXPECT_EQ(calcAttrCount, 0);
    resetAttrEvalStage();
    EXPECT_EQ(calcAttrStage, 1);
}

// One worker holds task 0 until permits are given; the driver, on a thread of its own, queues the
// tasks from 1 on.
struct Backpressure : Pool {
    static constexpr int kTasks = 1600;
    CountingEval eval{kTasks};
    std::vector<AttrKey> keys;
    std::vector<AttrScore> scores = std::vector<AttrScore>(kTasks);
    std::atomic<int> returned{0};  // queue calls of the driver that have returned

    void SetUp() override {
        Pool::SetUp();
        for (int i = 0; i < kTasks; ++i) keys.push_back(taskKey(i));
        gpAttrEval = &eval;
        eval.close();
        ASSERT_EQ(startAttrEvalPool(1), 1);
        queueAttrEvalTask(&keys[0], &scores[0]);
        ASSERT_TRUE(eventually([this] { return eval.entered == 1; }));
    }
    // A failed check must not leave the driver or a worker waiting for the gate.
    void TearDown() override {
        eval.openGate();
        if (d.joinable()) d.join();
        drainAttrEvalTasks();
        stopAttrEvalPool();
    }
    std::thread d;
    // Queues like the search's dispatch: stops after a key once an interruption is seen.
    std::thread driver() {
        return std::thread([this] {
            for (int i = 1; i < kTasks; ++i) {
                queueAttrEvalTask(&keys[i], &scores[i]);
                ++returned;
                if (signalCatch) break;
            }
        });
    }
};

TEST_F(Backpressure, WaitsAtAThousandUntilFiveHundred) {
    d = driver();
    ASSERT_TRUE(eventually([] { return lockedTaskCount() == 1000; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(returned, 999);  // the call that queued the 1000th task waits
    eval.allow(499);           // tasks 0..498 done, 1..499 taken
    ASSERT_TRUE(eventually([] { return lockedTaskCount() == 501; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(returned, 999);
    eval.allow(1);  // the take that brings the queue to 500 wakes the driver
    EXPECT_TRUE(eventually([this] { return returned >= 1000; }));
    eval.openGate();
    d.join();
    EXPECT_EQ(returned, kTasks - 1);
    drainAttrEvalTasks();
    stopAttrEvalPool();
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(eval.calls[i], 1) << i;
    EXPECT_LE(eval.maxQueued, 1000);
}

TEST_F(Backpressure, InterruptionWakesTheDriverAndDropsTheQueue) {
    d = driver();
    ASSERT_TRUE(eventually([] { return lockedTaskCount() == 1000; }));
    signalCatch = true;
    eval.allow(1);  // task 0 ends; taking task 1 wakes the driver at once
    d.join();
    EXPECT_EQ(returned, 1000);
    // The drain drops the queue while task 1 is still being evaluated, then waits for it.
    std::thread drain([] { drainAttrEvalTasks(); });
    EXPECT_TRUE(eventually([] {
        MutexGuard lock(threadMutex);
        return attrEvalTasks.empty();
    }));
    eval.openGate();
    drain.join();
    EXPECT_EQ(attrEvalTaskCount, 0);
    EXPECT_EQ(attrEvalWorkingCount, 0);
    stopAttrEvalPool();
    EXPECT_EQ(attrEvalAliveCount, 0);
    EXPECT_EQ(eval.total, 2);
    EXPECT_EQ(calcAttrCount, 2);
    expectOnlyTakenStored(scores, kTasks, 2);
}

// The interruption as the user gives it: the flag itself, or the interrupt or termination signal with
// the search's handler installed. The 32-bit tests run under qemu's user-mode emulation, which crashes
// on signals raised in a threaded process; there the handler is called, which is all delivery does.
enum class Interruption { Flag, Sigint, Sigterm };
void interrupt(Interruption how) {
    if (how == Interruption::Flag) {
        signalCatch = true;
        return;
    }
    const int sig = how == Interruption::Sigint ? SIGINT : SIGTERM;
#if UINTPTR_MAX > 0xFFFFFFFFu
    raise(sig);
#else
    signalHandler(sig);
#endif
}

// Two workers hold tasks 0 and 1 until the gate opens; the other tasks wait in the queue while the
// driver, on a thread of its own, drains the pass. Nobody signals the driver meanwhile: every worker
// is busy.
struct Drain : Pool {
    static constexpr int kTasks = 300;
    std::unique_ptr<CountingEval> eval;
    std::vector<AttrKey> keys;
    std::vector<AttrScore> scores;
    std::thread driver;
    std::atomic<bool> drained{false};

    void begin() {
        signal(SIGINT, signalHandler);
        signal(SIGTERM, signalHandler);
        signalCatch = false;
        calcAttrCount = 0;
        bestWinRate = -1;
        eval.reset(new CountingEval(kTasks));
        keys.clear();
        for (int i = 0; i < kTasks; ++i) keys.push_back(taskKey(i));
        scores.assign(kTasks, AttrScore());
        gpAttrEval = eval.get();
        eval->close();
        drained = false;
        ASSERT_EQ(startAttrEvalPool(2), 2);
        for (int i = 0; i < kTasks; ++i) queueAttrEvalTask(&keys[i], &scores[i]);
        ASSERT_TRUE(eventually([this] { return eval->entered == 2; }));
        driver = std::thread([this] {
            drainAttrEvalTasks();
            drained = true;
        });
    }
    // Also after a failed check: no thread may be left waiting for the gate.
    void end() {
        if (eval) eval->openGate();
        if (driver.joinable()) driver.join();
        drainAttrEvalTasks();
        stopAttrEvalPool();
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
    }
    void TearDown() override { end(); }
};

TEST_F(Drain, AnInterruptionWhileWaitingDropsTheRestAndKeepsWhatWasTaken) {
    struct Case {
        const char* name;
        Interruption how;
    } cases[] = {{"the flag", Interruption::Flag},
                 {"the interrupt signal", Interruption::Sigint},
                 {"the termination signal", Interruption::Sigterm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        // The driver waits for the whole pass while nothing is interrupted.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_FALSE(drained);
        EXPECT_EQ(lockedTaskCount(), kTasks - 2);

        interrupt(c.how);
        // The queue empties although both builds taken are still being evaluated.
        EXPECT_TRUE(eventually([] {
            MutexGuard lock(threadMutex);
            return attrEvalTasks.empty() && attrEvalTaskCount == 0;
        }));
        EXPECT_FALSE(drained);  // it waits for those two builds
        EXPECT_EQ(eval->total, 0);

        eval->openGate();
        driver.join();
        EXPECT_TRUE(drained);
        EXPECT_EQ(attrEvalWorkingCount, 0);
        EXPECT_EQ(eval->total, 2);
        EXPECT_EQ(calcAttrCount, 2);
        expectOnlyTakenStored(scores, kTasks, 2);
        EXPECT_EQ(bestWinRate, 1 / 1000000.0);
        end();
        EXPECT_EQ(attrEvalAliveCount, 0);
        EXPECT_TRUE(threadMutexIsFree());
    }
}

std::atomic<int> createBudget{0};
int limitedThreads(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
    if (createBudget-- <= 0) return EAGAIN;
    return pthread_create(t, a, f, arg);
}

TEST_F(Pool, NoThreadMeansTheDriverEvaluates) {
    createThread = refuseThread;
    CountingEval eval(200);
    gpAttrEval = &eval;
    std::vector<AttrKey> keys;
    for (int i = 0; i < 200; ++i) keys.push_back(taskKey(i));
    std::vector<AttrScore> scores(200);
    ASSERT_EQ(startAttrEvalPool(4), 0);
    for (int i = 0; i < 200; ++i) {
        queueAttrEvalTask(&keys[i], &scores[i]);
        ASSERT_EQ(scores[i].primary, i / 1000000.0);  // done before the call returns
        ASSERT_TRUE(threadMutexIsFree()) << i;
    }
    EXPECT_EQ(attrEvalWorkingCount, 0);
    drainAttrEvalTasks();
    stopAttrEvalPool();
    EXPECT_EQ(eval.total, 200);
    EXPECT_EQ(calcAttrCount, 200);
    EXPECT_EQ(bestWinRate, 199 / 1000000.0);
    EXPECT_FALSE(startProgressMeter());
    stopProgressMeter();  // returns at once
    EXPECT_TRUE(threadMutexIsFree());
}

TEST_F(Pool, RefusedThreadsLeaveTheOthersWorking) {
    createBudget = 2;
    createThread = limitedThreads;
    CountingEval eval(3000);
    gpAttrEval = &eval;
    std::vector<AttrKey> keys;
    for (int i = 0; i < 3000; ++i) keys.push_back(taskKey(i));
    std::vector<AttrScore> scores(3000);
    ASSERT_EQ(startAttrEvalPool(8), 2);
    EXPECT_EQ(attrEvalAliveCount, 2);
    for (int i = 0; i < 3000; ++i) queueAttrEvalTask(&keys[i], &scores[i]);
    drainAttrEvalTasks();
    stopAttrEvalPool();
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(eval.calls[i], 1) << i;
}

TEST(ProgressOf, SeedStageInProportion) {
    const ProgressModel model{400, 8, 0.2, 0.1};
    EXPECT_EQ(progressOf(-1, 0, model), 0.0);
    EXPECT_EQ(progressOf(-1, 100, model), 100.0 / 400 * 0.2);
    EXPECT_EQ(progressOf(-1, 400, model), 0.2);
}

TEST(ProgressOf, StageShareApproachesOne) {
    const ProgressModel model{400, 8, 0.2, 0.1};
    EXPECT_EQ(progressOf(0, 0, model), 0.2);
    EXPECT_EQ(progressOf(3, 0, model), 3 * 0.1 + 0.2);
    struct Case {
        int count;
        double share;
    };
    const Case cases[] = {{50, 0.090},  {100, 0.178},  {250, 0.426},
                          {500, 0.730}, {1000, 0.916}, {5000, 0.989}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        double share = (progressOf(2, c.count, model) - 0.2) / 0.1 - 2;
        EXPECT_NEAR(share, c.share, 0.0006);
        EXPECT_LT(progressOf(7, c.count, model), 1.0);
    }
}

struct Meter : Pool {
    // The meter's first line, printed at once.
    std::string firstLine() {
        std::string out = captureStdout([] {
            ASSERT_TRUE(startProgressMeter());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stopProgressMeter();
        });
        EXPECT_FALSE(progressMeterAlive);
        EXPECT_TRUE(threadMutexIsFree());
        size_t next = out.find('\r', 1);
        return out.substr(0, next);
    }
    void startedSecondsAgo(int seconds) {
        gettimeofday(&calcAttrTvBegin, nullptr);
        calcAttrTvBegin.tv_sec -= seconds;
    }
};

TEST_F(Meter, QuarterDoneAfterTenSeconds) {
    pm = {100, 1, 0.5, 0.5};
    calcAttrStage = -1;
    calcAttrCount = 50;
    bestWinRate = 0.5;
    startedSecondsAgo(10);
    const std::string line = firstLine();
    double used = 0, estimated = 0;
    char tail[16] = {};
    ASSERT_EQ(sscanf(line.c_str(),
                     "\rProgress: 25.00%% Best result: 50.00000%% Time used: %lfs Estimated time: %lfs%15[ ]",
                     &used, &estimated, tail),
              3)
        << line;
    EXPECT_GE(used, 10.0);
    EXPECT_LT(used, 11.0);
    EXPECT_NEAR(estimated, 4 * used, 0.003);
    EXPECT_STREQ(tail, "   ");
    EXPECT_EQ(line.find("Best profit"), std::string::npos);
}

TEST_F(Meter, NothingTakenYet) {
    pm = {100, 1, 0.5, 0.5};
    startedSecondsAgo(0);
    const std::string line = firstLine();
    EXPECT_EQ(line.rfind("\rProgress: 0.00% Time used: ", 0), 0u) << line;
    const std::string tail = "s Estimated time: inf    ";
    ASSERT_GT(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

TEST_F(Meter, ProfitInsteadOfWinRate) {
    pm = {100, 2, 0.5, 0.25};
    calcAttrStage = 1;
    calcAttrCount = 0;
    bestProfit = 123.4567;
    startedSecondsAgo(3);
    const std::string line = firstLine();
    EXPECT_EQ(line.rfind("\rProgress: 75.00% Best profit: 123.457 Time used: 3.", 0), 0u) << line;
    EXPECT_EQ(line.find("Best result"), std::string::npos);
}

}  // namespace
