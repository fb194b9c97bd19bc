// libFuzzer target for the configuration reader: any bytes as a configuration file. The reader must
// accept them or refuse them with a message, and what it accepts must hold only values in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/config_reader.h"
#include "console/player_reader.h"
#include "console/settings.h"
#include "engine/tables.h"

namespace {

// The do/while wrapper makes the macro one statement, safe after an unbraced if; abort makes
// libFuzzer record the input as a crash.
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            fprintf(stderr, "%s:%d: accepted a configuration with !(%s)\n", __FILE__, __LINE__, #condition); \
            abort();                                                                                         \
        }                                                                                                    \
    } while (0)

// GEAR_NONE fits any slot; any other gear needs a known type for this slot, a level of at least 1
// and each of its four percentages within 50 to 150.
bool validGear(const Gear& g, int slot) {
    if (g.type == GEAR_NONE) return true;
    if (g.type < 0 || g.type >= kGearTypeCount || gearSlot[g.type] != slot || g.level < 1) return false;
    for (int pct : g.pct)
        if (pct < 50 || pct > 150) return false;
    return true;
}

// Reads the globals that loadConfig filled, so it is only meaningful right after a successful
// load.
void checkAccepted() {
    CHECK(auraMax >= 0 && auraMax <= 400);
    CHECK(myself.fixedStat == nullptr);
    CHECK(myself.role >= 20 && myself.role <= 30);
    CHECK(myself.level >= 0 && myself.power >= 0);
    CHECK(myself.auraSlots >= 1 && myself.auraSlots <= 7);
    CHECK(myself.attrBonus >= 0 && myself.attrBonus <= 11);
    // The user's auras must fit the budget; for example, BI, SHANG and FEI cost 150, so they need
    // an auraMax of at least 150.
    int cost = 0;
    for (int i = 0; i < kAuraCount; ++i)
        if (myself.auraMask & (1 << i)) cost += auraCost[i];
    CHECK(cost <= auraMax);
    CHECK((myself.auraMask & ~((1 << kAuraCount) - 1)) == 0);
    long long attrSum = 0;
    for (int a : myself.attr) {
        CHECK(a >= 1);
        attrSum += a;
    }
    CHECK(attrSum <= totalAttr);
    for (int slot = 0; slot < 4; ++slot) {
        // Entry 0 of each slot's list may be GEAR_NONE, but every later entry must be real gear
        // for that slot.
        CHECK(!gears[slot].empty() && gears[slot].size() <= 255);
        CHECK(validGear(myself.gear[slot], slot));
        for (size_t i = 1; i < gears[slot].size(); ++i)
            CHECK(gears[slot][i].type != GEAR_NONE && validGear(gears[slot][i], slot));
    }
    for (const NonPlayer& n : npcEnemy) {
        CHECK(n.type >= 0 && n.type < kNpcTypeCount && n.level >= 1);
        CHECK(n.prefixCount >= 0 && n.prefixCount <= 4);
        // LIU takes 30 prefix bits and every other type takes 9, one per prefix.
        CHECK(n.type == NPC_LIU ? (n.prefix & ~0x3fffffff) == 0 : (n.prefix & ~0x1ff) == 0);
    }
    int atk = 0, def = 0;
    for (const Player& p : pcEnemy) {
        CHECK(p.role >= 20 && p.role <= 30);
        CHECK(p.sides >= 1 && p.sides <= 3);
        CHECK(p.growth >= 0 && p.growth <= 106800);
        // Bit 0 of sides marks an attacker and bit 1 a defender, so a PC with sides 3 counts in
        // both totals checked below.
        atk += p.sides & 1;
        def += (p.sides >> 1) & 1;
        // A PC given by statistics must carry the stat-form bit and a level of -1 or at least 1
        // that agrees with its record.
        if (p.fixedStat != nullptr) {
            CHECK((p.fixedStat->auras & kStatFormBit) != 0);
            CHECK(p.level == -1 || p.level >= 1);
            CHECK(p.fixedStat->level == p.level);
        } else {
            CHECK(p.auraSlots >= 1 && p.auraSlots <= 7);
            for (int slot = 0; slot < 4; ++slot) CHECK(validGear(p.gear[slot], slot));
        }
    }
    CHECK(atk == pcAtkCount && def == pcDefCount);
    CHECK(numThreads >= 1 && numThreads <= 64);
    CHECK(numTests >= 1 && numTests <= 100000000);
    CHECK(ciTest >= 0 && ciTest <= 1);
    CHECK(startLevel >= 0 && startLevel <= 88);
    CHECK(reduceRateA >= 0 && reduceRateA <= reduceRateB && reduceRateB >= 1);
    CHECK(pcWeightA >= 1 && pcWeightB >= 1);
    CHECK(attrSeedMax >= 1 && attrSeedMax <= 100000000);
    CHECK(defMode >= 0 && defMode <= 2);
    CHECK((auraFilter & AURA_DI) != 0);
    CHECK(lastPc == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs once per process, so stdout is silenced before the first input
    // only.
    static bool quiet = freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    std::vector<char> text(data, data + size);
    text.push_back('\0');  // fmemopen wants a buffer even for an empty file
    // The length passed is size, not size + 1, so the added NUL is never read as input.
    FILE* file = fmemopen(text.data(), size, "r");
    if (file == nullptr) return 0;
    // Clears what the previous input loaded, since each input is read into the same globals.
    resetConfig();
    if (loadConfig(file, "config")) checkAccepted();
    fclose(file);
    return 0;
}
