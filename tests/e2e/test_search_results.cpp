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
