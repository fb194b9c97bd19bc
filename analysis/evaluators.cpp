#include "analysis/evaluators.h"

#include "analysis/configuration.h"
#include "analysis/winrate.h"
#include "engine/pc_stats.h"

double AttrEval::getWinRate(const AttrScore&) const {
    return -1.0;
}

double AttrEval::getProfit(const AttrScore&) const {
    return -1.0;
}

Player playerForKey(const AttrKey& key) {
    Player player = myself;
    for (int i = 0; i < 6; ++i) player.attr[i] = key.attr[i];
    for (int k = 0; k < 4; ++k) player.gear[k] = gears[k][key.gearIndex[k]];
    player.auraMask = key.auraMask;
    return player;
}

namespace {

// The build's battles all run on one state taken from the key, so its score does not depend on the
// thread that evaluates it or on what was evaluated before.
AttrScore scoreKey(const AttrKey& key, bool print, AttrScore (*score)(const BStat&, bool, bool, int*)) {
    BStat stat{};
    preparePcBStat(playerForKey(key), stat);
    int seed = attrKeySeed(key);
    return score(stat, print, false, &seed);
}

}  // namespace

bool AttrEvalWinRate::isBest(const AttrScore& score) const {
    return score.primary == 1.0;
}

double AttrEvalWinRate::getWinRate(const AttrScore& score) const {
    return score.primary;
}

AttrScore AttrEvalNpc::eval(const AttrKey& key, bool print) const {
    return scoreKey(key, print, calcScoreNpc);
}

AttrScore AttrEvalPc::eval(const AttrKey& key, bool print) const {
    return scoreKey(key, print, calcScorePc);
}
