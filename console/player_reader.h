// The PC record of the configuration file: the user's own PC and every PC opponent.
//
//   [ATK|DEF] [W=<weight>] <ROLE>[_<alias>] [G=<growth>] <normal form | STAT <statistics>>
//
// The normal form gives a build (level, power, aura slots, attribute bonus, optional WISH and AMULET
// points, six attributes, four gears by slot, auras); the STAT form gives the battle statistics
// themselves, each within a range of its own, kept in a BStat of the record's own.
#pragma once

#include "console/config_source.h"
#include "engine/records.h"

// The PC record stored last by the configuration reader, or null. A comment line right after a
// STAT-form record may carry its level (" level: 35"); readPlayer clears this after every comment
// line it skips, so only the first such line counts.
extern Player* lastPc;

// The attribute points of a build: (level x 3 + 6) x (attrBonus + 100) / 100, in int arithmetic.
inline int attributeTotal(int level, int attrBonus) {
    return (level * 3 + 6) * (attrBonus + 100) / 100;
}

// Reads one PC record into player, whose alias the caller leaves empty. On failure the file goes
// back to the record start and false is returned; some failures print a line of their own first.
bool readPlayer(ConfigSource& file, Player& player);
