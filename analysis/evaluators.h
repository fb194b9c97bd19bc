// How the search scores a candidate build.
#pragma once

#include "analysis/attr_key.h"
#include "engine/records.h"

struct AttrEval {
    virtual AttrScore eval(const AttrKey& key, bool print) const = 0;
    virtual bool isBest(const AttrScore& score) const = 0;
    virtual double getWinRate(const AttrScore& score) const;  // -1 when the evaluator has none
    virtual double getProfit(const AttrScore& score) const;   // -1 when the evaluator has none
};

// The user's PC with the key's attributes, gear and auras; everything else from myself.
Player playerForKey(const AttrKey& key);

// A build scored by its weighted average win rate; one that wins every battle cannot be beaten.
struct AttrEvalWinRate : AttrEval {
    bool isBest(const AttrScore& score) const override;
    double getWinRate(const AttrScore& score) const override;
};

// Against every configured NPC.
struct AttrEvalNpc : AttrEvalWinRate {
    AttrScore eval(const AttrKey& key, bool print) const override;
};

// Against every configured PC, attacking, defending or both as defender mode says.
struct AttrEvalPc : AttrEvalWinRate {
    AttrScore eval(const AttrKey& key, bool print) const override;
};
