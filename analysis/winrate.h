// Win rates by repeated battles, with 95% confidence intervals.
#pragma once

#include "analysis/attr_key.h"
#include "engine/records.h"

// The 95% Wilson score interval of k successes in n trials, as fractions.
void ci(int k, int n, double& lo, double& hi);

// In interval mode an estimate stops at the first check point at or after this many battles.
constexpr int kBattleCap = 100000000;

// One estimate between two prepared records.
struct EstimateResult {
    int battles;  // N, the battles fought
    int wins;
    int draws;
    double lossMargin;     // over lost battles, the sum of 1 - remaining (only when asked for)
    double winRate;        // wins / (N - draws); 0.5 when every battle was drawn
    double decisiveShare;  // (N - draws) / N; 0 when every battle was drawn
};

// How one estimate runs: a number of battles of the first record against the second, counting the
// first record's wins, then what a call changes, for example
// EstimateOptions(numTests).cycles(w).summingLoss().
struct EstimateOptions {
    int count;               // battles, rounded up to whole cycles
    int cycle = 1;           // prefix combinations the battle numbers run through
    int checkEvery = 1;      // interval mode tests its stop rule at the multiples of this battle number
    int winValue = 0;        // the winner value counted as a win
    bool alternate = false;  // odd auraIndex battles swap the records and so count the other winner
    bool sumLoss = false;    // sum the loss margin of the lost battles

    explicit EstimateOptions(int battles) : count(battles) {}

    // Whole cycles of w combinations, the stop rule tested after each.
    EstimateOptions& cycles(int w) {
        cycle = w;
        checkEvery = w;
        return *this;
    }
    EstimateOptions& checkingEvery(int battles) {
        checkEvery = battles;
        return *this;
    }
    // The second record's wins are counted.
    EstimateOptions& winsOfSecond() {
        winValue = 1;
        return *this;
    }
    EstimateOptions& alternating() {
        alternate = true;
        return *this;
    }
    EstimateOptions& summingLoss() {
        sumLoss = true;
        return *this;
    }
};

// The shared estimation loop. Battle j = 1, 2, ... is calcBattle(first, second) with auraIndex j - 1,
// or calcBattle(second, first) for the swapped battles of an alternating estimate. Interval mode
// when ciTest > 0. Every draw steps *seed (rseedGlobal when null).
EstimateResult estimate(const BStat& first, const BStat& second, const EstimateOptions& options, int* seed);

// The loop behind estimate, for any way of fighting: fight(auraIndex) returns one battle's result.
// `threshold` is the interval width to get below, 0 for a fixed number of battles.
template <class Fight>
EstimateResult estimateLoop(Fight&& fight, const EstimateOptions& options, double threshold) {
    const int winValue = options.winValue;
    const int cycle = options.cycle;
    const int count = options.count;
    const int checkEvery = options.checkEvery;
    const bool alternate = options.alternate;
    const bool sumLoss = options.sumLoss;
    const bool interval = threshold > 0;
    const int planned = cycle * ((count - 1) / cycle + 1);
    int j = 0;
    int wins = 0;
    int draws = 0;
    double lossMargin = 0;
    int untilCheck = checkEvery;
    while (interval || j < planned) {
        BattleResult result = fight(j);
        ++j;
        // Battle j has auraIndex j - 1; the odd ones of an alternating series swap the sides.
        const int win = (alternate && (j & 1) == 0) ? 1 - winValue : winValue;
        if (result.winner == win) {
            ++wins;
        } else if (result.winner == 2) {
            ++draws;
        } else if (sumLoss) {
            lossMargin += 1 - result.remaining;
        }
        if (interval && --untilCheck == 0) {
            untilCheck = checkEvery;
            // A draw counts as half a win here only; an odd draw's half is dropped.
            double lo, hi;
            ci(wins + draws / 2, j, lo, hi);
            if (threshold > hi - lo || j >= kBattleCap) break;
        }
    }
    EstimateResult r;
    r.battles = j;
    r.wins = wins;
    r.draws = draws;
    r.lossMargin = lossMargin;
    const int decisive = j - draws;
    r.winRate = decisive == 0 ? 0.5 : static_cast<double>(wins) / decisive;
    r.decisiveShare = decisive == 0 ? 0.0 : static_cast<double>(decisive) / j;
    return r;
}

// The weighted average win rate and loss margin of `me` against every configured NPC / PC.
AttrScore calcScoreNpc(const BStat& me, bool print, bool printCi, int* seed);
AttrScore calcScorePc(const BStat& me, bool print, bool printCi, int* seed);

// The user's win rate against one opponent on the main thread's generator state: against a PC the
// user attacks, defends or alternates as defender mode says; NPC prefix combinations run in whole cycles.
EstimateResult estimateUserAgainst(const BStat& enemy);

// The first record's win rate against the second, their prefix combinations cycled together.
EstimateResult estimatePair(const BStat& first, const BStat& second);

// "Win Rate : ..." with the interval, over the battles that were not drawn.
void printWinRateLine(const EstimateResult& r);
