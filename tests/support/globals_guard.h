// Test helpers: the process globals that tests change, saved and put back, and the start-up state
// that tests and benchmarks share.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <string>
#include <vector>

#include "analysis/configuration.h"
#include "analysis/rank.h"
#include "analysis/seeds.h"
#include "analysis/settings.h"
#include "analysis/worker_pool.h"
#include "engine/input.h"
#include "engine/rng.h"
#include "engine/settings.h"
#include "tests/support/saved.h"

// Start-up makes every thread detached; tests and benchmarks do the same once.
inline void initThreadAttr() {
    static bool done = false;
    if (done) return;
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    done = true;
}

// No configured opponent, and no record prepared from one.
inline void clearOpponents() {
    npcEnemy.clear();
    npcEnemyStat.clear();
    pcEnemy.clear();
    pcEnemyStat.clear();
}

// The interrupt and the termination signal at their default handling while a test runs, as in a
// session started from a terminal, whatever the test program was started with (a script's background
// job starts with Ctrl-C ignored); their handling before is put back afterwards.
class SignalsAtDefault {
  public:
    SignalsAtDefault() {
        for (int i = 0; i < 2; ++i) {
            struct sigaction byDefault = {};
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            sigaction(kSignals[i], &byDefault, &before_[i]);
        }
    }
    ~SignalsAtDefault() {
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &before_[i], nullptr);
    }
    SignalsAtDefault(const SignalsAtDefault&) = delete;
    SignalsAtDefault& operator=(const SignalsAtDefault&) = delete;

  private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction before_[2];
};

// Saves every setting, the configuration, the prepared records and the search state, and puts them
// all back when it goes, so that a test may set any of them. A fixture that wants other starting
// values sets them after this is made.
struct GlobalsGuard {
    // Settings.
    Saved<int> numThreads_{numThreads}, numTests_{numTests};
    Saved<double> ciTest_{ciTest};
    Saved<int> startLevel_{startLevel}, reduceRateA_{reduceRateA}, reduceRateB_{reduceRateB};
    Saved<int> pcWeightA_{pcWeightA}, pcWeightB_{pcWeightB}, attrSeedMax_{attrSeedMax}, defMode_{defMode};
    Saved<bool> verbose_{verbose}, debug_{debug};
    Saved<int> auraFilter_{auraFilter};

    // The configuration and the records prepared from it.
    Saved<int> auraMax_{auraMax};
    Saved<Player> myself_{myself};
    Saved<std::vector<NonPlayer>> npcEnemy_{npcEnemy};
    Saved<std::vector<Player>> pcEnemy_{pcEnemy};
    Saved<std::vector<Gear>[4]> gears_ { gears };
    Saved<int> totalAttr_{totalAttr};
    Saved<int[6]> maxAttr_{maxAttr};
    Saved<int> pcAtkCount_{pcAtkCount}, pcDefCount_{pcDefCount};
    Saved<BStat> myStat_{myStat};
    Saved<std::vector<BStat>> npcEnemyStat_{npcEnemyStat}, pcEnemyStat_{pcEnemyStat};
    Saved<std::string> wishAmuletText_{wishAmuletText};
    Saved<int> rseedGlobal_{rseedGlobal};

    // The seed list, and the thread creation of the rank command, the worker pool and the meter.
    Saved<std::vector<AttrKey>> attrSeed_{attrSeed};
    Saved<int64_t> attrSeedTotal_{attrSeedTotal};
    Saved<int> initStep_{initStep};
    Saved<ProgressModel> pm_{pm};
    Saved<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)> createThread_{createThread};
    SignalsAtDefault signals_;

    // An interruption a test raises ends with the test.
    ~GlobalsGuard() { signalCatch = false; }
};
