// The build code of the NPC type LIU: ten fields packed low bits first, in the order of the code's
// text form (six profile digits 0..2, the HP and shield factors 280..320, the physical and magical
// attack factors 28..32). A field holding its all-ones value is unknown, and every battle draws it.
#pragma once

#include "engine/rng.h"

enum LiuFieldIndex : int {
    LIU_ATTACK = 0,  // attack type
    LIU_BREACH,      // breach, skill and critical profile
    LIU_SPEED,       // speed and life-steal profile
    LIU_LIFE,        // HP and shield profile
    LIU_DEFENCE,     // defence profile
    LIU_AURAS,       // extra aura pair
    LIU_HP,          // HP factor
    LIU_SHIELD,      // shield factor
    LIU_PATK,        // physical attack factor
    LIU_MATK,        // magical attack factor
    kLiuFieldCount
};

// One field: where it sits in the code, how it is written, and the values it may stand for.
struct LiuField {
    int shift;   // its lowest bit
    int bits;    // its width; the all-ones value is "unknown"
    int digits;  // characters in the text form, all "?" when unknown
    int base;    // the value that a stored 0 stands for
    int count;   // known values: base .. base + count - 1, stored as 0 .. count - 1
};

// In text order: shift, bits, digits, base, count.
inline constexpr LiuField liuFields[kLiuFieldCount] = {
    {0, 2, 1, 0, 3},      // attack type 0..2, "?"
    {2, 2, 1, 0, 3},      // breach profile
    {4, 2, 1, 0, 3},      // speed profile
    {6, 2, 1, 0, 3},      // HP and shield profile
    {8, 2, 1, 0, 3},      // defence profile
    {10, 2, 1, 0, 3},     // extra aura pair
    {12, 6, 3, 280, 41},  // HP factor 280..320, "???"
    {18, 6, 3, 280, 41},  // shield factor
    {24, 3, 2, 28, 5},    // physical attack factor 28..32, "??"
    {27, 3, 2, 28, 5},    // magical attack factor
};

// Every field unknown: the bare name "LIU".
constexpr int kLiuUnknownCode = 0x3fffffff;

// Characters of the text form.
constexpr int kLiuTextLength = 16;

// The all-ones value of a field, which marks it unknown.
constexpr int liuUnknown(const LiuField& f) {
    return (1 << f.bits) - 1;
}

// The stored value of a field, 0 .. its all-ones value.
constexpr int liuFieldValue(int code, int field) {
    return (code >> liuFields[field].shift) & liuUnknown(liuFields[field]);
}

// Parses the 16-character text form, fields in table order: each group is all "?" (unknown) or a
// number within the field's known values. False for a text of another length, a group that mixes
// "?" with digits, any other character or a number out of range; code is then unchanged.
bool parseLiuCode(const char* text, int& code);

// Writes the text form of a code: each field "%d" of base + stored value, or "?" for each of its
// characters when unknown. Bits 30 and 31 are not part of it.
void formatLiuCode(int code, char (&text)[kLiuTextLength + 1]);

// A field's value for one battle: base + stored value, or, when unknown, base + a draw below the
// field's count, which advances *seed by one step.
inline int liuFieldForBattle(int code, int field, int* seed) {
    const LiuField& f = liuFields[field];
    const int value = liuFieldValue(code, field);
    if (value != liuUnknown(f)) return f.base + value;
    return f.base + minstdStep(*seed) % f.count;
}
