#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "analysis/locks.h"
#include "analysis/rank.h"
#include "analysis/winrate.h"
#include "analysis/worker_pool.h"
#include "engine/rng.h"
#include "engine/tables.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Fixture records whose battles leave nothing to chance: nobody has skill or critical chances and
// nobody has a shield, so every action is a plain hit. At equal speed the attacker acts first.

BStat fighter(int role, int patk, int reduction, int speed = 100) {
    return plainHitter(role, 60, patk, reduction, speed);
}

// Kills anyone it can hurt with its first hit.
BStat killer(int speed = 100) {
    return fighter(ROLE_MO, 1000, 0, speed);
}
// Deals no damage and takes any.
BStat harmless() {
    return fighter(ROLE_MO, 0, 0);
}
// Deals no damage and takes none: every battle between two of these, or against a killer, is drawn.
BStat wall(int role = ROLE_MO) {
    return fighter(role, 0, 100000);
}

struct PcEntry {
    int sides;
    const char* alias;
    BStat stat;
    int role = ROLE_MO;
};

// A thread creation that refuses every second call.
int createCalls;
int refuseEverySecond(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* arg) {
    if (createCalls++ % 2 == 1) return 11;
    return pthread_create(thread, attr, entry, arg);
}

struct RankTest : ::testing::Test {
    GlobalsGuard guard;

    void SetUp() override {
        initThreadAttr();
        pcEnemy.clear();
        pcEnemyStat.clear();
        pcAtkCount = 0;
        pcDefCount = 0;
        numTests = 20;
        ciTest = 0;
        numThreads = 1;
        verbose = false;
        rseedGlobal = 12345;
        createCalls = 0;
    }

    void addPc(const PcEntry& entry) {
        Player p = moPlayer(100, 0, 0);
        p.role = entry.role;
        p.sides = entry.sides;
        p.alias = entry.alias;
        BStat stat = entry.stat;
        stat.role = entry.role;
        pcEnemy.push_back(p);
        pcEnemyStat.push_back(stat);
        if (entry.sides & 1) ++pcAtkCount;
        if (entry.sides & 2) ++pcDefCount;
    }
    void configure(const std::vector<PcEntry>& pcs, const BStat& me) {
        pcEnemy.clear();
        pcEnemyStat.clear();
        pcAtkCount = 0;
        pcDefCount = 0;
        for (const PcEntry& entry : pcs) addPc(entry);
        myStat = me;
    }
};

int lockedAliveCount() {
    MutexGuard lock(threadMutex);
    return attrEvalAliveCount;
}

// ---------------------------------------------------------------------------------------------
// Tables worked out by hand

struct TableCase {
    const char* name;
    std::vector<PcEntry> pcs;
    BStat me;
    int tasks;
    const char* table;
};

std::vector<TableCase> tableCases() {
    return {
        {"one PC: two tasks, two lines",
         {{3, "a", killer()}},
         harmless(),
         2,
         "  1:100.000% (ATK:100.000% DEF:100.000%) MO_a\n"
         "  2:  0.000% (ATK:  0.000% DEF:  0.000%) Myself\n"},
        // The attack-only killer never defends: its total is its attack rate. The harmless PC's
        // attacks on the wall-like user are all drawn, so its attack side shows 50 with no weight.
        {"attack-only PC",
         {{1, "a", killer()}, {3, "b", harmless()}},
         wall(),
         4,
         "  1:100.000% (ATK:100.000% DEF: --.---%) MO_a\n"
         "  2: 50.000% (ATK: 50.000% DEF: 50.000%) Myself\n"
         "  3:  0.000% (ATK: 50.000% DEF:  0.000%) MO_b\n"},
        // Nobody may defend but the user, who so attacks nobody: 50 for its attack, total = defence.
        {"every PC attack-only",
         {{1, "a", killer()}, {1, "b", harmless()}},
         harmless(),
         2,
         "  1:100.000% (ATK:100.000% DEF: --.---%) MO_a\n"
         "  2: 50.000% (ATK: 50.000% DEF: --.---%) MO_b\n"
         "  3:  0.000% (ATK: 50.000% DEF:  0.000%) Myself\n"},
        {"every PC defend-only",
         {{2, "a", killer()}},
         harmless(),
         1,
         "  1:100.000% (ATK: --.---% DEF:100.000%) MO_a\n"
         "  2:  0.000% (ATK:  0.000% DEF: 50.000%) Myself\n"},
        {"every battle drawn",
         {{3, "a", wall()}, {1, "b", wall()}, {2, "c", harmless()}},
         harmless(),
         7,
         "  1: 50.000% (ATK: 50.000% DEF: 50.000%) MO_a\n"
         "  2: 50.000% (ATK: 50.000% DEF: --.---%) MO_b\n"
         "  3: 50.000% (ATK: --.---% DEF: 50.000%) MO_c\n"
         "  4: 50.000% (ATK: 50.000% DEF: 50.000%) Myself\n"},
        // The user moves to the top in exchange for the first wall, which lands behind its equal; an
        // empty alias prints the role name alone.
        {"equal totals keep the place the exchanges leave them",
         {{3, "a", wall()}, {3, "", wall(ROLE_XI), ROLE_XI}, {3, "d", harmless()}},
         killer(),
         12,
         "  1:100.000% (ATK:100.000% DEF:100.000%) Myself\n"
         "  2: 50.000% (ATK: 50.000% DEF: 50.000%) XI\n"
         "  3: 50.000% (ATK: 50.000% DEF: 50.000%) MO_a\n"
         "  4:  0.000% (ATK:  0.000% DEF:  0.000%) MO_d\n"},
        // The fast killer beats everyone it meets; the user beats the attack-only victim only. The
        // user's total weighs its one decisive attack (0%) and two decisive defences (50%).
        {"weighted mean of the two sides",
         {{3, "k", killer(200)}, {3, "w", wall()}, {1, "r", harmless()}},
         killer(),
         9,
         "  1:100.000% (ATK:100.000% DEF:100.000%) MO_k\n"
         "  2: 50.000% (ATK: 50.000% DEF: 50.000%) MO_w\n"
         "  3: 33.333% (ATK:  0.000% DEF: 50.000%) Myself\n"
         "  4:  0.000% (ATK:  0.000% DEF: --.---%) MO_r\n"},
    };
}

TEST_F(RankTest, TablesWorkedOutByHand) {
    for (const TableCase& c : tableCases()) {
        for (int threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            configure(c.pcs, c.me);
            numThreads = threads;
            EXPECT_EQ(pcAtkCount * pcDefCount + static_cast<int>(c.pcs.size()), c.tasks);
            EXPECT_EQ(captureStdout(calcRank), c.table);
            EXPECT_EQ(rankFinishCount, c.tasks);
            EXPECT_TRUE(rankTasks.empty());
            EXPECT_TRUE(threadMutexIsFree());
            EXPECT_EQ(lockedAliveCount(), 0);
        }
    }
}

TEST_F(RankTest, MoreThreadsThanTasks) {
    configure({{3, "a", killer()}}, harmless());
    numThreads = 8;
    EXPECT_EQ(captureStdout(calcRank),
              "  1:100.000% (ATK:100.000% DEF:100.000%) MO_a\n"
              "  2:  0.000% (ATK:  0.000% DEF:  0.000%) Myself\n");
    EXPECT_EQ(rankFinishCount, 2);
    EXPECT_EQ(lockedAliveCount(), 0);
}

TEST_F(RankTest, ScoresSurviveTheNextCommand) {
    configure({{1, "a", killer()}, {3, "b", harmless()}}, wall());
    captureStdout(calcRank);
    // Sorted: the attack-only killer, the user, the harmless PC.
    ASSERT_EQ(rankPoints.size(), 3u);
    EXPECT_EQ(rankPoints[0].pcIndex, 0);
    EXPECT_EQ(rankPoints[0].defRate, -1);
    EXPECT_EQ(rankPoints[0].defWeight, 0);
    EXPECT_EQ(rankPoints[0].atkWeight, 1);
    EXPECT_EQ(rankPoints[1].pcIndex, 2);
    EXPECT_EQ(rankPoints[1].atkWeight, 0);
    EXPECT_EQ(rankPoints[2].pcIndex, 1);
    EXPECT_EQ(rankPoints[2].totalRate, 0);

    // A second command starts from empty lists.
    configure({{3, "a", killer()}}, harmless());
    captureStdout(calcRank);
    ASSERT_EQ(rankPoints.size(), 2u);
    EXPECT_EQ(rankFinishCount, 2);
}

// ---------------------------------------------------------------------------------------------
// The random state

// Two evenly matched fighters with critical chances: their battles go either way.
BStat gambler(int patk) {
    BStat s = fighter(ROLE_MO, patk, 0);
    s.maxHp = s.hp = 200;
    s.crt = 99;
    s.crtPct = 50;
    return s;
}

// What one worker computes: every task in queue order on one copy of the stepped global state.
std::vector<RankPoint> oneWorkerSums(const std::vector<std::pair<int, int>>& order, int state) {
    const int n = static_cast<int>(pcEnemyStat.size());
    std::vector<RankPoint> sums(n + 1);
    for (int i = 0; i <= n; ++i) sums[i] = {i, 0, 0, 0, 0, 0};
    for (const auto& task : order) {
        const BStat& a = task.first < n ? pcEnemyStat[task.first] : myStat;
        const BStat& b = task.second < n ? pcEnemyStat[task.second] : myStat;
        EstimateResult r = estimate(a, b, EstimateOptions(numTests), &state);
        sums[task.first].atkRate += r.winRate * r.decisiveShare;
        sums[task.first].atkWeight += r.decisiveShare;
        sums[task.second].defRate += (1 - r.winRate) * r.decisiveShare;
        sums[task.second].defWeight += r.decisiveShare;
    }
    return sums;
}

void expectScoresOf(const std::vector<RankPoint>& sums) {
    ASSERT_EQ(rankPoints.size(), sums.size());
    for (const RankPoint& point : rankPoints) {
        SCOPED_TRACE(point.pcIndex);
        const RankPoint& s = sums[point.pcIndex];
        // Every participant here takes both sides and fights decisive battles on each.
        ASSERT_GT(s.atkWeight, 0);
        ASSERT_GT(s.defWeight, 0);
        const double atk = (100 / s.atkWeight) * s.atkRate;
        const double def = (100 / s.defWeight) * s.defRate;
        EXPECT_EQ(point.atkRate, atk);
        EXPECT_EQ(point.defRate, def);
        EXPECT_EQ(point.atkWeight, s.atkWeight);
        EXPECT_EQ(point.defWeight, s.defWeight);
        EXPECT_EQ(point.totalRate, (def * s.defWeight + atk * s.atkWeight) / (s.defWeight + s.atkWeight));
    }
    for (size_t p = 1; p < rankPoints.size(); ++p)
        EXPECT_GE(rankPoints[p - 1].totalRate, rankPoints[p].totalRate);
}

TEST_F(RankTest, OneWorkerRunsTheQueueInOrderOnOneSteppedState) {
    configure({{3, "a", gambler(60)}, {3, "b", gambler(50)}}, gambler(55));
    numTests = 200;
    const std::vector<std::pair<int, int>> order = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    const auto systemCreate = createThread;
    for (double threshold : {0.0, 0.2}) {
        SCOPED_TRACE(threshold);
        ciTest = threshold;
        rseedGlobal = 777;
        int stepped = 777;
        minstdStep(stepped);
        const std::vector<RankPoint> sums = oneWorkerSums(order, stepped);

        const std::string first = captureStdout(calcRank);
        // The command takes exactly one step of the global state, whatever it fights.
        EXPECT_EQ(rseedGlobal, stepped);
        expectScoresOf(sums);

        // The same state again gives the same table, also when the command fights on its own.
        rseedGlobal = 777;
        createThread = refuseThread;
        EXPECT_EQ(captureStdout(calcRank), first);
        expectScoresOf(sums);
        createThread = systemCreate;
    }
}

TEST_F(RankTest, ManyWorkersAddEveryTaskOnce) {
    // With several workers the battles of a task depend on who takes it, but every pair is fought
    // and added exactly once: the weights of battles that chance cannot change show it.
    configure({{3, "a", killer()}, {3, "b", harmless()}, {3, "c", wall()}, {2, "d", harmless()}}, harmless());
    numThreads = 4;
    numTests = 50;
    captureStdout(calcRank);
    EXPECT_EQ(rankFinishCount, 3 * 4 + 4);
    double atkWeights = 0;
    double defWeights = 0;
    for (const RankPoint& p : rankPoints) {
        if (p.atkWeight > 0) atkWeights += p.atkWeight;
        if (p.defWeight > 0) defWeights += p.defWeight;
    }
    // Decisive pairs: the killer against b, d and the user (3 attacks) and b, user attacking the
    // killer (2 losses); nothing else can hurt anyone.
    EXPECT_EQ(atkWeights, 5);
    EXPECT_EQ(defWeights, 5);
}

// ---------------------------------------------------------------------------------------------
// Threads the system refuses

TEST_F(RankTest, RefusedThreadsDoNotLoseTheResult) {
    const TableCase c = tableCases()[6];
    struct Case {
        const char* name;
        int (*create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
        int threads;
    } cases[] = {
        {"every thread refused", refuseThread, 4},
        {"one thread, refused", refuseThread, 1},
        {"every second refused", refuseEverySecond, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        configure(c.pcs, c.me);
        createCalls = 0;
        createThread = k.create;
        numThreads = k.threads;
        EXPECT_EQ(captureStdout(calcRank), c.table);
        EXPECT_EQ(rankFinishCount, c.tasks);
        EXPECT_TRUE(threadMutexIsFree());
        EXPECT_EQ(lockedAliveCount(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The progress line

TEST_F(RankTest, ProgressLineWhenTheCommandFightsAlone) {
    // Without a worker the command reports after each task it fights itself, until none is left.
    configure({{3, "a", killer()}, {1, "b", harmless()}}, harmless());
    createThread = refuseThread;
    verbose = true;
    const std::string blank(30, ' ');
    EXPECT_EQ(captureStdout(calcRank),
              "\rProgress: 0.00%    \rProgress: 25.00%    \rProgress: 50.00%    \rProgress: 75.00%    \r" +
                  blank +
                  "\r"
                  "  1:100.000% (ATK:100.000% DEF:100.000%) MO_a\n"
                  "  2:  0.000% (ATK:  0.000% DEF: --.---%) MO_b\n"
                  "  3:  0.000% (ATK:  0.000% DEF:  0.000%) Myself\n");
}

TEST_F(RankTest, ProgressLineWithWorkers) {
    configure({{3, "a", wall()}, {1, "b", wall()}, {2, "c", harmless()}}, harmless());
    numThreads = 2;
    verbose = true;
    const std::string out = captureStdout(calcRank);
    const std::string table =
        "  1: 50.000% (ATK: 50.000% DEF: 50.000%) MO_a\n"
        "  2: 50.000% (ATK: 50.000% DEF: --.---%) MO_b\n"
        "  3: 50.000% (ATK: --.---% DEF: 50.000%) MO_c\n"
        "  4: 50.000% (ATK: 50.000% DEF: 50.000%) Myself\n";
    const std::string clear = "\r" + std::string(30, ' ') + "\r";
    ASSERT_GE(out.size(), clear.size() + table.size());
    EXPECT_EQ(out.substr(out.size() - table.size()), table);
    const std::string progress = out.substr(0, out.size() - table.size() - clear.size());
    EXPECT_EQ(out.substr(progress.size(), clear.size()), clear);
    // It starts at 0 and is rewritten in place as the seven tasks finish, never going back.
    const std::string start = "\rProgress: 0.00%    ";
    EXPECT_EQ(progress.substr(0, start.size()), start);
    const std::regex line("\rProgress: ([0-9]+\\.[0-9]{2})%    ");
    double last = -1;
    size_t covered = 0;
    for (auto it = std::sregex_iterator(progress.begin(), progress.end(), line); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ(static_cast<size_t>(it->position()), covered);
        covered += it->length();
        double pct = std::stod((*it)[1]);
        EXPECT_GE(pct, last);
        EXPECT_LE(pct, 100.0);
        bool known = false;
        for (int k = 0; k <= 7; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", 100.0 * k / 7);
            if ((*it)[1] == text) known = true;
        }
        EXPECT_TRUE(known) << (*it)[1];
        last = pct;
    }
    EXPECT_EQ(covered, progress.size());
}

// Some 46,000 PCs make more than 2^31 pairs: the progress line counts every one.
TEST(RankProgress, CountsBeyondTheIntRange) {
    struct Case {
        long long finished, total;
        double percent;
    } cases[] = {
        {0, 7, 0.0},
        {7, 7, 100.0},
        {1073741824, 2147483648LL, 50.0},
        {2147483648LL, 2147483648LL, 100.0},
        {3000000000LL, 4000000000LL, 75.0},
        {2116000000LL, 2116000000LL, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finished << " of " << c.total);
        EXPECT_DOUBLE_EQ(rankProgress(c.finished, c.total), c.percent);
    }
    rankFinishCount = 2147483647;
    ++rankFinishCount;
    EXPECT_EQ(rankFinishCount, 2147483648LL);
    rankFinishCount = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Memory that runs out

int createdThreads;
int countCreated(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* arg) {
    ++createdThreads;
    return pthread_create(thread, attr, entry, arg);
}

struct RankMemoryTest : RankTest {
    Saved<void* (*)(size_t, size_t)> allocate_{searchAllocate};
    void SetUp() override {
        RankTest::SetUp();
        searchAllocate = countedAllocate;
        allocationCalls = 0;
        allocationFailFrom = 0;
        createThread = countCreated;
        createdThreads = 0;
    }
};

// The points and the pairs as a session's first ranking finds them: no memory held.
void releaseRankMemory() {
    RankPointList().swap(rankPoints);
    rankTasks.release();
}

TEST_F(RankMemoryTest, PairsThatDoNotFitAreRefusedInOneLineAndTheNextRankingRuns) {
    // 40 PCs of every side: 30 x 30 + 40 pairs.
    std::vector<PcEntry> pcs;
    for (int i = 0; i < 40; ++i)
        pcs.push_back({i % 4 == 1 ? 1 : i % 4 == 2 ? 2 : 3, "", i % 3 ? harmless() : killer()});
    configure(pcs, harmless());
    numThreads = 2;
    // A ranking keeps its memory for the next one: the allocations are counted from none held.
    const std::string table = captureStdout(calcRank);
    releaseRankMemory();
    allocationCalls = 0;
    ASSERT_EQ(captureStdout(calcRank), table);
    const size_t calls = allocationCalls;
    ASSERT_GE(calls, 2u);  // the points and the pairs
    ASSERT_EQ(createdThreads, 4);

    // Refused at the points, at the pairs and at whatever comes after them.
    for (size_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(calls) + " refused");
        releaseRankMemory();
        allocationCalls = 0;
        allocationFailFrom = k;
        createdThreads = 0;
        rseedGlobal = 4242;
        verbose = true;
        EXPECT_EQ(captureStdout(calcRank), "The ranking of 40 PCs does not fit in memory: try fewer PCs\n");
        EXPECT_EQ(rseedGlobal, 4242);
        EXPECT_EQ(createdThreads, 0);
        EXPECT_EQ(rankFinishCount, 0);
        EXPECT_TRUE(rankTasks.empty());
        EXPECT_EQ(rankPoints.capacity(), 0u);
        EXPECT_TRUE(threadMutexIsFree());
        EXPECT_EQ(lockedAliveCount(), 0);
        EXPECT_EQ(numThreads, 2);
        EXPECT_TRUE(verbose);

        // With the memory back the next ranking is the one it would have been.
        allocationFailFrom = 0;
        verbose = false;
        EXPECT_EQ(captureStdout(calcRank), table);
        EXPECT_EQ(rankFinishCount, 30 * 30 + 40);
    }
}
