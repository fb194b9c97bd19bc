// The "al" command: the build that earns the most per 100 AP while levelling against six NPC kinds.
#pragma once

#include "analysis/evaluators.h"

struct AttrEvalLevel : AttrEval {
    int rankSquare;       // E, the square of the rank number 1..12
    int npcBaseLevel[6];  // MU2 ZHU2 DENG2 SHOU2 YU2 HAO2

    AttrScore eval(const AttrKey& key, bool print) const override;
    bool isBest(const AttrScore& score) const override;
    double getProfit(const AttrScore& score) const override;
};

// Win rates per level 0..96: six NPC kinds, then their average.
struct LevelRow {
    double rate[7];
};

// The long-run payout per 100 AP at threshold level T, from the averages p(T - 5) .. p(T).
double levelProfit(const LevelRow table[97], int threshold, int rankSquare);

// The best threshold for the rows first..last: {profit, T}, or {0, 0} when none pays.
AttrScore bestThreshold(const LevelRow table[97], int first, int last, int rankSquare);

void cmdAl();
