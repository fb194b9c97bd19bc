#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/locks.h"
#include "analysis/search.h"
#include "analysis/search_memory.h"
#include "analysis/seeds.h"
#include "analysis/worker_pool.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

std::string bytesOf(const AttrKey& k) {
    return std::string(reinterpret_cast<const char*>(&k), sizeof k);
}

AttrKey keyOf(std::initializer_list<int> attrs, int auraMask = 0) {
    AttrKey k{};
    int i = 0;
    for (int a : attrs) k.attr[i++] = static_cast<int16_t>(a);
    k.auraMask = auraMask;
    return k;
}

// The interrupt or termination signal, as the user sends it. The 32-bit tests run under qemu's
// user-mode emulation here, which crashes on signals raised in a threaded process; they call the
// handler itself, which is all that delivery does.
void interrupt(int sig) {
#if UINTPTR_MAX > 0xFFFFFFFFu
    raise(sig);
#else
    signalHandler(sig);
#endif
}

// Scores a key by a function of its bytes, and logs every evaluation with the stage it ran in.
struct StubEval : AttrEval {
    std::function<AttrScore(const AttrKey&)> score;
    bool stopOnPerfect = false;
    size_t raiseAt = 0;  // raise the signal at this evaluation (1-based); 0 never
    int raiseSignal = SIGINT;

    AttrScore eval(const AttrKey& key, bool) const override {
        AttrScore s = score(key);
        int stage;
        {
            MutexGuard lock(threadMutex);
            stage = calcAttrStage;
        }
        struct sigaction current;
        sigaction(SIGINT, nullptr, &current);
        std::lock_guard<std::mutex> lock(logMutex);
        log.emplace_back(stage, key);
        if (current.sa_handler != signalHandler) handlerMissing = true;
        if (raiseAt != 0 && log.size() == raiseAt) interrupt(raiseSignal);
        return s;
    }
    bool isBest(const AttrScore& s) const override { return stopOnPerfect && s.primary == 1.0; }
    double getWinRate(const AttrScore& s) const override { return s.primary; }

    std::map<std::string, int> callsPerKey() const {
        std::map<std::string, int> calls;
        for (const auto& entry : log) ++calls[bytesOf(entry.second)];
        return calls;
    }

    mutable std::mutex logMutex;
    mutable std::vector<std::pair<int, AttrKey>> log;
    mutable bool handlerMissing = false;
};

// 1 / (1 + squared distance to the target): 1.0 exactly at the target, and no other local optimum
// under moves of single points.
std::function<AttrScore(const AttrKey&)> towards(const AttrKey& target) {
    return [target](const AttrKey& k) {
        double d = 0;
        for (int i = 0; i < 6; ++i) d += double(k.attr[i] - target.attr[i]) * (k.attr[i] - target.attr[i]);
        return AttrScore{1 / (1 + d), 0};
    };
}

struct Search : ::testing::Test {
    SearchGlobalsGuard guard;

    void SetUp() override {
        myself = userPc(10, 1);
        totalAttr = 306;
        for (int& m : maxAttr) m = 301;
        numThreads = 4;
        verbose = false;
    }
    // A seed list of our own: prepareCalcAttr keeps a list that is not empty.
    void useSeeds(const std::vector<AttrKey>& seeds, int step, int stages) {
        attrSeed = seeds;
        attrSeedTotal = static_cast<int64_t>(seeds.size());
        initStep = step;
        pm = {static_cast<int>(seeds.size()), stages, 0.5, stages > 0 ? 0.5 / stages : 0};
    }
    AttrPair run(const StubEval& eval, std::string* out = nullptr) {
        AttrPair result;
        std::string text = captureStdout([&] { result = calcAttr(eval); });
        if (out) *out = text;
        return result;
    }
};

void expectWithinBounds(const StubEval& eval, int sum) {
    for (const auto& entry : eval.log) {
        const AttrKey& k = entry.second;
        int total = 0;
        for (int i = 0; i < 6; ++i) {
            ASSERT_GE(k.attr[i], myself.attr[i]);
            ASSERT_LE(k.attr[i], maxAttr[i]);
            total += k.attr[i];
        }
        ASSERT_EQ(total, sum);
    }
}

TEST_F(Search, SeedStageOnlyWithStepZero) {
    const AttrKey target = keyOf({60, 60, 60, 60, 60, 60});
    std::vector<AttrKey> seeds = {keyOf({10, 10, 10, 10, 100, 220}), keyOf({50, 70, 60, 60, 60, 60}),
                                  keyOf({100, 100, 100, 10, 10, 40}), keyOf({60, 60, 60, 60, 70, 50})};
    useSeeds(seeds, 0, 0);
    StubEval eval;
    eval.score = towards(target);
    std::string out;
    AttrPair result = run(eval, &out);
    EXPECT_EQ(eval.log.size(), 4u);
    std::set<std::string> evaluated;
    for (const auto& entry : eval.log) {
        EXPECT_EQ(entry.first, -1);
        evaluated.insert(bytesOf(entry.second));
    }
    EXPECT_EQ(evaluated.size(), 4u);
    EXPECT_EQ(calcAttrStage, 0);
    // Both 50 70 and 70 50 lie at distance 200; their bytes decide: 50 (0x32) before 60 (0x3C).
    EXPECT_EQ(bytesOf(result.first), bytesOf(seeds[1]));
    EXPECT_EQ(result.second.primary, 1 / 201.0);
    EXPECT_FALSE(signalCatch);
    EXPECT_FALSE(eval.handlerMissing);
    std::regex shape("Attribute seed count = 4\n\r {94}\rTime used: [0-9]+\\.[0-9]{3}s\n");
    EXPECT_TRUE(std::regex_match(out, shape)) << out;
}

TEST_F(Search, StepsShrinkToZero) {
    myself = userPc(10, 1);
    const AttrKey target = keyOf({13, 10, 27, 10, 50, 150});  // 260 points
    useSeeds({keyOf({110, 90, 10, 10, 20, 20})}, 12, 6);
    StubEval eval;
    eval.score = towards(target);
    AttrPair result = run(eval);
    EXPECT_EQ(bytesOf(result.first), bytesOf(target));
    EXPECT_EQ(result.second.primary, 1.0);  // not a stop: this evaluator never calls a score best
    EXPECT_EQ(calcAttrStage, 6);
    expectWithinBounds(eval, 260);

    // Every key evaluated in stage s moves the stage's step from one attribute to another of a key
    // evaluated before it.
    const int stepOfStage[6] = {12, 8, 5, 3, 2, 1};
    std::set<std::string> before;
    int perStage[6] = {};
    for (const auto& entry : eval.log) {
        const int stage = entry.first;
        const AttrKey& k = entry.second;
        if (stage >= 0) {
            ASSERT_LT(stage, 6);
            ++perStage[stage];
            const int step = stepOfStage[stage];
            bool found = false;
            for (int i = 0; i < 6 && !found; ++i)
                for (int j = 0; j < 6 && !found; ++j) {
                    if (i == j) continue;
                    AttrKey from = k;
                    from.attr[i] = static_cast<int16_t>(from.attr[i] + step);
                    from.attr[j] = static_cast<int16_t>(from.attr[j] - step);
                    found = before.count(bytesOf(from)) > 0;
                }
            ASSERT_TRUE(found) << "stage " << stage;
        }
        ASSERT_TRUE(before.insert(bytesOf(k)).second) << "evaluated twice";
    }
    for (int s = 0; s < 6; ++s) EXPECT_GT(perStage[s], 0) << s;
}

TEST_F(Search, PerfectScoreEndsAfterTheSeeds) {
    const AttrKey target = keyOf({60, 60, 60, 60, 60, 60});
    std::vector<AttrKey> seeds = {keyOf({50, 70, 60, 60, 60, 60}), target, keyOf({10, 10, 10, 10, 100, 220})};
    useSeeds(seeds, 12, 6);
    StubEval best;
    best.score = towards(target);
    best.stopOnPerfect = true;
    AttrPair result = run(best);
    EXPECT_EQ(best.log.size(), 3u);
    EXPECT_EQ(calcAttrStage, 0);
    EXPECT_EQ(bytesOf(result.first), bytesOf(target));
    EXPECT_EQ(result.second.primary, 1.0);

    // An evaluator for which no score is best goes on to the neighbourhoods.
    StubEval never;
    never.score = towards(target);
    run(never);
    EXPECT_GT(never.log.size(), 3u);
}

TEST_F(Search, NeighbourMovesAtTheExactBounds) {
    for (int& m : maxAttr) m = 20;
    // STR lies one point above the user's 10, AGI one below its cap; INT and VIT cannot give, SPR
    // and MND cannot take.
    const AttrKey seed = keyOf({11, 19, 10, 10, 20, 20});
    useSeeds({seed}, 1, 1);
    StubEval eval;
    eval.score = towards(seed);
    AttrPair result = run(eval);
    EXPECT_EQ(bytesOf(result.first), bytesOf(seed));
    std::set<std::string> expected;
    const int givers[4] = {0, 1, 4, 5}, takers[4] = {0, 1, 2, 3};
    for (int i : givers)
        for (int j : takers) {
            if (i == j) continue;
            AttrKey k = seed;
            --k.attr[i];
            ++k.attr[j];
            expected.insert(bytesOf(k));
        }
    ASSERT_EQ(expected.size(), 14u);
    ASSERT_GE(eval.log.size(), 15u);
    EXPECT_EQ(bytesOf(eval.log[0].second), bytesOf(seed));
    std::set<std::string> firstPass;
    for (size_t n = 1; n <= 14; ++n) firstPass.insert(bytesOf(eval.log[n].second));
    EXPECT_EQ(firstPass, expected);
    expectWithinBounds(eval, 90);
}

TEST_F(Search, EqualScoresKeepTheLowerBytes) {
    // The seeds differ only in their auras, so their neighbourhoods never meet. All seeds score the
    // same, every other key less: the 20 kept are those whose bytes compare lowest.
    std::vector<AttrKey> seeds;
    for (int mask = 1; mask <= 20; ++mask) seeds.push_back(keyOf({60, 60, 60, 60, 60, 60}, mask));
    seeds.push_back(keyOf({60, 60, 60, 60, 60, 60}, 256));  // low byte 0: the lowest of all
    useSeeds(seeds, 1, 1);
    StubEval eval;
    eval.score = [](const AttrKey& k) {
        for (int16_t a : k.attr)
            if (a != 60) return AttrScore{0.1, 0};
        return AttrScore{0.5, 0.25};
    };
    AttrPair result = run(eval);
    EXPECT_EQ(result.first.auraMask, 256);
    EXPECT_EQ(result.second.primary, 0.5);
    EXPECT_EQ(result.second.secondary, 0.25);
    std::map<int, int> neighboursPerMask;
    for (const auto& entry : eval.log)
        if (entry.first >= 0) ++neighboursPerMask[entry.second.auraMask];
    EXPECT_EQ(neighboursPerMask.count(20), 0u);  // the highest bytes lost the last place
    for (int mask = 1; mask < 20; ++mask) EXPECT_EQ(neighboursPerMask[mask], 30) << mask;
    EXPECT_EQ(neighboursPerMask[256], 30);
}

struct SearchRepeat : Search {
    // 462 distributions, 45 aura sets and 3 candidate swords: 62370 builds, sampled down to 300.
    void SetUp() override {
        Search::SetUp();
        myself = userPc(10, 2);
        auraMax = 20;
        auraFilter = AURA_DI;
        gears[0].push_back(gearOf(GEAR_SWORD, 10));
        gears[0].push_back(gearOf(GEAR_SWORD, 20));
        gears[0].push_back(gearOf(GEAR_BOW, 30));
        attrSeedMax = 300;
    }
    static std::function<AttrScore(const AttrKey&)> scorer() {
        const AttrKey target = keyOf({30, 40, 50, 60, 70, 56});
        auto smooth = towards(target);
        return [smooth](const AttrKey& k) {
            AttrScore s = smooth(k);
            s.primary = s.primary * (0.9 + 0.1 * (attrKeySeed(k) % 1000) / 1000.0);
            s.secondary = k.gearIndex[0];
            return s;
        };
    }
};

TEST_F(SearchRepeat, SameResultWhateverTheThreadsAndTheRun) {
    struct Run {
        int threads;
        std::string out;
        AttrPair result;
        std::map<std::string, int> calls;
    };
    std::vector<Run> runs = {{1, "", {}, {}}, {8, "", {}, {}}, {8, "", {}, {}}, {2, "", {}, {}}};
    for (Run& r : runs) {
        numThreads = r.threads;
        StubEval eval;
        eval.score = scorer();
        r.result = run(eval, &r.out);
        r.calls = eval.callsPerKey();
        for (const auto& c : r.calls) ASSERT_EQ(c.second, 1);
        EXPECT_EQ(calcAttrStage, 8) << "steps 27 18 12 8 5 3 2 1 from the grid step 41";
    }
    const std::string seedLines =
        "Attribute seed count = 62370\nAttribute seed count reduced to 300(0.48%)\n";
    for (const Run& r : runs) {
        SCOPED_TRACE(r.threads);
        EXPECT_EQ(r.out.substr(0, seedLines.size()), seedLines);
        EXPECT_EQ(bytesOf(r.result.first), bytesOf(runs[0].result.first));
        EXPECT_EQ(r.result.second.primary, runs[0].result.second.primary);
        EXPECT_EQ(r.result.second.secondary, runs[0].result.second.secondary);
        EXPECT_EQ(r.calls, runs[0].calls);
    }
    EXPECT_GT(runs[0].result.second.primary, 0);
}

TEST_F(SearchRepeat, WithoutThreadsTheDriverEvaluates) {
    StubEval withThreads;
    withThreads.score = scorer();
    AttrPair expected = run(withThreads);
    createThread = refuseThread;
    verbose = true;  // the meter cannot start either
    StubEval alone;
    alone.score = scorer();
    std::string out;
    AttrPair result = run(alone, &out);
    EXPECT_EQ(bytesOf(result.first), bytesOf(expected.first));
    EXPECT_EQ(result.second.primary, expected.second.primary);
    EXPECT_EQ(alone.callsPerKey(), withThreads.callsPerKey());
    EXPECT_EQ(out.find("Progress"), std::string::npos);
}

TEST_F(SearchRepeat, VerboseShowsTheProgressLine) {
    verbose = true;
    StubEval eval;
    eval.score = scorer();
    std::string out;
    run(eval, &out);
    EXPECT_FALSE(progressMeterAlive);
    EXPECT_NE(out.find("\rProgress: "), std::string::npos) << out;
    EXPECT_EQ(out.find("Best profit"), std::string::npos);
    const std::string end = "\r" + std::string(94, ' ') + "\rTime used: ";
    EXPECT_NE(out.find(end), std::string::npos);
}

int raiseThenCreate(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
    interrupt(SIGINT);
    return pthread_create(t, a, f, arg);
}

TEST_F(SearchRepeat, InterruptedBeforeAnyEvaluation) {
    createThread = raiseThenCreate;
    StubEval eval;
    eval.score = scorer();
    AttrPair result = run(eval);
    EXPECT_TRUE(signalCatch);
    EXPECT_TRUE(eval.log.empty());
    EXPECT_EQ(bytesOf(result.first), std::string(20, '\0'));
    EXPECT_EQ(result.second.primary, -1.0);
    EXPECT_EQ(result.second.secondary, 0.0);
    struct sigaction sa;
    sigaction(SIGINT, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);
    sigaction(SIGTERM, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);
}

TEST_F(SearchRepeat, InterruptedKeepsTheBestEvaluatedSoFar) {
    // More seeds than the queue holds: the driver waits at the full queue when the signal comes,
    // wakes at the next take, stops dispatching and drops what is queued.
    attrSeedMax = 1500;
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        StubEval eval;
        // Slow enough that most seeds are still queued when the signal comes.
        eval.score = [](const AttrKey& k) {
            usleep(1000);
            return scorer()(k);
        };
        eval.raiseAt = 40;
        eval.raiseSignal = sig;
        AttrPair result = run(eval);
        EXPECT_TRUE(signalCatch);
        EXPECT_FALSE(eval.handlerMissing);
        ASSERT_GE(eval.log.size(), 40u);
        EXPECT_LT(eval.log.size(), 200u);
        AttrPair best = {eval.log[0].second, eval.score(eval.log[0].second)};
        for (const auto& entry : eval.log) {
            EXPECT_EQ(entry.first, -1);  // still the seed stage
            AttrPair p = {entry.second, eval.score(entry.second)};
            if (AttrPairComp()(p, best)) best = p;
        }
        EXPECT_EQ(bytesOf(result.first), bytesOf(best.first));
        EXPECT_EQ(result.second.primary, best.second.primary);
    }
    struct sigaction sa;
    sigaction(SIGTERM, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);
}

// A signal the session was started with ignored neither interrupts the search nor is caught after it.
TEST_F(SearchRepeat, AnIgnoredSignalStaysIgnored) {
#if UINTPTR_MAX <= 0xFFFFFFFFu
    GTEST_SKIP() << "the 32-bit tests call the handler in place of delivering the signal";
#endif
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        signal(sig, SIG_IGN);
        StubEval eval;
        eval.score = scorer();
        eval.raiseAt = 40;
        eval.raiseSignal = sig;
        const AttrPair result = run(eval);
        EXPECT_FALSE(signalCatch);
        EXPECT_GT(eval.log.size(), 40u);
        EXPECT_NE(result.second.primary, -1.0);
        struct sigaction sa;
        sigaction(sig, nullptr, &sa);
        EXPECT_EQ(sa.sa_handler, SIG_IGN);
        signal(sig, SIG_DFL);
    }
}

TEST_F(SearchRepeat, SignalCaughtBeforeTheSearchIsCleared) {
    signalCatch = true;
    StubEval eval;
    eval.score = scorer();
    AttrPair result = run(eval);
    EXPECT_FALSE(signalCatch);
    EXPECT_GT(result.second.primary, 0);
}

struct SearchMemoryTest : SearchRepeat {
    Saved<void* (*)(size_t, size_t)> allocate_{searchAllocate};
    void SetUp() override {
        SearchRepeat::SetUp();
        searchAllocate = countedAllocate;
        allocationCalls = 0;
        allocationFailFrom = 0;
    }
};

// What a session keeps from one search to the next: the seed list, the generator, the figures of
// the progress line.
struct SessionState {
    std::string seeds;
    int rseed;
    int step;
    ProgressModel model;
};

SessionState sessionState() {
    std::string seeds(reinterpret_cast<const char*>(attrSeed.data()), attrSeed.size() * sizeof(AttrKey));
    return {seeds, rseedGlobal, initStep, pm};
}

void expectSameSession(const SessionState& a, const SessionState& b) {
    EXPECT_EQ(a.seeds, b.seeds);
    EXPECT_EQ(a.rseed, b.rseed);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.model.seedCount, b.model.seedCount);
    EXPECT_EQ(a.model.stageCount, b.model.stageCount);
    EXPECT_EQ(a.model.seedWeight, b.model.seedWeight);
    EXPECT_EQ(a.model.stageWeight, b.model.stageWeight);
}

TEST_F(SearchMemoryTest, MemoryThatRunsOutStopsTheSearchAndTheNextOneRuns) {
    // A full search first: how many allocations it makes, how many before its first evaluation.
    std::atomic<size_t> beforeFirstEval{0};
    StubEval full;
    full.score = [&beforeFirstEval](const AttrKey& k) {
        size_t none = 0;
        beforeFirstEval.compare_exchange_strong(none, allocationCalls.load());
        return scorer()(k);
    };
    const AttrPair expected = run(full);
    ASSERT_EQ(lastSearchMemory, SearchMemory::Enough);
    const size_t start = beforeFirstEval.load();
    const size_t total = allocationCalls.load();
    ASSERT_GT(start, 0u);
    ASSERT_GT(total, start + 2) << "the later passes allocate as they go";
    const SessionState session = sessionState();

    struct Case {
        const char* name;
        size_t failFrom;
        bool refused;
    };
    const Case cases[] = {
        {"the first table", 1, true},
        {"the last allocation before any evaluation", start, true},
        {"the first allocation of the later passes", start + 1, false},
        {"half-way", (start + total) / 2, false},
        {"the last allocation", total, false},
    };
    const std::string seedLines =
        "Attribute seed count = 62370\nAttribute seed count reduced to 300(0.48%)\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        allocationCalls = 0;
        allocationFailFrom = c.failFrom;
        StubEval eval;
        eval.score = scorer();
        std::string out;
        const AttrPair result = run(eval, &out);
        allocationFailFrom = 0;
        // Nothing more was tried once memory was refused: the search stopped there.
        EXPECT_EQ(allocationCalls.load(), c.failFrom);

        EXPECT_FALSE(signalCatch);
        EXPECT_TRUE(threadMutexIsFree());
        EXPECT_EQ(attrEvalAliveCount, 0);
        struct sigaction sa;
        sigaction(SIGINT, nullptr, &sa);
        EXPECT_EQ(sa.sa_handler, SIG_DFL);
        expectSameSession(sessionState(), session);
        if (c.refused) {
            EXPECT_EQ(lastSearchMemory, SearchMemory::Refused);
            EXPECT_EQ(
                out, seedLines + "The search over 300 seeds does not fit in memory: try a smaller seedmax\n");
            EXPECT_TRUE(eval.log.empty());
            EXPECT_EQ(result.second.primary, -1.0);
        } else {
            EXPECT_EQ(lastSearchMemory, SearchMemory::RanOut);
            EXPECT_EQ(out.substr(0, seedLines.size()), seedLines);
            EXPECT_NE(out.find("\rTime used: "), std::string::npos);
            EXPECT_LE(eval.log.size(), full.log.size());
            // Every evaluated build once, and the result the best of them, as after an interruption.
            ASSERT_FALSE(eval.log.empty());
            AttrPair best = {eval.log[0].second, eval.score(eval.log[0].second)};
            for (const auto& entry : eval.log) {
                AttrPair p = {entry.second, eval.score(entry.second)};
                if (AttrPairComp()(p, best)) best = p;
            }
            for (const auto& calls : eval.callsPerKey()) EXPECT_EQ(calls.second, 1);
            EXPECT_EQ(bytesOf(result.first), bytesOf(best.first));
            EXPECT_EQ(result.second.primary, best.second.primary);
        }

        // The next search has all the memory it needs again and finds what a full search finds.
        StubEval next;
        next.score = scorer();
        const AttrPair again = run(next);
        EXPECT_EQ(lastSearchMemory, SearchMemory::Enough);
        EXPECT_EQ(bytesOf(again.first), bytesOf(expected.first));
        EXPECT_EQ(again.second.primary, expected.second.primary);
        EXPECT_EQ(next.callsPerKey(), full.callsPerKey());
    }
}

TEST_F(SearchMemoryTest, ASeedListBuiltForARefusedSearchIsLetGo) {
    rseedGlobal = 12345;
    initStep = 7;
    pm = {3, 2, 0.25, 0.5};
    allocationFailFrom = 1;
    StubEval eval;
    eval.score = scorer();
    std::string out;
    run(eval, &out);
    allocationFailFrom = 0;
    EXPECT_EQ(lastSearchMemory, SearchMemory::Refused);
    EXPECT_NE(out.find("The search over 300 seeds does not fit in memory: try a smaller seedmax\n"),
              std::string::npos);
    EXPECT_TRUE(attrSeed.empty());
    expectSameSession(sessionState(), {"", 12345, 7, {3, 2, 0.25, 0.5}});

    // The next search builds the list again from the start, as the first one would have.
    StubEval next;
    next.score = scorer();
    run(next, &out);
    EXPECT_EQ(lastSearchMemory, SearchMemory::Enough);
    EXPECT_EQ(attrSeed.size(), 300u);
    EXPECT_EQ(out.find("does not fit"), std::string::npos);
}

TEST_F(SearchMemoryTest, AWorkerThatRunsOutOfMemoryStopsTheSearch) {
    // More seeds than the queue holds, so the driver may be waiting at the full queue when it fails.
    attrSeedMax = 1500;
    for (int threads : {4, 1}) {
        SCOPED_TRACE(threads);
        numThreads = threads;
        std::atomic<int> calls{0};
        StubEval eval;
        // Slow enough that most seeds are still queued when the memory runs out.
        eval.score = [&calls](const AttrKey& k) {
            usleep(1000);
            if (++calls == 40) throw std::bad_alloc();
            return scorer()(k);
        };
        const AttrPair result = run(eval);
        EXPECT_EQ(lastSearchMemory, SearchMemory::RanOut);
        EXPECT_FALSE(signalCatch);
        EXPECT_EQ(attrEvalAliveCount, 0);
        EXPECT_LT(eval.log.size(), 200u);
        for (const auto& entry : eval.log) EXPECT_EQ(entry.first, -1);  // still the seed stage
        EXPECT_GT(result.second.primary, 0);

        StubEval next;
        next.score = scorer();
        run(next);
        EXPECT_EQ(lastSearchMemory, SearchMemory::Enough);
    }
}

}  // namespace
