#include "engine/tables.h"

#include <cstring>

// The tables are laid out by hand, in the columns the game lists them in.
// clang-format off
const char* const pcName[kPcRoleCount] = {"MO", "LIN", "AI", "MENG", "WEI", "YI", "MING", "MIN", "WU", "XI", "XIA"};

const char* const npcName[kNpcTypeCount] = {"MU",    "ZHU",   "DENG", "SHOU", "MU2", "ZHU2",
                                            "DENG2", "SHOU2", "YU2",  "HAO2", "LIU"};

const char* const auraName[kAuraCount] = {
    "SHI",  "XIN", "FENG", "TIAO", "YA",  "BI", "MO",  "DUN", "XUE", "XIAO", "SHENG", "E",   "SHANG", "SHEN", "CI",
    "REN",  "RE",  "DIAN", "WU",   "ZHI", "FEI", "BO", "JU",  "HONG", "JUE", "HOU",  "DUNH", "ZI", "DI"};

const int auraCost[kAuraCount] = {
    0,  0,  0,  0,  0,                       // SHI XIN FENG TIAO YA
    20, 20, 20, 20, 20, 20, 20,              // BI MO DUN XUE XIAO SHENG E
    30, 30, 30, 30, 30, 30, 30, 30,          // SHANG SHEN CI REN RE DIAN WU ZHI
    100, 100, 100, 100, 100, 100, 100, 100,  // FEI BO JU HONG JUE HOU DUNH ZI
    0};                                      // DI
// clang-format on

int auraSetCost(int auraMask) {
    int cost = 0;
    for (int i = 0; i < kAuraCount; ++i)
        if (auraMask & (1 << i)) cost += auraCost[i];
    return cost;
}

// clang-format off
// Each prefix gives its NPC a pair of auras and bears the name of one of them.
const char* const prefName[kPrefixCount] = {"SHANG", "BO", "FEI", "HOU", "JU", "HONG", "DIAN", "CI", "JUE"};
const int prefAura[kPrefixCount] = {
    AURA_SHANG | AURA_SHEN, AURA_MO | AURA_BO,   AURA_BI | AURA_FEI,   AURA_REN | AURA_HOU, AURA_RE | AURA_JU,
    AURA_XIAO | AURA_HONG,  AURA_SHENG | AURA_DIAN, AURA_XUE | AURA_CI, AURA_DUN | AURA_JUE};

const char* const gearName[kGearTypeCount] = {
    "NONE",    "SWORD",    "BOW",      "STAFF",  "BLADE", "ASSBOW", "DAGGER", "WAND",  "SHIELD",
    "CLAYMORE", "SPEAR",   "GLOVES",   "BRACELET", "VULTURE", "RING", "DEVOUR", "PLATE", "LEATHER",
    "CLOTH",   "CLOAK",    "THORN",    "WOOD",   "CAPE",  "SCARF",  "TIARA",  "RIBBON"};

const int gearSlot[kGearTypeCount] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                                      1,  1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};

const int gearMystery[kGearTypeCount] = {
    0,           0,           0,           0,            MYST_BLADE,   MYST_ASSBOW, MYST_DAGGER,
    MYST_WAND,   MYST_SHIELD, MYST_CLAYMORE, MYST_SPEAR, 0,            MYST_BRACELET, MYST_VULTURE,
    MYST_RING,   MYST_DEVOUR, 0,           0,            0,            MYST_CLOAK,  MYST_THORN,
    MYST_WOOD,   MYST_CAPE,   0,           MYST_TIARA,   MYST_RIBBON};

const char* const amulName[kAmuletCount] = {"STR",  "AGI",  "INT", "VIT", "SPR", "MND", "PATK", "MATK", "SPD",
                                            "REC",  "HP",   "SLD", "LCH", "RFL", "CRT", "SKL",  "PDEF", "MDEF"};

//                           MU    ZHU   DENG  SHOU  MU2   ZHU2  DENG2 SHOU2 YU2   HAO2
const int sklRate[20] = {1, 1, 3, 1, 8, 1, 1, 1, 2, 1, 5, 2, 8, 1, 1, 1, 1, 1, 1, 1};
const int crtRate[20] = {1, 1, 1, 1, 0, 1, 3, 1, 2, 1, 2, 1, 0, 1, 3, 1, 4, 1, 0, 1};

// clang-format on

const int wishMax[kWishCount] = {100, 100, 100, 100, 100, 200, 200, 200, 200, 100, 100, 100, 100, 100};

const int version = 506;

int nameIndex(const char* name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (strcmp(name, names[i]) == 0) return i;
    return -1;
}
