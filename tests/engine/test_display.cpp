/*
 * Checks the engine's text printers against exact expected text: showState's 25-line listing of a
 * record, showRole's one-line name, and showRound's items for one action. Each printer's stdout is
 * captured. Records come from moPlayer or a NonPlayer through prepared(), and single fields are
 * then set directly so that each case moves only the lines it is about. lineOf picks a line of the
 * listing by its number, counted from 1. The aura filter is a global setting that the listing
 * prints, so each test that reads that line sets the filter first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/saved.h"

namespace {

// A MO record at level 50, the base for every listing in these tests.
Player player() {
    return moPlayer(50, 10, 3);
}

// Returns what showState prints, captured from stdout; role does the same for showRole.
std::string state(const BStat& s) {
    return captureStdout([&] { showState(s); });
}
std::string role(const BStat& s) {
    return captureStdout([&] { showRole(s); });
}

TEST(ShowState, BaseRecord) {
    // The filter appears in the listing, so it is fixed here rather than left to whatever an
    // earlier test set.
    ScopedSetting<int> filter(auraFilter, AURA_DI);
    EXPECT_EQ(state(prepared(player())),
              "Role                   : MO\n"
              "Level                  : 50\n"
              "Max HP                 : 700\n"
              "HP Recover             : 0%+0\n"
              "Physical Attack        : 100+0\n"
              "Magical Attack         : 100+0\n"
              "Absolute Attack        : 0\n"
              "Attack Speed           : 30+0\n"
              "Physical Breach        : 0%+0\n"
              "Magical Breach         : 0%+0\n"
              "Skill Rate             : 10(9%)\n"
              "Critical Rate          : 10(9%)\n"
              "Critical Breach        : 0%\n"
              "Life Steal             : 0%\n"
              "Physical Defence       : 15+0(1%)\n"
              "Magical Defence        : 15+0(1%)\n"
              "Physical Damage Reduce : 0\n"
              "Magical Damage Reduce  : 0\n"
              "Max Shield             : 650\n"
              "Shield Recover         : 0%+0\n"
              "Damage Reflection      : 0%\n"
              "Aura Skill Set         :\n"
              "Aura Filter            : DI\n"
              "Wish Points            : 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
              "Amulet Points          :\n");
}

// STR 20+5, AGI 30, INT 40, VIT 50, SPR 61, MND 70 at power 100, wish points 1..14, a SWORD of level 100
// and 1000 growth on the shield of an XIA.
TEST(ShowState, FullRecord) {
    // Filter bits print in the fixed aura order, BO before DI, not in the order they are combined.
    ScopedSetting<int> filter(auraFilter, AURA_DI | AURA_BO);
    Player p = player();
    p.role = ROLE_XIA;
    p.level = 120;
    p.power = 100;
    p.growth = 1000;
    const int attr[6] = {20, 30, 40, 50, 61, 70};
    for (int i = 0; i < 6; ++i) p.attr[i] = attr[i];
    for (int i = 0; i < kWishCount; ++i) p.wish[i] = static_cast<uint8_t>(i + 1);
    // Attribute points such as STR print as plain counts and the rest as percentages: STR+5 but
    // PATK+30%.
    p.amulet[AMUL_STR] = 5;
    p.amulet[AMUL_PATK] = 30;
    p.amulet[AMUL_MDEF] = 10;
    p.auraMask = AURA_SHI | AURA_SHANG | AURA_DI;
    p.gear[0].type = GEAR_SWORD;
    p.gear[0].level = 100;
    for (int& pct : p.gear[0].pct) pct = 100;
    EXPECT_EQ(state(prepared(p)),
              "Role                   : XIA\n"
              "Level                  : 120\n"
              "Max HP                 : 4296\n"
              "HP Recover             : 0%+0\n"
              "Physical Attack        : 325+1030\n"
              "Magical Attack         : 400+1035\n"
              "Absolute Attack        : 0\n"
              "Attack Speed           : 90+10\n"
              "Physical Breach        : 0%+136\n"
              "Magical Breach         : 0%+52\n"
              "Skill Rate             : 40(28%)\n"
              "Critical Rate          : 30(23%)\n"
              "Critical Breach        : 0%\n"
              "Life Steal             : 16%\n"
              "Physical Defence       : 80+13(9%)\n"
              "Magical Defence        : 100+14(11%)\n"
              "Physical Damage Reduce : 0\n"
              "Magical Damage Reduce  : 0\n"
              "Max Shield             : 5145\n"
              "Shield Recover         : 0%+0\n"
              "Damage Reflection      : 0%\n"
              "Aura Skill Set         : SHI SHANG DI\n"
              "Aura Filter            : BO DI\n"
              "Wish Points            : 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
              "Amulet Points          : STR+5 PATK+30% MDEF+10%\n");
}

// Lines are counted from 1, and each step moves begin past the next newline; a last line with no
// newline runs to the end of the text.
std::string lineOf(const std::string& text, int number) {
    size_t begin = 0;
    for (int i = 1; i < number; ++i) begin = text.find('\n', begin) + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
}

// In these cases the rate in parentheses is a tenth of def plus add, truncated: 15 gives 1%, 93
// gives 9%, 109 gives 10% and 99989 gives 9998%. Larger totals stop at 9999%, and both negative
// totals give -30%.
TEST(ShowState, DefenceRates) {
    struct Case {
        int def, add;
        const char* physical;
        const char* magical;
    } cases[] = {
        {-5, 0, "Physical Defence       : -5+0(-30%)", "Magical Defence        : -5+0(-30%)"},
        {10, -11, "Physical Defence       : 10+-11(-30%)", "Magical Defence        : 10+-11(-30%)"},
        {0, 0, "Physical Defence       : 0+0(0%)", "Magical Defence        : 0+0(0%)"},
        {99, 0, "Physical Defence       : 99+0(9%)", "Magical Defence        : 99+0(9%)"},
        {100, 9, "Physical Defence       : 100+9(10%)", "Magical Defence        : 100+9(10%)"},
        {99989, 0, "Physical Defence       : 99989+0(9998%)", "Magical Defence        : 99989+0(9998%)"},
        {123000, 456, "Physical Defence       : 123000+456(9999%)",
         "Magical Defence        : 123000+456(9999%)"},
        {INT_MAX, 1, "Physical Defence       : 2147483647+1(9999%)",
         "Magical Defence        : 2147483647+1(9999%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physical);
        BStat s = prepared(player());
        s.pdef = s.mdef = c.def;
        s.pdefAdd = s.mdefAdd = c.add;
        std::string text = state(s);
        // The two defence lines are the fifteenth and sixteenth of the listing.
        EXPECT_EQ(lineOf(text, 15), c.physical);
        EXPECT_EQ(lineOf(text, 16), c.magical);
    }
}

TEST(ShowState, AuraAndAmuletLines) {
    ScopedSetting<int> filter(auraFilter, AURA_DI | AURA_SHI | AURA_ZI);
    BStat s = prepared(player());
    s.auras = kStatFormBit | AURA_XIN | AURA_HOU;  // the STAT-form mark is no aura
    // Amulet points print in a fixed order, AGI before MND, whatever order they are set in; MND
    // prints as a count, SPD and PDEF as percentages.
    s.amulet[AMUL_MND] = 80;
    s.amulet[AMUL_AGI] = 1;
    s.amulet[AMUL_SPD] = 10;
    s.amulet[AMUL_PDEF] = 3;
    std::string text = state(s);
    EXPECT_EQ(lineOf(text, 22), "Aura Skill Set         : XIN HOU");
    EXPECT_EQ(lineOf(text, 23), "Aura Filter            : SHI ZI DI");
    EXPECT_EQ(lineOf(text, 25), "Amulet Points          : AGI+1 MND+80 SPD+10% PDEF+3%");
}

TEST(ShowState, EveryAuraAndAmuletPoint) {
    ScopedSetting<int> filter(auraFilter, AURA_DI);
    BStat s = prepared(player());
    // With every low bit set, the aura line names every aura in its fixed order.
    s.auras = 0x3fffffff;
    for (uint8_t& a : s.amulet) a = 7;
    for (uint8_t& w : s.wish) w = 200;
    std::string text = state(s);
    EXPECT_EQ(
        lineOf(text, 22),
        "Aura Skill Set         : SHI XIN FENG TIAO YA BI MO DUN XUE XIAO SHENG E SHANG SHEN CI REN RE DIAN "
        "WU ZHI FEI BO JU HONG JUE HOU DUNH ZI DI");
    EXPECT_EQ(lineOf(text, 24),
              "Wish Points            : 200 200 200 200 200 200 200 200 200 200 200 200 200 200");
    EXPECT_EQ(
        lineOf(text, 25),
        "Amulet Points          : STR+7 AGI+7 INT+7 VIT+7 SPR+7 MND+7 PATK+7% MATK+7% SPD+7% REC+7% HP+7% "
        "SLD+7% LCH+7% RFL+7% CRT+7% SKL+7% PDEF+7% MDEF+7%");
    int lines = 0;
    for (char ch : text) lines += ch == '\n';
    // Even with every field filled, the listing keeps exactly 25 lines, the last ending in a
    // newline.
    EXPECT_EQ(lines, 25);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ShowRole, Names) {
    BStat mo = prepared(player());
    mo.level = 120;
    mo.alias = "bob";
    mo.auras = AURA_SHI | AURA_DI;

    BStat mu = prepared(NonPlayer{NPC_MU, 600, 2, 0});
    mu.auras = prefAura[0] | prefAura[5];  // the combination SHANG and HONG

    BStat muOneAura = mu;
    muOneAura.auras = AURA_SHEN | AURA_JUE;  // one aura of a pair names its prefix

    BStat liu = prepared(NonPlayer{NPC_LIU, 300, 0, 0x3fffffff});
    int seed = 1;
    // The LIU record is completed from its own state, starting at 1.
    prepareLiuStat(liu, &seed);

    BStat hao2 = prepared(NonPlayer{NPC_HAO2, 10, 3, 1});

    BStat xia{};
    xia.role = ROLE_XIA;
    // A level of -1 prints as "Lv.?", while a level of 0 prints as a number.
    xia.level = -1;
    // A record with only kStatFormBit and no alias prints just its role and level.
    xia.auras = kStatFormBit;

    BStat xiaWithAuras = xia;
    xiaWithAuras.level = 0;
    xiaWithAuras.alias = "x";
    xiaWithAuras.auras = kStatFormBit | AURA_FENG | AURA_ZI;

    struct Case {
        // Each case refers to one of the records above, and every one of them outlives the loop.
        const BStat& stat;
        const char* text;
    } cases[] = {
        {mo, "MO_bob_SHI_DI Lv.120"},
        {mu, "MU_SHANG_HONG Lv.600"},
        {muOneAura, "MU_SHANG_JUE Lv.600"},
        {liu, "LIU Lv.300"},
        {hao2, "HAO2 Lv.10"},
        {xia, "XIA Lv.?"},
        {xiaWithAuras, "XIA_x_FENG_ZI Lv.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(role(c.stat), c.text);
}

// Items print in a fixed order, CRT, SKL, P, M, A, H-, H+, S-, S+, whatever the argument order, so
// hpLoss 5, shieldLoss 7, hpGain 6 and shieldGain 8 give "H-5 H+6 S-7 S+8". Zero and negative
// amounts print nothing, and with no items the output is empty.
TEST(ShowRound, Items) {
    struct Case {
        bool crit, skill;
        int physical, magical, absolute, hpLoss, shieldLoss, hpGain, shieldGain;
        const char* text;
    } cases[] = {
        {true, false, 1200, 0, 0, 0, 300, 0, 0, "CRT P:1200 S-300"},
        {false, false, 0, 0, 0, 0, 0, 15, 0, "H+15"},
        {false, false, 0, 0, 0, 0, 0, 0, 0, ""},
        {false, true, 0, 0, 0, 0, 0, 0, 0, "SKL"},
        {false, false, 0, 0, 0, 5, 7, 6, 8, "H-5 H+6 S-7 S+8"},
        {true, true, 1, 2, 3, 4, 5, 6, 7, "CRT SKL P:1 M:2 A:3 H-4 H+6 S-5 S+7"},
        {false, false, -5, 0, -1, INT_MIN, 0, -3, 0, ""},
        {false, false, 0, 0, 0, 0, 9, 0, 0, "S-9"},
        {false, false, 0, 0, 2, 0, 0, 0, 1, "A:2 S+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(captureStdout([&] {
                      // Arguments go in the order crit, skill, physical, magical, absolute, HP
                      // loss, shield loss, HP gain, shield gain.
                      showRound(c.crit, c.skill, c.physical, c.magical, c.absolute, c.hpLoss, c.shieldLoss,
                                c.hpGain, c.shieldGain);
                  }),
                  c.text);
    }
}

}  // namespace
