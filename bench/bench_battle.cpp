// Battles per second on one core: a PC against every NPC type, against another PC, and against a LIU
// whose build is drawn anew in every battle.
#include <benchmark/benchmark.h>

#include "engine/battle.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

// Gear of level 250 as a strong build wears it: every percentage 110, the mystery unlocked.
Gear gear(int type) {
    return gearOf(type, 250, 110, true);
}

// What sets one benchmark PC apart; each is of level 300 and power 700, with five aura slots and
// four pieces of gear, and fights on both sides.
struct Build {
    int role;
    int attrs[6];
    int auras;
    int gear[4];
};

Player pcOf(const Build& b) {
    Player p{};
    p.role = b.role;
    p.level = 300;
    p.power = 700;
    p.auraSlots = 5;
    for (int i = 0; i < 6; ++i) p.attr[i] = b.attrs[i];
    p.auraMask = b.auras;
    for (int i = 0; i < 4; ++i) p.gear[i] = gear(b.gear[i]);
    p.sides = 3;
    p.weight = 1.0;
    return p;
}

// A fighter with a typical spread of attributes and a little amulet.
Player warrior() {
    Player p = pcOf({ROLE_WEI,
                     {360, 200, 40, 160, 106, 40},
                     AURA_BI | AURA_XUE | AURA_CI | AURA_JU | AURA_HONG,
                     {GEAR_CLAYMORE, GEAR_VULTURE, GEAR_THORN, GEAR_TIARA}});
    p.amulet[AMUL_PATK] = 5;
    p.amulet[AMUL_HP] = 5;
    return p;
}

// A magical PC opponent with a shield.
Player mage() {
    return pcOf({ROLE_MO,
                 {40, 150, 380, 60, 226, 50},
                 AURA_MO | AURA_SHENG | AURA_DIAN | AURA_DI | AURA_ZHI,
                 {GEAR_WAND, GEAR_BRACELET, GEAR_CLOAK, GEAR_SCARF}});
}

struct Pairing {
    BStat first;
    BStat second;
};

// Every pairing a search meets: the NPC types at the PC's level (the base types with two unknown
// prefixes), another PC, and a LIU with every field of its build unknown.
std::vector<Pairing>& pairings() {
    static std::vector<Pairing> list = [] {
        initPrefTable();
        const BStat me = prepared(warrior());
        std::vector<Pairing> v;
        for (int type = NPC_MU; type <= NPC_HAO2; ++type)
            v.push_back({me, prepared(npcOf(type, 300, type <= NPC_SHOU ? 2 : 0))});
        v.push_back({me, prepared(mage())});
        v.push_back({me, prepared(npcOf(NPC_LIU, 300, 0, 0x3fffffff))});
        return v;
    }();
    return list;
}

void BM_Battle(benchmark::State& state) {
    const Pairing& p = pairings()[static_cast<size_t>(state.range(0))];
    int seed = 12345;
    int index = 0;
    for (auto _ : state) {
        BattleResult r = calcBattle(p.first, p.second, false, index++, &seed, false);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(p.second.role <= NPC_LIU ? npcName[p.second.role] : pcName[p.second.role - kPcRoleBase]);
}
BENCHMARK(BM_Battle)->DenseRange(0, 11);

// The mix of all pairings in turn, as a search against every configured opponent runs them.
void BM_BattleMix(benchmark::State& state) {
    const std::vector<Pairing>& all = pairings();
    int seed = 12345;
    int index = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Pairing& p = all[next];
        next = next + 1 == all.size() ? 0 : next + 1;
        BattleResult r = calcBattle(p.first, p.second, false, index++, &seed, false);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleMix);

}  // namespace

BENCHMARK_MAIN();
