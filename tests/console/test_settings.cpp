#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "console/config_reader.h"
#include "console/settings.h"
#include "engine/tables.h"
#include "tests/support/globals_guard.h"

namespace {

// Every setting away from its first value.
void scrambleSettings() {
    numThreads = 9;
    numTests = 7;
    ciTest = 0.25;
    startLevel = 5;
    reduceRateA = 1;
    reduceRateB = 2;
    pcWeightA = 3;
    pcWeightB = 4;
    attrSeedMax = 6;
    defMode = 2;
    verbose = true;
    debug = true;
    auraFilter = AURA_DI | AURA_BO;
}

void expectFirstValues() {
    EXPECT_EQ(numThreads, 4);
    EXPECT_EQ(numTests, 1000);
    EXPECT_EQ(ciTest, 0.0);
    EXPECT_EQ(startLevel, 0);
    EXPECT_EQ(reduceRateA, 3);
    EXPECT_EQ(reduceRateB, 10);
    EXPECT_EQ(pcWeightA, 1);
    EXPECT_EQ(pcWeightB, 1);
    EXPECT_EQ(attrSeedMax, 1000000);
    EXPECT_EQ(defMode, 0);
    EXPECT_FALSE(verbose);
    EXPECT_FALSE(debug);
    EXPECT_EQ(auraFilter, static_cast<int>(AURA_DI));
}

TEST(Settings, ResetPutsEverySettingBackToItsFirstValue) {
    GlobalsGuard guard;
    scrambleSettings();
    resetSettings();
    expectFirstValues();

    scrambleSettings();
    resetConfig();
    expectFirstValues();
}

// A refused value leaves the setting, and both of a pair, as they were.
TEST(Settings, SettersStoreWhatTheyAcceptAndNothingElse) {
    GlobalsGuard guard;
    struct Case {
        const char* name;
        std::function<bool()> set;
        bool accepted;
        std::function<bool()> holds;
    } cases[] = {
        {"threads 1", [] { return setInt(kNumThreads, 1); }, true, [] { return numThreads == 1; }},
        {"threads 64", [] { return setInt(kNumThreads, 64); }, true, [] { return numThreads == 64; }},
        {"threads 0", [] { return setInt(kNumThreads, 0); }, false, [] { return numThreads == 9; }},
        {"threads 65", [] { return setInt(kNumThreads, 65); }, false, [] { return numThreads == 9; }},
        {"tests 100000001", [] { return setInt(kNumTests, 100000001); }, false, [] { return numTests == 7; }},
        {"startlevel 88", [] { return setInt(kStartLevel, 88); }, true, [] { return startLevel == 88; }},
        {"startlevel 89", [] { return setInt(kStartLevel, 89); }, false, [] { return startLevel == 5; }},
        {"seedmax 0", [] { return setInt(kAttrSeedMax, 0); }, false, [] { return attrSeedMax == 6; }},
        {"defender 3", [] { return setInt(kDefMode, 3); }, false, [] { return defMode == 2; }},
        {"citest 100", [] { return setCiTest(100); }, true, [] { return ciTest == 1.0; }},
        {"citest 0.5", [] { return setCiTest(0.5); }, true, [] { return ciTest == 0.5 / 100; }},
        {"citest 100.5", [] { return setCiTest(100.5); }, false, [] { return ciTest == 0.25; }},
        {"citest nan", [] { return setCiTest(std::nan("")); }, false, [] { return ciTest == 0.25; }},
        {"reducerate 0 1", [] { return setReduceRate(0, 1); }, true,
         [] { return reduceRateA == 0 && reduceRateB == 1; }},
        {"reducerate 2 1", [] { return setReduceRate(2, 1); }, false,
         [] { return reduceRateA == 1 && reduceRateB == 2; }},
        {"reducerate 0 0", [] { return setReduceRate(0, 0); }, false,
         [] { return reduceRateA == 1 && reduceRateB == 2; }},
        {"pcweight 5 1", [] { return setPcWeight(5, 1); }, true,
         [] { return pcWeightA == 5 && pcWeightB == 1; }},
        {"pcweight 1 0", [] { return setPcWeight(1, 0); }, false,
         [] { return pcWeightA == 3 && pcWeightB == 4; }},
        {"verbose 0", [] { return setVerbose(0); }, true, [] { return !verbose; }},
        {"verbose 2", [] { return setVerbose(2); }, false, [] { return verbose; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scrambleSettings();
        EXPECT_EQ(c.set(), c.accepted);
        EXPECT_TRUE(c.holds());
    }
}

}  // namespace
