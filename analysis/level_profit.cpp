#include "analysis/level_profit.h"

#include <cstdio>

#include "analysis/settings.h"
#include "analysis/winrate.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/tables.h"

namespace {

constexpr int kTopLevel = 95;
constexpr int kTopLevelSss = 96;  // only rank SSS levels up to 96
constexpr int kSssSquare = 144;
constexpr double kStopRate = 0.2;  // the table ends at the first level won less often than this

void printLevelRow(int level, const LevelRow& row) {
    printf("%02d:", level);
    for (int j = 0; j < LevelRow::kKinds; ++j) printf(" %7.3lf%%", row.rate[j] * 100);
    printf(" %7.3lf%%\n", row.rate[LevelRow::kAverage] * 100);
}

}  // namespace

AttrScore AttrEvalLevel::eval(const AttrKey& key, bool print) const {
    BStat pc{};
    preparePcBStat(playerForKey(key), pc);
    // Every battle of the build draws from its own seed, whichever thread evaluates it.
    int seed = attrKeySeed(key);

    const int first = startLevel;
    const int top = rankSquare == kSssSquare ? kTopLevelSss : kTopLevel;
    LevelRow table[97];
    int last = top;
    for (int lv = first; lv <= top; ++lv) {
        LevelRow& row = table[lv];
        double rateSum = 0;
        double weightSum = 0;
        for (int j = 0; j < LevelRow::kKinds; ++j) {
            // The NPCs grow with the player: a third of the base level more for every 100 levels.
            NonPlayer npc{NPC_MU2 + j, (lv + 300) * npcBaseLevel[j] / 300, 0, 0};
            BStat enemy{};
            prepareNpcBStat(npc, enemy);
            const EstimateResult r = estimate(pc, enemy, EstimateOptions(numTests), &seed);
            row.rate[j] = r.winRate;
            rateSum += r.winRate * r.decisiveShare;
            weightSum += r.decisiveShare;
        }
        // A row drawn throughout says nothing either way.
        row.rate[LevelRow::kAverage] = weightSum == 0 ? 0.5 : rateSum / weightSum;
        if (row.rate[LevelRow::kAverage] < kStopRate) {
            last = lv;
            break;
        }
    }

    const AttrScore score = bestThreshold(table, first, last, rankSquare);
    if (print) {
        printf(" ");
        for (int j = 0; j < LevelRow::kKinds; ++j) printf("%9s", npcName[NPC_MU2 + j]);
        printf("    Average\n");
        // A kept threshold T shows the rows T - 6 .. T: the six its chain reads, T - 5 .. T, and the one
        // below them. Without one, the whole short table.
        const int threshold = static_cast<int>(score.secondary);
        const bool profit = threshold > 0;
        const int from = profit ? threshold - 6 : first;
        const int to = profit ? threshold : last;
        for (int lv = from; lv <= to; ++lv) printLevelRow(lv, table[lv]);
        printf("\n");
        if (profit) {
            printf("Average Profit(100 AP): %.3lf\n", score.primary);
            printf("Threshold Level: %d\n", threshold);
        } else {
            printf("No Profit\n");
        }
    }
    return score;
}

bool AttrEvalLevel::isBest(const AttrScore&) const {
    // No profit is so high that a better one cannot exist.
    return false;
}

double AttrEvalLevel::getProfit(const AttrScore& score) const {
    return score.primary;
}
