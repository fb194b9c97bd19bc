// Prints, for every number of a STAT-form record, the largest value a build-form PC of a given level
// reaches after battle set-up (the values a STAT record of it would be written with), and a build
// that reaches it.
//
//   level_maxima [LEVEL]     (default: the highest level)
//
// Every field grows with the power, the wish and amulet points, the gear percentages and the level, so
// these are at their maxima (power 1000 unlocks every tier; attribute bonus 11). The search runs over
// every role, every gear of every slot at the level with its mystery effect, and the attribute
// spreads in which each attribute is 1, exactly at one of its tiers or takes the rest: the fields are
// linear in the attributes between tiers, so their maxima lie there. Every aura that changes a field
// at set-up is worn; no field needs more than two of them, so a build with seven aura slots reaches
// each maximum.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "console/player_reader.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

struct Field {
    const char* name;
    Stat (*value)(const BStat&);
    bool xia;  // XIA's choice at set-up scales this field: its value for XIA is left out
};

// In the order of a STAT record.
const Field fields[] = {
    {"physical attack", [](const BStat& s) { return s.patk + s.patkAdd; }, false},
    {"magical attack", [](const BStat& s) { return s.matk + s.matkAdd; }, true},
    {"absolute attack", [](const BStat& s) { return s.aatk; }, false},
    {"physical breach %", [](const BStat& s) { return s.pbrcPct; }, false},
    {"physical breach", [](const BStat& s) { return s.pbrcAdd; }, false},
    {"magical breach %", [](const BStat& s) { return s.mbrcPct; }, false},
    {"magical breach", [](const BStat& s) { return s.mbrcAdd; }, false},
    {"critical breach", [](const BStat& s) { return s.crtBrcPct; }, false},
    {"attack speed", [](const BStat& s) { return s.speed + s.speedAdd; }, true},
    {"physical defence", [](const BStat& s) { return s.pdef + s.pdefAdd; }, false},
    {"physical damage reduce", [](const BStat& s) { return s.pdr; }, false},
    {"magical defence", [](const BStat& s) { return s.mdef + s.mdefAdd; }, false},
    {"magical damage reduce", [](const BStat& s) { return s.mdr; }, false},
    {"max HP", [](const BStat& s) { return s.maxHp; }, false},
    {"HP recover %", [](const BStat& s) { return s.hpRecoverPct; }, false},
    {"HP recover", [](const BStat& s) { return s.hpRecoverAdd; }, false},
    {"max shield", [](const BStat& s) { return s.maxShield; }, false},
    {"shield recover %", [](const BStat& s) { return s.shieldRecoverPct; }, false},
    {"shield recover", [](const BStat& s) { return s.shieldRecoverAdd; }, false},
    {"critical rate", [](const BStat& s) { return s.crt; }, false},
    {"skill rate", [](const BStat& s) { return s.skl; }, false},
    {"damage reflection", [](const BStat& s) { return s.reflect; }, false},
    {"life steal", [](const BStat& s) { return s.lifeSteal; }, false},
};
constexpr int kFieldCount = sizeof(fields) / sizeof(fields[0]);

constexpr int kSetUpAuras =
    AURA_SHI | AURA_XIN | AURA_FENG | AURA_BI | AURA_MO | AURA_XUE | AURA_CI | AURA_JU | AURA_DIAN;

struct Best {
    Stat value = -1;
    Player build{};
};

void searchRole(int role, int level, Best (&best)[kFieldCount]) {
    const int total = attributeTotal(level, 11);
    // One below each tier, less the amulet's 80 points: the tiers are 200, 500, 800, 1000 and 1500.
    const int steps[] = {1, 120, 420, 720, 920, 1420};
    std::vector<int> types[4];
    for (int type = 1; type < kGearTypeCount; ++type) types[gearSlot[type]].push_back(type);

    int attr[6];
    for (int rest = 0; rest < 6; ++rest) {
        int pick[5] = {0, 0, 0, 0, 0};
        for (;;) {
            int used = 0;
            for (int k = 0, i = 0; i < 6; ++i) {
                if (i == rest) continue;
                attr[i] = steps[pick[k++]];
                used += attr[i];
            }
            attr[rest] = total - used;
            if (attr[rest] >= 1) {
                for (int g0 : types[0])
                    for (int g1 : types[1])
                        for (int g2 : types[2])
                            for (int g3 : types[3]) {
                                const int gear[4] = {g0, g1, g2, g3};
                                const Player pc = topBuild(role, level, attr, gear, kSetUpAuras);
                                const BStat s = afterSetUp(pc);
                                for (int f = 0; f < kFieldCount; ++f) {
                                    if (fields[f].xia && role == ROLE_XIA) continue;
                                    const Stat v = fields[f].value(s);
                                    if (v > best[f].value) best[f] = {v, pc};
                                }
                            }
            }
            int k = 0;
            while (k < 5 && ++pick[k] == 6) pick[k++] = 0;
            if (k == 5) break;
        }
    }
}

void printBuild(const Player& pc) {
    printf("%s %d %d %d %d, attributes", pcName[pc.role - kPcRoleBase], pc.level, pc.power, pc.auraSlots,
           pc.attrBonus);
    for (int a : pc.attr) printf(" %d", a);
    printf(", gear");
    for (const Gear& g : pc.gear) printf(" %s", gearName[g.type]);
    printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? atoi(argv[1]) : kMaxLevel;
    if (level < 1 || level > kMaxLevel) {
        fprintf(stderr, "level_maxima: a level from 1 to %d\n", kMaxLevel);
        return 2;
    }
    // No share of the ratings is taken away.
    reduceRateA = 0;
    reduceRateB = 1;
    Best best[kPcRoleCount][kFieldCount];
    std::atomic<int> next(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int r; (r = next++) < kPcRoleCount;) searchRole(kPcRoleBase + r, level, best[r]);
        });
    for (std::thread& t : threads) t.join();
    printf("Largest values after set-up at level %d\n", level);
    for (int f = 0; f < kFieldCount; ++f) {
        int r = 0;
        for (int i = 1; i < kPcRoleCount; ++i)
            if (best[i][f].value > best[r][f].value) r = i;
        printf("%-24s %11lld  ", fields[f].name, best[r][f].value);
        printBuild(best[r][f].build);
    }
    return 0;
}
