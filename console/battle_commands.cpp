/*
 * Runs the battle commands named on the command line. Each reads its opponents with readEnemy; if
 * one fails it prints "Invalid enemy format" and stops, otherwise it fights one battle shown in
 * full or estimates a win rate. Single battles draw their prefix index from the global seed, so
 * repeating a command gives other prefixes.
 */
#include "console/battle_commands.h"

#include <cstdio>

#include "analysis/configuration.h"
#include "analysis/settings.h"
#include "analysis/winrate.h"
#include "console/data_checks.h"
#include "console/enemy.h"
#include "engine/battle.h"
#include "engine/prefixes.h"
#include "engine/rng.h"
#include "engine/tables.h"

namespace {

void invalidEnemy() {
    printf("Invalid enemy format\n");
}

void printWinner(const BattleResult& result) {
    printf("%s wins\n", result.winner == 0 ? "Attacker" : result.winner == 1 ? "Defender" : "Nobody");
}

}  // namespace

// Against a PC the user defends in defender mode ON.
void cmdSingleBattle(bool interactive) {
    BStat enemy{};
    if (!readEnemy(enemy)) return invalidEnemy();
    // The index runs from 0 to auraRandCount - 1, one value per prefix combination.
    int index = minstdStep(rseedGlobal) % auraRandCount;
    // Only defender mode ON against a non-NPC puts the user on the defending side; OFF, MIXED and
    // NPC opponents keep the user attacking.
    BattleResult result = (defMode == 1 && !isNpcRole(enemy.role))
                              ? calcBattle(enemy, myStat, true, index, nullptr, interactive)
                              : calcBattle(myStat, enemy, true, index, nullptr, interactive);
    printWinner(result);
}

// The index varies the prefix combinations of both sides.
void cmdVersusBattle(bool interactive) {
    BStat first{};
    BStat second{};
    if (!readEnemy(first) || !readEnemy(second)) return invalidEnemy();
    // The index covers every pair of combinations; with auraRandCount 4 it runs from 0 to 15.
    int index = minstdStep(rseedGlobal) % (auraRandCount * auraRandCount);
    printWinner(calcBattle(first, second, true, index, nullptr, interactive));
}

void cmdB() {
    BStat enemy{};
    if (!readEnemy(enemy)) return invalidEnemy();
    printWinRateLine(estimateUserAgainst(enemy));
}

void cmdVb() {
    BStat first{};
    BStat second{};
    if (!readEnemy(first) || !readEnemy(second)) return invalidEnemy();
    printWinRateLine(estimatePair(first, second));
}

void cmdBnpc() {
    // haveNpcData prints its own message, so the command just returns.
    if (!haveNpcData()) return;
    calcScoreNpc(myStat, true, true, nullptr);
}

void cmdBpc() {
    // The check also needs PCs on the side that defender mode sets against the user.
    if (!havePcDataForDefMode()) return;
    calcScorePc(myStat, true, true, nullptr);
}
