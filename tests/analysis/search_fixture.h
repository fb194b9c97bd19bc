// Test support for the search tests: a user PC builder, and a guard that saves the configuration and
// search globals that a test sets and puts them back afterwards.
#pragma once

#include <pthread.h>

#include <vector>

#include "analysis/seeds.h"
#include "analysis/worker_pool.h"
#include "console/settings.h"
#include "engine/tables.h"

// Start-up makes every thread detached; the tests do the same once.
inline void initThreadAttr() {
    static bool done = false;
    if (done) return;
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    done = true;
}

// A user PC of role MO with all six attributes `attr`, no auras, no gear.
inline Player userPc(int attr, int auraSlots) {
    Player p{};
    p.role = ROLE_MO;
    p.level = 100;
    p.auraSlots = auraSlots;
    for (int& a : p.attr) a = attr;
    p.sides = 3;
    p.weight = 1;
    return p;
}

inline Gear gearOf(int type, int level = 100) {
    Gear g{};
    g.type = type;
    g.level = level;
    for (int& pct : g.pct) pct = 100;
    return g;
}

struct SearchGlobalsGuard {
    Player savedMyself = myself;
    std::vector<Gear> savedGears[4] = {gears[0], gears[1], gears[2], gears[3]};
    int savedAuraMax = auraMax, savedTotalAttr = totalAttr, savedAuraFilter = auraFilter;
    int savedMaxAttr[6];
    int savedSeedMax = attrSeedMax, savedInitStep = initStep, savedRseed = rseedGlobal;
    int savedThreads = numThreads;
    bool savedVerbose = verbose;
    std::vector<AttrKey> savedSeed = attrSeed;
    int64_t savedSeedTotal = attrSeedTotal;
    ProgressModel savedPm = pm;
    int (*savedCreate)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = poolThreadCreate;

    SearchGlobalsGuard() {
        initThreadAttr();
        for (int i = 0; i < 6; ++i) savedMaxAttr[i] = maxAttr[i];
        // Every slot holds at least the gear the user wears.
        for (auto& list : gears) list.assign(1, gearOf(GEAR_NONE, 0));
        attrSeed.clear();
    }
    ~SearchGlobalsGuard() {
        myself = savedMyself;
        for (int i = 0; i < 4; ++i) gears[i] = savedGears[i];
        auraMax = savedAuraMax;
        totalAttr = savedTotalAttr;
        auraFilter = savedAuraFilter;
        for (int i = 0; i < 6; ++i) maxAttr[i] = savedMaxAttr[i];
        attrSeedMax = savedSeedMax;
        initStep = savedInitStep;
        rseedGlobal = savedRseed;
        numThreads = savedThreads;
        verbose = savedVerbose;
        attrSeed = savedSeed;
        attrSeedTotal = savedSeedTotal;
        pm = savedPm;
        poolThreadCreate = savedCreate;
        signalCatch = false;
    }
};
