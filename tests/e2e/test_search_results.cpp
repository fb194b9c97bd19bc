// The search commands driven through the real programs: the same result however often and on however
// many threads a search runs, in both word sizes, and a printed result that reads back as the build.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/search.h"
#include "console/config_reader.h"
#include "console/settings.h"
#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "tests/support/capture.h"
#include "tests/support/process.h"

namespace {

const std::string kExample = std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in";

// Every block from "Attribute Result:" up to and including the closing average line of its table
// (or the profit lines of "al").
std::vector<std::string> resultBlocks(const std::string& out) {
    std::vector<std::string> blocks;
    size_t at = 0;
    while ((at = out.find("Attribute Result:\n", at)) != std::string::npos) {
        size_t end = out.find("Average Win Rate : ", at);
        const size_t profit = out.find("Threshold Level: ", at);
        const size_t none = out.find("No Profit\n", at);
        for (size_t other : {profit, none})
            if (other < end) end = other;
        if (end == std::string::npos) break;
        end = out.find('\n', end) + 1;
        blocks.push_back(out.substr(at, end - at));
        at = end;
    }
    return blocks;
}

// The single battle shown after the searches: from its header line to the end of its last round.
std::string battleTrace(const std::string& out) {
    const size_t begin = out.find("  VS  ");
    if (begin == std::string::npos) return "";
    const size_t lineStart = out.rfind('\n', begin) + 1;
    const size_t end = out.find("\nNumber of threads", begin);
    return out.substr(lineStart, end - lineStart);
}

TEST(SearchResults, EqualOnRepeatAndOnAnyNumberOfThreads) {
    const std::string input =
        "seedmax 2000\ntests 20\nanpc\nanpc\nthreads 1\nanpc\nthreads 8\nanpc\n"
        "defender 2\napc\nthreads 3\napc\n"
        "seedmax 150\ntests 3\nal B 60 70 50 80 60 40\nthreads 1\nal B 60 70 50 80 60 40\n"
        "t NPC 4\nq\n";
    std::string first;
    std::string firstBattle;
    for (std::vector<std::string> argv : linuxCommands()) {
        SCOPED_TRACE(argv.back());
        argv.push_back(kExample);
        RunResult run = runProgram(argv, input, "", 600);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> blocks = resultBlocks(run.out);
        ASSERT_EQ(blocks.size(), 8u) << run.out;
        for (int i : {1, 2, 3}) EXPECT_EQ(blocks[i], blocks[0]);
        EXPECT_EQ(blocks[5], blocks[4]);
        EXPECT_EQ(blocks[7], blocks[6]);
        EXPECT_NE(blocks[6].find("Threshold Level: "), std::string::npos) << blocks[6];
        // Every later battle on the main thread follows from the state the seed list left behind.
        const std::string battle = battleTrace(run.out);
        EXPECT_NE(battle, "");
        const std::string joined = blocks[0] + blocks[4] + blocks[6];
        if (first.empty()) {
            first = joined;
            firstBattle = battle;
        } else {
            // The 32-bit program evaluates in another order and finds the same.
            EXPECT_EQ(joined, first);
            EXPECT_EQ(battle, firstBattle);
        }
    }
    // A second run of the same session shows the same battle.
    std::vector<std::string> argv = quelmCommand();
    argv.push_back(kExample);
    RunResult again = runProgram(argv, input, "", 600);
    EXPECT_EQ(battleTrace(again.out), firstBattle);
}

// A MO of level 5 with 11 free points and seven free aura slots within the budget 400, and `spare`
// candidates in each of its four empty gear slots: C(16, 5) = 4368 grid points, 1067860 aura sets and
// spare^4 gear choices.
std::string bigSpaceConfig(int spare) {
    std::string text =
        "400\nMO 5 0 7 0\n5 1 1 1 1 1\nNONE\nNONE\nNONE\nNONE\n0\nNPC\nMU2 1 0\nENDNPC\nGEAR\n";
    for (const char* type : {"SWORD", "GLOVES", "PLATE", "SCARF"})
        for (int level = 1; level <= spare; ++level)
            text += std::string(type) + " " + std::to_string(level) + " 100 100 100 100 0\n";
    return text + "ENDGEAR\nEND\n";
}

// The seed count of every space that the search counts in, printed whole; a larger space refused in
// one line, after which the session goes on.
TEST(SearchResults, SeedCountOfEverySpaceUpTo64Bits) {
    const std::string refused =
        "The search space holds more than 9223372036854775807 builds: list fewer candidate gears or filter "
        "out "
        "auras with AURAFILTER\n";
    struct Case {
        int spare;
        std::string lines;  // what the search prints from its seed count on, up to its time
    };
    const Case cases[] = {
        // 4368 x 180^4 x 1067860 and 4368 x 181^4 x 1067860: above 2^31 x 10^9, below 2^63.
        {180, "Attribute seed count = 4896513645004800000\nAttribute seed count reduced to 10(0.00%)\n"},
        {181, "Attribute seed count = 5006235184165750080\nAttribute seed count reduced to 10(0.00%)\n"},
        // 4368 x 220^4 x 1067860 lies between 2^63 and 2^64, 4368 x 254^4 x 1067860 above 2^64.
        {220, refused},
        {254, refused},
    };
    const std::string dir = makeTempDir("quelm-space-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spare);
        const std::string config = dir + "/space" + std::to_string(c.spare) + ".in";
        ASSERT_TRUE(writeFile(config, bigSpaceConfig(c.spare)));
        for (std::vector<std::string> argv : allCommands()) {
            SCOPED_TRACE(argv.back());
            const bool windows = isWindowsCommand(argv);
            argv.push_back(config);
            const RunResult run = runProgram(argv, "seedmax 10\ntests 1\nanpc\nthreads 2\nq\n", "", 300);
            ASSERT_FALSE(run.timedOut);
            EXPECT_EQ(run.status, 0);
            const std::string out = windows ? fromWindowsText(run.out, nullptr) : run.out;
            const size_t at = out.find("Attribute seed count = ");
            const size_t from = at != std::string::npos ? at : out.find("The search space");
            ASSERT_NE(from, std::string::npos) << out;
            EXPECT_EQ(out.substr(from, c.lines.size()), c.lines);
            // A refused search evaluates nothing; the next command runs.
            EXPECT_EQ(out.find("Attribute Result:") == std::string::npos, c.lines == refused);
            EXPECT_NE(out.find("Number of threads for calculation: 2\n", from), std::string::npos);
        }
        std::remove(config.c_str());
    }
    rmdir(dir.c_str());
}

// The statistics block that start-up prints, up to the empty line before the version.
std::string startupStats(const std::string& out) {
    return out.substr(0, out.find("\nVersion"));
}

TEST(SearchResults, APrintedRecordReadsBackAsTheBuild) {
    const std::string input = "tests 20\nanpc\nq\n";
    std::vector<std::string> argv = quelmCommand();
    argv.push_back(kExample);
    RunResult run = runProgram(argv, input, "", 600);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> blocks = resultBlocks(run.out);
    ASSERT_EQ(blocks.size(), 1u);
    const std::string head = "Attribute Result:\n";
    const std::string record = blocks[0].substr(head.size(), blocks[0].find("\n\n") + 1 - head.size());

    // The record as the user's PC of a new configuration, with the example's aura budget.
    const std::string dir = makeTempDir("quelm-results-");
    ASSERT_TRUE(writeFile(dir + "/pasted.in", "160\n" + record + "END\n"));
    std::vector<std::string> pasted = quelmCommand();
    pasted.push_back(dir + "/pasted.in");
    RunResult reread = runProgram(pasted, "q\n", "", 60);
    ASSERT_EQ(reread.status, 0) << reread.out;

    // The same search here, on the example configuration, and the statistics of its build.
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    initPrefTable();
    readConfig(kExample.c_str());
    npcEnemyStat.resize(npcEnemy.size());
    for (size_t i = 0; i < npcEnemy.size(); ++i) prepareNpcBStat(npcEnemy[i], npcEnemyStat[i]);
    numTests = 20;
    AttrEvalNpc eval;
    AttrPair best;
    captureStdout([&] { best = calcAttr(eval); });
    BStat stat{};
    preparePcBStat(playerForKey(best.first), stat);
    const std::string expected = captureStdout([&] { showState(stat); });
    EXPECT_EQ(startupStats(reread.out), expected);
    EXPECT_EQ(record.substr(record.find('\n', record.find("ENDAMULET")) + 1),
              captureStdout([&] { best.first.print(); }));
    unlink((dir + "/pasted.in").c_str());
    rmdir(dir.c_str());
}

}  // namespace
