#include "analysis/worker_pool.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "analysis/evaluators.h"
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
int (*poolThreadCreate)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = pthread_create;

namespace {

constexpr int kQueueFull = 1000;
constexpr int kQueueResume = 500;

// The running bests shown on the progress line. threadMutex held.
void publishBest(const AttrScore& score) {
    double w = gpAttrEval->getWinRate(score);
    if (w >= 0 && w > bestWinRate) bestWinRate = w;
    double p = gpAttrEval->getProfit(score);
    if (p >= 0 && p > bestProfit) bestProfit = p;
}

double secondsSince(const timeval& begin) {
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec - begin.tv_sec) +
           static_cast<double>(now.tv_usec - begin.tv_usec) / 1000000.0;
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

}  // namespace

double progressOf(int stage, int count, const ProgressModel& model) {
    if (stage < 0) return static_cast<double>(count) / model.seedCount * model.seedWeight;
    // A stage's length is unknown in advance: its share approaches 1 as its tasks grow.
    double x = count / 50.0;
    return ((x + 11 - sqrt(x * x - 18 * x + 121)) / 20 + stage) * model.stageWeight + model.seedWeight;
}

void* attrEvalWorker(void*) {
    pthread_mutex_lock(&threadMutex);
    ++attrEvalAliveCount;
    pthread_cond_signal(&attrEvalFinishCond);
    for (;;) {
        while (attrEvalWorking && attrEvalTasks.empty()) pthread_cond_wait(&attrEvalTaskCond, &threadMutex);
        if (!attrEvalWorking) break;
        AttrEvalArgs task = attrEvalTasks.front();
        attrEvalTasks.pop_front();
        ++calcAttrCount;
        ++attrEvalWorkingCount;
        --attrEvalTaskCount;
        if (attrEvalTaskCount == kQueueResume || signalCatch) pthread_cond_signal(&attrEvalTaskFullCond);
        pthread_mutex_unlock(&threadMutex);

        *task.score = gpAttrEval->eval(*task.key, false);

        pthread_mutex_lock(&threadMutex);
        publishBest(*task.score);
        --attrEvalWorkingCount;
        pthread_cond_signal(&attrEvalFinishCond);
    }
    if (--attrEvalAliveCount == 0) pthread_cond_signal(&attrEvalFinishCond);
    pthread_mutex_unlock(&threadMutex);
    pthread_exit(nullptr);
}

void* progressMeterWorker(void*) {
    pthread_mutex_lock(&threadMutex);
    progressMeterAlive = true;
    pthread_cond_signal(&progressMeterFinishCond);
    while (progressMeterWorking) {
        printProgressLine();
        pthread_mutex_unlock(&threadMutex);
        usleep(200000);
        pthread_mutex_lock(&threadMutex);
    }
    progressMeterAlive = false;
    pthread_cond_signal(&progressMeterFinishCond);
    pthread_mutex_unlock(&threadMutex);
    pthread_exit(nullptr);
}

int startAttrEvalPool(int count) {
    pthread_mutex_lock(&threadMutex);
    attrEvalWorking = true;
    attrEvalAliveCount = 0;
    attrEvalTaskCount = 0;
    attrEvalWorkingCount = 0;
    pthread_mutex_unlock(&threadMutex);

    // A thread the system refuses is left out; the search goes on with the others.
    int created = 0;
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        if (poolThreadCreate(&thread, &threadAttr, attrEvalWorker, nullptr) == 0) ++created;
    }
    pthread_mutex_lock(&threadMutex);
    while (attrEvalAliveCount != created) pthread_cond_wait(&attrEvalFinishCond, &threadMutex);
    attrEvalPoolSize = created;
    pthread_mutex_unlock(&threadMutex);
    return created;
}

void queueAttrEvalTask(const AttrKey* key, AttrScore* score) {
    if (attrEvalPoolSize == 0) {
        // No worker could be started: the driver evaluates the task itself, counted as a worker would.
        pthread_mutex_lock(&threadMutex);
        ++calcAttrCount;
        ++attrEvalWorkingCount;
        pthread_mutex_unlock(&threadMutex);
        *score = gpAttrEval->eval(*key, false);
        pthread_mutex_lock(&threadMutex);
        publishBest(*score);
        --attrEvalWorkingCount;
        pthread_mutex_unlock(&threadMutex);
        return;
    }
    pthread_mutex_lock(&threadMutex);
    attrEvalTasks.push_back({key, score});
    pthread_cond_signal(&attrEvalTaskCond);
    if (++attrEvalTaskCount == kQueueFull) {
        while (attrEvalTaskCount > kQueueResume && !signalCatch)
            pthread_cond_wait(&attrEvalTaskFullCond, &threadMutex);
    }
    pthread_mutex_unlock(&threadMutex);
}

void drainAttrEvalTasks() {
    pthread_mutex_lock(&threadMutex);
    if (signalCatch) {
        // Dropped tasks keep their scores unevaluated; the driver skips them.
        attrEvalTaskCount -= static_cast<int>(attrEvalTasks.size());
        attrEvalTasks.clear();
    }
    while (attrEvalTaskCount != 0 || attrEvalWorkingCount != 0)
        pthread_cond_wait(&attrEvalFinishCond, &threadMutex);
    pthread_mutex_unlock(&threadMutex);
}

void resetAttrEvalStage() {
    pthread_mutex_lock(&threadMutex);
    ++calcAttrStage;
    calcAttrCount = 0;
    pthread_mutex_unlock(&threadMutex);
}

void stopAttrEvalPool() {
    pthread_mutex_lock(&threadMutex);
    attrEvalWorking = false;
    pthread_cond_broadcast(&attrEvalTaskCond);
    while (attrEvalAliveCount != 0) pthread_cond_wait(&attrEvalFinishCond, &threadMutex);
    pthread_mutex_unlock(&threadMutex);
}

bool startProgressMeter() {
    pthread_mutex_lock(&threadMutex);
    progressMeterWorking = true;
    progressMeterAlive = false;
    pthread_mutex_unlock(&threadMutex);
    pthread_t thread;
    if (poolThreadCreate(&thread, &threadAttr, progressMeterWorker, nullptr) != 0) {
        // The search runs on without its progress line.
        pthread_mutex_lock(&threadMutex);
        progressMeterWorking = false;
        pthread_mutex_unlock(&threadMutex);
        return false;
    }
    pthread_mutex_lock(&threadMutex);
    while (!progressMeterAlive) pthread_cond_wait(&progressMeterFinishCond, &threadMutex);
    pthread_mutex_unlock(&threadMutex);
    return true;
}

void stopProgressMeter() {
    pthread_mutex_lock(&threadMutex);
    progressMeterWorking = false;
    while (progressMeterAlive) pthread_cond_wait(&progressMeterFinishCond, &threadMutex);
    pthread_mutex_unlock(&threadMutex);
}
