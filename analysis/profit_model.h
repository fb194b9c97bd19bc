// The levelling model of the "al" command: a three-state chain over threshold levels, its costs in AP
// and its payouts.
#pragma once

#include "analysis/attr_key.h"

// Win rates per level 0..96: the six NPC kinds, then their weighted average.
struct LevelRow {
    static constexpr int kKinds = 6;         // MU2 ZHU2 DENG2 SHOU2 YU2 HAO2, npcName 4..9
    static constexpr int kAverage = kKinds;  // the column of the weighted average
    double rate[kKinds + 1];
};

// The chain at one threshold: per state (0..2 levels below the threshold) and next state, the
// transition probabilities, the probability-weighted AP costs and payouts, and the long-run share of
// each state.
struct LevelChain {
    double p[3][3];
    double cost[3][3];
    double payout[3][3];
    double pi[3];
};

LevelChain levelChain(const LevelRow table[97], int threshold, int rankSquare);

// The long-run payout per 100 AP at threshold level T, from the averages of rows T - 5 .. T.
double levelProfit(const LevelRow table[97], int threshold, int rankSquare);

// The best threshold for the rows first..last: {profit, T}, or {0, 0} when no threshold is computed.
AttrScore bestThreshold(const LevelRow table[97], int first, int last, int rankSquare);
