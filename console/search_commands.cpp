#include "console/search_commands.h"

#include <cstdio>

#include "analysis/evaluators.h"
#include "analysis/level_profit.h"
#include "analysis/pc_record.h"
#include "analysis/rank.h"
#include "analysis/search.h"
#include "analysis/seeds.h"
#include "analysis/settings.h"
#include "console/command_line.h"
#include "console/data_checks.h"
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

// Runs the search and prints "Out of memory: the search stopped early" when memory ran out during it,
// "Calculation Interrupted" after an interruption, then "No Result" or the best build: its head, then
// its own evaluation printed in full. On the build's own seed that replays the search's battles, so
// the figure printed is the score the search found.
void searchAndReport(const AttrEval& eval) {
    const AttrPair best = calcAttr(eval);
    // A search that did not fit has said so in its line.
    if (lastSearchMemory == SearchMemory::Refused) return;
    if (lastSearchMemory == SearchMemory::RanOut) printf("Out of memory: the search stopped early\n");
    if (signalCatch) printf("Calculation Interrupted\n");
    if (best.second.primary == -1.0) {
        printf("No Result\n");
        return;
    }
    printResultHead(best.first);
    eval.eval(best.first, true);
}

}  // namespace

void cmdAnpc() {
    if (!haveNpcData()) return;
    searchAndReport(AttrEvalNpc());
}

void cmdApc() {
    if (!havePcDataForDefMode()) return;
    searchAndReport(AttrEvalPc());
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
    searchAndReport(eval);
}

void cmdRank() {
    if (!havePcData()) return;
    calcRank();
}
