// One battle between two prepared records; the first record (side 0) attacks.
#pragma once

#include "engine/battle_state.h"
#include "engine/records.h"

// Fights one battle on private copies of the two records. auraIndex picks the prefix combinations of
// the NPC sides; every draw steps *seed (rseedGlobal when null, main thread only). show prints the
// header and every round line; interactive reads each action's outcome from standard input.
BattleResult calcBattle(const BStat& first, const BStat& second, bool show, int auraIndex, int* seed,
                        bool interactive);

// The part of calcBattle before the first action: copies the records, resolves prefix combinations and
// LIU builds, and sets both sides up for the battle (ratings, gear, auras, roles, level gaps, maxima
// and start timings).
void setUpBattle(Battle& battle, const BStat& first, const BStat& second, int auraIndex, int* seed, bool show,
                 bool interactive);

// The largest b whose truncated product trunc(b * x) does not exceed a.
Stat revMul(Stat a, double x);
