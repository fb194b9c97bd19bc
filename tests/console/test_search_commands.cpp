/*
 * Runs the console search commands end to end on configuration text and checks what they print to
 * standard output. A fixture loads the text and prepares the stat records of the user and of every
 * opponent. Each test then sets global switches such as the mode, the thread hook or the
 * allocator, and runs a command. The tests cover refusal when opponents are missing, agreement
 * between the printed best build and a fresh `calcAttr`, interruption by `SIGINT` raised from a
 * wrapped evaluator, and allocation failure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/pc_record.h"
#include "analysis/rank.h"
#include "analysis/search.h"
#include "analysis/search_memory.h"
#include "analysis/winrate.h"
#include "console/search_commands.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "tests/analysis/search_fixture.h"
#include "tests/console/config_text.h"

namespace {

// A WU with growth, gear to choose for two empty slots, its one aura slot taken and 37 free points.
const char* const kUser =
    "60\n"
    "WU G=40 30 50 1 2\n"
    "WISH 0 0 0 0 0 5 0 0 0 0 0 0 0 0\n"
    "AMULET STR 10 CRT 3 ENDAMULET\n"
    "10 10 10 10 10 10\n"
    "NONE\n"
    "GLOVES 30 100 100 100 100 0\n"
    "NONE\n"
    "SCARF 30 100 100 100 100 0\n"
    "1 SHI\n";

// Gear offered to the search for the empty slots of `kUser`; the cases append it after the user
// block in the configuration text.
const char* const kCandidates =
    "GEAR\n"
    "SWORD 30 100 120 100 100 0\n"
    "BOW 30 100 100 100 100 0\n"
    "CLOTH 30 100 100 100 100 0\n"
    "CAPE 30 100 100 100 100 1\n"
    "ENDGEAR\n";

// Base types with unknown prefixes (whole cycles of combinations) and a plain kind.
const char* const kNpcs =
    "NPC\n"
    "MU 25 1\n"
    "ZHU_BO 30 2\n"
    "HAO2 20 0\n"
    "ENDNPC\n";

// The third PC has no ATK or DEF tag, and the expected tables count it on both sides: the
// attacking and defending runs list two opponents and the mixed run three.
const char* const kPcs =
    "PC\n"
    "ATK LIN_a 45 300 2 0 30 30 30 31 10 10 SWORD 30 100 100 100 100 0 NONE NONE NONE 1 XUE\n"
    "DEF W=2 WEI_b 45 300 2 0 30 20 20 51 10 10 NONE NONE CLOTH 30 100 100 100 100 0 NONE 0\n"
    "MO_c 45 300 2 0 10 20 65 26 10 10 NONE NONE NONE NONE 0\n"
    "ENDPC\n";

// Loads a configuration text and prepares every record as start-up does.
struct SearchCommandTest : ::testing::Test {
    SearchGlobalsGuard guard;

    // Built once for the whole suite, before the first test loads any configuration.
    static void SetUpTestSuite() { buildPrefixTables(); }
    void load(const std::string& text) {
        // Every configuration gets the same tail; SEEDMAX 300 is the seed count named in the
        // memory test's refusal message.
        Loaded loaded = loadText(text + "TESTS 24\nSEEDMAX 300\nEND\n");
        ASSERT_TRUE(loaded.ok) << loaded.out;
        // Stats are prepared in start-up order, and each stat vector is sized to its record vector
        // so that index i of one matches index i of the other.
        preparePcBStat(myself, myStat);
        npcEnemyStat.assign(npcEnemy.size(), BStat{});
        for (size_t i = 0; i < npcEnemy.size(); ++i) prepareNpcBStat(npcEnemy[i], npcEnemyStat[i]);
        pcEnemyStat.assign(pcEnemy.size(), BStat{});
        for (size_t i = 0; i < pcEnemy.size(); ++i) preparePcBStat(pcEnemy[i], pcEnemyStat[i]);
        wishAmuletText = formatWishAmulet(myself);
        // Emptied so that each load starts without a seed list from an earlier search.
        attrSeed.clear();
    }
    // Clears the loaded configuration and the prepared stats so the next load starts from nothing.
    void TearDown() override {
        resetConfig();
        npcEnemyStat.clear();
        pcEnemyStat.clear();
    }
};

// Each configuration lacks the opponents its command and mode need, so only the message may be
// printed. An empty seed list and untouched sentinels show the refusal comes before seeds are
// drawn or ranks are counted.
TEST_F(SearchCommandTest, MissingOpponentsStopBeforeTheSearch) {
    struct Case {
        const char* name;
        std::string config;
        int mode;
        void (*command)();
        const char* message;
    } cases[] = {
        {"anpc without NPC", std::string(kUser) + kPcs, 0, cmdAnpc, "No NPC data in config file\n"},
        {"apc without PC", std::string(kUser) + kNpcs, 2, cmdApc, "No PC data in config file\n"},
        {"apc attacking, only attackers",
         std::string(kUser) + "PC\nATK MO 10 0 1 0 1 1 1 1 1 1 NONE NONE NONE NONE 0\nENDPC\n", 0, cmdApc,
         "No defence PC data in config file\n"},
        {"apc defending, only defenders",
         std::string(kUser) + "PC\nDEF MO 10 0 1 0 1 1 1 1 1 1 NONE NONE NONE NONE 0\nENDPC\n", 1, cmdApc,
         "No attack PC data in config file\n"},
        {"rank without PC", std::string(kUser) + kNpcs, 0, cmdRank, "No PC data in config file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.config);
        // Per the messages, mode 0 needs defence PCs, mode 1 needs attack PCs, and mode 2 takes
        // both.
        defMode = c.mode;
        rseedGlobal = 12345;
        rankFinishCount = 7;
        EXPECT_EQ(captureStdout(c.command), c.message);
        EXPECT_TRUE(attrSeed.empty());
        EXPECT_EQ(rseedGlobal, 12345);  // refused before any battle
        EXPECT_EQ(rankFinishCount, 7);
    }
}

// What follows the seed count lines and the time: the result record, then the re-scored table.
std::string afterTime(const std::string& out) {
    // Finds the carriage-return time line and skips past the next "s\n", which ends it; with no
    // time line the result is empty.
    const std::string mark = "s\n";
    const size_t time = out.find("\rTime used: ");
    return time == std::string::npos ? "" : out.substr(out.find(mark, time) + mark.size());
}

// The record `printResultHead` writes for a key, captured so it can be matched against the start
// of a command's output.
std::string head(const AttrKey& key) {
    return captureStdout([&] { printResultHead(key); });
}

// Builds the expected last line of the table: a primary of 0.5 gives "Average Win Rate :
// 50.00000%".
std::string averageLine(double primary) {
    char line[64];
    snprintf(line, sizeof line, "Average Win Rate : %.5lf%%\n", 100 * primary);
    return line;
}

// The command is run once, then `calcAttr` again with the matching evaluator. Because the seed
// list is reused, the best key and score of the second search must match what the command printed.
TEST_F(SearchCommandTest, PrintsTheBestBuildAndItsTableWhoseAverageIsTheScore) {
    struct Case {
        const char* name;
        const char* opponents;
        int mode;
        void (*command)();
        bool npc;
        int lines;  // opponent lines of the table
    } cases[] = {
        {"anpc", kNpcs, 0, cmdAnpc, true, 3},
        {"apc attacking", kPcs, 0, cmdApc, false, 2},
        {"apc defending", kPcs, 1, cmdApc, false, 2},
        {"apc mixed", kPcs, 2, cmdApc, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(kUser) + kCandidates + c.opponents);
        defMode = c.mode;
        const std::string out = captureStdout(c.command);

        // The same search once more: the seed list is reused and every key has its own battles.
        AttrEvalNpc npc;
        AttrEvalPc pc;
        AttrPair best;
        // The second search's own output is discarded; only its best pair is used.
        captureStdout([&] { best = c.npc ? calcAttr(npc) : calcAttr(pc); });
        ASSERT_GT(best.second.primary, 0.0);
        if (c.npc) {
            ASSERT_LT(best.second.primary, 1.0);  // HAO2 is out of reach
        }

        EXPECT_EQ(out.rfind("Attribute seed count = ", 0), 0u) << out;
        EXPECT_EQ(out.find("Calculation Interrupted"), std::string::npos);
        const std::string rest = afterTime(out);
        const std::string record = head(best.first);
        ASSERT_EQ(rest.substr(0, record.size()), record);
        EXPECT_NE(record.find("WU G=40 30 50 1 2\nWISH 0 0 0 0 0 5 0 0 0 0 0 0 0 0\n"
                              "AMULET STR 10 CRT 3 ENDAMULET\n"),
                  std::string::npos);
        const std::string table = rest.substr(record.size());
        int lines = 0;
        for (char ch : table) lines += ch == '\n';
        // One line per opponent plus the closing average line.
        EXPECT_EQ(lines, c.lines + 1) << table;
        EXPECT_EQ(table.find(" CI "), std::string::npos);  // no intervals in this table
        const std::string average = averageLine(best.second.primary);
        ASSERT_GE(table.size(), average.size());
        EXPECT_EQ(table.substr(table.size() - average.size()), average);
    }
}

// Wraps the command's own evaluator and interrupts the search once it has scored `at` builds.
struct InterruptingEval : AttrEval {
    const AttrEval* inner = nullptr;
    int at = 0;
    // Atomic and mutable because the const `eval` may be called from several pool threads at once.
    // Only the call whose increment reaches `at` raises the signal, so it is raised once.
    mutable std::atomic<int> count{0};
    AttrScore eval(const AttrKey& key, bool print) const override {
        AttrScore s = inner->eval(key, print);
        if (++count == at) signalHandler(SIGINT);
        return s;
    }
    // The other methods forward unchanged, so scores compare exactly as under the wrapped
    // evaluator.
    bool isBest(const AttrScore& s) const override { return inner->isBest(s); }
    double getWinRate(const AttrScore& s) const override { return inner->getWinRate(s); }
    double getProfit(const AttrScore& s) const override { return inner->getProfit(s); }
};

// A global, because the thread hook is a plain function pointer and cannot capture a wrapper.
InterruptingEval interrupting;

// The pool start runs after the search has published its evaluator: put the wrapper in its place.
int wrapThenCreate(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
    // The hook runs for every thread created, so the wrapper is installed and its count reset only
    // on the first call of a run. With `at` equal to 0 the signal comes before any build is
    // scored.
    if (gpAttrEval != &interrupting) {
        interrupting.inner = gpAttrEval;
        interrupting.count = 0;
        gpAttrEval = &interrupting;
        if (interrupting.at == 0) signalHandler(SIGINT);
    }
    return pthread_create(t, a, f, arg);
}

TEST_F(SearchCommandTest, AnInterruptedSearchReportsTheBestSoFar) {
    load(std::string(kUser) + kCandidates + kNpcs);
    createThread = wrapThenCreate;

    // Before any build was scored.
    interrupting.at = 0;
    std::string out = captureStdout(cmdAnpc);
    EXPECT_EQ(afterTime(out), "Calculation Interrupted\nNo Result\n");
    EXPECT_EQ(interrupting.count, 0);

    // After the first scores, still among the seeds, and in a later stage: the best evaluated build
    // is printed with its table.
    const size_t seeds = attrSeed.size();
    // If the list holds 300 seeds, `at` is 1, 150 and 340; the last is past the seed count, so the
    // interrupt lands in a later stage.
    for (int at : {1, static_cast<int>(seeds / 2), static_cast<int>(seeds + 40)}) {
        SCOPED_TRACE(at);
        interrupting.at = at;
        out = captureStdout(cmdAnpc);
        EXPECT_TRUE(signalCatch);
        const std::string rest = afterTime(out);
        const std::string mark = "Calculation Interrupted\nAttribute Result:\n";
        EXPECT_EQ(rest.rfind(mark, 0), 0u) << rest;
        EXPECT_NE(rest.find("Average Win Rate : "), std::string::npos);
        // `at` or more, since threads that already started an evaluation can finish it after the
        // signal.
        EXPECT_GE(interrupting.count, at);
    }
}

// The search takes its memory from a counted allocation that can be made to fail.
struct SearchMemoryCommandTest : SearchCommandTest {
    Saved<void* (*)(size_t, size_t)> allocate_{searchAllocate};
    void SetUp() override {
        load(std::string(kUser) + kNpcs + kCandidates);
        searchAllocate = countedAllocate;
        // 0 leaves every allocation to succeed.
        allocationFailFrom = 0;
    }
    // Counts calls from zero, makes calls fail from `failAt` onward during this one command, then
    // turns failure off again.
    std::string anpc(size_t failAt) {
        allocationCalls = 0;
        allocationFailFrom = failAt;
        std::string out = captureStdout(cmdAnpc);
        allocationFailFrom = 0;
        return out;
    }
};

TEST_F(SearchMemoryCommandTest, ARefusedSearchPrintsOneLineAndARunOutOneItsBestSoFar) {
    // A run without failure gives the number of allocations a whole search makes, and the seed
    // lines every later run must repeat.
    const std::string full = anpc(0);
    const size_t total = allocationCalls;
    const std::string seedLines = full.substr(0, full.find('\r'));
    ASSERT_EQ(seedLines.rfind("Attribute seed count = ", 0), 0u) << full;
    ASSERT_EQ(afterTime(full).rfind("Attribute Result:\n", 0), 0u) << full;

    // Failing from the first allocation refuses the whole search: one line follows the seed lines,
    // and no time or result is printed.
    EXPECT_EQ(anpc(1),
              seedLines + "The search over 300 seeds does not fit in memory: try a smaller seedmax\n");
    EXPECT_EQ(attrSeed.size(), 300u) << "the list of the search before stays";

    // Failing only at the last allocation a full run made lets the search start, then stop
    // partway, and it still prints its best build so far.
    const std::string ranOut = anpc(total);
    EXPECT_EQ(lastSearchMemory, SearchMemory::RanOut);
    EXPECT_EQ(ranOut.substr(0, seedLines.size()), seedLines);
    EXPECT_EQ(afterTime(ranOut).rfind("Out of memory: the search stopped early\nAttribute Result:\n", 0), 0u)
        << ranOut;

    // After both failures a normal run prints the same result as the first, so neither failure
    // left state behind.
    const std::string again = anpc(0);
    EXPECT_EQ(again.substr(0, seedLines.size()), seedLines);
    EXPECT_EQ(afterTime(again), afterTime(full));
}

}  // namespace
