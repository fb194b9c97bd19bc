#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/profit_model.h"

namespace {

// A table whose rows hold `average` as their weighted average (and in every column).
std::vector<LevelRow> flatTable(double average) {
    std::vector<LevelRow> table(97);
    for (LevelRow& row : table)
        for (double& r : row.rate) r = average;
    return table;
}

// The long-run payout per 100 AP when every attempt succeeds: the chain cycles 0, 2, 1 and collects
// T+4, T+1, T+3 and T+2 at the costs 25.5, 15.25 and 15.25.
double allWinsProfit(int t, int e) {
    return 100.0 * ((4 * t + 10) * (e + 50) + 1600 * e) / 56;
}

TEST(LevelProfit, AllWinsRankC) {
    const std::vector<LevelRow> table = flatTable(1.0);
    EXPECT_NEAR(levelProfit(table.data(), 95, 1), 38375.0, 1e-9);
    AttrScore best = bestThreshold(table.data(), 0, 95, 1);
    EXPECT_EQ(best.secondary, 95);
    EXPECT_NEAR(best.primary, 38375.0, 1e-9);
    for (int t : {6, 50, 94}) EXPECT_NEAR(levelProfit(table.data(), t, 1), allWinsProfit(t, 1), 1e-9) << t;
}

TEST(LevelProfit, AllWinsRankSss) {
    const std::vector<LevelRow> table = flatTable(1.0);
    AttrScore best = bestThreshold(table.data(), 0, 96, 144);
    EXPECT_EQ(best.secondary, 96);
    EXPECT_NEAR(best.primary, 547921.429, 0.0005);
    EXPECT_NEAR(best.primary, allWinsProfit(96, 144), 1e-8);
}

TEST(LevelProfit, AllWinsChainCycles) {
    const std::vector<LevelRow> table = flatTable(1.0);
    LevelChain chain = levelChain(table.data(), 60, 1);
    const double p[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(chain.pi[s], 1.0 / 3, 1e-15);
        for (int n = 0; n < 3; ++n) EXPECT_EQ(chain.p[s][n], p[s][n]) << s << n;
    }
    EXPECT_EQ(chain.cost[0][2], 25.5);
    EXPECT_EQ(chain.cost[1][0], 15.25);
    EXPECT_EQ(chain.cost[2][1], 15.25);
    // Payouts (T + d)(E + 50) + 400 E: T+4 and T+1 from state 0, T+3 from 1, T+2 from 2.
    EXPECT_EQ(chain.payout[0][2], 64 * 51 + 400 + 61 * 51 + 400);
    EXPECT_EQ(chain.payout[1][0], 63 * 51 + 400);
    EXPECT_EQ(chain.payout[2][1], 62 * 51 + 400);
}

TEST(LevelProfit, HalfChanceRankC) {
    const std::vector<LevelRow> table = flatTable(0.5);
    LevelChain chain = levelChain(table.data(), 50, 1);
    const double p[3][3] = {{0.3125, 0.125, 0.5625}, {0.5625, 0.3125, 0.125}, {0.125, 0.5625, 0.3125}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_DOUBLE_EQ(chain.pi[s], 1.0 / 3) << s;
        for (int n = 0; n < 3; ++n) EXPECT_EQ(chain.p[s][n], p[s][n]) << s << n;
    }
    // State 0: k = 1 (0.25, cost 20.25) and k = 4 (0.0625, cost 25) lead to state 0.
    EXPECT_EQ(chain.cost[0][0], 0.25 * 20.25 + 0.0625 * 25);
    EXPECT_EQ(chain.payout[0][0], 0.25 * (53 * 51 + 400));
    EXPECT_NEAR(levelProfit(table.data(), 50, 1), 15529.698, 0.0005);
}

TEST(LevelProfit, ReadsOnlyTheAveragesOfTheSixRowsBelow) {
    std::vector<LevelRow> table = flatTable(0.5);
    const double reference = levelProfit(table.data(), 50, 1);
    for (LevelRow& row : table)
        for (int j = 0; j < 6; ++j) row.rate[j] = 0.01;  // the columns of the six kinds are not read
    table[44].rate[6] = 0.9;                             // below T - 5
    table[51].rate[6] = 0.9;                             // above T
    EXPECT_EQ(levelProfit(table.data(), 50, 1), reference);
    table[45].rate[6] = 0.9;  // T - 5 is used
    EXPECT_NE(levelProfit(table.data(), 50, 1), reference);
}

TEST(BestThreshold, FewerThanSevenRows) {
    const std::vector<LevelRow> table = flatTable(1.0);
    for (int last = 10; last <= 15; ++last) {
        AttrScore s = bestThreshold(table.data(), 10, last, 1);
        EXPECT_EQ(s.primary, 0) << last;
        EXPECT_EQ(s.secondary, 0) << last;
    }
    AttrScore seven = bestThreshold(table.data(), 10, 16, 1);
    EXPECT_EQ(seven.secondary, 16);
    EXPECT_NEAR(seven.primary, allWinsProfit(16, 1), 1e-9);
}

TEST(BestThreshold, FromStartLevel88) {
    // A profit that falls from 94 to 95 picks 94, which only a scan from 94 on can find.
    std::vector<LevelRow> table = flatTable(1.0);
    table[95].rate[6] = 0.2;
    const double p94 = levelProfit(table.data(), 94, 1), p95 = levelProfit(table.data(), 95, 1);
    ASSERT_GT(p94, p95);
    AttrScore rankC = bestThreshold(table.data(), 88, 95, 1);
    EXPECT_EQ(rankC.secondary, 94);
    EXPECT_EQ(rankC.primary, p94);
    // Rank SSS reaches 96.
    const std::vector<LevelRow> wins = flatTable(1.0);
    AttrScore sss = bestThreshold(wins.data(), 88, 96, 144);
    EXPECT_EQ(sss.secondary, 96);
    // Row 88 is never read by a threshold: 94 uses the rows 89..94.
    std::vector<LevelRow> low = flatTable(1.0);
    low[88].rate[6] = 0.0;
    EXPECT_EQ(bestThreshold(low.data(), 88, 95, 1).primary, bestThreshold(wins.data(), 88, 95, 1).primary);
}

TEST(BestThreshold, EqualProfitsKeepTheLowerThreshold) {
    // Row 51 is set just low enough that threshold 51, which pays more per payout, earns exactly
    // what 50 earns on rows of 0.5.
    std::vector<LevelRow> table = flatTable(0.5);
    table[51].rate[6] = 0x1.c0627947f5a11p-2;
    const double p50 = levelProfit(table.data(), 50, 1);
    ASSERT_EQ(levelProfit(table.data(), 51, 1), p50);
    AttrScore best = bestThreshold(table.data(), 44, 51, 1);
    EXPECT_EQ(best.secondary, 50);
    EXPECT_EQ(best.primary, p50);
    // A hair more at row 51 and the higher threshold wins.
    table[51].rate[6] = 0.44;
    EXPECT_EQ(bestThreshold(table.data(), 44, 51, 1).secondary, 51);
}

TEST(BestThreshold, NoSuccessEarnsNothing) {
    // Without a single success no payout is ever collected and no threshold is kept.
    const std::vector<LevelRow> losses = flatTable(0.0);
    AttrScore none = bestThreshold(losses.data(), 0, 95, 1);
    EXPECT_EQ(none.primary, 0);
    EXPECT_EQ(none.secondary, 0);
}

}  // namespace
