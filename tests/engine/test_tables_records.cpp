/*
 * Checks the engine's fixed tables against known values: names at their codes, exact-text name
 * look-up, aura costs one by one and by mask, each prefix's pair of aura bits, gear slots and
 * mystery bits, per-NPC rates and wish limits. The last two tests check the record types. BStat
 * and Player must be trivially copyable and zero when value-initialised. A copied Player must
 * point at the same fixed statistics record as the original.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "engine/records.h"
#include "engine/tables.h"

namespace {

// Role codes up to 19 are NPCs and 20 upward are player roles, as the isNpcRole pair at 19 and 20
// shows; the aura, amulet and gear name tables are indexed directly by code.
TEST(Tables, NamesAtTheirCodes) {
    EXPECT_STREQ(roleName(20), "MO");
    EXPECT_STREQ(roleName(30), "XIA");
    EXPECT_STREQ(roleName(27), "MIN");
    EXPECT_STREQ(roleName(0), "MU");
    EXPECT_STREQ(roleName(10), "LIU");
    EXPECT_TRUE(isNpcRole(19));
    EXPECT_FALSE(isNpcRole(20));
    EXPECT_STREQ(auraName[6], "MO");
    EXPECT_STREQ(auraName[18], "WU");
    EXPECT_STREQ(auraName[26], "DUNH");
    EXPECT_STREQ(auraName[28], "DI");
    EXPECT_STREQ(amulName[6], "PATK");
    EXPECT_STREQ(amulName[17], "MDEF");
    EXPECT_STREQ(gearName[9], "CLAYMORE");
    EXPECT_STREQ(gearName[25], "RIBBON");
    EXPECT_EQ(version, 506);
}

// Names are found by the whole text, exactly: no prefix of a longer name, no other case.
TEST(Tables, NameLookUp) {
    // Each case names the table together with its length so the counted form of nameIndex is
    // tested; an index of -1 is the result expected when no entry matches.
    struct Case {
        const char* name;
        const char* const* names;
        int count;
        int index;
    } cases[] = {
        {"MU", npcName, kNpcTypeCount, NPC_MU},
        {"MU2", npcName, kNpcTypeCount, NPC_MU2},
        {"LIU", npcName, kNpcTypeCount, NPC_LIU},
        {"mu", npcName, kNpcTypeCount, -1},
        {"M", npcName, kNpcTypeCount, -1},
        {"", npcName, kNpcTypeCount, -1},
        {"XIA", pcName, kPcRoleCount, ROLE_XIA - kPcRoleBase},
        {"MO", auraName, kAuraCount, 6},
        {"DI", auraName, kAuraCount, 28},
        {"DUN", auraName, kAuraCount, 7},
        {"DUNH", auraName, kAuraCount, 26},
        {"JUE", prefName, kPrefixCount, 8},
        {"NONE", gearName, kGearTypeCount, GEAR_NONE},
        {"RIBBON", gearName, kGearTypeCount, GEAR_RIBBON},
        {"MDEF", amulName, kAmuletCount, AMUL_MDEF},
        {"PDEF ", amulName, kAmuletCount, -1},
    };
    // DUN at 7 and DUNH at 26 both resolve, and PDEF with a trailing blank does not, so a match
    // needs the whole text to be equal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameIndex(c.name, c.names, c.count), c.index);
    }
    // The table form takes the count from the table.
    EXPECT_EQ(nameIndex("MDEF", amulName), AMUL_MDEF);
    EXPECT_EQ(nameIndex("DI", auraName), 28);
    EXPECT_EQ(nameIndex("ZHU", pcName), -1);
}

// The endpoints tested give the price tiers: indices 0 to 4 free, 5 to 11 at 20, 12 to 19 at 30,
// 20 to 27 at 100, and 28 free again.
TEST(Tables, AuraCosts) {
    struct Case {
        int aura, cost;
    } cases[] = {{0, 0}, {4, 0}, {5, 20}, {11, 20}, {12, 30}, {19, 30}, {20, 100}, {27, 100}, {28, 0}};
    for (const Case& c : cases) EXPECT_EQ(auraCost[c.aura], c.cost) << auraName[c.aura];
}

// The totals follow from those tiers: one of each price is 20 + 30 + 100 = 150, and every aura is
// 7 × 20 + 8 × 30 + 8 × 100 = 1180.
TEST(Tables, AuraSetCosts) {
    struct Case {
        const char* name;
        int mask, cost;
    } cases[] = {
        {"no aura", 0, 0},
        {"free auras", AURA_SHI | AURA_YA | AURA_DI, 0},
        {"one of each price", AURA_BI | AURA_SHANG | AURA_FEI, 150},
        {"the four dearest", AURA_FEI | AURA_BO | AURA_JU | AURA_HONG, 400},
        {"every aura", (1 << kAuraCount) - 1, 1180},
        // Bits above the last aura name none.
        {"bits above DI", AURA_BI | (1 << kAuraCount) | (1 << 30), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // auraSetCost adds the cost of each set bit below kAuraCount, so the case with BI and high
        // bits costs only BI's 20.
        EXPECT_EQ(auraSetCost(c.mask), c.cost);
    }
}

// Each prefix maps to a mask of two aura bits; for example, 0x3000 for prefix 0 sets bits 12 and
// 13.
TEST(Tables, PrefixAuraPairs) {
    struct Case {
        int prefix;
        int auras;
    } cases[] = {{0, 0x3000},   {1, 0x200040}, {2, 0x100020}, {3, 0x2008000}, {4, 0x410000},
                 {5, 0x800200}, {6, 0x20400},  {7, 0x4100},   {8, 0x1000080}};
    int seen = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(prefAura[c.prefix], c.auras) << prefName[c.prefix];
        // A bit already claimed by an earlier prefix would make this AND non-zero, so no aura
        // belongs to two prefixes.
        EXPECT_EQ(seen & c.auras, 0) << "pairs are disjoint";
        seen |= c.auras;
    }
    // Each prefix bears the name of one of its two auras.
    for (int i = 0; i < kPrefixCount; ++i) {
        bool named = false;
        for (int a = 0; a < kAuraCount; ++a)
            if ((prefAura[i] >> a & 1) && strcmp(auraName[a], prefName[i]) == 0) named = true;
        EXPECT_TRUE(named) << prefName[i];
    }
}

// Gear types with a mystery form get single bits in type order (1, 2, 4 and so on), so the 17 such
// types use bits 0 to 16; RIBBON's 0x10000 is the 17th, and gloves have none.
TEST(Tables, GearSlotsAndMysteryBits) {
    int mysteryTypes = 0;
    int expectedBit = 1;
    for (int g = 1; g < kGearTypeCount; ++g) {
        if (gearMystery[g] == 0) continue;
        EXPECT_EQ(gearMystery[g], expectedBit) << gearName[g];  // numbered in type order
        expectedBit <<= 1;
        ++mysteryTypes;
    }
    EXPECT_EQ(mysteryTypes, 17);
    EXPECT_EQ(gearMystery[GEAR_NONE], 0);
    EXPECT_EQ(gearMystery[GEAR_GLOVES], 0);
    EXPECT_EQ(gearMystery[GEAR_THORN], 0x1000);
    EXPECT_EQ(gearMystery[GEAR_RIBBON], 0x10000);
    EXPECT_EQ(gearSlot[GEAR_NONE], -1);
    EXPECT_EQ(gearSlot[GEAR_SPEAR], 0);
    EXPECT_EQ(gearSlot[GEAR_GLOVES], 1);
    EXPECT_EQ(gearSlot[GEAR_DEVOUR], 1);
    EXPECT_EQ(gearSlot[GEAR_PLATE], 2);
    EXPECT_EQ(gearSlot[GEAR_CAPE], 2);
    EXPECT_EQ(gearSlot[GEAR_SCARF], 3);
}

// Rates are stored as a pair per NPC type, at 2 × type and 2 × type + 1; a zero first entry means
// the type has no critical.
TEST(Tables, RatesAndWishLimits) {
    // ZHU2 has skill 5/2, YU2 critical 4/1, DENG and HAO2 no critical.
    EXPECT_EQ(sklRate[2 * NPC_ZHU2], 5);
    EXPECT_EQ(sklRate[2 * NPC_ZHU2 + 1], 2);
    EXPECT_EQ(crtRate[2 * NPC_YU2], 4);
    EXPECT_EQ(crtRate[2 * NPC_DENG], 0);
    EXPECT_EQ(crtRate[2 * NPC_HAO2], 0);
    EXPECT_EQ(sklRate[2 * NPC_DENG2], 8);
    EXPECT_EQ(crtRate[2 * NPC_SHOU], 3);
    EXPECT_EQ(wishMax[4], 100);
    EXPECT_EQ(wishMax[5], 200);
    EXPECT_EQ(wishMax[8], 200);
    EXPECT_EQ(wishMax[9], 100);
}

// EXPECT_STREQ treats a null pointer as different from "", so these checks also show that alias
// reads as empty text, not null, after value-initialisation.
TEST(Records, ValueInitialisedIsZero) {
    static_assert(std::is_trivially_copyable<BStat>::value, "battles copy records as bytes");
    static_assert(std::is_trivially_copyable<Player>::value, "search builds copy players as bytes");
    BStat stat{};
    EXPECT_EQ(stat.role, 0);
    EXPECT_EQ(stat.houStack, 0);
    EXPECT_EQ(stat.wish[13], 0);
    EXPECT_EQ(stat.amulet[17], 0);
    EXPECT_FALSE(stat.firstHitDone);
    EXPECT_STREQ(stat.alias, "");
    Player player{};
    EXPECT_EQ(player.fixedStat, nullptr);
    EXPECT_EQ(player.weight, 0.0);
    EXPECT_STREQ(player.alias, "");
    BattleResult result{};
    EXPECT_EQ(result.winner, 0);
}

// Copying a Player copies the fixedStat pointer, not the record, so a change made through one copy
// is seen through every copy.
TEST(Records, CopiesOfAStatFormPlayerShareOneRecord) {
    BStat* stat = newFixedStat();
    stat->maxHp = 1234;
    stat->alias = keepText("tank");
    Player a{};
    a.fixedStat = stat;
    a.alias = keepText("tank");
    Player b = a;
    EXPECT_EQ(a.fixedStat, b.fixedStat);
    EXPECT_EQ(b.fixedStat->maxHp, 1234);
    EXPECT_STREQ(b.fixedStat->alias, "tank");
    EXPECT_STREQ(keepText(""), "");
}

}  // namespace
