// Test support for the search tests: the start every search test shares, a user PC builder, a check
// that the mutex was let go, and a thread creation that always fails.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "analysis/search_memory.h"
#include "analysis/seeds.h"
#include "analysis/worker_pool.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

// A user PC of role MO at level 100 with all six attributes `attr`, no auras, no gear.
inline Player userPc(int attr, int auraSlots) {
    return moPlayer(100, attr, auraSlots);
}

// Saves every global (see GlobalsGuard) and starts from no seed list and, in every slot, only the
// gear the user wears.
struct SearchGlobalsGuard : GlobalsGuard {
    SearchGlobalsGuard() {
        initThreadAttr();
        for (auto& list : gears) list.assign(1, gearOf(GEAR_NONE, 0));
        attrSeed.clear();
    }
};

// True when no thread holds threadMutex; leaves it free. Every command and every step of the pool
// lets go of it before it returns.
inline bool threadMutexIsFree() {
    if (pthread_mutex_trylock(&threadMutex) != 0) return false;
    pthread_mutex_unlock(&threadMutex);
    return true;
}

// A thread creation that always fails.
inline int refuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
}

// The search's allocations, counted; from call `allocationFailFrom` on (1-based; 0: never) each one
// is refused, as when the memory has run out. A test puts countedAllocate in searchAllocate.
inline std::atomic<size_t> allocationCalls{0};
inline std::atomic<size_t> allocationFailFrom{0};
inline void* countedAllocate(size_t count, size_t size) {
    if (++allocationCalls >= allocationFailFrom && allocationFailFrom != 0) return nullptr;
    return calloc(count, size);
}
