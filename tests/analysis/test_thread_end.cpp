// How the analyses' threads end: each thread function returns to its caller once told to stop. A
// thread that ends itself with pthread_exit never comes back, and on glibc it loads the unwinder at
// that moment, which aborts the whole process when the memory has run out.
#include <gtest/gtest.h>
#include <pthread.h>

#include "analysis/locks.h"
#include "analysis/rank.h"
#include "analysis/worker_pool.h"
#include "tests/analysis/search_fixture.h"

namespace {

struct ThreadFunction {
    const char* name;
    void* (*entry)(void*);
    void (*tellToStop)();  // under threadMutex: what makes the function end at once
};

const ThreadFunction kThreadFunctions[] = {
    {"pool worker", attrEvalWorker, [] { attrEvalWorking = false; }},
    {"progress meter", progressMeterWorker, [] { progressMeterWorking = false; }},
    // A rank worker ends when the queue is empty; it counts itself out of the live workers.
    {"rank worker", rankWorker,
     [] {
         rankTasks.clear();
         attrEvalAliveCount = 1;
     }},
};

struct Call {
    void* (*entry)(void*);
    bool returned = false;
};

// Runs the thread function and notes when it came back; a pthread_exit inside skips the note.
void* callAndNote(void* arg) {
    Call* call = static_cast<Call*>(arg);
    call->entry(nullptr);
    call->returned = true;
    return nullptr;
}

struct ThreadEnd : ::testing::Test {
    SearchGlobalsGuard guard;
};

TEST_F(ThreadEnd, EachThreadFunctionReturnsToItsCaller) {
    for (const ThreadFunction& f : kThreadFunctions) {
        SCOPED_TRACE(f.name);
        {
            MutexGuard lock(threadMutex);
            attrEvalAliveCount = 0;
            f.tellToStop();
        }
        Call call{f.entry};
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, nullptr, callAndNote, &call), 0);
        ASSERT_EQ(pthread_join(thread, nullptr), 0);
        EXPECT_TRUE(call.returned);
        EXPECT_EQ(attrEvalAliveCount, 0);
        EXPECT_FALSE(progressMeterAlive);
        EXPECT_TRUE(threadMutexIsFree());
    }
}

}  // namespace
