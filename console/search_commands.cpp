#include "console/search_commands.h"

#include <cstdio>

#include "analysis/level_profit.h"
#include "analysis/pc_record.h"
#include "analysis/rank.h"
#include "analysis/search.h"
#include "analysis/seeds.h"
#include "analysis/settings.h"
#include "analysis/winrate.h"
#include "console/command_line.h"
#include "console/data_checks.h"
#include "engine/pc_stats.h"
#include "engine/tables.h"

namespace {

constexpr int kMinBaseLevel = 1;
constexpr int kMaxBaseLevel = 4000;

// Rank words in rank order; the rank number is the index plus one.
const char* const kRankWords[12] = {"C", "CC", "CCC", "B", "BB", "BBB", "A", "AA", "AAA", "S", "SS", "SSS"};

// 0 for a word that names no rank.
int rankNumber(const char* word) {
    return nameIndex(word, kRankWords) + 1;
}

// Runs the search and prints what every search command prints first: "Calculation Interrupted" after
// an interruption, then "No Result" (false) or the result head (true, with best set).
bool searchAndPrintHead(const AttrEval& eval, AttrPair& best) {
    best = calcAttr(eval);
    // A search that did not fit has said so in its line.
    if (lastSearchMemory == SearchMemory::Refused) return false;
    if (lastSearchMemory == SearchMemory::RanOut) printf("Out of memory: the search stopped early\n");
    if (signalCatch) printf("Calculation Interrupted\n");
    if (best.second.primary == -1.0) {
        printf("No Result\n");
        return false;
    }
    printResultHead(best.first);
    return true;
}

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
    if (!haveNpcData()) return;
    AttrEvalNpc eval;
    searchAndReport(eval, calcScoreNpc);
}

void cmdApc() {
    if (!havePcDataForDefMode()) return;
    AttrEvalPc eval;
    searchAndReport(eval, calcScorePc);
}

void cmdAl() {
    const char* word = nextToken();
    const int rank = word ? rankNumber(word) : 0;
    if (rank == 0) {
        printf("Invalid parameters\n");
        return;
    }
    AttrEvalLevel eval;
    eval.rankSquare = rank * rank;
    for (int& base : eval.npcBaseLevel) {
        const char* token = nextToken();
        int level = 0;
        if (!token || !parseIntArg(token, level) || level < kMinBaseLevel || level > kMaxBaseLevel) {
            printf("Invalid parameters\n");
            return;
        }
        base = level;
    }

    AttrPair best;
    if (!searchAndPrintHead(eval, best)) return;
    // On the build's own seed the profit printed equals the one the search found.
    eval.eval(best.first, true);
}

void cmdRank() {
    if (!havePcData()) return;
    calcRank();
}
