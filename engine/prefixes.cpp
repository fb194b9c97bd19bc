#include "engine/prefixes.h"

#include "engine/tables.h"

int prefCount[512][5];
int prefTable[512][5][126];
int auraRandCount = 1;

int gcd(int a, int b) {
    if (a == 0 || b == 0) return a + b;
    while (b != 0) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

void initPrefTable() {
    for (auto& counts : prefCount)
        for (int& c : counts) c = 0;
    for (int mask = 0; mask < 512; ++mask) {
        int bits = 0;
        int auras = 0;
        for (int i = 0; i < kPrefixCount; ++i) {
            if (mask & (1 << i)) {
                ++bits;
                auras |= prefAura[i];
            }
        }
        // Every known subset of this prefix set can turn out to be exactly this set.
        if (bits <= 4) {
            for (int known = 0; known <= mask; ++known) {
                if ((known & mask) != known) continue;
                prefTable[known][bits][prefCount[known][bits]++] = auras;
            }
        }
        // A record naming more prefixes than its count: the named set is its only combination.
        if (bits >= 1) {
            for (int n = 0; n < (bits < 5 ? bits : 5); ++n) {
                prefTable[mask][n][0] = auras;
                prefCount[mask][n] = 1;
            }
        }
    }
    int lcm = 1;
    for (auto& counts : prefCount)
        for (int c : counts) lcm = lcm * c / gcd(lcm, c);
    auraRandCount = lcm;
}

int prefixCombinations(int role, int auras) {
    if (role < 0 || role > 3) return 1;
    return prefCount[auras / 5][auras % 5];
}
