// The minimal-standard generator (multiplier 48271, modulus 2^31-1). Its state is one int owned by the
// caller; a draw is one step and its value is the new state.
#pragma once

// The main thread's state, seeded from the clock before main runs; a battle given no state of its own
// draws from it.
extern int rseedGlobal;

// Advances the state by one step and returns the new state. Schrage's form: no product overflows 32 bits.
inline int minstdStep(int& state) {
    int q = state / 44488;
    int r = state % 44488;
    int t = 48271 * r - 3399 * q;
    if (t < 0) t += 2147483647;
    state = t;
    return t;
}
