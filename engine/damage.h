// The second half of an action: defences, shields, life steal, healing, regeneration, the final update
// of both sides and the round line.
#pragma once

#include "engine/battle_state.h"

// The defence rate (-30..80) with which the receiver meets one damage of the dealer: magical or
// physical, direct (the actor's blow) or reflected, on a critical action or not.
int defenceRate(const BStat& receiver, const BStat& dealer, bool magical, bool direct, bool critical);

// Applies the composed action to both sides, updates their hp and shield and prints the round line
// when the battle is shown.
void applyAction(Battle& battle, int actor, ActionRecord& action);
