// What one battle changes, shared by both halves of an action: the two sides' private records, the
// figures of the action in play and the few questions every rule asks of a side.
#pragma once

#include <cstdint>

#include "engine/arith.h"
#include "engine/records.h"
#include "engine/tables.h"

// Everything one battle changes: private copies of both records and a few counters per side.
struct Battle {
    BStat side[2];
    int* seed;           // every draw of the battle steps this state
    Stat bladeBonus[2];  // mystery BLADE: half the physical attack at the start, added on critical hits
    int actionCount[2];  // actions each side has made
    int actionNumber;    // 1 for the first action of the battle, at most 100
    bool show;
    bool interactive;
};

// One side's figures in one action. The actor's attack is its composed damage; the target's physical
// and magical slots show what it reflects.
struct SideTally {
    Stat physical;
    Stat magical;
    Stat absolute;
    Stat hpDamage;
    Stat hpHeal;
    Stat shieldDamage;
    Stat shieldHeal;
};

// The skill type that a MIN picks for its skill: which kind of damage it becomes immune to.
enum MinSkillType : int { MIN_SKILL_NONE = 0, MIN_SKILL_PHYSICAL, MIN_SKILL_MAGICAL, MIN_SKILL_ABSOLUTE };

struct ActionRecord {
    SideTally side[2];
    bool skill;
    bool critical;
    bool magicalCritical;
    bool e;
    int minSkillType;
    Stat mr;  // magical damage the target reflects onto the actor
    Stat pr;  // physical damage the target reflects onto the actor
    Stat bP;  // the actor's physical attack with its addition, at the start of the action
    Stat bM;  // the same for the magical attack
};

inline bool hasAura(const BStat& s, uint32_t aura) {
    return (static_cast<uint32_t>(s.auras) & aura) != 0;
}
inline bool hasMystery(const BStat& s, int bit) {
    return (s.mysteryGears & bit) != 0;
}

// The attack speed after the side's speed cut; the turn order compares these.
inline Stat attackTiming(const BStat& s) {
    return truncStat((1 - s.speedCutPct / 100.0) * (s.speed + s.speedAdd));
}

// A speed cut stops at 80%, and a YI shakes off every cut: checked on the target as an action starts
// and on the actor as it ends.
inline void capSpeedCut(BStat& s) {
    if (s.speedCutPct > 80) s.speedCutPct = 80;
    if (s.role == ROLE_YI && s.speedCutPct > 0) s.speedCutPct = 0;
}
