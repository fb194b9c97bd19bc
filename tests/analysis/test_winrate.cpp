#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/winrate.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

double width(int k, int n) {
    double lo, hi;
    ci(k, n, lo, hi);
    return hi - lo;
}

TEST(Ci, KnownValues) {
    struct Case {
        int k, n;
        double lo, hi;
    } cases[] = {
        {0, 10, 0.0, 0.2775328},
        {10, 10, 0.7224672, 1.0},
        {600, 1000, 0.5693094, 0.6299252},
        {4, 6, 0.2999933, 0.9032286},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.n));
        double lo, hi;
        ci(c.k, c.n, lo, hi);
        EXPECT_NEAR(lo, c.lo, 5e-8);
        EXPECT_NEAR(hi, c.hi, 5e-8);
    }
}

TEST(Ci, EndsAreExactAtNoneAndAll) {
    for (int n : {1, 2, 7, 1000, 100000000}) {
        SCOPED_TRACE(n);
        double lo, hi;
        ci(0, n, lo, hi);
        EXPECT_EQ(lo, 0.0);
        EXPECT_LT(hi, 1.0);
        ci(n, n, lo, hi);
        EXPECT_EQ(hi, 1.0);
        EXPECT_GT(lo, 0.0);
    }
    double lo = -1, hi = -1;
    ci(0, 0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
}

// ---------------------------------------------------------------------------------------------
// The loop, with scripted battles

// Outcomes by auraIndex within a repeating script: 'W' first record wins, 'L' second wins
// (with 25% of the winner left), 'D' nobody.
struct Script {
    const char* pattern;
    BattleResult operator()(int auraIndex) const {
        char c = pattern[auraIndex % std::strlen(pattern)];
        if (c == 'W') return BattleResult{0, 1.0};
        if (c == 'L') return BattleResult{1, 0.25};
        return BattleResult{2, 1.0};
    }
};

TEST(EstimateLoop, FixedCountRoundsUpToWholeCycles) {
    struct Case {
        int cycle, count, battles;
    } cases[] = {{6, 1000, 1002}, {8, 1000, 1000}, {24, 1000, 1008}, {1, 1, 1}, {126, 1, 126}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cycle) + "/" + std::to_string(c.count));
        EstimateResult r =
            estimateLoop(Script{"W"}, EstimateOptions(c.count).cycles(c.cycle).summingLoss(), 0);
        EXPECT_EQ(r.battles, c.battles);
        EXPECT_EQ(r.wins, c.battles);
    }
}

TEST(EstimateLoop, DrawsLeaveTheRateAndCountInTheShare) {
    EstimateResult r = estimateLoop(Script{"WWWWDDDDLL"}, EstimateOptions(10).summingLoss(), 0);
    EXPECT_EQ(r.battles, 10);
    EXPECT_EQ(r.wins, 4);
    EXPECT_EQ(r.draws, 4);
    EXPECT_DOUBLE_EQ(r.winRate, 4.0 / 6);
    EXPECT_DOUBLE_EQ(r.decisiveShare, 0.6);
    EXPECT_EQ(r.lossMargin, 1.5);  // two losses to a winner left with a quarter

    EstimateResult noSum = estimateLoop(Script{"WWWWDDDDLL"}, EstimateOptions(10), 0);
    EXPECT_EQ(noSum.lossMargin, 0.0);
}

TEST(EstimateLoop, NothingDecisive) {
    EstimateResult drawn = estimateLoop(Script{"D"}, EstimateOptions(10).summingLoss(), 0);
    EXPECT_EQ(drawn.draws, 10);
    EXPECT_EQ(drawn.winRate, 0.5);
    EXPECT_EQ(drawn.decisiveShare, 0.0);
    EstimateResult none = estimateLoop(Script{"W"}, EstimateOptions(0).summingLoss(), 0);
    EXPECT_EQ(none.battles, 0);
    EXPECT_EQ(none.winRate, 0.5);
    EXPECT_EQ(none.decisiveShare, 0.0);
}

TEST(EstimateLoop, WinValueAndAlternation) {
    // The script's first record always wins: the estimated side as first record, or as second.
    EXPECT_EQ(estimateLoop(Script{"W"}, EstimateOptions(10), 0).wins, 10);
    EXPECT_EQ(estimateLoop(Script{"W"}, EstimateOptions(10).winsOfSecond(), 0).wins, 0);
    // Alternating, the odd battles have the sides swapped, so only the even ones are won.
    EXPECT_EQ(estimateLoop(Script{"W"}, EstimateOptions(10).alternating(), 0).wins, 5);
    EXPECT_EQ(estimateLoop(Script{"WL"}, EstimateOptions(10).alternating(), 0).wins, 10);
}

// The interval of k = wins + draws / 2 in j battles must be narrower than the threshold.
TEST(EstimateLoop, StopRuleCountsADrawAsHalfAWin) {
    const double above = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        const char* pattern;
        double threshold;
        int battles;
    } cases[] = {
        // 4 wins, 4 draws, 2 losses: 6 successes of 10.
        {"just wide enough", "WWWWDDDDLL", std::nextafter(width(6, 10), above), 10},
        {"equal width goes on", "WWWWDDDDLL", width(6, 10), 20},
        // 6 wins and 4 draws are 8 successes, not 6 or 10.
        {"draws are not losses", "WWWWWWDDDD", std::nextafter(width(8, 10), above), 10},
        {"draws are not wins", "WWWWWWDDDD", width(8, 10), 20},
        // 3 draws give one success: 5 of 10, too wide for the width of 6 of 10.
        {"odd half dropped", "WWWWDDDLLL", std::nextafter(width(6, 10), above), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EstimateResult r = estimateLoop(Script{c.pattern}, EstimateOptions(1).checkingEvery(10), c.threshold);
        EXPECT_EQ(r.battles, c.battles);
    }
}

TEST(EstimateLoop, IntervalModeStopsOnlyAtCheckPoints) {
    for (int cycle : {1, 6, 126}) {
        SCOPED_TRACE(cycle);
        EstimateResult r = estimateLoop(Script{"W"}, EstimateOptions(1000000).cycles(cycle), 0.05);
        EXPECT_EQ(r.battles % cycle, 0);
        EXPECT_LT(width(r.battles, r.battles), 0.05);
        if (r.battles > cycle) {
            EXPECT_GE(width(r.battles - cycle, r.battles - cycle), 0.05);
        }
    }
}

TEST(EstimateLoop, IntervalModeCapIsTestedAtACheckPoint) {
    // An interval never that narrow: the loop runs to the first check point at or past the cap.
    auto evenWins = [](int auraIndex) { return BattleResult{auraIndex & 1, 1.0}; };
    EstimateResult r = estimateLoop(evenWins, EstimateOptions(1).checkingEvery(7), 1e-12);
    EXPECT_EQ(r.battles, 100000005);
    EXPECT_EQ(r.wins, 50000003);
}

}  // namespace
