// Win rates by repeated battles, with 95% confidence intervals.
#pragma once

#include "analysis/attr_key.h"
#include "engine/records.h"

// The 95% Wilson score interval of k successes in n trials, as fractions.
void ci(int k, int n, double& lo, double& hi);

// One estimate between two prepared records.
struct EstimateResult {
    int battles;          // N, the battles fought
    int wins;
    int draws;
    double lossMargin;    // over lost battles, the sum of 1 - remaining (only when asked for)
    double winRate;       // wins / (N - draws); 0.5 when every battle was drawn
    double decisiveShare; // (N - draws) / N; 0 when every battle was drawn
};

// The shared estimation loop. Battle j = 1, 2, ... is calcBattle(first, second) with auraIndex j - 1;
// with `alternate`, odd auraIndex battles are calcBattle(second, first) and count a win when the
// second record wins. `count` battles rounded up to whole cycles of `cycle`; in interval mode
// (ciTest > 0) the stop rule is tested at every battle number that is a multiple of `checkEvery`.
EstimateResult estimate(const BStat& first, const BStat& second, int winValue, int cycle, int count,
                        int checkEvery, bool alternate, bool sumLoss, int* seed);

// The weighted average win rate and loss margin of `me` against every configured NPC / PC.
AttrScore calcScoreNpc(const BStat& me, bool print, bool printCi, int* seed);
AttrScore calcScorePc(const BStat& me, bool print, bool printCi, int* seed);

// The commands; each reads its arguments from the current command line.
void cmdB();
void cmdVb();
void cmdBnpc();
void cmdBpc();
