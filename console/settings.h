// The settings of every layer, each with its first value and the values that its configuration
// keyword and its command accept. The globals themselves are defined in settings.cpp, in the order
// the process constructs them.
#pragma once

#include <climits>

#include "analysis/configuration.h"
#include "analysis/settings.h"
#include "engine/input.h"
#include "engine/rng.h"
#include "engine/settings.h"
#include "engine/tables.h"

// A whole-number setting: the global, its first value and the values it accepts.
struct IntSetting {
    int* value;
    int initial;
    int lo;
    int hi;
};

constexpr IntSetting kNumThreads{&numThreads, 4, 1, 64};
constexpr IntSetting kNumTests{&numTests, 1000, 1, 100000000};
constexpr IntSetting kStartLevel{&startLevel, 0, 0, 88};
constexpr IntSetting kReduceRateA{&reduceRateA, 3, 0, INT_MAX};
constexpr IntSetting kReduceRateB{&reduceRateB, 10, 1, INT_MAX};
constexpr IntSetting kPcWeightA{&pcWeightA, 1, 1, INT_MAX};
constexpr IntSetting kPcWeightB{&pcWeightB, 1, 1, INT_MAX};
constexpr IntSetting kAttrSeedMax{&attrSeedMax, 1000000, 1, 100000000};
constexpr IntSetting kDefMode{&defMode, 0, 0, 2};

// ciTest is entered as a percentage and kept as a fraction.
constexpr double kCiTestInitial = 0;
constexpr double kCiTestMaxPercent = 100;

constexpr bool kVerboseInitial = false;
constexpr bool kDebugInitial = false;
constexpr int kAuraFilterInitial = AURA_DI;

// Each setter stores what its setting accepts and returns true, or changes nothing and returns false.
// A pair is stored whole or not at all.
bool setInt(const IntSetting& setting, int v);
bool setCiTest(double percent);
bool setReduceRate(int a, int b);  // b below a is refused too
bool setPcWeight(int a, int b);
bool setVerbose(int v);

// Every setting back to its first value.
void resetSettings();
