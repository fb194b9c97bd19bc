// Every set of auras that an NPC of the base types MU, ZHU, DENG and SHOU can get from its prefixes,
// by known-prefix set S (9 bits) and prefix count n (0..4). A prepared NPC holds the prefix key
// S * 5 + n until a battle picks one combination.
#pragma once

extern int prefCount[512][5];
extern int prefTable[512][5][126];
extern int auraRandCount;  // least common multiple of every prefCount entry: 1 before initPrefTable, then 504

// Fills prefCount, prefTable and auraRandCount. Called once at start-up.
void initPrefTable();

// Greatest common divisor; gcd(a, 0) = a and gcd(0, b) = b.
int gcd(int a, int b);

// The number of prefix combinations of a prepared NPC record of the base types; 1 for anything else.
int prefixCombinations(int role, int auras);
