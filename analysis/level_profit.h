// The level evaluator: the build that earns the most per 100 AP while levelling against six NPC kinds.
#pragma once

#include "analysis/evaluators.h"
#include "analysis/profit_model.h"

struct AttrEvalLevel : AttrEval {
    int rankSquare;       // E, the square of the rank number 1..12
    int npcBaseLevel[6];  // MU2 ZHU2 DENG2 SHOU2 YU2 HAO2

    AttrScore eval(const AttrKey& key, bool print) const override;
    bool isBest(const AttrScore& score) const override;
    double getProfit(const AttrScore& score) const override;
};
