// One action of a battle: its outcome (drawn, or typed by the user) and the composition of the actor's
// damage, with the damage that the target will reflect back.
#pragma once

#include "engine/battle_state.h"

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
