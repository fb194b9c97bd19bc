// Test helpers: one small builder per record type, so that a case states only what matters to it.
#pragma once

#include "engine/battle.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/records.h"
#include "engine/settings.h"
#include "engine/tables.h"

// A PC of role MO with every attribute at `attr` and `auraSlots` aura slots, fighting on both sides
// with weight 1: no power, growth, wish, amulet, gear, aura or alias.
inline Player moPlayer(int level, int attr, int auraSlots) {
    Player p{};
    p.role = ROLE_MO;
    p.level = level;
    p.auraSlots = auraSlots;
    for (int& a : p.attr) a = attr;
    p.sides = 3;
    p.weight = 1.0;
    return p;
}

// A level-100 record with no skill or critical chance and no shield, so that every action is a
// plain hit; `reduction` is both its damage reductions.
inline BStat plainHitter(int role, int hp, int patk, int reduction, int speed = 100) {
    BStat s{};
    s.role = role;
    s.level = 100;
    s.maxHp = hp;
    s.hp = hp;
    s.patk = patk;
    s.speed = speed;
    s.timing = speed;
    s.pdr = reduction;
    s.mdr = reduction;
    return s;
}

// An NPC of a type and level, with its prefix count and known prefixes.
inline NonPlayer npcOf(int type, int level, int prefixCount = 0, int prefix = 0) {
    return NonPlayer{type, level, prefixCount, prefix};
}

// A piece of gear with all four percentages at `pct`.
inline Gear gearOf(int type, int level = 100, int pct = 100, bool mystery = false) {
    Gear g{};
    g.type = type;
    g.level = level;
    for (int& p : g.pct) p = pct;
    g.mystery = mystery;
    return g;
}

// The battle record of a PC or an NPC, prepared from a fresh record as at start-up.
inline BStat prepared(const Player& pc) {
    BStat s{};
    preparePcBStat(pc, s);
    return s;
}
inline BStat prepared(const NonPlayer& npc) {
    BStat s{};
    prepareNpcBStat(npc, s);
    return s;
}

// The prefix combination tables, built once for the process.
inline void buildPrefixTables() {
    if (auraRandCount == 1) initPrefTable();
}

// A build-form PC with everything but its role, attributes, gear types and auras at the largest a
// record allows: power 1000 (every tier), seven aura slots, attribute bonus 11, growth 106800, every
// wish and amulet point at its largest, and each gear of the PC's level at 150% with its mystery effect.
inline Player topBuild(int role, int level, const int (&attr)[6], const int (&gearTypes)[4], int auraMask) {
    Player p{};
    p.role = role;
    p.level = level;
    p.power = 1000;
    p.auraSlots = 7;
    p.attrBonus = 11;
    p.growth = 106800;
    for (int i = 0; i < 6; ++i) p.attr[i] = attr[i];
    for (int slot = 0; slot < 4; ++slot) p.gear[slot] = gearOf(gearTypes[slot], level, 150, true);
    for (int i = 0; i < kWishCount; ++i) p.wish[i] = static_cast<uint8_t>(wishMax[i]);
    for (int i = 0; i < kAmuletCount; ++i) p.amulet[i] = i < AMUL_PATK ? 80 : 10;
    p.auraMask = auraMask;
    p.sides = 3;
    p.weight = 1.0;
    return p;
}

// A build-form PC's statistics after battle set-up against an opponent of its level that changes none
// of them: the numbers a STAT record of it is written with. The caller sets reduceRateA to 0, so that
// no skill or critical rating is cut. A XIA's choice between magic and speed is made, as a STAT
// record's is again in every battle.
inline BStat afterSetUp(const Player& pc) {
    BStat neutral{};
    neutral.role = NPC_HAO2;
    neutral.level = pc.level;
    Battle battle;
    setUpBattle(battle, prepared(pc), neutral, 0, nullptr, false, false);
    return battle.side[0];
}
