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

struct AttrEvalNpc : AttrEval {
    AttrScore eval(const AttrKey& key, bool print) const override;
    bool isBest(const AttrScore& score) const override;
    double getWinRate(const AttrScore& score) const override;
};

struct AttrEvalPc : AttrEval {
    AttrScore eval(const AttrKey& key, bool print) const override;
    bool isBest(const AttrScore& score) const override;
    double getWinRate(const AttrScore& score) const override;
};
