// What a search command prints when the memory runs short: a refusal in one line, or the best build
// found before the memory ran out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "analysis/pc_record.h"
#include "analysis/search.h"
#include "analysis/search_memory.h"
#include "console/search_commands.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "tests/analysis/search_fixture.h"
#include "tests/console/config_text.h"
#include "tests/support/capture.h"

namespace {

// A WU with gear to choose for two empty slots and 37 free points, against two NPCs.
const char* const kConfig =
    "60\n"
    "WU G=40 30 50 1 2\n"
    "10 10 10 10 10 10\n"
    "NONE\n"
    "GLOVES 30 100 100 100 100 0\n"
    "NONE\n"
    "SCARF 30 100 100 100 100 0\n"
    "1 SHI\n"
    "NPC\nZHU_BO 30 2\nHAO2 20 0\nENDNPC\n"
    "GEAR\nSWORD 30 100 120 100 100 0\nBOW 30 100 100 100 100 0\nCLOTH 30 100 100 100 100 0\nENDGEAR\n"
    "TESTS 24\nSEEDMAX 300\nEND\n";

// Counts the allocations made through searchAllocate during one command; anpc sets it back to zero
// before each run, so it numbers only that run's calls.
std::atomic<size_t> calls{0};
// Zero means no allocation fails; otherwise the call numbered failFrom and every call after it get
// null.
std::atomic<size_t> failFrom{0};

// The count is raised before the test, so with failFrom 3 the first two calls get calloc's memory
// and the third and later get null.
void* failingAllocate(size_t count, size_t size) {
    if (++calls >= failFrom && failFrom != 0) return nullptr;
    return calloc(count, size);
}

// Members are built before SetUp runs, so allocate_ takes searchAllocate as it was before SetUp
// replaces it with failingAllocate.
struct SearchMemoryCommandTest : ::testing::Test {
    SearchGlobalsGuard guard;
    Saved<void* (*)(size_t, size_t)> allocate_{searchAllocate};

    static void SetUpTestSuite() { buildPrefixTables(); }
    // Each test starts from the loaded configuration, with base stats made for the PC and for each
    // NPC, and with no seed list left from an earlier test.
    void SetUp() override {
        Loaded loaded = loadText(kConfig);
        ASSERT_TRUE(loaded.ok) << loaded.out;
        preparePcBStat(myself, myStat);
        npcEnemyStat.assign(npcEnemy.size(), BStat{});
        for (size_t i = 0; i < npcEnemy.size(); ++i) prepareNpcBStat(npcEnemy[i], npcEnemyStat[i]);
        wishAmuletText = formatWishAmulet(myself);
        attrSeed.clear();
        searchAllocate = failingAllocate;
        failFrom = 0;
    }
    void TearDown() override {
        resetConfig();
        npcEnemyStat.clear();
    }
    // failFrom goes back to zero once the command returns, so allocations made after the capture
    // never fail.
    std::string anpc(size_t failAt) {
        calls = 0;
        failFrom = failAt;
        std::string out = captureStdout(cmdAnpc);
        failFrom = 0;
        return out;
    }
};

// What follows the time line.
std::string afterTime(const std::string& out) {
    // Returns what follows the "s\n" that ends the time line, or an empty string when the output
    // has no time line.
    const size_t time = out.find("\rTime used: ");
    return time == std::string::npos ? "" : out.substr(out.find("s\n", time) + 2);
}

TEST_F(SearchMemoryCommandTest, ARefusedSearchPrintsOneLineAndARunOutOneItsBestSoFar) {
    // A run that never fails gives the number of allocations in a whole search, which later serves
    // as the failure point.
    const std::string full = anpc(0);
    const size_t total = calls;
    // Only the seed count lines come before the first '\r'; the progress output follows them.
    const std::string seedLines = full.substr(0, full.find('\r'));
    ASSERT_EQ(seedLines.rfind("Attribute seed count = ", 0), 0u) << full;
    ASSERT_EQ(afterTime(full).rfind("Attribute Result:\n", 0), 0u) << full;

    // When the first allocation fails, the refusal line follows the seed lines, and no time line
    // or result is printed.
    EXPECT_EQ(anpc(1),
              seedLines + "The search over 300 seeds does not fit in memory: try a smaller seedmax\n");
    EXPECT_EQ(attrSeed.size(), 300u) << "the list of the search before stays";

    // Failing from the total-th call on makes the search run out only near its end, so it still
    // has a best build to print.
    const std::string ranOut = anpc(total);
    EXPECT_EQ(lastSearchMemory, SearchMemory::RanOut);
    EXPECT_EQ(ranOut.substr(0, seedLines.size()), seedLines);
    EXPECT_EQ(afterTime(ranOut).rfind("Out of memory: the search stopped early\nAttribute Result:\n", 0), 0u)
        << ranOut;

    // After a run that ran out, a full search prints the same result as the first one.
    const std::string again = anpc(0);
    EXPECT_EQ(again.substr(0, seedLines.size()), seedLines);
    EXPECT_EQ(afterTime(again), afterTime(full));
}

}  // namespace
