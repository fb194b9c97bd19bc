// Small battle records for the battle tests: a case states only the fields that matter to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "engine/prefixes.h"
#include "engine/rng.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"
#include "tests/support/saved.h"

// A combatant with 1000 HP and nothing else: no attack, no defence, no aura, no gear. MU2 has no rule
// of its own outside its skill, which a chance of 0 never fires.
inline BStat fighter(int role = NPC_MU2, int level = 10) {
    BStat s{};
    s.role = role;
    s.level = level;
    s.hp = s.maxHp = 1000;
    return s;
}

// A battle between two records, without any set-up: the fields are exactly as given.
inline Battle rawBattle(const BStat& first, const BStat& second, int* seed) {
    Battle battle{};
    battle.side[0] = first;
    battle.side[1] = second;
    battle.seed = seed;
    battle.actionNumber = 1;
    return battle;
}

// The state after n draws from start.
inline int stateAfter(int start, int n) {
    for (int i = 0; i < n; ++i) minstdStep(start);
    return start;
}

// The acting side of every round line of a shown battle, as 0 and 1 in order.
inline std::vector<int> actorsOf(const std::string& trace) {
    std::vector<int> actors;
    size_t at = 0;
    while (true) {
        size_t right = trace.find("  ->  ", at);
        size_t left = trace.find("  <-  ", at);
        if (right == std::string::npos && left == std::string::npos) break;
        if (left == std::string::npos || (right != std::string::npos && right < left)) {
            actors.push_back(0);
            at = right + 1;
        } else {
            actors.push_back(1);
            at = left + 1;
        }
    }
    return actors;
}
