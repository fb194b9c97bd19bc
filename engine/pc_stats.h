// A configured PC's battle statistics.
#pragma once

#include "engine/records.h"

// Fills stat from the player: attributes with amulet points, power tiers, wish points, gear and role
// rules; a STAT-form record is copied whole. Re-entrant: reads only the constant tables.
void preparePcBStat(const Player& player, BStat& stat);
