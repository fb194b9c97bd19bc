// Battles per second on one core: a PC against every NPC type, against another PC, and against a LIU
// whose build is drawn anew in every battle.
#include <benchmark/benchmark.h>

#include "bench/bench_players.h"
#include "engine/battle.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

// The fighter of the rank benchmark, with a little amulet.
Player warrior() {
    Player p = playerOf(kBuilds[0]);
    p.amulet[AMUL_PATK] = 5;
    p.amulet[AMUL_HP] = 5;
    return p;
}

// A magical PC opponent with a shield.
Player mage() {
    return playerOf(kBuilds[1]);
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
