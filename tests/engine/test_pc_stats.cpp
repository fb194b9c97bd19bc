/*
 * Checks preparePcBStat, mostly through prepared(Player), on an MO of level 50 whose six
 * attributes start equal. kFields names all 44 Stat members, so member() can find a field by name
 * and expectSameStats can compare two records whole, along with wish, amulet, flags and alias.
 * Most tests change one input of player() and compare the fields it should move: power,
 * attributes, wish, amulet, a gear built by gear(), role or growth. GearEffects compares the whole
 * record, so an unlisted change fails there too. A set fixedStat makes the preparation copy that
 * record instead of computing one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/pc_stats.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

// The name serves only for lookups by member() and for failure messages.
struct Field {
    const char* name;
    Stat BStat::*member;
};

// This order is also the order in which oddStat numbers the fields.
const Field kFields[] = {
    {"role", &BStat::role},
    {"level", &BStat::level},
    {"hp", &BStat::hp},
    {"maxHp", &BStat::maxHp},
    {"hpRecoverPct", &BStat::hpRecoverPct},
    {"hpRecoverAdd", &BStat::hpRecoverAdd},
    {"hpHealCut", &BStat::hpHealCut},
    {"patk", &BStat::patk},
    {"patkAdd", &BStat::patkAdd},
    {"patkPct", &BStat::patkPct},
    {"matk", &BStat::matk},
    {"matkAdd", &BStat::matkAdd},
    {"matkPct", &BStat::matkPct},
    {"aatk", &BStat::aatk},
    {"speed", &BStat::speed},
    {"speedAdd", &BStat::speedAdd},
    {"speedCutPct", &BStat::speedCutPct},
    {"timing", &BStat::timing},
    {"pbrcPct", &BStat::pbrcPct},
    {"pbrcAdd", &BStat::pbrcAdd},
    {"mbrcPct", &BStat::mbrcPct},
    {"mbrcAdd", &BStat::mbrcAdd},
    {"skl", &BStat::skl},
    {"sklPct", &BStat::sklPct},
    {"crt", &BStat::crt},
    {"crtPct", &BStat::crtPct},
    {"crtBrcPct", &BStat::crtBrcPct},
    {"lifeSteal", &BStat::lifeSteal},
    {"pdef", &BStat::pdef},
    {"pdefAdd", &BStat::pdefAdd},
    {"mdef", &BStat::mdef},
    {"mdefAdd", &BStat::mdefAdd},
    {"pdr", &BStat::pdr},
    {"mdr", &BStat::mdr},
    {"shield", &BStat::shield},
    {"maxShield", &BStat::maxShield},
    {"shieldRecoverPct", &BStat::shieldRecoverPct},
    {"shieldRecoverAdd", &BStat::shieldRecoverAdd},
    {"shieldHealCut", &BStat::shieldHealCut},
    {"reflect", &BStat::reflect},
    {"auras", &BStat::auras},
    {"mysteryGears", &BStat::mysteryGears},
    {"roleState", &BStat::roleState},
    {"houStack", &BStat::houStack},
};
// The assertion only counts entries, so a new Stat member of BStat must be added here by hand, or
// every whole-record comparison skips it.
static_assert(sizeof kFields / sizeof kFields[0] == 44, "every statistic is listed");

// Searches linearly with strcmp. An unknown name adds a non-fatal failure and returns houStack, so
// the caller still has a valid member to read or write.
Stat BStat::*member(const char* name) {
    for (const Field& f : kFields)
        if (strcmp(f.name, name) == 0) return f.member;
    ADD_FAILURE() << "no field " << name;
    return &BStat::houStack;
}

// alias is compared as text, so equal strings at different addresses match.
void expectSameStats(const BStat& actual, const BStat& expected) {
    for (const Field& f : kFields) EXPECT_EQ(actual.*f.member, expected.*f.member) << f.name;
    for (int i = 0; i < kWishCount; ++i) EXPECT_EQ(actual.wish[i], expected.wish[i]) << "wish " << i;
    for (int i = 0; i < kAmuletCount; ++i) EXPECT_EQ(actual.amulet[i], expected.amulet[i]) << "amulet " << i;
    EXPECT_EQ(actual.hpWishUsed, expected.hpWishUsed);
    EXPECT_EQ(actual.shieldWishUsed, expected.shieldWishUsed);
    EXPECT_EQ(actual.firstHitDone, expected.firstHitDone);
    EXPECT_STREQ(actual.alias, expected.alias);
}

// Gear{} zeroes every other field. Each of the four percentages defaults to 100 and mystery
// defaults to false.
Gear gear(int type, int level, int p0 = 100, int p1 = 100, int p2 = 100, int p3 = 100, bool mystery = false) {
    Gear g{};
    g.type = type;
    g.level = level;
    g.pct[0] = p0;
    g.pct[1] = p1;
    g.pct[2] = p2;
    g.pct[3] = p3;
    g.mystery = mystery;
    return g;
}

// An MO of level 50 without power, wish, amulet or gear, every attribute at `attr`.
Player player(int attr = 10) {
    return moPlayer(50, attr, 3);
}

// Each value is attribute 10 times its factor without power. patk is 10 × 10 = 100, speed 3 × 10 =
// 30, maxHp 35 × (VIT 10 + MND 10) = 700, maxShield 65 × 10 = 650, pdef 10 + 10 / 2 = 15, and
// sklPct 1000 / 109 = 9.
TEST(PcStats, BaseRecord) {
    BStat s = prepared(player());
    struct Case {
        const char* field;
        int value;
    } cases[] = {{"role", 20},       {"level", 50},  {"maxHp", 700}, {"hpRecoverPct", 0},
                 {"patk", 100},      {"matk", 100},  {"aatk", 0},    {"speed", 30},
                 {"speedAdd", 0},    {"pbrcAdd", 0}, {"skl", 10},    {"sklPct", 9},
                 {"crt", 10},        {"crtPct", 9},  {"pdef", 15},   {"mdef", 15},
                 {"maxShield", 650}, {"timing", 30}, {"hp", 700},    {"shield", 650},
                 {"pbrcPct", 0},     {"mbrcPct", 0}, {"mbrcAdd", 0}, {"shieldRecoverPct", 0}};
    for (const Case& c : cases) EXPECT_EQ(s.*member(c.field), c.value) << c.field;
}

// Power tiers: each threshold needs both the power and the attribute points.
TEST(PcStats, PowerTiers) {
    // Factors multiply the attribute, so each edge shows in one number. STR 199 at power 200 gives
    // 13 × 199 = 2587, STR 799 at power 700 gives 23 × 799 = 18377, and VIT plus MND of 999 gives
    // 52 × 999 = 51948. Defence below power 400 is VIT + SPR / 2 = 150, doubled at 400. At power
    // 900 with VIT plus MND of 1500, it is 4 × 1000 + 2 × 5 = 4010.
    struct Case {
        const char* name;
        int power;
        int attr[6];  // STR AGI INT VIT SPR MND
        const char* field;
        int value;
    } cases[] = {
        {"power 49 keeps factor 10", 49, {10, 10, 10, 10, 10, 10}, "patk", 100},
        {"power 50 gives factor 13", 50, {10, 10, 10, 10, 10, 10}, "patk", 130},
        {"STR 199 stays at 13", 200, {199, 10, 10, 10, 10, 10}, "patk", 2587},
        {"STR 200 at power 200: 17", 200, {200, 10, 10, 10, 10, 10}, "patk", 3400},
        {"power 199 stays at 13", 199, {200, 10, 10, 10, 10, 10}, "patk", 2600},
        {"STR 500 at power 500: 23", 500, {500, 10, 10, 10, 10, 10}, "patk", 11500},
        {"STR 800 at power 700: 33", 700, {800, 10, 10, 10, 10, 10}, "patk", 26400},
        {"STR 799 at power 700: 23", 700, {799, 10, 10, 10, 10, 10}, "patk", 18377},
        {"power 99 leaves STR out of the breach", 99, {10, 10, 10, 10, 10, 10}, "pbrcAdd", 0},
        {"power 100 adds STR to the breach", 100, {37, 10, 10, 10, 10, 10}, "pbrcAdd", 37},
        {"power 100 adds INT to the magical breach", 100, {10, 10, 41, 10, 10, 10}, "mbrcAdd", 41},
        {"HP recovery at 200", 200, {200, 10, 10, 10, 10, 10}, "hpRecoverPct", 2},
        {"HP recovery at 500", 500, {500, 10, 10, 10, 10, 10}, "hpRecoverPct", 5},
        {"HP factor 35 below power 300", 299, {10, 10, 10, 100, 10, 100}, "maxHp", 7000},
        {"HP factor 42", 300, {10, 10, 10, 100, 10, 100}, "maxHp", 8400},
        {"HP factor 52", 600, {10, 10, 10, 250, 10, 250}, "maxHp", 26000},
        {"HP factor 69", 800, {10, 10, 10, 500, 10, 500}, "maxHp", 69000},
        {"HP factor 52 with VM 999", 800, {10, 10, 10, 500, 10, 499}, "maxHp", 51948},
        {"magic factor 14", 200, {10, 10, 200, 10, 10, 10}, "matk", 2800},
        {"magic factor 20", 500, {10, 10, 500, 10, 10, 10}, "matk", 10000},
        {"magic factor 30", 700, {10, 10, 800, 10, 10, 10}, "matk", 24000},
        {"shield recovery at 200", 200, {10, 10, 200, 10, 10, 10}, "shieldRecoverPct", 2},
        {"shield recovery at 500", 500, {10, 10, 500, 10, 10, 10}, "shieldRecoverPct", 5},
        {"shield factor 78", 300, {10, 10, 10, 10, 200, 10}, "maxShield", 15600},
        {"shield factor 99", 600, {10, 10, 10, 10, 500, 10}, "maxShield", 49500},
        {"shield factor 131", 800, {10, 10, 10, 10, 1000, 10}, "maxShield", 131000},
        {"physical breach 20% at 900 and STR 1500", 900, {1500, 10, 10, 10, 10, 10}, "pbrcPct", 20},
        {"no breach percent at 899", 899, {1500, 10, 10, 10, 10, 10}, "pbrcPct", 0},
        {"magical breach 20% at 900 and INT 1500", 900, {10, 10, 1500, 10, 10, 10}, "mbrcPct", 20},
        {"defence halves SPR before doubling", 400, {10, 10, 10, 100, 101, 10}, "pdef", 300},
        {"defence below power 400", 399, {10, 10, 10, 100, 101, 10}, "pdef", 150},
        {"magical defence from MND and SPR", 400, {10, 10, 10, 10, 101, 100}, "mdef", 300},
        {"defence 4x VIT at 900 and VM 1500", 900, {10, 10, 10, 1000, 11, 500}, "pdef", 4010},
        {"magical defence 4x MND at 900 and VM 1500", 900, {10, 10, 10, 1000, 11, 500}, "mdef", 2010},
        {"VM 1499 keeps 2x", 900, {10, 10, 10, 1000, 11, 499}, "pdef", 2010},
        {"no absolute attack at 999", 999, {10, 95, 10, 10, 10, 10}, "aatk", 0},
    };
    // Each case starts from a fresh player and overwrites power and all six attributes, so no case
    // carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p = player();
        p.power = c.power;
        for (int i = 0; i < 6; ++i) p.attr[i] = c.attr[i];
        EXPECT_EQ(prepared(p).*member(c.field), c.value);
    }
}

// At power 1000, AGI 95 gives aatk 10 × 95 = 950 and speed 3 × 95 = 285. timing is speed plus
// speedAdd: 285 + 50 = 335.
TEST(PcStats, PowerThousandAgility) {
    Player p = player();
    p.power = 1000;
    p.attr[1] = 95;
    p.wish[9] = 3;
    BStat s = prepared(p);
    EXPECT_EQ(s.aatk, 950);
    EXPECT_EQ(s.speedAdd, 50);
    EXPECT_EQ(s.crt, 104);
    EXPECT_EQ(s.speed, 285);
    EXPECT_EQ(s.timing, 335);
}

// Wishes hold 1 up to kWishCount, so each expected bonus is a rate times one wish level, e.g. 5 ×
// 6 or 12 × 8. Amulet points add to attributes: STR 10 + 20 = 30 gives patk 300, and SPR 14 gives
// 14 × 65 shield and pdef 10 + 14 / 2 = 17.
TEST(PcStats, WishAndAmuletPoints) {
    Player p = player();
    for (int i = 0; i < kWishCount; ++i) p.wish[i] = static_cast<uint8_t>(i + 1);
    p.amulet[AMUL_STR] = 20;
    p.amulet[AMUL_SPR] = 4;
    p.amulet[AMUL_PATK] = 30;
    p.amulet[AMUL_MDEF] = 10;
    BStat s = prepared(p);
    EXPECT_EQ(s.patk, 300);  // STR 30
    EXPECT_EQ(s.patkAdd, 5 * 6);
    EXPECT_EQ(s.matkAdd, 5 * 7);
    EXPECT_EQ(s.maxHp, 700 + 12 * 8);
    EXPECT_EQ(s.maxShield, 14 * 65 + 20 * 9);
    EXPECT_EQ(s.speedAdd, 10);
    EXPECT_EQ(s.timing, 40);
    EXPECT_EQ(s.pbrcAdd, 11);
    EXPECT_EQ(s.mbrcAdd, 12);
    EXPECT_EQ(s.pdef, 10 + 7);  // SPR 14
    EXPECT_EQ(s.pdefAdd, 13);
    EXPECT_EQ(s.mdefAdd, 14);
    for (int i = 0; i < kWishCount; ++i) EXPECT_EQ(s.wish[i], i + 1);
    for (int i = 0; i < kAmuletCount; ++i) EXPECT_EQ(s.amulet[i], p.amulet[i]);
}

// Every gear type on attributes of 100 (H0 7000, P0 1000, M0 1000, S0 300, Z0 6500) at level 60 with the
// percentages 50, 100, 150 and 125, so that each effect shows which percentage it took.
TEST(PcStats, GearEffects) {
    // changes lists only the fields a gear type moves; every other field must equal bare.
    struct Case {
        int type;
        std::initializer_list<std::pair<const char*, int>> changes;
    } cases[] = {
        {GEAR_SWORD, {{"patkAdd", 300}, {"matkAdd", 600}, {"pbrcAdd", 90}, {"lifeSteal", 17}}},
        {GEAR_BOW, {{"patkAdd", 300}, {"matkAdd", 600}, {"speedAdd", 180}, {"lifeSteal", 17}}},
        {GEAR_STAFF, {{"patkAdd", 300}, {"matkAdd", 600}, {"mbrcPct", 12}, {"lifeSteal", 17}}},
        {GEAR_BLADE, {{"patk", 1160}, {"speed", 396}, {"crtBrcPct", 19}, {"pbrcPct", 16}}},
        {GEAR_ASSBOW, {{"patk", 1210}, {"crtBrcPct", 13}, {"pbrcPct", 19}, {"pbrcAdd", 75}}},
        {GEAR_DAGGER, {{"patk", 1060}, {"matk", 1120}, {"speedAdd", 360}, {"speed", 438}}},
        {GEAR_WAND, {{"matk", 1360}, {"mbrcPct", 3}}},
        {GEAR_SHIELD, {{"lifeSteal", 7}, {"reflect", 4}, {"pdefAdd", 90}, {"mdefAdd", 75}}},
        {GEAR_CLAYMORE, {{"patkAdd", 1800}, {"patk", 1630}, {"crtBrcPct", 5}}},
        {GEAR_SPEAR, {{"patk", 1310}, {"pbrcPct", 13}, {"mbrcAdd", 180}, {"lifeSteal", 17}}},
        {GEAR_GLOVES, {{"patkAdd", 300}, {"matkAdd", 600}, {"speedAdd", 180}, {"maxHp", 7750}}},
        {GEAR_BRACELET, {{"matk", 1060}, {"mbrcPct", 4}, {"maxShield", 8300}, {"mdefAdd", 75}}},
        {GEAR_VULTURE, {{"lifeSteal", 14}, {"speedAdd", 150}}},
        {GEAR_RING, {{"pbrcAdd", 15}, {"mbrcAdd", 30}, {"crt", 172}, {"skl", 160}}},
        {GEAR_DEVOUR, {{"mbrcAdd", 15}, {"skl", 148}, {"maxHp", 7950}}},
        {GEAR_PLATE, {{"maxHp", 7600}, {"pdefAdd", 60}, {"mdefAdd", 90}, {"hpRecoverAdd", 750}}},
        {GEAR_LEATHER, {{"maxHp", 7750}, {"pdr", 120}, {"mdr", 180}, {"hpRecoverAdd", 450}}},
        {GEAR_CLOTH, {{"maxHp", 7750}, {"pdr", 120}, {"mdr", 180}, {"hpRecoverAdd", 450}}},
        {GEAR_CLOAK, {{"maxHp", 7300}, {"shieldRecoverAdd", 3600}, {"maxShield", 13825}}},
        {GEAR_THORN, {{"maxHp", 8120}, {"pdefAdd", 60}, {"mdefAdd", 90}, {"reflect", 17}}},
        {GEAR_WOOD, {{"maxHp", 9170}, {"pdr", 300}, {"mdr", 450}, {"hpRecoverAdd", 1500}}},
        {GEAR_CAPE, {{"maxShield", 14515}, {"mdefAdd", 90}, {"mdr", 375}}},
        {GEAR_SCARF, {{"maxHp", 7300}, {"pdr", 120}, {"mdr", 180}, {"hpRecoverAdd", 300}}},
        {GEAR_TIARA, {{"maxHp", 7150}, {"maxShield", 9080}, {"pdr", 150}}},
        {GEAR_RIBBON, {{"maxHp", 7300}, {"maxShield", 7100}, {"hpRecoverAdd", 450}, {"shieldRecoverPct", 2}}},
    };
    // These asserts stop the test if the bare base differs, since every expected value is built on
    // it.
    const BStat bare = prepared(player(100));
    ASSERT_EQ(bare.maxHp, 7000);
    ASSERT_EQ(bare.maxShield, 6500);
    for (const Case& c : cases) {
        SCOPED_TRACE(gearName[c.type]);
        Player p = player(100);
        // gearSlot puts each type in its own slot, and the four percentages go to pct[0] through
        // pct[3].
        p.gear[gearSlot[c.type]] = gear(c.type, 60, 50, 100, 150, 125);
        BStat expected = bare;
        for (const auto& change : c.changes) expected.*member(change.first) = change.second;
        // These fields derive from others, so they are recomputed after the changes rather than
        // listed: hp and shield fill to their maxima, and timing is speedAdd plus speed.
        expected.hp = expected.maxHp;
        expected.shield = expected.maxShield;
        expected.timing = expected.speedAdd + expected.speed;
        expected.sklPct = expected.skl * 100 / (expected.skl + 99);
        expected.crtPct = expected.crt * 100 / (expected.crt + 99);
        expectSameStats(prepared(p), expected);
    }
}

// 57 / 100 x 100 is just below 57 in double precision; so are 58 and 113..116.
TEST(PcStats, PercentagesJustBelowTheirValue) {
    struct Case {
        int pct, patkAdd;
    } cases[] = {{56, 56},   {57, 56},   {58, 57},   {100, 100}, {112, 112}, {113, 112},
                 {114, 113}, {115, 114}, {116, 115}, {117, 117}, {150, 150}};
    // Gloves of level 10 at 100% give patkAdd 100, so a percentage should map to itself. Where the
    // double product falls just below an integer, the result must truncate, e.g. 57 gives 56.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pct);
        Player p = player();
        p.gear[1] = gear(GEAR_GLOVES, 10, c.pct);
        EXPECT_EQ(prepared(p).patkAdd, c.patkAdd);
    }
}

// At 100% a sword gives patkAdd and matkAdd of 10 × level = 1000. At level 60, GearEffects sees 10
// × 60 × 50% = 300 for patkAdd and 600 for matkAdd.
TEST(PcStats, SwordOfLevelHundred) {
    Player p = player();
    p.gear[0] = gear(GEAR_SWORD, 100);
    BStat s = prepared(p);
    EXPECT_EQ(s.patkAdd, 1000);
    EXPECT_EQ(s.matkAdd, 1000);
    EXPECT_EQ(s.pbrcAdd, 100);
    EXPECT_EQ(s.lifeSteal, 16);
}

// Thorn at level 50 adds 210, which is 30% of the base maxHp of 700.
TEST(PcStats, ThornScalesBaseHp) {
    Player p = player();
    p.gear[2] = gear(GEAR_THORN, 50);
    EXPECT_EQ(prepared(p).maxHp, 700 + 210);
}

// trunc(0.08 x 20) = 1 point per STR, and the HP percent of trunc(0.5 x trunc(0.07 x 20)) = 0.
TEST(PcStats, DevourAddsStrengthToHp) {
    Player p = player();
    p.attr[0] = 37;
    p.gear[1] = gear(GEAR_DEVOUR, 20, 100, 100, 100, 50);
    BStat s = prepared(p);
    EXPECT_EQ(s.maxHp, 700 + 37);
    EXPECT_EQ(s.hp, 737);
    p.gear[1].pct[3] = 100;  // 1% of H0
    EXPECT_EQ(prepared(p).maxHp, 700 + 37 + 7);
}

// Two equal swords double each bonus of one: 1000, 100 and 16 as in SwordOfLevelHundred. The
// second record mixes types, levels, uneven percentages and mystery flags. Its slot order is then
// reversed, and every field must still match.
TEST(PcStats, GearsAddIndependentlyInAnyOrder) {
    Player p = player(100);
    p.gear[0] = gear(GEAR_SWORD, 100);
    p.gear[1] = gear(GEAR_SWORD, 100);
    BStat s = prepared(p);
    EXPECT_EQ(s.patkAdd, 2000);
    EXPECT_EQ(s.matkAdd, 2000);
    EXPECT_EQ(s.pbrcAdd, 200);
    EXPECT_EQ(s.lifeSteal, 32);

    Player q = player(100);
    q.gear[0] = gear(GEAR_THORN, 33, 77, 88, 99, 111);
    q.gear[1] = gear(GEAR_CAPE, 71, 143, 66, 120, 51, true);
    q.gear[2] = gear(GEAR_DAGGER, 90, 133, 51, 149, 97, true);
    q.gear[3] = gear(GEAR_DEVOUR, 123, 117, 89, 140, 150);
    BStat forward = prepared(q);
    std::swap(q.gear[0], q.gear[3]);
    std::swap(q.gear[1], q.gear[2]);
    expectSameStats(prepared(q), forward);
}

// Type 0, kGearTypeCount, negative types and both int extremes add nothing, even at level 1000,
// 150% and with the mystery flag set. Because the whole record is compared, mysteryGears must also
// stay as in bare.
TEST(PcStats, NoneAndUnknownGearAddNothing) {
    const BStat bare = prepared(player());
    for (int type : {0, kGearTypeCount, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(type);
        Player p = player();
        for (Gear& g : p.gear) g = gear(type, 1000, 150, 150, 150, 150, true);
        expectSameStats(prepared(p), bare);
    }
}

// Each known type sets exactly its gearMystery bit, and only while flagged. The mixed record shows
// that several bits combine by OR and that the unflagged THORN adds none.
TEST(PcStats, MysteryBits) {
    for (int type = 1; type < kGearTypeCount; ++type) {
        SCOPED_TRACE(gearName[type]);
        Player p = player();
        p.gear[gearSlot[type]] = gear(type, 10, 100, 100, 100, 100, true);
        EXPECT_EQ(prepared(p).mysteryGears, gearMystery[type]);
        p.gear[gearSlot[type]].mystery = false;
        EXPECT_EQ(prepared(p).mysteryGears, 0);
    }
    Player p = player();
    p.gear[0] = gear(GEAR_WAND, 10, 100, 100, 100, 100, true);
    p.gear[1] = gear(GEAR_DEVOUR, 10, 100, 100, 100, 100, true);
    p.gear[2] = gear(GEAR_THORN, 10, 100, 100, 100, 100, false);
    p.gear[3] = gear(GEAR_RIBBON, 10, 100, 100, 100, 100, true);
    EXPECT_EQ(prepared(p).mysteryGears, MYST_WAND | MYST_DEVOUR | MYST_RIBBON);
}

// growth of 5000 goes to roleState for WU, to maxHp for XI and to maxShield for XIA; MO and MING
// ignore it, and MIN's roleState is 3 whatever the growth. PLATE of level 5 lifts maxHp from 700
// to 800, so XI expects 5800.
TEST(PcStats, RoleRules) {
    struct Case {
        int role;
        int roleState, maxHp, maxShield;
    } cases[] = {
        {ROLE_MO, 0, 800, 650},        {ROLE_MIN, 3, 800, 650},        {ROLE_WU, 5000, 800, 650},
        {ROLE_XI, 0, 800 + 5000, 650}, {ROLE_XIA, 0, 800, 650 + 5000}, {ROLE_MING, 0, 800, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pcName[c.role - kPcRoleBase]);
        Player p = player();
        p.role = c.role;
        p.growth = 5000;
        p.gear[2] = gear(GEAR_PLATE, 5);  // growth comes on top of the gear
        BStat s = prepared(p);
        EXPECT_EQ(s.role, c.role);
        EXPECT_EQ(s.roleState, c.roleState);
        EXPECT_EQ(s.maxHp, c.maxHp);
        EXPECT_EQ(s.hp, c.maxHp);
        EXPECT_EQ(s.maxShield, c.maxShield);
        EXPECT_EQ(s.shield, c.maxShield);
    }
}

// Each field gets a different value, counting up from INT_MIN in kFields order, so a value copied
// into the wrong member shows up. hp stays INT_MIN + 2 while maxHp is INT_MAX, which the usual
// fill of hp to maxHp would change.
BStat oddStat() {
    BStat s{};
    int v = INT_MIN;
    for (const Field& f : kFields) s.*f.member = v++;
    s.maxHp = INT_MAX;
    s.auras = kStatFormBit | AURA_SHI | AURA_DI;
    for (int i = 0; i < kWishCount; ++i) s.wish[i] = static_cast<uint8_t>(200 - i);
    for (int i = 0; i < kAmuletCount; ++i) s.amulet[i] = static_cast<uint8_t>(i * 3);
    s.hpWishUsed = true;
    s.firstHitDone = true;
    s.alias = "stat";
    return s;
}

// With fixedStat set, the output equals that record, alias and flags included, and the 0x33 fill
// is gone. Role, power, growth, gear, attributes and the player's alias are all ignored.
TEST(PcStats, StatFormIsCopiedWhole) {
    const BStat fixedStat = oddStat();
    Player p = player(500);
    p.role = ROLE_XI;
    p.power = 1000;
    p.growth = 99;
    p.gear[0] = gear(GEAR_SWORD, 100, 100, 100, 100, 100, true);
    p.alias = "other";
    p.fixedStat = &fixedStat;
    BStat s;
    memset(static_cast<void*>(&s), 0x33, sizeof s);
    s.alias = "old";
    preparePcBStat(p, s);
    expectSameStats(s, fixedStat);

    Player copy = p;  // every copy of the record shares the statistics
    expectSameStats(prepared(copy), fixedStat);
}

// Under the 0x5a fill, the MO without gear must leave the listed fields at 0. patkPct, matkPct and
// the three flags keep what the record held, and alias comes from the player.
TEST(PcStats, OverwritesAllButBattleFields) {
    Player p = player();
    p.alias = "bob";
    BStat s;
    memset(static_cast<void*>(&s), 0x5a, sizeof s);
    s.alias = "old";
    s.hpWishUsed = s.shieldWishUsed = s.firstHitDone = true;
    preparePcBStat(p, s);
    BStat expected = prepared(p);
    expected.patkPct = expected.matkPct = 0x5a5a5a5a5a5a5a5a;
    expected.hpWishUsed = expected.shieldWishUsed = expected.firstHitDone = true;
    expectSameStats(s, expected);
    EXPECT_STREQ(s.alias, "bob");
    for (Stat v : {s.hpHealCut, s.speedCutPct, s.shieldHealCut, s.houStack, s.crtBrcPct, s.pdr})
        EXPECT_EQ(v, 0);
}

// Levels have no bound and sums may leave the int range: they wrap, and nothing may misbehave.
TEST(PcStats, ExtremeInputPrepares) {
    // Covers every gear type in all four slots, huge and negative levels, INT_MAX power and
    // growth, and attributes near both int limits. Only two things are checked: level is kept, and
    // hp equals maxHp.
    for (int level : {100000000, INT_MAX, -100000000, INT_MIN}) {
        for (int type = 1; type < kGearTypeCount; ++type) {
            SCOPED_TRACE(gearName[type]);
            for (int attr : {INT_MAX - 80, INT_MIN, 1}) {
                Player p = player(attr);
                p.level = level;
                p.power = INT_MAX;
                p.growth = INT_MAX;
                p.role = ROLE_XIA;
                for (uint8_t& a : p.amulet) a = 80;
                for (uint8_t& w : p.wish) w = 200;
                for (int slot = 0; slot < 4; ++slot)
                    p.gear[slot] = gear(type, level, 150, 50, 150, 150, true);
                BStat s = prepared(p);
                EXPECT_EQ(s.level, level);
                EXPECT_EQ(s.hp, s.maxHp);
            }
        }
    }
    // Ratings of -99 and -100 put 0 and -1 under the chance formula.
    struct Rating {
        int intelligence, sklPct;
    } ratings[] = {{-99, 0}, {-100, 10000}, {-98, -9800}};
    // sklPct is skl × 100 / (skl + 99). INT -100 gives -10000 / -1 = 10000 and -98 gives -9800 / 1
    // = -9800. At -99 the divisor is zero, and the expected result is 0.
    for (const Rating& r : ratings) {
        SCOPED_TRACE(r.intelligence);
        Player p = player();
        p.attr[2] = r.intelligence;
        EXPECT_EQ(prepared(p).sklPct, r.sklPct);
    }
    // Percentages of INT_MAX and INT_MIN go on gears of level INT_MAX: a WAND and a CLOAK among
    // DEVOURs, on attributes of one million and power 2000. Only shield equalling maxShield is
    // checked.
    for (int pct : {INT_MAX, INT_MIN}) {
        Player p = player(1000000);
        p.power = 2000;
        for (Gear& g : p.gear) g = gear(GEAR_DEVOUR, INT_MAX, pct, pct, pct, pct);
        p.gear[0] = gear(GEAR_WAND, INT_MAX, pct, pct, pct, pct);
        p.gear[2] = gear(GEAR_CLOAK, INT_MAX, pct, pct, pct, pct);
        BStat s = prepared(p);
        EXPECT_EQ(s.shield, s.maxShield);
    }
}

}  // namespace
