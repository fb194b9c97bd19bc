/*
 * Checks each settings setter against the initial settings. Every case resets the settings, makes
 * one setter call, compares its return with whether the value should be accepted, and then checks
 * the globals that call touched. For a refused value, the check is that the global still holds its
 * initial value. The refused cases show those initial values: 4 threads, 1000 tests, start level
 * 0, seedmax 1000000, defender 0, citest 0, reduce rate 3 and 10, PC weight 1 and 1, and verbose
 * off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "console/settings.h"
#include "tests/support/globals_guard.h"

namespace {

// Each case starts from the initial settings; a refused value leaves the setting, and both of a
// pair, as they were.
TEST(Settings, SettersStoreWhatTheyAcceptAndNothingElse) {
    GlobalsGuard guard;
    // name labels the failure trace, set makes the one call, accepted is the return the call
    // should give, and holds checks the globals afterwards.
    struct Case {
        const char* name;
        std::function<bool()> set;
        bool accepted;
        std::function<bool()> holds;
    } cases[] = {
        {"threads 1", [] { return setInt(kNumThreads, 1); }, true, [] { return numThreads == 1; }},
        {"threads 64", [] { return setInt(kNumThreads, 64); }, true, [] { return numThreads == 64; }},
        {"threads 0", [] { return setInt(kNumThreads, 0); }, false, [] { return numThreads == 4; }},
        {"threads 65", [] { return setInt(kNumThreads, 65); }, false, [] { return numThreads == 4; }},
        {"tests 100000000", [] { return setInt(kNumTests, 100000000); }, true,
         [] { return numTests == 100000000; }},
        {"tests 100000001", [] { return setInt(kNumTests, 100000001); }, false,
         [] { return numTests == 1000; }},
        {"startlevel 88", [] { return setInt(kStartLevel, 88); }, true, [] { return startLevel == 88; }},
        {"startlevel 89", [] { return setInt(kStartLevel, 89); }, false, [] { return startLevel == 0; }},
        {"seedmax 0", [] { return setInt(kAttrSeedMax, 0); }, false, [] { return attrSeedMax == 1000000; }},
        {"defender 2", [] { return setInt(kDefMode, 2); }, true, [] { return defMode == 2; }},
        {"defender 3", [] { return setInt(kDefMode, 3); }, false, [] { return defMode == 0; }},
        {"citest 100", [] { return setCiTest(100); }, true, [] { return ciTest == 1.0; }},
        {"citest 0.5", [] { return setCiTest(0.5); }, true, [] { return ciTest == 0.5 / 100; }},
        {"citest 100.5", [] { return setCiTest(100.5); }, false, [] { return ciTest == 0; }},
        {"citest nan", [] { return setCiTest(std::nan("")); }, false, [] { return ciTest == 0; }},
        {"reducerate 0 1", [] { return setReduceRate(0, 1); }, true,
         [] { return reduceRateA == 0 && reduceRateB == 1; }},
        {"reducerate 2 1", [] { return setReduceRate(2, 1); }, false,
         [] { return reduceRateA == 3 && reduceRateB == 10; }},
        {"reducerate 0 0", [] { return setReduceRate(0, 0); }, false,
         [] { return reduceRateA == 3 && reduceRateB == 10; }},
        {"pcweight 5 1", [] { return setPcWeight(5, 1); }, true,
         [] { return pcWeightA == 5 && pcWeightB == 1; }},
        {"pcweight 2 0", [] { return setPcWeight(2, 0); }, false,
         [] { return pcWeightA == 1 && pcWeightB == 1; }},
        {"verbose 1", [] { return setVerbose(1); }, true, [] { return verbose; }},
        {"verbose 2", [] { return setVerbose(2); }, false, [] { return !verbose; }},
    };
    // Resetting before each case matters: a refused "threads 0" is compared with 4, not with the
    // 64 that the case before it stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSettings();
        // The citest cases show the argument is a percent, stored divided by 100: 100 becomes 1.0
        // and 0.5 becomes 0.005, while 100.5 and NaN are refused.
        EXPECT_EQ(c.set(), c.accepted);
        EXPECT_TRUE(c.holds());
    }
}

}  // namespace
