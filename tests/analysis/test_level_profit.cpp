/*
 * Checks the level evaluator. It fights the six kinds in the header level by level from
 * startLevel, prints the last rows of its win-rate table, and scores a key by its average profit
 * per 100 AP (primary) and its threshold level (secondary). The level_fixture users that always
 * win, lose or draw give tables whose profit can be worked by hand. Three model cases of a real
 * build give tables that stop part way, and their print-outs and scores must match exactly. Each
 * test starts from five tests per cell, no interval and start level 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/level_profit.h"
#include "engine/prefixes.h"
#include "tests/analysis/level_fixture.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

// rankSquare holds the square of the rank, 1 for rank 1 and 144 for rank 12; every kind gets the
// same base level.
AttrEvalLevel evaluator(int rank, int base) {
    AttrEvalLevel e;
    e.rankSquare = rank * rank;
    for (int& b : e.npcBaseLevel) b = base;
    return e;
}

const char* const kHeader = "       MU2     ZHU2    DENG2    SHOU2      YU2     HAO2    Average\n";

// One row per level from `from` to `to`, each led by the level padded to two digits (5 prints as
// 05:) and followed by the same rates text.
std::string rows(int from, int to, const char* rates) {
    std::string text;
    char line[16];
    for (int lv = from; lv <= to; ++lv) {
        snprintf(line, sizeof line, "%02d:", lv);
        text += std::string(line) + rates;
    }
    return text;
}

// Six kinds and their average, each right-aligned in nine characters with three decimals.
const char* const kAllWon = " 100.000% 100.000% 100.000% 100.000% 100.000% 100.000% 100.000%\n";
const char* const kAllLost = "   0.000%   0.000%   0.000%   0.000%   0.000%   0.000%   0.000%\n";
const char* const kAllDrawn = "  50.000%  50.000%  50.000%  50.000%  50.000%  50.000%  50.000%\n";

TEST_F(LevelEvalTest, EveryWinFillsTheTableToTheTop) {
    struct Case {
        const char* name;
        int rank;
        int start;
        double profit;
        int threshold;
    } cases[] = {
        // profit(T) = 100 ((4T + 10)(E + 50) + 1600E) / 56 when every attempt succeeds.
        {"rank C", 1, 0, 38375.0, 95},
        {"rank SSS reaches 96", 12, 0, 547921.428571, 96},
        {"start level 88", 1, 88, 38375.0, 95},
        {"start level 88, SSS", 12, 88, 547921.428571, 96},
    };
    // With E the rank square, rank 1 at T = 95 gives (390 × 51 + 1600) × 100 / 56 = 38375, and
    // rank 12 at T = 96 gives (394 × 194 + 230400) × 100 / 56 ≈ 547921.43. The printed rows are 89
    // to 95 or 90 to 96, whatever the start level.
    useStat(alwaysWins());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel = c.start;
        AttrEvalLevel e = evaluator(c.rank, 1);
        AttrScore score;
        std::string out = captureStdout([&] { score = e.eval(AttrKey{}, true); });
        char tail[96];
        snprintf(tail, sizeof tail, "\nAverage Profit(100 AP): %.3lf\nThreshold Level: %d\n", c.profit,
                 c.threshold);
        EXPECT_EQ(out, kHeader + rows(c.threshold - 6, c.threshold, kAllWon) + tail);
        EXPECT_NEAR(score.primary, c.profit, 1e-6);
        EXPECT_EQ(score.secondary, c.threshold);
        // Without the flag nothing is printed and the score is the same.
        AttrScore quiet;
        // The flag only controls printing; the score is the same with or without it.
        EXPECT_EQ(captureStdout([&] { quiet = e.eval(AttrKey{}, false); }), "");
        EXPECT_EQ(quiet.primary, score.primary);
        EXPECT_EQ(quiet.secondary, score.secondary);
    }
}

TEST_F(LevelEvalTest, ALossAtTheStartLevelEndsTheTableWithNoProfit) {
    useStat(alwaysLoses());
    for (int start : {0, 37, 88}) {
        SCOPED_TRACE(start);
        startLevel = start;
        AttrEvalLevel e = evaluator(12, 1);
        AttrScore score;
        std::string out = captureStdout([&] { score = e.eval(AttrKey{}, true); });
        // Only the start row is printed, all lost, followed by No Profit, and both score figures
        // are 0.
        EXPECT_EQ(out, kHeader + rows(start, start, kAllLost) + "\nNo Profit\n");
        EXPECT_EQ(score.primary, 0.0);
        EXPECT_EQ(score.secondary, 0.0);
    }
}

TEST_F(LevelEvalTest, ADrawnRowCountsAsHalfAndNeverStopsTheTable) {
    useStat(alwaysDraws());
    AttrEvalLevel e = evaluator(1, 1);
    AttrScore score;
    std::string out = captureStdout([&] { score = e.eval(AttrKey{}, true); });
    // Every p = 1/2: P[0] = (0.3125, 0.125, 0.5625) and its rotations, pi = 1/3 each; the payouts rise
    // with T, so the top level is best: profit(95) = 27155.957612 (worked out in exact fractions).
    EXPECT_EQ(out, kHeader + rows(89, 95, kAllDrawn) +
                       "\nAverage Profit(100 AP): 27155.958\nThreshold Level: 95\n");
    EXPECT_NEAR(score.primary, 27155.957612, 1e-5);
}

// A real build whose rates fall as the NPCs grow, so that the table stops part way, in fixed-count
// and in interval mode. The expected print-outs and scores come from the independent model of the
// evaluator, tests/reference/level_model.py, which fights the same battles in the reference battle
// model; `python3 tests/reference/level_model.py` prints them. Its tables end at the levels 57, 65
// and 89, below the top level, so the stop rule decides which thresholds exist.
struct ModelCase {
    const char* name;
    // numTests, ciTest and startLevel for the run, the base levels of the six kinds, then the
    // model's exact profit and threshold.
    int tests;
    double ci;
    int start;
    int base[6];
    double profit;
    int threshold;
    const char* rows;  // the print-out after its header
};

// The profits are compared as exact doubles, so the evaluator's arithmetic must match the model's
// bit for bit.
const ModelCase kModelCases[] = {
    {"fixed count",
     20,
     0,
     0,
     {12, 11, 13, 8, 14, 1},
     30130.868193742008,
     35,
     "29:  80.000%  83.333%  20.000%  84.615%  10.000%   0.000%  48.000%\n"
     "30:  60.000%  88.235%  35.000% 100.000%   5.263%   0.000%  52.000%\n"
     "31:  55.000%  75.000%  30.000% 100.000%   7.143%   0.000%  50.000%\n"
     "32:  65.000%  55.556%  20.000% 100.000%  20.000%   0.000%  45.455%\n"
     "33:  80.000%  84.211%  50.000%  95.000%  10.526%   0.000%  60.000%\n"
     "34:  50.000%  80.000%  30.000%  93.750%  26.316%   0.000%  48.598%\n"
     "35:  75.000%  63.158%  30.000% 100.000%  22.222%   0.000%  48.571%\n"
     "\n"
     "Average Profit(100 AP): 30130.868\n"
     "Threshold Level: 35\n"},
    {"interval mode",
     1000,
     0.3,
     10,
     {12, 11, 13, 8, 14, 1},
     30528.138654506452,
     21,
     "15:  66.667%  78.571%  48.718%  94.737%  93.333%   0.000%  69.282%\n"
     "16:  65.714% 100.000%  42.105%  94.118% 100.000%   0.000%  72.597%\n"
     "17:  75.862% 100.000%  28.125% 100.000%  83.333%   0.000%  70.442%\n"
     "18:  74.194%  81.481%  25.806% 100.000%  88.889%   0.000%  64.325%\n"
     "19:  83.333%  93.333%  42.105% 100.000%  78.571%   0.000%  71.318%\n"
     "20:  93.333%  84.000%  30.303%  94.118%  93.333%   0.000%  71.432%\n"
     "21:  65.714%  70.968%  39.474% 100.000%  93.333%   0.000%  65.534%\n"
     "\n"
     "Average Profit(100 AP): 30528.139\n"
     "Threshold Level: 21\n"},
    {"from level 60",
     8,
     0,
     60,
     {11, 10, 12, 7, 13, 1},
     42355.929589186206,
     80,
     "74:  62.500%  62.500%  25.000%  80.000%  12.500%   0.000%  42.500%\n"
     "75:  62.500%  87.500%  37.500% 100.000%  14.286%   0.000%  52.381%\n"
     "76: 100.000%  85.714%  12.500% 100.000%  12.500%   0.000%  51.111%\n"
     "77:  75.000%  87.500%  12.500% 100.000%   0.000%   0.000%  47.619%\n"
     "78:  75.000%  71.429%  12.500% 100.000%  25.000%   0.000%  52.500%\n"
     "79:  50.000%  71.429%  25.000% 100.000%  14.286%   0.000%  43.590%\n"
     "80:  75.000% 100.000%  25.000% 100.000%   0.000%   0.000%  52.500%\n"
     "\n"
     "Average Profit(100 AP): 42355.930\n"
     "Threshold Level: 80\n"},
};

TEST_F(LevelEvalTest, BattlesRunOnTheKeysOwnStateRowByRowAndKindByKind) {
    // A level-60 MO with power 300. The key's gear indexes are all 0, which picks the guard's NONE
    // in every slot.
    myself = userPc(1, 1);
    myself.level = 60;
    myself.power = 300;
    AttrKey key{};
    const int16_t attr[6] = {60, 40, 30, 30, 20, 6};
    for (int i = 0; i < 6; ++i) key.attr[i] = attr[i];
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.name);
        numTests = c.tests;
        ciTest = c.ci;
        startLevel = c.start;
        // Rank 3 gives a rankSquare of 9; each case then sets its own base levels.
        AttrEvalLevel e = evaluator(3, 1);
        for (int j = 0; j < 6; ++j) e.npcBaseLevel[j] = c.base[j];
        AttrScore score;
        std::string out = captureStdout([&] { score = e.eval(key, true); });
        EXPECT_EQ(out, kHeader + std::string(c.rows));
        // Compared exactly, since the model's figures carry every digit.
        EXPECT_EQ(score.primary, c.profit);
        EXPECT_EQ(score.secondary, c.threshold);
    }
}

TEST_F(LevelEvalTest, ScoresNeverEndTheSearchAndReportTheirProfit) {
    AttrEvalLevel e = evaluator(1, 1);
    const AttrEval& base = e;
    // Typical, zero and huge profits alike: the level evaluator never reports a best score, gives
    // primary as its profit and reports no win rate.
    for (AttrScore s : {AttrScore{38375.0, 95}, AttrScore{0, 0}, AttrScore{1e300, 96}}) {
        EXPECT_FALSE(base.isBest(s));
        EXPECT_EQ(base.getProfit(s), s.primary);
        EXPECT_EQ(base.getWinRate(s), -1.0);
    }
}

}  // namespace
