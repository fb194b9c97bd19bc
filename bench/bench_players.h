// The PCs the benchmarks fight with.
#pragma once

#include "engine/records.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

// What sets one benchmark PC apart; each is of level 300 and power 700, with five aura slots and gear
// of level 250 (every percentage 110, the mystery unlocked) in its four slots.
struct Build {
    int role;
    int attr[6];
    int auras;
    int gear[4];
    int sides;
};

// Twelve typical builds of one level, attributes summing to the level's 906 points.
inline const Build kBuilds[] = {
    {ROLE_WEI,
     {360, 200, 40, 160, 106, 40},
     AURA_BI | AURA_XUE | AURA_CI | AURA_JU | AURA_HONG,
     {GEAR_CLAYMORE, GEAR_VULTURE, GEAR_THORN, GEAR_TIARA},
     3},
    {ROLE_MO,
     {40, 150, 380, 60, 226, 50},
     AURA_MO | AURA_SHENG | AURA_DIAN | AURA_DI | AURA_ZHI,
     {GEAR_WAND, GEAR_BRACELET, GEAR_CLOAK, GEAR_SCARF},
     3},
    {ROLE_LIN,
     {300, 150, 30, 250, 126, 50},
     AURA_BI | AURA_XIN | AURA_DUN | AURA_REN | AURA_FEI,
     {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_RIBBON},
     3},
    {ROLE_AI,
     {320, 300, 30, 120, 86, 50},
     AURA_BI | AURA_XUE | AURA_JU | AURA_BO | AURA_ZI,
     {GEAR_DAGGER, GEAR_VULTURE, GEAR_LEATHER, GEAR_SCARF},
     3},
    {ROLE_MENG,
     {30, 120, 360, 100, 246, 50},
     AURA_MO | AURA_SHEN | AURA_DIAN | AURA_XIAO | AURA_DI,
     {GEAR_STAFF, GEAR_BRACELET, GEAR_CLOTH, GEAR_TIARA},
     3},
    {ROLE_YI,
     {200, 200, 200, 150, 106, 50},
     AURA_SHI | AURA_XIN | AURA_E | AURA_CI | AURA_JUE,
     {GEAR_SPEAR, GEAR_RING, GEAR_WOOD, GEAR_SCARF},
     3},
    {ROLE_MING,
     {100, 150, 300, 200, 106, 50},
     AURA_MO | AURA_SHANG | AURA_RE | AURA_WU | AURA_HOU,
     {GEAR_WAND, GEAR_DEVOUR, GEAR_CAPE, GEAR_RIBBON},
     1},
    {ROLE_WU,
     {340, 220, 30, 150, 116, 50},
     AURA_BI | AURA_TIAO | AURA_YA | AURA_JU | AURA_DUNH,
     {GEAR_BLADE, GEAR_RING, GEAR_PLATE, GEAR_SCARF},
     3},
    {ROLE_XI,
     {380, 250, 30, 120, 76, 50},
     AURA_BI | AURA_XUE | AURA_FENG | AURA_FEI | AURA_HONG,
     {GEAR_ASSBOW, GEAR_GLOVES, GEAR_LEATHER, GEAR_SCARF},
     2},
    {ROLE_XIA,
     {60, 200, 340, 80, 176, 50},
     AURA_MO | AURA_SHENG | AURA_JU | AURA_ZI | AURA_DI,
     {GEAR_SHIELD, GEAR_BRACELET, GEAR_CLOAK, GEAR_TIARA},
     3},
    {ROLE_MIN,
     {250, 250, 150, 120, 86, 50},
     AURA_BI | AURA_MO | AURA_E | AURA_REN | AURA_ZHI,
     {GEAR_BOW, GEAR_GLOVES, GEAR_LEATHER, GEAR_SCARF},
     3},
    {ROLE_WEI,
     {280, 150, 30, 250, 146, 50},
     AURA_SHI | AURA_XIN | AURA_DUN | AURA_CI | AURA_SHENG,
     {GEAR_SWORD, GEAR_RING, GEAR_THORN, GEAR_RIBBON},
     2},
};

// A build as a PC fighting with weight 1; the alias names it among the configured PCs.
inline Player playerOf(const Build& b, const char* alias = "") {
    Player p{};
    p.role = b.role;
    p.level = 300;
    p.power = 700;
    p.auraSlots = 5;
    for (int i = 0; i < 6; ++i) p.attr[i] = b.attr[i];
    p.auraMask = b.auras;
    for (int s = 0; s < 4; ++s) p.gear[s] = gearOf(b.gear[s], 250, 110, true);
    p.sides = b.sides;
    p.weight = 1.0;
    p.alias = alias;
    return p;
}
