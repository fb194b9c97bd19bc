/*
 * Checks how prepared() turns an NPC record from npcOf into battle statistics for each NPC type,
 * and how prepareLiuStat then fills a LIU from its build code and a seed. The per-type tests fix
 * level-scaled values together with the fields derived from them: hp, shield, timing, sklPct and
 * crtPct. The LIU tests pack build codes with liuCode and read the seed back afterwards, to see
 * how many draws were taken and which field took which. prepareLiuStat must run after the
 * preparation, since the preparation leaves a LIU's combat fields at zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/npc_stats.h"
#include "engine/rng.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

// A LIU build code from its ten fields in text order; 3, 63 and 7 mark unknown fields.
int liuCode(int attack, int breach, int speed, int life, int defence, int extra, int hp, int shield, int patk,
            int matk) {
    // The first six fields are 2 bits wide, hp and shield 6 bits, and the two attack factors 3
    // bits. Nothing masks an argument, so a value too wide for its field spills into the next one.
    // For example, liuCode(0, 0, 0, 0, 3, 3, 0, 0, 0, 0) is 3 << 8 | 3 << 10 = 0xf00.
    return attack | breach << 2 | speed << 4 | life << 6 | defence << 8 | extra << 10 | hp << 12 |
           shield << 18 | patk << 24 | matk << 27;
}

// Thirty set bits, which puts every field of the code at its unknown marker.
constexpr int kAllUnknown = 0x3fffffff;

// Values scale with level, for example maxHp 200 per level. sklPct follows skl × 100 / (skl + 99),
// so skl 1 gives 100 / 100 = 1 and a skl of 10 gives 1000 / 109 = 9.
TEST(NpcStats, MuAtLevelsOneAndTen) {
    BStat one = prepared(npcOf(NPC_MU, 1));
    EXPECT_EQ(one.speed, 2);
    EXPECT_EQ(one.pdef, 2);
    EXPECT_EQ(one.maxHp, 200);
    EXPECT_EQ(one.maxShield, 30);
    EXPECT_EQ(one.skl, 1);
    EXPECT_EQ(one.crt, 1);
    EXPECT_EQ(one.sklPct, 1);
    EXPECT_EQ(one.crtPct, 1);

    BStat ten = prepared(npcOf(NPC_MU, 10));
    EXPECT_EQ(ten.maxHp, 2000);
    EXPECT_EQ(ten.maxShield, 300);
    EXPECT_EQ(ten.patk, 120);
    EXPECT_EQ(ten.matk, 20);
    EXPECT_EQ(ten.speed, 25);
    EXPECT_EQ(ten.pdef, 25);
    EXPECT_EQ(ten.mdef, 30);
    EXPECT_EQ(ten.sklPct, 9);
    EXPECT_EQ(ten.crtPct, 9);
}

// DENG keeps maxHp at 1 and crt at 0, and a crt of 0 gives crtPct 0 / 99 = 0.
TEST(NpcStats, DengAtLevelSeven) {
    BStat s = prepared(npcOf(NPC_DENG, 7));
    EXPECT_EQ(s.maxHp, 1);
    EXPECT_EQ(s.hp, 1);
    EXPECT_EQ(s.maxShield, 3500);
    EXPECT_EQ(s.shield, 3500);
    EXPECT_EQ(s.speed, 18);
    EXPECT_EQ(s.timing, 18);
    EXPECT_EQ(s.skl, 56);
    EXPECT_EQ(s.crt, 0);
    EXPECT_EQ(s.crtPct, 0);
}

// The chance formula truncates: 7 × 100 / 106 is 6.6, stored as 6.
TEST(NpcStats, Zhu2AtLevelThree) {
    BStat s = prepared(npcOf(NPC_ZHU2, 3));
    EXPECT_EQ(s.skl, 7);
    EXPECT_EQ(s.sklPct, 6);
    EXPECT_EQ(s.maxHp, 30);
    EXPECT_EQ(s.maxShield, 1200);
}

// The whole type table at level 7, where 5L/2 and 27L/10 truncate.
TEST(NpcStats, TypeTableAtLevelSeven) {
    // Each row pairs a field name, kept only for failure messages, with a pointer to a BStat
    // member, so one loop checks every field of every type.
    struct Row {
        const char* field;
        Stat BStat::*member;
        int value[10];  // MU ZHU DENG SHOU MU2 ZHU2 DENG2 SHOU2 YU2 HAO2
    } rows[] = {
        {"maxHp", &BStat::maxHp, {1400, 350, 1, 2100, 4200, 70, 1, 4200, 2800, 6300}},
        {"maxShield", &BStat::maxShield, {210, 0, 3500, 0, 4200, 2800, 6300, 0, 0, 0}},
        {"hpRecoverPct", &BStat::hpRecoverPct, {5, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
        {"shieldRecoverPct", &BStat::shieldRecoverPct, {0, 0, 5, 0, 0, 0, 0, 0, 0, 0}},
        {"patk", &BStat::patk, {84, 14, 1, 231, 210, 0, 1, 560, 210, 210}},
        {"matk", &BStat::matk, {14, 56, 1, 1, 210, 280, 1, 1, 0, 1}},
        {"speed", &BStat::speed, {17, 56, 18, 7, 21, 63, 21, 7, 56, 7}},
        {"pbrcPct", &BStat::pbrcPct, {30, 0, 0, 20, 50, 0, 0, 50, 80, 50}},
        {"pbrcAdd", &BStat::pbrcAdd, {7, 0, 0, 21, 14, 0, 0, 21, 14, 14}},
        {"mbrcPct", &BStat::mbrcPct, {0, 50, 30, 0, 50, 50, 50, 0, 0, 50}},
        {"mbrcAdd", &BStat::mbrcAdd, {0, 7, 7, 0, 14, 21, 21, 0, 0, 14}},
        {"skl", &BStat::skl, {7, 21, 56, 7, 14, 17, 56, 7, 7, 7}},
        {"crt", &BStat::crt, {7, 7, 0, 21, 14, 14, 0, 21, 28, 0}},
        {"crtBrcPct", &BStat::crtBrcPct, {10, 10, 0, 20, 0, 0, 0, 30, 0, 0}},
        {"lifeSteal", &BStat::lifeSteal, {0, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pdef", &BStat::pdef, {17, 7, 7, 35, 35, 28, 35, 56, 28, 42}},
        {"mdef", &BStat::mdef, {21, 7, 7, 21, 35, 28, 35, 56, 28, 42}},
        {"reflect", &BStat::reflect, {0, 0, 0, 40, 0, 0, 0, 30, 0, 80}},
    };
    // Type indices 0 to 9 follow the column order of value. Besides the table, each record must
    // hold its derived fields: hp and shield at their maxima, timing equal to speed, and both
    // chance percentages. For example, MU's skl of 7 gives 700 / 106 = 6.
    for (int type = 0; type < 10; ++type) {
        SCOPED_TRACE(npcName[type]);
        BStat s = prepared(npcOf(type, 7));
        EXPECT_EQ(s.role, type);
        EXPECT_EQ(s.level, 7);
        for (const Row& row : rows) EXPECT_EQ(s.*row.member, row.value[type]) << row.field;
        EXPECT_EQ(s.hp, s.maxHp);
        EXPECT_EQ(s.shield, s.maxShield);
        EXPECT_EQ(s.timing, s.speed);
        EXPECT_EQ(s.sklPct, s.skl * 100 / (s.skl + 99));
        EXPECT_EQ(s.crtPct, s.crt * 100 / (s.crt + 99));
    }
}

// In the MU, ZHU, SHOU and DENG cases the expected auras are the fourth npcOf argument times 5
// plus the third, e.g. 1 × 5 + 2 = 7 and 511 × 5 + 4 = 2559. The later types expect fixed values,
// and LIU must keep its build code unchanged.
TEST(NpcStats, AuraField) {
    struct Case {
        const char* name;
        NonPlayer npc;
        int auras;
    } cases[] = {
        {"MU_SHANG 10 2", npcOf(NPC_MU, 10, 2, 1), 7},
        {"ZHU 10 0", npcOf(NPC_ZHU, 10, 0, 0), 0},
        {"SHOU_BO_JUE 5 4", npcOf(NPC_SHOU, 5, 4, 0x102), 0x102 * 5 + 4},
        {"DENG with all nine prefixes", npcOf(NPC_DENG, 5, 4, 511), 2559},
        {"HAO2_SHANG 10 3", npcOf(NPC_HAO2, 10, 3, 1), 0x10007400},
        {"MU2", npcOf(NPC_MU2, 10, 4, 0x1ff), 0x1004b000},
        {"ZHU2", npcOf(NPC_ZHU2, 10), 0x10053200},
        {"DENG2", npcOf(NPC_DENG2, 10), 0x1000b080},
        {"SHOU2", npcOf(NPC_SHOU2, 10), 0x1000f000},
        {"YU2", npcOf(NPC_YU2, 10), 0x10053200},
        {"LIU keeps its build code", npcOf(NPC_LIU, 10, 0, 0x12345678 & kAllUnknown),
         0x12345678 & kAllUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prepared(c.npc).auras, c.auras);
    }
}

// Everything but the battle-time fields and the alias is overwritten, whatever the record held.
TEST(NpcStats, OverwritesAllButBattleFieldsAndAlias) {
    // The 0x5a fill makes anything the preparation skips show up as the pattern. patkPct and
    // matkPct keeping it shows they are left alone. Every listed field and all wish and amulet
    // entries must come back 0, while the alias pointer and the three flags must survive.
    for (int type = 0; type <= NPC_LIU; ++type) {
        SCOPED_TRACE(npcName[type]);
        BStat s;
        memset(static_cast<void*>(&s), 0x5a, sizeof s);
        s.alias = "kept";
        s.hpWishUsed = s.shieldWishUsed = s.firstHitDone = true;
        prepareNpcBStat(npcOf(type, 3, 1, 1), s);
        EXPECT_STREQ(s.alias, "kept");
        EXPECT_EQ(s.patkPct, 0x5a5a5a5a5a5a5a5a);
        EXPECT_EQ(s.matkPct, 0x5a5a5a5a5a5a5a5a);
        EXPECT_TRUE(s.hpWishUsed && s.shieldWishUsed && s.firstHitDone);
        for (Stat v : {s.hpRecoverAdd, s.hpHealCut, s.patkAdd, s.matkAdd, s.aatk, s.speedAdd, s.speedCutPct,
                       s.pdefAdd, s.mdefAdd, s.pdr, s.mdr, s.shieldRecoverAdd, s.shieldHealCut,
                       s.mysteryGears, s.roleState, s.houStack})
            EXPECT_EQ(v, 0);
        for (uint8_t w : s.wish) EXPECT_EQ(w, 0);
        for (uint8_t a : s.amulet) EXPECT_EQ(a, 0);
    }
}

TEST(NpcStats, LiuWaitsForItsBattle) {
    // Before prepareLiuStat runs, a LIU keeps its role, its level and its build code in auras.
    // Every combat field, including the derived hp, timing and percentages, stays 0.
    BStat s = prepared(npcOf(NPC_LIU, 300, 4, kAllUnknown));
    EXPECT_EQ(s.role, NPC_LIU);
    EXPECT_EQ(s.level, 300);
    EXPECT_EQ(s.auras, kAllUnknown);
    for (int v : {s.hp, s.maxHp, s.patk, s.matk, s.speed, s.timing, s.skl, s.sklPct, s.crt, s.crtPct, s.pdef,
                  s.mdef, s.shield, s.maxShield, s.pbrcPct, s.reflect})
        EXPECT_EQ(v, 0);
}

// Prepares a LIU whose auras hold code, then lets prepareLiuStat fill it. seed is advanced in
// place, so callers read it back to count the draws.
BStat liu(int code, int level, int& seed) {
    BStat s = prepared(npcOf(NPC_LIU, level, 0, code));
    prepareLiuStat(s, &seed);
    return s;
}

// Code 0 marks every field as known at value 0, so no draw is taken and the seed stays 12345.
TEST(LiuStats, FullyKnownCodeZero) {
    int seed = 12345;
    BStat s = liu(0, 10, seed);
    EXPECT_EQ(seed, 12345);
    EXPECT_EQ(s.patk, 840);
    EXPECT_EQ(s.matk, 28);
    EXPECT_EQ(s.pbrcPct, 20);
    EXPECT_EQ(s.mbrcPct, 20);
    EXPECT_EQ(s.pbrcAdd, 20);
    EXPECT_EQ(s.mbrcAdd, 20);
    EXPECT_EQ(s.skl, 40);
    EXPECT_EQ(s.crt, 10);
    EXPECT_EQ(s.lifeSteal, 10);
    EXPECT_EQ(s.speed, 60);
    EXPECT_EQ(s.maxHp, 2800);
    EXPECT_EQ(s.hp, 2800);
    EXPECT_EQ(s.maxShield, 2800);
    EXPECT_EQ(s.shield, 2800);
    EXPECT_EQ(s.hpRecoverPct, 10);
    EXPECT_EQ(s.shieldRecoverPct, 10);
    EXPECT_EQ(s.pdef, 60);
    EXPECT_EQ(s.mdef, 20);
    EXPECT_EQ(s.reflect, 10);
    EXPECT_EQ(s.aatk, 0);
    EXPECT_EQ(s.auras, 0xd33200);
    // The battle set-up derives these.
    EXPECT_EQ(s.sklPct, 0);
    EXPECT_EQ(s.crtPct, 0);
    EXPECT_EQ(s.timing, 0);
}

// Each field holds its largest known value: 2 where 3 means unknown, 40 for hp and shield, and 4
// for the attack factors. With nothing unknown, the seed stays at 1.
TEST(LiuStats, EveryFieldTwoAtItsMaximum) {
    int seed = 1;
    BStat s = liu(liuCode(2, 2, 2, 2, 2, 2, 40, 40, 4, 4), 100, seed);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(s.matk, 9600);
    EXPECT_EQ(s.patk, 320);
    EXPECT_EQ(s.aatk, 1984);
    EXPECT_EQ(s.maxShield, 192000);
    EXPECT_EQ(s.shield, 192000);
    EXPECT_EQ(s.maxHp, 3200);
    EXPECT_EQ(s.hp, 3200);
    EXPECT_EQ(s.pbrcPct, 70);
    EXPECT_EQ(s.mbrcPct, 70);
    EXPECT_EQ(s.skl, 100);
    EXPECT_EQ(s.crt, 100);
    EXPECT_EQ(s.crtBrcPct, 30);
    EXPECT_EQ(s.lifeSteal, 10);
    EXPECT_EQ(s.speed, 100);
    EXPECT_EQ(s.hpRecoverPct, 0);
    EXPECT_EQ(s.pdef, 200);
    EXPECT_EQ(s.mdef, 200);
    EXPECT_EQ(s.reflect, 40);
    EXPECT_EQ(s.auras,
              AURA_BI | AURA_MO | AURA_DUN | AURA_E | AURA_CI | AURA_ZHI | AURA_FEI | AURA_BO | AURA_JUE);
}

// All ten fields are unknown, so each takes one draw from state 1, and the state ends at
// 1596680831.
TEST(LiuStats, AllUnknownDrawsTenTimesFromStateOne) {
    int seed = 1;
    BStat s = liu(kAllUnknown, 10, seed);
    EXPECT_EQ(seed, 1596680831);
    EXPECT_EQ(s.matk, 870);
    EXPECT_EQ(s.patk, 32);
    EXPECT_EQ(s.skl, 10);
    EXPECT_EQ(s.crt, 40);
    EXPECT_EQ(s.lifeSteal, 60);
    EXPECT_EQ(s.speed, 10);
    EXPECT_EQ(s.maxShield, 16860);
    EXPECT_EQ(s.maxHp, 298);
    EXPECT_EQ(s.pdef, 20);
    EXPECT_EQ(s.mdef, 20);
    EXPECT_EQ(s.reflect, 40);
    EXPECT_EQ(s.auras, AURA_BO | AURA_HONG | AURA_HOU | AURA_DUN | AURA_ZHI | AURA_CI | AURA_E | AURA_JUE);
}

// From state 1 the draws are 48271 (1 mod 3) then 182605794 (0 mod 3): which field gets which shows the
// order, and the state shows that a known field draws nothing.
TEST(LiuStats, UnknownFieldsDrawInOrder) {
    int seed = 1;
    BStat s = liu(liuCode(0, 0, 0, 0, 3, 3, 0, 0, 0, 0), 10, seed);
    EXPECT_EQ(seed, 182605794);
    EXPECT_EQ(s.pdef, 20);  // defence profile 1
    EXPECT_EQ(s.mdef, 60);
    EXPECT_EQ(s.auras & (AURA_SHANG | AURA_WU | AURA_E), AURA_SHANG);  // extra pair 0

    seed = 1;
    // Breach takes the first draw, giving profile 1, and speed takes the second, giving profile 0,
    // so breach is drawn before speed.
    s = liu(liuCode(0, 3, 3, 0, 0, 0, 0, 0, 0, 0), 10, seed);
    EXPECT_EQ(seed, 182605794);
    EXPECT_EQ(s.crt, 40);    // breach profile 1
    EXPECT_EQ(s.speed, 60);  // speed profile 0
    EXPECT_EQ(s.lifeSteal, 10);

    // 48271 is 14 mod 41 and 182605794 is 35 mod 41.
    seed = 1;
    // The hp field takes 14 and the shield field takes 35, so hp is drawn before shield.
    s = liu(liuCode(0, 0, 0, 0, 0, 0, 63, 63, 0, 0), 10, seed);
    EXPECT_EQ(seed, 182605794);
    EXPECT_EQ(s.maxHp, 2940);
    EXPECT_EQ(s.maxShield, 3150);

    // A lone unknown attack factor takes the first draw: 48271 is 1 mod 5.
    seed = 1;
    // Attack 1 and patk 0 are both known, so only matk draws, and the state moves once to 48271.
    s = liu(liuCode(1, 0, 0, 0, 0, 0, 0, 0, 0, 7), 10, seed);
    EXPECT_EQ(seed, 48271);
    EXPECT_EQ(s.matk, 3 * 29 * 10);
    EXPECT_EQ(s.patk, 28);
}

// Huge levels wrap; nothing may misbehave, whatever the type.
TEST(NpcStats, HugeLevelsPrepareForEveryType) {
    // At these levels the per-level products leave the int range. The checks ask only that level
    // is kept and that hp equals maxHp; for LIU, the draw path also runs, starting from seed
    // 2147483646.
    for (int level : {100000000, INT_MAX}) {
        for (int type = 0; type <= NPC_LIU; ++type) {
            SCOPED_TRACE(npcName[type]);
            BStat s = prepared(npcOf(type, level, 4, type == NPC_LIU ? kAllUnknown : 0x1ff));
            EXPECT_EQ(s.level, level);
            EXPECT_EQ(s.hp, s.maxHp);
            if (type == NPC_LIU) {
                int seed = 2147483646;
                prepareLiuStat(s, &seed);
                EXPECT_EQ(s.hp, s.maxHp);
            }
        }
    }
}

}  // namespace
