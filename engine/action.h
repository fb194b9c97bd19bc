// One action of a battle: its outcome (drawn, or typed by the user) and the composition of the actor's
// damage, with the damage that the target will reflect back.
#pragma once

#include <cstdint>

#include "engine/arith.h"
#include "engine/records.h"

// Everything one battle changes: private copies of both records and a few counters per side.
struct Battle {
    BStat side[2];
    int* seed;           // every draw of the battle steps this state
    int bladeBonus[2];   // mystery BLADE: half the physical attack at the start, added on critical hits
    int actionCount[2];  // actions each side has made
    int actionNumber;    // 1 for the first action of the battle, at most 100
    bool show;
    bool interactive;
};

// One side's figures in one action. The actor's attack is its composed damage; the target's physical
// and magical slots show what it reflects.
struct SideTally {
    int physical;
    int magical;
    int absolute;
    int hpDamage;
    int hpHeal;
    int shieldDamage;
    int shieldHeal;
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
    int mr;  // magical damage the target reflects onto the actor
    int pr;  // physical damage the target reflects onto the actor
    int bP;  // the actor's physical attack with its addition, at the start of the action
    int bM;  // the same for the magical attack
};

inline bool hasAura(const BStat& s, uint32_t aura) {
    return (static_cast<uint32_t>(s.auras) & aura) != 0;
}
inline bool hasMystery(const BStat& s, int bit) {
    return (s.mysteryGears & bit) != 0;
}

// The attack speed after the side's speed cut; the turn order compares these.
inline int attackTiming(const BStat& s) {
    return trunc32((1 - s.speedCutPct / 100.0) * (s.speed + s.speedAdd));
}

// Plays one action of side `actor` against the other side: outcome, damage, its application and the
// round line. False when the user quits an interactive battle (or its input ends).
bool runAction(Battle& battle, int actor);

// The outcome from four or five draws on the battle's state; MO's WAND and XI's critical rules included.
void drawOutcome(Battle& battle, int actor, ActionRecord& action);

// The outcome typed by the user, one token per action; false on q or at the end of input.
bool readOutcome(const Battle& battle, int actor, ActionRecord& action);

// The actor's physical, magical and absolute damage and its skill heals, from the outcome.
void composeDamage(Battle& battle, int actor, ActionRecord& action);

// The damage the target reflects, and the last modifiers of the actor's damage.
void composeReflection(Battle& battle, int actor, ActionRecord& action);
