// The statistics block, a combatant's name, and one side's items of a round line.
#pragma once

#include "engine/records.h"

// Prints the 25-line statistics block.
void showState(const BStat& stat);

// Prints the side's role, prefixes or alias and auras, and its level; no line feed.
void showRole(const BStat& stat);

// Prints the separator and the name of every aura of the set (bits 0..28), in bit order; no line feed.
void showAuraNames(int auras, const char* separator);

// Prints a PC's label: its role name, then "_" and its alias when it has one; no line feed.
void showPcLabel(int role, const char* alias);

// Prints " Lv." and the level, or " Lv.?" for a level never given (-1).
void showLevel(int level);

// Prints the items of one side of a round line; no line feed.
void showRound(bool crit, bool skill, Stat physical, Stat magical, Stat absolute, Stat hpLoss,
               Stat shieldLoss, Stat hpGain, Stat shieldGain);

// The defence rate shown beside a defence total: -30 below 0, else a tenth, at most 9999.
int shownDefenceRate(Stat total);
