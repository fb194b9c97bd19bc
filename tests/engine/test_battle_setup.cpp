// The battle set-up: prefix combinations and LIU builds, the mutual reduction, the per-side rules and
// the revMul rule of records given by their statistics.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "engine/npc_stats.h"
#include "tests/engine/test_battle_fixtures.h"

namespace {

// revMul returns the largest value b with b × x below a + 1 in exact arithmetic. For 100 and 1.15,
// 87 × 1.15 = 100.05 and 88 × 1.15 = 101.2, so the result is 87. For 3 and 0.3, 10 through 13 all
// stay below 4, and 13 is returned. A negative a mirrors the positive result, and zero stays zero.
TEST(RevMul, UndoesATruncatedMultiplication) {
    struct Case {
        Stat a;
        double x;
        Stat expected;
    } cases[] = {
        {100, 1.15, 87},
        {3, 0.3, 13},
        {0, 1.3, 0},
        {115, 1.15, 100},
        {130, 1.3, 100},
        {-100, 1.15, -87},
        {300, 0.3, 1003},  // 1000..1003 all truncate to 300
        // Near the int limit, and a multiplier beyond it.
        {INT_MAX, 1.3, 1651910498},
        {INT_MAX, 0.3, 7158278826},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.x);
        // The last two cases need Stat to hold values past the int range. INT_MAX / 0.3 is about
        // 7158278823.3, and 7158278826 is the largest value whose product with 0.3 stays below
        // INT_MAX + 1.
        EXPECT_EQ(revMul(c.a, c.x), c.expected);
    }
}

// The amount taken off each side fits (sum of both sides' values × rateA + rateB / 2) / rateB,
// computed wider than int, and a side never goes below zero. With 3 and 10, values 100 and 200
// lose (900 + 5) / 10 = 90 each, leaving 10 and 110. Values 5 and 500 lose (1515 + 5) / 10 = 152,
// leaving 0 and 348.
TEST(BattleSetUp, MutualReductionOfSkillAndCritical) {
    struct Case {
        const char* name;
        int rateA, rateB;
        int value0, value1;
        int left0, pct0, left1, pct1;
    } cases[] = {
        {"defaults take 30% of the sum, rounded", 3, 10, 100, 200, 10, 9, 110, 52},
        {"a reduction of at least the value leaves nothing", 3, 10, 5, 500, 0, 0, 348, 77},
        {"no reduction recomputes the chance", 0, 10, 99, 1000, 99, 50, 1000, 90},
        {"half of the sum", 1, 2, 100, 300, 0, 0, 100, 50},
        // Rates whose product with the sum leaves the int range.
        {"the largest rates are the rate 1/1", INT_MAX, INT_MAX, 100, 100, 0, 0, 0, 0},
        // (90,000 x 1,000,000,000 + 1,000,000,000) / 2,000,000,000 = 45,000 off each
        {"a product of rate and sum beyond the int range", 1000000000, 2000000000, 50000, 40000, 5000, 98, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets both rates for its own run. A rateA of 0 gives no reduction, yet the
        // chances are still recomputed from the values.
        ScopedSetting<int> a(reduceRateA, c.rateA), b(reduceRateB, c.rateB);
        BStat x = fighter(), o = fighter();
        // Skill and critical get the same value, so one row checks that both fields are reduced
        // and given new chances the same way.
        x.skl = x.crt = c.value0;
        o.skl = o.crt = c.value1;
        x.sklPct = x.crtPct = o.sklPct = o.crtPct = 77;  // prepared chances are replaced
        int seed = 1;
        Battle battle;
        setUpBattle(battle, x, o, 0, &seed, false, false);
        EXPECT_EQ(battle.side[0].skl, c.left0);
        EXPECT_EQ(battle.side[0].sklPct, c.pct0);
        EXPECT_EQ(battle.side[1].skl, c.left1);
        EXPECT_EQ(battle.side[1].sklPct, c.pct1);
        EXPECT_EQ(battle.side[0].crt, c.left0);
        EXPECT_EQ(battle.side[0].crtPct, c.pct0);
        EXPECT_EQ(battle.side[1].crt, c.left1);
        EXPECT_EQ(battle.side[1].crtPct, c.pct1);
    }
}

// One field of one side after the set-up.
struct Expect {
    int side;
    // A pointer to the Stat member checked, read through battle.side[side].
    Stat BStat::*field;
    int value;
};

// A named case: setup edits two fresh 1000-HP fighters, the set-up runs, then each Expect is
// checked.
struct SideCase {
    const char* name;
    std::function<void(BStat& x, BStat& o)> setup;  // x is side 0, o side 1
    std::vector<Expect> expected;
};

// Every case uses battle number 0 and a seed of 1. The seed check after the expectations requires
// that no record here makes the set-up draw from the generator, so a case whose record needs a
// drawn build fails.
void runSideCases(const std::vector<SideCase>& cases) {
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        BStat x = fighter(), o = fighter();
        c.setup(x, o);
        int seed = 1;
        Battle battle;
        setUpBattle(battle, x, o, 0, &seed, false, false);
        for (const Expect& e : c.expected) EXPECT_EQ(battle.side[e.side].*e.field, e.value);
        EXPECT_EQ(seed, 1) << "the set-up draws nothing";
    }
}

TEST(BattleSetUp, GearRolesAmuletsAndLevelGaps) {
    runSideCases({
        {"amulet PATK and MATK become the damage bonuses",
         [](BStat& x, BStat&) {
             // Amulet points replace the prepared 50 rather than adding to it.
             x.amulet[AMUL_PATK] = 7;
             x.amulet[AMUL_MATK] = 9;
             x.patkPct = x.matkPct = 50;
         },
         {{0, &BStat::patkPct, 7}, {0, &BStat::matkPct, 9}}},
        {"CLAYMORE makes every hit critical",
         [](BStat& x, BStat&) { x.mysteryGears = MYST_CLAYMORE; },
         {{0, &BStat::crtPct, 100}}},
        {"SHIELD cuts the opponent's healing",
         [](BStat& x, BStat&) { x.mysteryGears = MYST_SHIELD; },
         {{1, &BStat::hpHealCut, 40}, {1, &BStat::shieldHealCut, 40}, {0, &BStat::hpHealCut, 0}}},
        {"TIAO against a PC 150 levels above",
         [](BStat& x, BStat& o) {
             // Against a PC, a gap of 150 levels gives 20 attack and 2 breach per level: 3000 and
             // 300.
             x.auras = AURA_TIAO;
             o = fighter(ROLE_MO, 160);
         },
         {{0, &BStat::patkAdd, 3000},
          {0, &BStat::matkAdd, 3000},
          {0, &BStat::pbrcAdd, 300},
          {0, &BStat::mbrcAdd, 300}}},
        {"TIAO against an NPC 150 levels above is capped",
         [](BStat& x, BStat& o) {
             // Against an NPC the gap counts for at most 100 levels: 2000 and 200.
             x.auras = AURA_TIAO;
             o.level = 160;
         },
         {{0, &BStat::patkAdd, 2000},
          {0, &BStat::matkAdd, 2000},
          {0, &BStat::pbrcAdd, 200},
          {0, &BStat::mbrcAdd, 200}}},
        {"TIAO against an NPC 101 levels above is capped",
         [](BStat& x, BStat& o) {
             x.auras = AURA_TIAO;
             // TIAO adds onto the existing add: 2000 + 5.
             x.patkAdd = 5;
             o.level = 111;
         },
         {{0, &BStat::patkAdd, 2005}, {0, &BStat::pbrcAdd, 200}}},
        {"TIAO against a PC 101 levels above is not",
         [](BStat& x, BStat& o) {
             x.auras = AURA_TIAO;
             // A PC opponent has no cap: 101 × 20 = 2020 and 101 × 2 = 202.
             o = fighter(ROLE_MO, 111);
         },
         {{0, &BStat::patkAdd, 2020}, {0, &BStat::pbrcAdd, 202}}},
        {"TIAO does nothing against a lower level",
         [](BStat& x, BStat& o) {
             x.auras = AURA_TIAO;
             o.level = 9;
         },
         {{0, &BStat::patkAdd, 0}, {0, &BStat::pbrcAdd, 0}}},
        {"YA against a PC 150 levels below",
         [](BStat& x, BStat& o) {
             // YA gives 3 per level of a lower opponent: 150 × 3 = 450 for speed and both
             // defences. The timing of a speed of 0 plus 450 is 450.
             x.auras = AURA_YA;
             x.level = 160;
             o = fighter(ROLE_MO, 10);
         },
         {{0, &BStat::speedAdd, 450},
          {0, &BStat::pdefAdd, 450},
          {0, &BStat::mdefAdd, 450},
          {0, &BStat::timing, 450}}},
        {"YA against an NPC 150 levels below is capped",
         [](BStat& x, BStat&) {
             // The default opponent is an NPC, so 150 levels count as 100: 300.
             x.auras = AURA_YA;
             x.level = 160;
         },
         {{0, &BStat::speedAdd, 300}, {0, &BStat::pdefAdd, 300}, {0, &BStat::mdefAdd, 300}}},
        {"YA does nothing at the same level",
         [](BStat& x, BStat&) { x.auras = AURA_YA; },
         {{0, &BStat::speedAdd, 0}}},
        {"XUE lowers its own heal cut and steals life",
         [](BStat& x, BStat&) { x.auras = AURA_XUE; },
         {{0, &BStat::hpHealCut, -10}, {0, &BStat::lifeSteal, 10}}},
        {"SHANG and SHEN cut the opponent's healing",
         [](BStat& x, BStat&) { x.auras = AURA_SHANG | AURA_SHEN; },
         {{1, &BStat::hpHealCut, 75}, {1, &BStat::shieldHealCut, 75}, {0, &BStat::hpHealCut, 0}}},
        {"heal cuts of both sides add up",
         [](BStat& x, BStat& o) {
             // Side 1's HP cut is 75 from SHANG, 40 from SHIELD, -10 from its own XUE and -5 from
             // its REC amulet, which is 100. Its shield cut has no SHANG or XUE part: 40 - 5 = 35.
             x.auras = AURA_SHANG;
             x.mysteryGears = MYST_SHIELD;
             o.auras = AURA_XUE;
             o.amulet[AMUL_REC] = 5;
         },
         {{1, &BStat::hpHealCut, 100}, {1, &BStat::shieldHealCut, 35}}},
        {"WEI gains skill chance", [](BStat& x, BStat&) { x.role = ROLE_WEI; }, {{0, &BStat::sklPct, 10}}},
        {"WU: damage bonuses, speed, HP and shield, defences",
         [](BStat& x, BStat&) {
             // The timings here fit (speed + speedAdd) × (100 - speedCutPct) / 100, so WU's -30
             // turns a speed of 100 into 130. The defences take 1.15, and 100 × 1.15 truncates to
             // 114, as the BI case notes.
             x.role = ROLE_WU;
             x.maxShield = 1000;
             x.pdef = x.mdef = 100;
             x.speed = 100;
         },
         {{0, &BStat::patkPct, 30},
          {0, &BStat::matkPct, 30},
          {0, &BStat::speedCutPct, -30},
          {0, &BStat::timing, 130},
          {0, &BStat::maxHp, 1300},
          {0, &BStat::hp, 1300},
          {0, &BStat::maxShield, 1300},
          {0, &BStat::pdef, 114},
          {0, &BStat::mdef, 114}}},
        {"XIA's magical breach grows with the opponent's physical defence",
         [](BStat& x, BStat& o) {
             x.role = ROLE_XIA;
             // The opponent's defence counts with its add, 90 + 10 = 100, and gives a breach of
             // 35. The XIA test below gets 45 from 130.
             o.pdef = 90;
             o.pdefAdd = 10;
         },
         {{0, &BStat::mbrcAdd, 35}}},
        {"amulet points: healing, speed, capped chances",
         [](BStat& x, BStat&) {
             x.amulet[AMUL_REC] = 10;
             x.amulet[AMUL_SPD] = 10;
             // CRT lifts the 87% chance to 97. SKL's 20 would reach 107 and is capped at 100.
             x.amulet[AMUL_CRT] = 10;
             x.amulet[AMUL_SKL] = 20;
             x.crt = x.skl = 1000;  // 700 after the reduction: 87%
             x.speed = 100;
         },
         {{0, &BStat::hpHealCut, -10},
          {0, &BStat::shieldHealCut, -10},
          {0, &BStat::speedCutPct, -10},
          {0, &BStat::timing, 110},
          {0, &BStat::crtPct, 97},
          {0, &BStat::sklPct, 100}}},
        {"the start timing takes the prepared speed cut",
         [](BStat& x, BStat&) {
             // (100 + 20) × (100 - 10) / 100 = 108.
             x.speed = 100;
             x.speedAdd = 20;
             x.speedCutPct = 10;
         },
         {{0, &BStat::timing, 108}}},
    });
}

TEST(BattleSetUp, AurasGearAndRolesScaleTheStatistics) {
    runSideCases({
        {"CLOAK adds half the shield",
         [](BStat& x, BStat&) {
             // CLOAK gives 50% more shield, and the current shield is filled to the new maximum.
             x.mysteryGears = MYST_CLOAK;
             x.maxShield = 1000;
         },
         {{0, &BStat::maxShield, 1500}, {0, &BStat::shield, 1500}}},
        {"THORN reflects", [](BStat& x, BStat&) { x.mysteryGears = MYST_THORN; }, {{0, &BStat::reflect, 30}}},
        {"SHI with wish points",
         [](BStat& x, BStat&) {
             x.auras = AURA_SHI;
             x.wish[2] = 20;
         },
         {{0, &BStat::pdr, 40}, {0, &BStat::mdr, 40}}},
        {"XIN",
         [](BStat& x, BStat&) { x.auras = AURA_XIN; },
         {{0, &BStat::maxHp, 1100},
          {0, &BStat::hp, 1100},
          {0, &BStat::maxShield, 100},
          {0, &BStat::shield, 100}}},
        {"FENG",
         [](BStat& x, BStat&) { x.auras = AURA_FENG; },
         {{0, &BStat::patkAdd, 50}, {0, &BStat::matkAdd, 50}}},
        {"BI: 100 * 1.15 truncates to 114",
         [](BStat& x, BStat&) {
             x.auras = AURA_BI;
             // Both the percentage and the add take BI's 1.15: 20 becomes 23.
             x.pbrcPct = 20;
             x.pbrcAdd = 100;
         },
         {{0, &BStat::pbrcPct, 23}, {0, &BStat::pbrcAdd, 114}}},
        {"the aura MO",
         [](BStat& x, BStat&) {
             x.auras = AURA_MO;
             x.mbrcPct = 20;
             x.mbrcAdd = 100;
         },
         {{0, &BStat::mbrcPct, 23}, {0, &BStat::mbrcAdd, 114}, {0, &BStat::pbrcAdd, 0}}},
        {"CI",
         [](BStat& x, BStat&) {
             // Besides 20 reflection, CI scales the defences: 105 becomes 115, which a factor of
             // 1.1 truncated fits.
             x.auras = AURA_CI;
             x.pdef = x.mdef = 105;
         },
         {{0, &BStat::reflect, 20}, {0, &BStat::pdef, 115}, {0, &BStat::mdef, 115}}},
        {"JU",
         [](BStat& x, BStat&) {
             x.auras = AURA_JU;
             // JU multiplies both speed and speedAdd by 1.3, and the timing follows from 130 + 13.
             x.speed = 100;
             x.speedAdd = 10;
         },
         {{0, &BStat::speed, 130}, {0, &BStat::speedAdd, 13}, {0, &BStat::timing, 143}}},
        {"DIAN",
         [](BStat& x, BStat&) {
             x.auras = AURA_DIAN;
             x.pdef = x.mdef = 100;
             x.pdefAdd = x.mdefAdd = 10;
         },
         {{0, &BStat::pdef, 130},
          {0, &BStat::pdefAdd, 13},
          {0, &BStat::mdef, 130},
          {0, &BStat::mdefAdd, 13}}},
        {"CI before DIAN",
         [](BStat& x, BStat&) {
             // With CI's factor first, 8 truncates back to 8 and DIAN's 1.3 then gives 10. DIAN
             // first would give 10 and then 11.
             x.auras = AURA_CI | AURA_DIAN;
             x.pdef = 8;
         },
         {{0, &BStat::pdef, 10}}},
        {"role MO: shield from magic, then 35% more",
         [](BStat& x, BStat&) {
             // 1593 is 1180 × 1.35: the magic adds 180 to the shield before the 35%.
             x.role = ROLE_MO;
             x.matk = 100;
             x.maxShield = 1000;
         },
         {{0, &BStat::maxShield, 1593}}},
        {"MO's shield percentage adds to CLOAK's",
         [](BStat& x, BStat&) {
             // The percentages add before multiplying: 1000 × (1 + 0.5 + 0.35) = 1850, not 1000 ×
             // 1.5 × 1.35 = 2025.
             x.role = ROLE_MO;
             x.mysteryGears = MYST_CLOAK;
             x.maxShield = 1000;
         },
         {{0, &BStat::maxShield, 1850}}},
        {"LIN", [](BStat& x, BStat&) { x.role = ROLE_LIN; }, {{0, &BStat::maxHp, 1300}}},
        {"LIN with amulet HP",
         [](BStat& x, BStat&) {
             // HP percentages add the same way: 1000 × (1 + 0.3 + 0.1) = 1400, and the current HP
             // is refilled.
             x.role = ROLE_LIN;
             x.amulet[AMUL_HP] = 10;
         },
         {{0, &BStat::maxHp, 1400}, {0, &BStat::hp, 1400}}},
        {"AI", [](BStat& x, BStat&) { x.role = ROLE_AI; }, {{0, &BStat::lifeSteal, 15}}},
        {"MENG",
         [](BStat& x, BStat&) {
             x.role = ROLE_MENG;
             x.maxShield = 1000;
         },
         {{0, &BStat::maxShield, 1300}}},
        {"MENG with TIARA",
         [](BStat& x, BStat&) {
             // 1450 leaves 15% for TIARA on top of MENG's 30%, added rather than multiplied.
             x.role = ROLE_MENG;
             x.mysteryGears = MYST_TIARA;
             x.maxShield = 1000;
         },
         {{0, &BStat::maxShield, 1450}}},
        {"YI", [](BStat& x, BStat&) { x.role = ROLE_YI; }, {{0, &BStat::maxHp, 1200}}},
        {"MING",
         [](BStat& x, BStat&) {
             // MING multiplies the defences and their adds by 0.3: 100 becomes 30 and 10 becomes
             // 3.
             x.role = ROLE_MING;
             x.pdef = x.mdef = 100;
             x.pdefAdd = x.mdefAdd = 10;
         },
         {{0, &BStat::maxHp, 1900},
          {0, &BStat::pdef, 30},
          {0, &BStat::pdefAdd, 3},
          {0, &BStat::mdef, 30},
          {0, &BStat::mdefAdd, 3}}},
        {"MING's 0.3 before DIAN's 1.3",
         [](BStat& x, BStat&) {
             // 6 × 0.3 truncates to 1, and 1 × 1.3 to 1. DIAN first would give 7 and then 2.
             x.role = ROLE_MING;
             x.auras = AURA_DIAN;
             x.pdef = 6;
         },
         {{0, &BStat::pdef, 1}}},
        {"WU's 1.15 before DIAN's 1.3",
         [](BStat& x, BStat&) {
             // 6 × 1.15 truncates to 6, and 6 × 1.3 to 7. DIAN first would give 7 and then 8.
             x.role = ROLE_WU;
             x.auras = AURA_DIAN;
             x.pdef = 6;
         },
         {{0, &BStat::pdef, 7}}},
        {"XI", [](BStat& x, BStat&) { x.role = ROLE_XI; }, {{0, &BStat::maxHp, 1100}}},
        {"amulet LCH, RFL and SLD",
         [](BStat& x, BStat&) {
             // SLD adds 10% of the shield: 1100.
             x.amulet[AMUL_LCH] = 5;
             x.amulet[AMUL_RFL] = 7;
             x.amulet[AMUL_SLD] = 10;
             x.maxShield = 1000;
         },
         {{0, &BStat::lifeSteal, 5}, {0, &BStat::reflect, 7}, {0, &BStat::maxShield, 1100}}},
    });
}

TEST(BattleSetUp, BladeBonusIsTakenBeforeLaterAdditions) {
    BStat x = fighter();
    x.mysteryGears = MYST_BLADE;
    // Against a PC 10 levels up, TIAO adds 200 and FENG 50 to patkAdd, yet the blade bonus stays
    // 60, fixed from the 100 and 21 held before those additions.
    x.auras = AURA_FENG | AURA_TIAO;
    x.patk = 100;
    x.patkAdd = 21;
    // These flags come in set, and the set-up must clear them.
    x.hpWishUsed = x.shieldWishUsed = x.firstHitDone = true;
    BStat o = fighter(ROLE_MO, 20);
    int seed = 1;
    Battle battle;
    setUpBattle(battle, x, o, 0, &seed, false, false);
    EXPECT_EQ(battle.side[0].patkAdd, 21 + 200 + 50);
    EXPECT_EQ(battle.bladeBonus[0], 60);
    EXPECT_EQ(battle.bladeBonus[1], 0);
    EXPECT_FALSE(battle.side[0].hpWishUsed);
    EXPECT_FALSE(battle.side[0].shieldWishUsed);
    EXPECT_FALSE(battle.side[0].firstHitDone);
}

// A PC given by its statistics already carries its factors.
BStat statForm(int role, int auras, int level = 10) {
    // kStatFormBit in auras marks the record as statistics. The cases below show the set-up
    // undoing each factor with revMul, adding the level gap, then applying the factor again.
    BStat s = fighter(role, level);
    s.auras = auras | kStatFormBit;
    return s;
}

TEST(BattleSetUp, StatisticsRecordsTakeLevelGapsBeneathTheirFactors) {
    runSideCases({
        {"BI: 115 holds 100, plus 20 gives 138",
         [](BStat& x, BStat& o) {
             // BI's 1.15 undone from 115 gives 100, TIAO's 10-level gap adds 20, and 120 × 1.15 =
             // 138. mbrcAdd has no factor under BI alone: 115 + 20 = 135.
             x = statForm(ROLE_MO, AURA_BI | AURA_TIAO);
             x.pbrcAdd = 115;
             x.mbrcAdd = 115;
             o = fighter(ROLE_MO, 20);
         },
         {{0, &BStat::pbrcAdd, 138}, {0, &BStat::mbrcAdd, 135}, {0, &BStat::patkAdd, 200}}},
        {"the aura MO likewise for the magical breach",
         [](BStat& x, BStat& o) {
             // The aura MO scales only the magical breach, so pbrcAdd gets just TIAO's 20.
             x = statForm(ROLE_MO, AURA_MO | AURA_TIAO);
             x.mbrcAdd = 115;
             o = fighter(ROLE_MO, 20);
         },
         {{0, &BStat::mbrcAdd, 138}, {0, &BStat::pbrcAdd, 20}}},
        {"a record of the configuration adds on top",
         [](BStat& x, BStat& o) {
             // Without the bit, 100 is taken as unscaled: (100 + 20) × 1.15 = 138, the same result
             // as the statistics record holding 115.
             x.auras = AURA_BI | AURA_TIAO;
             x.pbrcAdd = 100;
             o = fighter(ROLE_MO, 20);
         },
         {{0, &BStat::pbrcAdd, 138}}},
        {"JU speed",
         [](BStat& x, BStat& o) {
             // YA's 10-level gap adds 3 per level. 130 with JU undone is 100; adding 30 and
             // multiplying by 1.3 gives 169. pdefAdd has no factor and just gains 30.
             x = statForm(ROLE_MO, AURA_JU | AURA_YA, 20);
             x.speedAdd = 130;
             o = fighter(ROLE_MO, 10);
         },
         {{0, &BStat::speedAdd, 169}, {0, &BStat::pdefAdd, 30}}},
        {"DIAN defence",
         [](BStat& x, BStat& o) {
             x = statForm(ROLE_MO, AURA_DIAN | AURA_YA, 20);
             x.pdefAdd = 130;
             // 13 undone by 1.3 is 10; 10 + 30 = 40, and 40 × 1.3 = 52. speedAdd has no JU factor
             // to undo, so 130 becomes 160.
             x.mdefAdd = 13;
             x.speedAdd = 130;
             o = fighter(ROLE_MO, 10);
         },
         {{0, &BStat::pdefAdd, 169}, {0, &BStat::mdefAdd, 52}, {0, &BStat::speedAdd, 160}}},
        {"MING's 0.3 inside DIAN's 1.3",
         [](BStat& x, BStat& o) {
             x = statForm(ROLE_MING, AURA_DIAN | AURA_YA, 20);
             // Both factors are undone, DIAN's first: 390 becomes 300, then 1003. Adding 30 gives
             // 1033, MING's 0.3 gives 309, and DIAN's 1.3 gives 401.
             x.pdefAdd = 390;
             o = fighter(ROLE_MO, 10);
         },
         {{0, &BStat::pdefAdd, 401}}},
        {"every other rule of the set-up still applies",
         [](BStat& x, BStat&) {
             // WU, XIN and the HP amulet leave maxHp at 1000, and CI adds neither defence nor
             // reflection. The set-up does not apply the factors of a statistics record again.
             // Percentages, heal cuts and refilling still apply: patkPct is WU's 30 plus the
             // amulet's 5, and hp 1 and shield 2 fill to 1000 and 500.
             x = statForm(ROLE_WU, AURA_XIN | AURA_CI | AURA_SHANG);
             x.amulet[AMUL_PATK] = 5;
             x.amulet[AMUL_HP] = 10;
             x.amulet[AMUL_REC] = 3;
             x.maxShield = 500;
             x.hp = 1;
             x.shield = 2;
             x.pdef = 100;
         },
         {{0, &BStat::patkPct, 35},
          {0, &BStat::speedCutPct, -30},
          {0, &BStat::hpHealCut, -3},
          {1, &BStat::hpHealCut, 75},
          {0, &BStat::maxHp, 1000},
          {0, &BStat::hp, 1000},
          {0, &BStat::maxShield, 500},
          {0, &BStat::shield, 500},
          {0, &BStat::pdef, 100},
          {0, &BStat::reflect, 0}}},
    });
}

// YI clears a positive HP heal cut on its own side, whichever side it takes. It keeps the shield
// cut and a negative HP cut.
TEST(BattleSetUp, YiShakesOffPositiveHealCuts) {
    struct Case {
        const char* name;
        std::function<void(BStat& yi, BStat& other)> setup;
        bool yiFirst;
        int hpCut, shieldCut;
    } cases[] = {
        {"SHANG's cut goes", [](BStat&, BStat& o) { o.auras = AURA_SHANG | AURA_SHEN; }, true, 0, 75},
        {"as side 1 too",
         [](BStat&, BStat& o) {
             o.auras = AURA_SHANG;
             o.mysteryGears = MYST_SHIELD;
         },
         false, 0, 40},
        {"a raised heal stays", [](BStat& yi, BStat&) { yi.amulet[AMUL_REC] = 10; }, true, -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BStat yi = fighter(ROLE_YI), other = fighter();
        c.setup(yi, other);
        int seed = 1;
        Battle battle;
        if (c.yiFirst)
            setUpBattle(battle, yi, other, 0, &seed, false, false);
        else
            setUpBattle(battle, other, yi, 0, &seed, false, false);
        const BStat& s = battle.side[c.yiFirst ? 0 : 1];
        EXPECT_EQ(s.hpHealCut, c.hpCut);
        EXPECT_EQ(s.shieldHealCut, c.shieldCut);
    }
}

TEST(BattleSetUp, XiaComparesWithWhatTheOpponentHoldsAtItsTurn) {
    // The opponent gains 50 magical attack from FENG and 30% defence from DIAN in its own set-up.
    BStat xia = fighter(ROLE_XIA);
    // 120 beats the opponent's 100 as prepared but not its 150 after FENG, so which side XIA takes
    // decides its choice.
    xia.matk = 120;
    xia.speed = 100;
    BStat other = fighter();
    other.auras = AURA_FENG | AURA_DIAN;
    other.matk = 100;
    other.pdef = 100;
    int seed = 1;
    Battle battle;

    // As side 0, XIA sees the opponent as prepared: 120 > 100 sharpens its magic.
    setUpBattle(battle, xia, other, 0, &seed, false, false);
    // Magic takes 1.3 to reach 156, and the breach of 35 comes from the defence of 100 before
    // DIAN.
    EXPECT_EQ(battle.side[0].matk, 156);
    EXPECT_EQ(battle.side[0].speed, 100);
    EXPECT_EQ(battle.side[0].mbrcAdd, 35);
    EXPECT_EQ(battle.side[1].matkAdd, 50);

    // As side 1, it sees the opponent's final 150 and 130: its speed is sharpened instead.
    setUpBattle(battle, other, xia, 0, &seed, false, false);
    EXPECT_EQ(battle.side[1].matk, 120);
    // Speed takes 1.3 instead, and the breach of 45 comes from the defence of 130 after DIAN.
    EXPECT_EQ(battle.side[1].speed, 130);
    EXPECT_EQ(battle.side[1].timing, 130);
    EXPECT_EQ(battle.side[1].mbrcAdd, 45);
}

TEST(BattleSetUp, XiaOnAStatisticsRecordStillChooses) {
    BStat xia = statForm(ROLE_XIA, 0);
    // The statistics bit does not stop XIA's choice. Against an opponent with 0 magic, 200 and 10
    // both take 1.3, giving 260 and 13.
    xia.matk = 200;
    xia.matkAdd = 10;
    int seed = 1;
    Battle battle;
    setUpBattle(battle, xia, fighter(), 0, &seed, false, false);
    EXPECT_EQ(battle.side[0].matk, 260);
    EXPECT_EQ(battle.side[0].matkAdd, 13);
}

struct PrefixResolution : ::testing::Test {
    // Builds the prefix tables once for the suite. The set-up reads them, and the expectations
    // read prefCount and prefTable.
    static void SetUpTestSuite() { buildPrefixTables(); }
};

// Known set {SHANG, BO, FEI} with four prefixes: 6 combinations; {HOU, JU} with three: 7.
constexpr int kSixSet = 0x7, kSevenSet = 0x18;

TEST_F(PrefixResolution, SideZeroRunsFastestThroughTheBattleNumbers) {
    // An NPC's auras hold a prefix set times 5 plus the count drawn from it. These asserts fix how
    // many combinations each encoding has.
    ASSERT_EQ(prefCount[kSixSet][4], 6);
    ASSERT_EQ(prefCount[kSevenSet][3], 7);
    BStat first = fighter(NPC_MU), second = fighter(NPC_SHOU);
    first.auras = kSixSet * 5 + 4;
    second.auras = kSevenSet * 5 + 3;
    std::set<std::pair<int, int>> seen;
    // Side 0 takes index % 6 and side 1 takes (index / 6) % 7, so 42 numbers give 42 distinct
    // pairs, as the set checks.
    for (int index = 0; index < 42; ++index) {
        SCOPED_TRACE(index);
        int seed = 1;
        Battle battle;
        setUpBattle(battle, first, second, index, &seed, false, false);
        EXPECT_EQ(battle.side[0].auras, prefTable[kSixSet][4][index % 6]);
        EXPECT_EQ(battle.side[1].auras, prefTable[kSevenSet][3][(index / 6) % 7]);
        seen.insert({battle.side[0].auras, battle.side[1].auras});
    }
    EXPECT_EQ(seen.size(), 42u);
    EXPECT_EQ(first.auras, kSixSet * 5 + 4) << "the argument records are not written";
}

TEST_F(PrefixResolution, SideOneAloneUsesTheWholeIndex) {
    BStat second = fighter(NPC_ZHU);
    second.auras = kSevenSet * 5 + 3;
    // With a PC on side 0 there are no side-0 combinations to divide by, so index 13 maps to 13 %
    // 7 = 6.
    for (int index : {0, 5, 6, 13}) {
        int seed = 1;
        Battle battle;
        setUpBattle(battle, fighter(ROLE_MO), second, index, &seed, false, false);
        EXPECT_EQ(battle.side[1].auras, prefTable[kSevenSet][3][index % 7]);
    }
}

TEST_F(PrefixResolution, TheFightersAurasTakeEffect) {
    // MU with the prefix FEI fights with BI and FEI: 1.15 on the breach, 18% of Max HP on its blows.
    BStat mu = fighter(NPC_MU);
    // Set bit 2 with a count of 1. The resolved auras add FEI to MU's own BI.
    mu.auras = (1 << 2) * 5 + 1;
    mu.pbrcPct = 20;
    int seed = 1;
    Battle battle;
    setUpBattle(battle, mu, fighter(), 0, &seed, false, false);
    EXPECT_EQ(battle.side[0].auras, static_cast<int>(AURA_BI | AURA_FEI));
    EXPECT_EQ(battle.side[0].pbrcPct, 23);
}

TEST(LiuResolution, BuildsAreDrawnSideZeroFirstBeforeTheBattle) {
    // prepareLiuStat draws a build from the state it is given. Run on two copies in turn, it gives
    // the auras and the final state the set-up must match.
    NonPlayer liu{NPC_LIU, 10, 0, 0x3fffffff};
    BStat prepared{};
    prepareNpcBStat(liu, prepared);

    BStat alone0 = prepared, alone1 = prepared;
    int state = 1;
    // One build moves the state from 1 to 1596680831.
    prepareLiuStat(alone0, &state);
    EXPECT_EQ(state, 1596680831);
    prepareLiuStat(alone1, &state);
    const int afterBoth = state;

    int seed = 1;
    Battle battle;
    // The set-up must draw side 0's build, then side 1's, and nothing else, so it ends at the same
    // state.
    setUpBattle(battle, prepared, prepared, 7, &seed, false, false);
    EXPECT_EQ(seed, afterBoth);
    EXPECT_EQ(battle.side[0].auras, alone0.auras);
    EXPECT_EQ(battle.side[1].auras, alone1.auras);
    EXPECT_EQ(battle.side[0].auras, static_cast<int>(AURA_BO | AURA_HONG | AURA_HOU | AURA_DUN | AURA_ZHI |
                                                     AURA_CI | AURA_E | AURA_JUE));
    // The set-up computes what the build leaves open: CI's 20% reflection on the build's 40, the
    // timing from the speed of 10.
    EXPECT_EQ(battle.side[0].reflect, 60);
    EXPECT_EQ(battle.side[0].timing, 10);
    EXPECT_EQ(battle.side[0].maxShield, 16860);
}

TEST(LiuResolution, AKnownBuildDrawsNothing) {
    // With this record the set-up draws nothing: the seed stays 1 and patk is the prepared 840.
    NonPlayer liu{NPC_LIU, 10, 0, 0};
    BStat prepared{};
    prepareNpcBStat(liu, prepared);
    int seed = 1;
    Battle battle;
    setUpBattle(battle, fighter(ROLE_MO), prepared, 0, &seed, false, false);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(battle.side[1].patk, 840);
}

}  // namespace
