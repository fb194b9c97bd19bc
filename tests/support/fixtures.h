// Test helpers: one small builder per record type, so that a case states only what matters to it.
#pragma once

#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/records.h"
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
