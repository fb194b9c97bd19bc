#include "analysis/worker_pool.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "analysis/elapsed_time.h"
#include "analysis/evaluators.h"
#include "analysis/locks.h"
#include "analysis/settings.h"

pthread_mutex_t threadMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t attrEvalTaskCond = PTHREAD_COND_INITIALIZER;
pthread_cond_t attrEvalTaskFullCond = PTHREAD_COND_INITIALIZER;
pthread_cond_t attrEvalFinishCond = PTHREAD_COND_INITIALIZER;
pthread_cond_t progressMeterFinishCond = PTHREAD_COND_INITIALIZER;

int attrEvalTaskCount;
int attrEvalWorkingCount;
int attrEvalAliveCount;
bool attrEvalWorking;
const AttrEval* gpAttrEval;
int calcAttrCount;
int calcAttrStage;
double bestWinRate;
double bestProfit;
timeval calcAttrTvBegin;
bool progressMeterWorking;
bool progressMeterAlive;

int attrEvalPoolSize;
bool attrEvalOutOfMemory;
int (*createThread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = pthread_create;

namespace {

constexpr int kQueueFull = 1000;
constexpr int kQueueResume = 500;
// How often a draining driver looks for an interruption that no thread could tell it of.
constexpr int kInterruptPollMs = 50;

// The running bests shown on the progress line. threadMutex held.
void publishBest(const AttrScore& score) {
    double w = gpAttrEval->getWinRate(score);
    if (w >= 0 && w > bestWinRate) bestWinRate = w;
    double p = gpAttrEval->getProfit(score);
    if (p >= 0 && p > bestProfit) bestProfit = p;
}

// One line of the meter, rewritten in place. threadMutex held.
void printProgressLine() {
    double elapsed = secondsSince(calcAttrTvBegin);
    double p = progressOf(calcAttrStage, calcAttrCount, pm);
    printf("\rProgress: %.2lf%%", 100 * p);
    if (bestWinRate >= 0) printf(" Best result: %.5lf%%", 100 * bestWinRate);
    if (bestProfit >= 0) printf(" Best profit: %.3lf", bestProfit);
    printf(" Time used: %.3lfs Estimated time: ", elapsed);
    if (p == 0)
        printf("inf    ");
    else
        printf("%.3lfs   ", elapsed / p);
}

// Runs one task, whoever took it: a worker from the queue, or the driver when no worker could be
// started. Counts the task as taken and in evaluation, evaluates it with the mutex let go, then
// publishes its score and tells the driver. `held` holds threadMutex on entry and on return.
void runAttrEvalTask(const AttrEvalArgs& task, MutexGuard& held) {
    ++calcAttrCount;
    ++attrEvalWorkingCount;
    bool evaluated = true;
    {
        MutexUnguard evaluating(held);
        // A failure must not leave the thread; the score stays unevaluated and the search stops.
        try {
            *task.score = gpAttrEval->eval(*task.key, false);
        } catch (const std::bad_alloc&) {
            evaluated = false;
        }
    }
    if (!evaluated) {
        attrEvalOutOfMemory = true;
        pthread_cond_signal(&attrEvalTaskFullCond);
    }
    publishBest(*task.score);
    --attrEvalWorkingCount;
    pthread_cond_signal(&attrEvalFinishCond);
}

}  // namespace

double progressOf(int stage, int count, const ProgressModel& model) {
    if (stage < 0) return static_cast<double>(count) / model.seedCount * model.seedWeight;
    // A stage's length is unknown in advance: its share approaches 1 as its tasks grow.
    double x = count / 50.0;
    return ((x + 11 - sqrt(x * x - 18 * x + 121)) / 20 + stage) * model.stageWeight + model.seedWeight;
}

void* attrEvalWorker(void*) {
    {
        MutexGuard lock(threadMutex);
        ++attrEvalAliveCount;
        pthread_cond_signal(&attrEvalFinishCond);
        for (;;) {
            waitUntil(attrEvalTaskCond, lock, [] { return !attrEvalWorking || !attrEvalTasks.empty(); });
            if (!attrEvalWorking) break;
            const AttrEvalArgs task = attrEvalTasks.front();
            attrEvalTasks.pop_front();
            --attrEvalTaskCount;
            if (attrEvalTaskCount == kQueueResume || signalCatch) pthread_cond_signal(&attrEvalTaskFullCond);
            runAttrEvalTask(task, lock);
        }
        if (--attrEvalAliveCount == 0) pthread_cond_signal(&attrEvalFinishCond);
    }
    return nullptr;
}

void* progressMeterWorker(void*) {
    {
        MutexGuard lock(threadMutex);
        progressMeterAlive = true;
        pthread_cond_signal(&progressMeterFinishCond);
        while (progressMeterWorking) {
            printProgressLine();
            MutexUnguard sleeping(lock);
            usleep(200000);
        }
        progressMeterAlive = false;
        pthread_cond_signal(&progressMeterFinishCond);
    }
    return nullptr;
}

int startAttrEvalPool(int count) {
    {
        MutexGuard lock(threadMutex);
        attrEvalWorking = true;
        attrEvalAliveCount = 0;
        attrEvalTaskCount = 0;
        attrEvalWorkingCount = 0;
        attrEvalOutOfMemory = false;
    }

    // A thread the system refuses is left out; the search goes on with the others.
    int created = 0;
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        if (createThread(&thread, &threadAttr, attrEvalWorker, nullptr) == 0) ++created;
    }
    MutexGuard lock(threadMutex);
    waitUntil(attrEvalFinishCond, lock, [created] { return attrEvalAliveCount == created; });
    attrEvalPoolSize = created;
    return created;
}

bool queueAttrEvalTask(const AttrKey* key, AttrScore* score) {
    MutexGuard lock(threadMutex);
    if (attrEvalOutOfMemory) return false;
    if (attrEvalPoolSize == 0) {
        // No worker could be started: the driver evaluates the task itself, as a worker would.
        runAttrEvalTask({key, score}, lock);
        return !attrEvalOutOfMemory;
    }
    try {
        attrEvalTasks.push_back({key, score});
    } catch (const std::bad_alloc&) {
        attrEvalOutOfMemory = true;
        return false;
    }
    pthread_cond_signal(&attrEvalTaskCond);
    if (++attrEvalTaskCount == kQueueFull)
        waitUntil(attrEvalTaskFullCond, lock,
                  [] { return attrEvalTaskCount <= kQueueResume || signalCatch || attrEvalOutOfMemory; });
    return !attrEvalOutOfMemory;
}

void reportAttrEvalOutOfMemory() {
    MutexGuard lock(threadMutex);
    attrEvalOutOfMemory = true;
}

void drainAttrEvalTasks() {
    MutexGuard lock(threadMutex);
    auto idle = [] { return attrEvalTaskCount == 0 && attrEvalWorkingCount == 0; };
    // A Ctrl-C while the pass runs out stops it too. The handler cannot wake the driver, and workers
    // busy with long builds do not either, so the driver looks at the flag again every so often.
    // A worker that ran out of memory ends the search as well; it wakes the driver itself.
    auto stopping = [] { return signalCatch || attrEvalOutOfMemory; };
    waitUntilPolling(attrEvalFinishCond, lock, kInterruptPollMs, [&] { return idle() || stopping(); });
    if (stopping()) {
        // Dropped tasks keep their scores unevaluated; the driver skips them. The builds already taken
        // are finished and stored.
        attrEvalTaskCount -= static_cast<int>(attrEvalTasks.size());
        attrEvalTasks.clear();
    }
    waitUntil(attrEvalFinishCond, lock, idle);
}

void resetAttrEvalStage() {
    MutexGuard lock(threadMutex);
    ++calcAttrStage;
    calcAttrCount = 0;
}

void stopAttrEvalPool() {
    MutexGuard lock(threadMutex);
    attrEvalWorking = false;
    pthread_cond_broadcast(&attrEvalTaskCond);
    waitUntil(attrEvalFinishCond, lock, [] { return attrEvalAliveCount == 0; });
}

bool startProgressMeter() {
    {
        MutexGuard lock(threadMutex);
        progressMeterWorking = true;
        progressMeterAlive = false;
    }
    pthread_t thread;
    if (createThread(&thread, &threadAttr, progressMeterWorker, nullptr) != 0) {
        // The search runs on without its progress line.
        MutexGuard lock(threadMutex);
        progressMeterWorking = false;
        return false;
    }
    MutexGuard lock(threadMutex);
    waitUntil(progressMeterFinishCond, lock, [] { return progressMeterAlive; });
    return true;
}

void stopProgressMeter() {
    MutexGuard lock(threadMutex);
    progressMeterWorking = false;
    waitUntil(progressMeterFinishCond, lock, [] { return !progressMeterAlive; });
}
