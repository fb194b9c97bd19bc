// The search's own costs, apart from the battles: key hashing, building a large seed list, and the
// driver and pool per evaluated build with an evaluator that does no work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

#include "analysis/evaluators.h"
#include "analysis/search.h"
#include "analysis/seeds.h"
#include "analysis/worker_pool.h"
#include "console/settings.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// A user of level 100 with two free aura slots and 254 candidates in every gear slot.
void setUpUser() {
    myself = moPlayer(100, 10, 2);
    totalAttr = 306;
    for (int& m : maxAttr) m = 301;
    auraMax = 20;
    const int types[4] = {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF};
    for (int s = 0; s < 4; ++s) {
        gears[s].assign(1, Gear{});
        gears[s].resize(255, gearOf(types[s]));
    }
}

void BM_KeyHash(benchmark::State& state) {
    AttrKey key{};
    key.attr[0] = 100;
    AttrKeyHash hash;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hash(key));
        ++key.attr[1];
    }
}
BENCHMARK(BM_KeyHash);

void BM_BuildSeeds(benchmark::State& state) {
    setUpUser();
    attrSeedMax = static_cast<int>(state.range(0));
    for (auto _ : state) {
        attrSeed.clear();
        quietly([] { prepareCalcAttr(); });
        benchmark::DoNotOptimize(attrSeed.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildSeeds)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

struct FreeEval : AttrEval {
    mutable std::atomic<long> calls{0};
    AttrScore eval(const AttrKey& key, bool) const override {
        ++calls;
        double d = 0;
        for (int i = 0; i < 6; ++i) d += double(key.attr[i] - 51) * (key.attr[i] - 51);
        return {1 / (1 + d + attrKeySeed(key) % 7), 0};
    }
    bool isBest(const AttrScore&) const override { return false; }
};

void BM_SearchOverhead(benchmark::State& state) {
    initThreadAttr();
    setUpUser();
    attrSeedMax = 20000;
    numThreads = static_cast<int>(state.range(0));
    attrSeed.clear();
    FreeEval eval;
    for (auto _ : state) quietly([&] { calcAttr(eval); });
    state.counters["evals"] = static_cast<double>(eval.calls) / state.iterations();
}
BENCHMARK(BM_SearchOverhead)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
