/*
 * Runs repeated battles between prepared records to estimate win rates, then builds a search's
 * scores and printed opponent tables from them. estimate wraps estimateLoop with a fight that
 * swaps the sides on odd auraIndex battles when alternating. calcScoreNpc and calcScorePc run one
 * estimate per configured opponent, add each into ScoreSums by its weight, and reduce the sums
 * with averageScore. ci gives the Wilson interval used both by the printed lines and by the
 * interval stop rule.
 */
#include "analysis/winrate.h"

#include <cmath>
#include <cstdio>

#include "analysis/configuration.h"
#include "analysis/settings.h"
#include "engine/battle.h"
#include "engine/display.h"
#include "engine/liu_code.h"
#include "engine/prefixes.h"
#include "engine/tables.h"

namespace {

// The 95% normal quantile and its square, each kept as the decimal constant (z2 is not z * z).
const double z = 1.959964;
// Used in ci wherever the interval formula needs z squared.
const double z2 = 3.841458881296;

bool isPc(const BStat& stat) {
    return stat.role >= kPcRoleBase;
}

// The share of drawn battles in percent; a series that fought no battle shows 0.
double drawPct(const EstimateResult& r) {
    return r.battles == 0 ? 0.0 : 100.0 * r.draws / r.battles;
}

// The counts of an opponent line, then its interval or just the line end.
void printCounts(const EstimateResult& r, bool printCi) {
    // Draws are left out here, as they are from the estimate's winRate.
    const int decisive = r.battles - r.draws;
    printf(" : Win Rate : %.5lf%% (%d/%d D=%d(%.1lf%%))", 100 * r.winRate, r.wins, decisive, r.draws,
           drawPct(r));
    if (!printCi) {
        printf("\n");
        return;
    }
    double lo = 0;
    double hi = 1;
    // With every battle drawn there is nothing to bound, so the line shows the full [0%, 100%].
    if (decisive != 0) ci(r.wins, decisive, lo, hi);
    printf(" 95%% CI : [%.5lf%%, %.5lf%%]\n", lo * 100, hi * 100);
}

void printNpcLine(int index, const NonPlayer& npc, const EstimateResult& r, bool printCi) {
    printf("%3d: %s", index, npcName[npc.type]);
    // Known prefixes print by bit, then "_?" for each missing one: bits 0 and 3 set with
    // prefixCount 3 print two names and one "_?".
    if (npc.type <= NPC_SHOU) {
        int given = 0;
        for (int b = 0; b < kPrefixCount; ++b) {
            if (npc.prefix & (1 << b)) {
                printf("_%s", prefName[b]);
                ++given;
            }
        }
        for (int k = given; k < npc.prefixCount; ++k) printf("_?");
    } else if (npc.type == NPC_LIU && npc.prefix != kLiuUnknownCode) {
        char code[kLiuTextLength + 1];
        formatLiuCode(npc.prefix, code);
        printf("_%s", code);
    }
    showLevel(npc.level);
    printCounts(r, printCi);
}

void printPcLine(int index, const Player& pc, const EstimateResult& r, bool printCi) {
    printf("%3d: ", index);
    showPcLabel(pc.role, pc.alias);
    showLevel(pc.level);
    printCounts(r, printCi);
}

// A table's running sums: each opponent's win rate and loss margin, by its weight.
struct ScoreSums {
    double rate = 0;
    double margin = 0;  // each table weights its margins its own way
    double weight = 0;

    // The rate is weighted here, but the margin is added as given, since each caller has already
    // weighted it its own way.
    void add(double winRate, double weightedMargin, double w) {
        rate += winRate * w;
        margin += weightedMargin;
        weight += w;
    }
};

// The closing line of a table and the score it stands for; nothing weighed gives {0.5, 1.0}.
AttrScore averageScore(const ScoreSums& sums, bool print) {
    AttrScore score;
    // No weight means every opponent was skipped or weighed nothing.
    if (sums.weight == 0) {
        score.primary = 0.5;
        score.secondary = 1.0;
    } else {
        score.primary = sums.rate / sums.weight;
        score.secondary = sums.margin / sums.weight;
    }
    if (print) printf("Average Win Rate : %.5lf%%\n", 100 * score.primary);
    return score;
}

}  // namespace

void printWinRateLine(const EstimateResult& r) {
    const int decisive = r.battles - r.draws;
    double rate = 50;
    double lo = 0;
    double hi = 1;
    if (decisive != 0) {
        // Percent over the decisive battles: 30 wins out of 40 decisive battles gives 75%.
        rate = 100.0 * r.wins / decisive;
        ci(r.wins, decisive, lo, hi);
    }
    printf("Win Rate : %.8lf%% (%d/%d D=%d(%.1lf%%)) 95%% CI : [%.5lf%%, %.5lf%%]\n", rate, r.wins, decisive,
           r.draws, drawPct(r), lo * 100, hi * 100);
}

// For k = 5 and n = 10: p = 0.5, radicand = 13.8415, spread = 7.2918, centre = 13.8415,
// denominator = 27.683, so the interval is [0.2366, 0.7634].
void ci(int k, int n, double& lo, double& hi) {
    if (n == 0) {
        lo = 0;
        hi = 1;
        return;
    }
    const double p = static_cast<double>(k) / n;
    const double radicand = static_cast<double>(4 * n) * p * (1 - p) + z2;
    const double spread = z * std::sqrt(radicand);
    const double centre = static_cast<double>(2 * n) * p + z2;
    const double denominator = (n + z2) + (n + z2);
    // The ends are pinned to exactly 0 and 1, which the formula reaches only up to rounding
    // because z2 is not exactly z * z.
    lo = k == 0 ? 0.0 : (centre - spread) / denominator;
    hi = k == n ? 1.0 : (centre + spread) / denominator;
}

EstimateResult estimate(const BStat& first, const BStat& second, const EstimateOptions& options, int* seed) {
    return estimateLoop(
        [&](int auraIndex) {
            // estimateLoop counts the other winner value for these swapped battles.
            if (options.alternate && (auraIndex & 1))
                return calcBattle(second, first, false, auraIndex, seed, false);
            return calcBattle(first, second, false, auraIndex, seed, false);
        },
        options, ciTest);
}

AttrScore calcScoreNpc(const BStat& me, bool print, bool printCi, int* seed) {
    ScoreSums sums;
    const int count = static_cast<int>(npcEnemyStat.size());
    for (int i = 0; i < count; ++i) {
        const BStat& npc = npcEnemyStat[i];
        // The battle count rounds up to whole cycles: numTests 1000 with w = 3 runs 1002 battles.
        const int w = prefixCombinations(npc.role, npc.auras);
        const EstimateResult r = estimate(me, npc, EstimateOptions(numTests).cycles(w).summingLoss(), seed);
        if (print) printNpcLine(i, npcEnemy[i], r, printCi);
        // The rate is weighted by the decisive share, so an NPC that mostly draws counts for less;
        // the margin is the mean over all battles.
        sums.add(r.winRate, r.lossMargin / r.battles, r.decisiveShare);
    }
    return averageScore(sums, print);
}

AttrScore calcScorePc(const BStat& me, bool print, bool printCi, int* seed) {
    ScoreSums sums;
    const int n = static_cast<int>(pcEnemyStat.size());
    for (int i = 0; i < n; ++i) {
        const Player& pc = pcEnemy[i];
        const BStat& stat = pcEnemyStat[i];
        const bool mayAttack = (pc.sides & 1) != 0;
        const bool mayDefend = (pc.sides & 2) != 0;
        EstimateResult r;
        double factor = 1;
        // defMode 0 has the user attack only PCs that may defend, 1 has the user defend only
        // against PCs that may attack, and any other value uses whichever sides the PC allows.
        if (defMode == 0) {
            if (!mayDefend) continue;
            r = estimate(me, stat, EstimateOptions(numTests).summingLoss(), seed);
        } else if (defMode == 1) {
            if (!mayAttack) continue;
            r = estimate(stat, me, EstimateOptions(numTests).winsOfSecond().summingLoss(), seed);
        } else if (mayAttack && mayDefend) {
            // Each pair of battles has the user attack once and defend once.
            r = estimate(me, stat, EstimateOptions(numTests).alternating().checkingEvery(2).summingLoss(),
                         seed);
        } else if (mayAttack) {
            // With only one side allowed, the PC gets half the battles and half the weight.
            factor = 0.5;
            r = estimate(stat, me, EstimateOptions(numTests / 2).winsOfSecond().summingLoss(), seed);
        } else if (mayDefend) {
            factor = 0.5;
            r = estimate(me, stat, EstimateOptions(numTests / 2).summingLoss(), seed);
        } else {
            continue;
        }
        // The weight runs linearly from pcWeightA for the first PC to pcWeightB for the last: with
        // n = 5, i = 2 gets (A + B) / 2.
        const double positionWeight =
            n <= 1
                ? pcWeightA
                : static_cast<double>(i) / (n - 1) * static_cast<double>(pcWeightB - pcWeightA) + pcWeightA;
        const double v = factor * pc.weight * positionWeight * r.decisiveShare;
        if (print) printPcLine(i, pc, r, printCi);
        // A series drawn throughout has no lost battle to measure.
        const int decisive = r.battles - r.draws;
        // The margin is the mean over decisive battles, scaled by the same weight v as the rate.
        sums.add(r.winRate, decisive == 0 ? 0.0 : (r.lossMargin / decisive) * v, v);
    }
    return averageScore(sums, print);
}

EstimateResult estimateUserAgainst(const BStat& enemy) {
    // No loss margin is summed, and a null seed steps the global generator.
    if (isPc(enemy) && defMode == 1)
        return estimate(enemy, myStat, EstimateOptions(numTests).winsOfSecond(), nullptr);
    if (isPc(enemy) && defMode == 2)
        return estimate(myStat, enemy, EstimateOptions(numTests).alternating(), nullptr);
    const int w = prefixCombinations(enemy.role, enemy.auras);
    return estimate(myStat, enemy, EstimateOptions(numTests).cycles(w), nullptr);
}

EstimateResult estimatePair(const BStat& first, const BStat& second) {
    const int a = prefixCombinations(first.role, first.auras);
    const int b = prefixCombinations(second.role, second.auras);
    // The least common multiple lets both cycles end together: a = 4 and b = 6 give w = 12.
    const int w = a * b / gcd(a, b);
    return estimate(first, second, EstimateOptions(numTests).cycles(w), nullptr);
}
