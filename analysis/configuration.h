// The configured combatants and the records prepared from them. The console fills them at start-up;
// afterwards they are read-only and shared by every thread without a lock.
#pragma once

#include <string>
#include <vector>

#include "engine/records.h"

extern int auraMax;
extern Player myself;
extern std::vector<NonPlayer> npcEnemy;
extern std::vector<Player> pcEnemy;
extern std::vector<Gear> gears[4];  // per slot: the user's own gear first, then the extra candidates
extern int totalAttr;
extern int maxAttr[6];
extern int pcAtkCount;
extern int pcDefCount;

// Prepared battle records, by the same index as the configured records.
extern BStat myStat;
extern std::vector<BStat> npcEnemyStat;
extern std::vector<BStat> pcEnemyStat;

// The user's wish and amulet points in configuration syntax, printed in every search result.
extern std::string wishAmuletText;
