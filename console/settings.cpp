/*
 * Defines every setting, the process-wide state that the console and analysis code share, and the
 * setters that guard the settings. Each IntSetting names its own global, so setInt and
 * resetSettings work through the constants' pointers. A value outside lo..hi is refused before
 * anything is stored.
 */
#include "console/settings.h"

#include <cstdlib>
#include <ctime>

#include "analysis/rank.h"
#include "analysis/search_memory.h"
#include "analysis/seeds.h"
#include "analysis/worker_pool.h"

int numThreads = kNumThreads.initial;
int numTests = kNumTests.initial;
double ciTest = kCiTestInitial;
int startLevel = kStartLevel.initial;
int reduceRateA = kReduceRateA.initial;
int reduceRateB = kReduceRateB.initial;
int pcWeightA = kPcWeightA.initial;
int pcWeightB = kPcWeightB.initial;
int attrSeedMax = kAttrSeedMax.initial;
int defMode = kDefMode.initial;
bool verbose = kVerboseInitial;
bool debug = kDebugInitial;
int auraFilter = kAuraFilterInitial;

// Not set here; as namespace-scope ints they start at zero.
int auraMax;
int totalAttr;
int maxAttr[6];
int pcAtkCount;
int pcDefCount;

char buf[kBufSize];
pthread_attr_t threadAttr;
std::atomic<bool> signalCatch(false);

// Set before any dynamic initialisation, so the containers below that take their memory through it
// find it in place.
void* (*searchAllocate)(size_t count, size_t size) = calloc;

// The process-lifetime containers, constructed in this order before main runs and destroyed at exit.
Player myself;
std::vector<NonPlayer> npcEnemy;
std::vector<Player> pcEnemy;
std::vector<Gear> gears[4];
BStat myStat;
std::vector<BStat> npcEnemyStat;
std::vector<BStat> pcEnemyStat;
std::vector<AttrKey> attrSeed;
// Read from the clock during dynamic initialisation, so two runs started in the same second get
// the same value.
int rseedGlobal = static_cast<int>(time(nullptr));
AttrEvalTaskQueue attrEvalTasks;
RankTaskQueue rankTasks;
RankPointList rankPoints;

std::string wishAmuletText;

// Only sets the atomic flag; searchAndReport reads it to print the interruption.
void signalHandler(int) {
    signalCatch = true;
}

namespace {

bool accepts(const IntSetting& setting, int v) {
    return v >= setting.lo && v <= setting.hi;
}

}  // namespace

bool setInt(const IntSetting& setting, int v) {
    if (!accepts(setting, v)) return false;
    *setting.value = v;
    return true;
}

bool setCiTest(double percent) {
    // NaN is no percentage either.
    if (!(percent >= 0 && percent <= kCiTestMaxPercent)) return false;
    // Kept as a fraction: 95 becomes 0.95.
    ciTest = percent / 100;
    return true;
}

bool setReduceRate(int a, int b) {
    // Refused when a > b, so 5 and 3 leaves both rates as they were.
    if (!accepts(kReduceRateA, a) || !accepts(kReduceRateB, b) || a > b) return false;
    reduceRateA = a;
    reduceRateB = b;
    return true;
}

bool setPcWeight(int a, int b) {
    if (!accepts(kPcWeightA, a) || !accepts(kPcWeightB, b)) return false;
    pcWeightA = a;
    pcWeightB = b;
    return true;
}

bool setVerbose(int v) {
    if (v != 0 && v != 1) return false;
    verbose = v == 1;
    return true;
}

void resetSettings() {
    // These are the nine IntSetting constants; one left off this list keeps its value across a
    // reset.
    for (const IntSetting& s : {kNumThreads, kNumTests, kStartLevel, kReduceRateA, kReduceRateB, kPcWeightA,
                                kPcWeightB, kAttrSeedMax, kDefMode})
        *s.value = s.initial;
    ciTest = kCiTestInitial;
    verbose = kVerboseInitial;
    debug = kDebugInitial;
    auraFilter = kAuraFilterInitial;
}
