// The five records that every part of the program passes around. All are trivially copyable: the
// alias texts are kept for the whole process and shared by pointer, so a battle's private copies are
// plain byte copies and allocate nothing.
#pragma once

#include <cstdint>
#include <string>

struct BStat;

// A battle value: 64 bits hold every statistic, damage and heal of a battle exactly.
using Stat = long long;

// One piece of gear. For NONE only `type` is meaningful.
struct Gear {
    int type;  // index into gearName; 0 = NONE
    int level;
    int pct[4];  // 50..150, each scaling one of the type's four effects
    bool mystery;
};

// An NPC as configured or typed on the console.
struct NonPlayer {
    int type;  // index into npcName
    int level;
    int prefixCount;  // 0..4
    int prefix;       // known-prefix set (bit i = prefName[i]); for LIU the packed build code
};

// A PC as configured: the user's own PC and every PC opponent.
struct Player {
    int role;   // 20..30
    int level;  // -1 in a STAT-form record until a " level:" comment gives it
    int power;
    int auraSlots;
    int attrBonus;
    int growth;
    int attr[6];  // STR AGI INT VIT SPR MND
    int auraMask;
    Gear gear[4];  // by slot
    uint8_t wish[14];
    uint8_t amulet[18];
    int sides;      // bit 0 may attack, bit 1 may defend
    double weight;  // from "W="
    const char* alias = "";
    const BStat* fixedStat;  // statistics of a STAT-form record, shared by every copy; null otherwise
};

// The battle statistics of one combatant, every field a Stat: no battle at any level or statistic that
// the configuration accepts leaves their range.
struct BStat {
    Stat role;
    Stat level;
    Stat hp;
    Stat maxHp;
    Stat hpRecoverPct;
    Stat hpRecoverAdd;
    Stat hpHealCut;
    Stat patk;
    Stat patkAdd;
    Stat patkPct;
    Stat matk;
    Stat matkAdd;
    Stat matkPct;
    Stat aatk;
    Stat speed;
    Stat speedAdd;
    Stat speedCutPct;
    Stat timing;
    Stat pbrcPct;
    Stat pbrcAdd;
    Stat mbrcPct;
    Stat mbrcAdd;
    Stat skl;
    Stat sklPct;
    Stat crt;
    Stat crtPct;
    Stat crtBrcPct;
    Stat lifeSteal;
    Stat pdef;
    Stat pdefAdd;
    Stat mdef;
    Stat mdefAdd;
    Stat pdr;
    Stat mdr;
    Stat shield;
    Stat maxShield;
    Stat shieldRecoverPct;
    Stat shieldRecoverAdd;
    Stat shieldHealCut;
    Stat reflect;
    Stat auras;  // aura set; a prefix key or LIU build code until a battle resolves it
    Stat mysteryGears;
    Stat roleState;
    Stat houStack;
    uint8_t wish[14];
    uint8_t amulet[18];
    bool hpWishUsed;
    bool shieldWishUsed;
    bool firstHitDone;
    const char* alias = "";
};

// What one battle returns.
struct BattleResult {
    int winner;        // 0 first record, 1 second record, 2 nobody
    double remaining;  // the winner's (hp + shield) / (maxHp + maxShield); 1.0 when nobody won
};

// Clears every field that preparation fills. The fields that battle set-up gives their values
// (patkPct, matkPct, the one-time flags) and the alias keep theirs.
void clearForPreparation(BStat& stat);

// Keeps a copy of the text for the rest of the process and returns it. Main thread only.
const char* keepText(const std::string& text);

// A zeroed BStat that lives for the rest of the process, for a PC given by its statistics.
// Main thread only.
BStat* newFixedStat();
