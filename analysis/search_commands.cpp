// The "anpc" and "apc" commands: the best build against every configured NPC or PC, printed as a PC
// record to paste into the configuration, then its table of win rates.
#include <cstdio>

#include "analysis/search.h"
#include "analysis/winrate.h"
#include "console/settings.h"
#include "engine/pc_stats.h"

namespace {

using ScoreFunction = AttrScore (*)(const BStat&, bool, bool, int*);

void searchAndReport(const AttrEval& eval, ScoreFunction score) {
    AttrPair best;
    if (!searchAndPrintHead(eval, best)) return;
    // The build's own seed and the same settings replay the search's battles, so the average printed
    // here is the score the search found.
    BStat stat{};
    preparePcBStat(playerForKey(best.first), stat);
    int seed = attrKeySeed(best.first);
    score(stat, true, false, &seed);
}

}  // namespace

void cmdAnpc() {
    if (npcEnemy.empty()) {
        printf("No NPC data in config file\n");
        return;
    }
    AttrEvalNpc eval;
    searchAndReport(eval, calcScoreNpc);
}

void cmdApc() {
    if (pcEnemy.empty()) {
        printf("No PC data in config file\n");
        return;
    }
    if (defMode == 0 && pcDefCount == 0) {
        printf("No defence PC data in config file\n");
        return;
    }
    if (defMode == 1 && pcAtkCount == 0) {
        printf("No attack PC data in config file\n");
        return;
    }
    AttrEvalPc eval;
    searchAndReport(eval, calcScorePc);
}
