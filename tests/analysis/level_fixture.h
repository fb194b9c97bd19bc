// Test fixtures of the level table: a user given by statistics that always wins, loses or draws
// against the six kinds.
#pragma once

#include "engine/prefixes.h"
#include "engine/records.h"
#include "engine/tables.h"
#include "tests/analysis/search_fixture.h"

constexpr int kStatForm = 1 << 29;

// A PC given by its statistics; everything not named is 0.
inline BStat statPc(int aatk, int maxHp, int speed) {
    BStat s{};
    s.role = ROLE_MO;
    s.level = 100;
    s.aatk = aatk;
    s.maxHp = s.hp = maxHp;
    s.speed = s.timing = speed;
    s.auras = kStatForm;
    return s;
}

// Fights the six kinds at level 1 (every base level 1). Absolute damage 1000 takes any of them
// through its DI cap in at most four blows, and the PC, far faster, is hit only where REN lets the
// NPC in; its 1000000 HP outlast every blow and reflection.
inline BStat alwaysWins() {
    return statPc(1000, 1000000, 1000);
}

// 1 HP, no speed: every kind strikes first and at least 1 damage gets through.
inline BStat alwaysLoses() {
    return statPc(0, 1, 0);
}

// No damage of its own (no attack, no shield for the MO skill to draw on), and so fast that the two
// kinds with XIAO never act within 100 actions: every battle runs out drawn.
inline BStat alwaysDraws() {
    return statPc(0, 100000000, 1000);
}

struct LevelEvalTest : ::testing::Test {
    SearchGlobalsGuard guard;
    BStat pcStat{};

    static void SetUpTestSuite() { buildPrefixTables(); }
    void SetUp() override {
        numTests = 5;
        ciTest = 0;
        startLevel = 0;
    }
    // The user becomes the PC given by these statistics.
    void useStat(const BStat& stat) {
        pcStat = stat;
        myself = userPc(1, 1);
        myself.fixedStat = &pcStat;
    }
};
