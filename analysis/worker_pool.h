// The worker threads of an attribute search, their handshakes with the search driver, and the progress
// meter. One mutex guards every shared queue, counter and result of the program's threads.
#pragma once

#include <pthread.h>
#include <sys/time.h>

#include "analysis/attr_key.h"
#include "analysis/seeds.h"
#include "analysis/task_queue.h"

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

using AttrEvalTaskQueue = TaskQueue<AttrEvalArgs>;
extern AttrEvalTaskQueue attrEvalTasks;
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

// The workers actually running: fewer than asked when the system refused some threads. With none, the
// driver evaluates each task itself as it queues it.
extern int attrEvalPoolSize;

// Set, under threadMutex, when a task could not be queued or evaluated for want of memory: the
// driver then stops the search as an interruption does. The pool start clears it.
extern bool attrEvalOutOfMemory;

// Creates every thread of the analyses: the pool's workers, the meter and the rank workers;
// pthread_create unless a test puts a failing one here.
extern int (*createThread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// Every thread of the analyses ends by returning from its function, never by pthread_exit: that one
// unwinds the stack, and glibc loads the unwinder for it right then, which aborts the whole process
// when the memory has run out.
void* attrEvalWorker(void* arg);
void* progressMeterWorker(void* arg);

// The driver's side, main thread only. The pool start creates `count` workers (gpAttrEval must be set)
// and returns once every worker that could be created is alive; it returns their number.
int startAttrEvalPool(int count);
// Queues one task; waits while the queue is full. Without workers, evaluates the task at once.
// False when the memory ran out, here or on a worker: the driver queues nothing more.
bool queueAttrEvalTask(const AttrKey* key, AttrScore* score);
// The driver ran out of memory itself: the search stops as when a worker does.
void reportAttrEvalOutOfMemory();
// Waits until nothing is queued or being evaluated; an interruption or a worker out of memory, before
// or during the wait, drops the queued tasks, and then only the tasks already taken are waited for.
void drainAttrEvalTasks();
// A new stage of the search: the meter counts its tasks from 0.
void resetAttrEvalStage();
// Ends every worker; call after a drain.
void stopAttrEvalPool();
// The meter prints its line every 0.2 s from the start until the stop. The start returns false when
// the thread could not be created; the stop does nothing then.
bool startProgressMeter();
void stopProgressMeter();

// The share of the whole search done at task `count` of stage `stage` (-1 = the seeds), 0..1.
double progressOf(int stage, int count, const ProgressModel& model);
