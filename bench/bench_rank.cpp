// The "rank" command on 8 and on 12 level-300 PCs and the user, on 1, 2, 4 and 8 worker threads: the
// speed-up over one thread shows how well the pairs spread over the cores. A pair is one task, so
// the longest pairs (two shielded casters wearing each other down) bound the speed-up when there
// are few pairs per thread.
#include <benchmark/benchmark.h>

#include "analysis/rank.h"
#include "bench/bench_players.h"
#include "console/search_commands.h"
#include "console/settings.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

constexpr int kBuildCount = sizeof kBuilds / sizeof kBuilds[0];
static_assert(kBuildCount == 12, "every build has its alias");

// The first `count` builds as the configured PCs, the first one also as the user.
void setUp(int count) {
    if (count > kBuildCount) count = kBuildCount;
    static bool once = false;
    if (!once) {
        once = true;
        initPrefTable();
        initThreadAttr();
    }
    static const char* const aliases[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    pcEnemy.clear();
    pcEnemyStat.clear();
    pcAtkCount = pcDefCount = 0;
    for (int i = 0; i < count; ++i) {
        Player p = playerOf(kBuilds[i], aliases[i]);
        pcEnemy.push_back(p);
        pcEnemyStat.push_back(prepared(p));
        if (p.sides & 1) ++pcAtkCount;
        if (p.sides & 2) ++pcDefCount;
    }
    myself = playerOf(kBuilds[0], "");
    myStat = prepared(myself);
    numTests = 2000;
    ciTest = 0;
    verbose = false;
}

void BM_Rank(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    numThreads = static_cast<int>(state.range(1));
    long long battles = 0;
    for (auto _ : state) {
        quietly(cmdRank);
        battles += rankFinishCount * numTests;
    }
    state.counters["battles/s"] = benchmark::Counter(battles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Rank)
    ->ArgNames({"pcs", "threads"})
    ->ArgsProduct({{8, 12}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
