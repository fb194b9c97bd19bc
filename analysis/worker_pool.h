// The worker threads of an attribute search, their handshakes with the search driver, and the progress
// meter. One mutex guards every shared queue, counter and result of the program's threads.
#pragma once

#include <pthread.h>
#include <sys/time.h>

#include <deque>

#include "analysis/attr_key.h"

struct AttrEval;

// One task: the key to evaluate and the slot that receives its score, both owned by the driver.
struct AttrEvalArgs {
    const AttrKey* key;
    AttrScore* score;
};

extern pthread_mutex_t threadMutex;
extern pthread_cond_t attrEvalTaskCond;         // a task was queued, or the pool is stopping
extern pthread_cond_t attrEvalTaskFullCond;     // the queue drained from 1000 to 500, or an interruption
extern pthread_cond_t attrEvalFinishCond;       // a worker started, finished a task, or the last one ended
extern pthread_cond_t progressMeterFinishCond;  // the meter started or ended

extern std::deque<AttrEvalArgs> attrEvalTasks;
extern int attrEvalTaskCount;
extern int attrEvalWorkingCount;
extern int attrEvalAliveCount;
extern bool attrEvalWorking;
extern const AttrEval* gpAttrEval;
extern int calcAttrCount;
extern int calcAttrStage;
extern double bestWinRate;
extern double bestProfit;
extern timeval calcAttrTvBegin;
extern bool progressMeterWorking;
extern bool progressMeterAlive;

void* attrEvalWorker(void* arg);
void* progressMeterWorker(void* arg);
