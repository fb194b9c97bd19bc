// An NPC's battle statistics.
#pragma once

#include "engine/records.h"

// Fills stat from the NPC's type and level. The base types keep their prefix key in `auras`, LIU its
// build code; a battle resolves both on its own copy. Leaves patkPct, matkPct, the one-time flags and
// the alias as they were.
void prepareNpcBStat(const NonPlayer& npc, BStat& stat);

// Turns a LIU copy's build code into its statistics and auras, drawing every unknown field from the
// state (fields 1, 9, 10, 2, 3, 4, 7, 8, 5, 6 in this order).
void prepareLiuStat(BStat& stat, int* seed);
