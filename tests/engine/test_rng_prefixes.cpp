#include <gtest/gtest.h>

#include "engine/prefixes.h"
#include "engine/rng.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"

namespace {

struct PrefixTablesReady : ::testing::Test {
    static void SetUpTestSuite() { buildPrefixTables(); }
};

// The tables as every process finds them before start-up builds them. Taken while the program is
// being loaded, before main and so before any test can build them, it holds whatever order the
// tests run in: the least common multiple and the empty counts are set before any code runs.
struct UnbuiltTables {
    int lcm;
    bool countsEmpty;
};

UnbuiltTables unbuiltTables() {
    UnbuiltTables t{auraRandCount, true};
    for (const auto& counts : prefCount)
        for (int c : counts)
            if (c != 0) t.countsEmpty = false;
    return t;
}

const UnbuiltTables atLoad = unbuiltTables();

TEST(PrefixTablesUnbuilt, LcmIsOneBeforeTheTablesExist) {
    EXPECT_TRUE(atLoad.countsEmpty);
    EXPECT_EQ(atLoad.lcm, 1);
}

TEST(Minstd, FirstDrawsFromOne) {
    int state = 1;
    const int expected[] = {48271, 182605794, 1291394886, 1914720637, 2078669041};
    for (int value : expected) {
        EXPECT_EQ(minstdStep(state), value);
        EXPECT_EQ(state, value);
    }
}

TEST(Minstd, EdgeStates) {
    int top = 2147483646;
    EXPECT_EQ(minstdStep(top), 2147435376);
    int zero = 0;
    EXPECT_EQ(minstdStep(zero), 0);
}

TEST(Minstd, MatchesTheModularProduct) {
    int state = 123456789;
    for (int i = 0; i < 100000; ++i) {
        long long expected = 48271LL * state % 2147483647LL;
        ASSERT_EQ(minstdStep(state), expected);
    }
}

TEST_F(PrefixTablesReady, CountsWithNoKnownPrefix) {
    const int expected[5] = {1, 9, 36, 84, 126};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(prefCount[0][n], expected[n]) << n;
}

TEST_F(PrefixTablesReady, ShangAndBoKnown) {
    const int expected[5] = {1, 1, 1, 7, 21};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(prefCount[3][n], expected[n]) << n;
    EXPECT_EQ(prefTable[3][1][0], prefAura[0] | prefAura[1]);
    EXPECT_EQ(prefTable[3][2][0], prefAura[0] | prefAura[1]);
}

TEST_F(PrefixTablesReady, EveryCountAtLeastOneAndLcm) {
    for (int s = 0; s < 512; ++s)
        for (int n = 0; n < 5; ++n) ASSERT_GE(prefCount[s][n], 1) << s << " " << n;
    EXPECT_EQ(auraRandCount, 504);
    // More prefixes named than counted: the named set is the only combination.
    EXPECT_EQ(prefCount[0x1f][2], 1);
    EXPECT_EQ(prefTable[0x1f][2][0], prefAura[0] | prefAura[1] | prefAura[2] | prefAura[3] | prefAura[4]);
}

TEST_F(PrefixTablesReady, OrderOfCombinations) {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(prefTable[0][1][i], prefAura[i]) << i;
    const int pairs[][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(prefTable[0][2][i], prefAura[pairs[i][0]] | prefAura[pairs[i][1]]) << i;
    // Known BO, count 2: BO with each other prefix in increasing order of the prefix set.
    const int others[] = {0, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(prefCount[2][2], 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(prefTable[2][2][i], prefAura[1] | prefAura[others[i]]) << i;
    EXPECT_EQ(prefTable[0][4][125], prefAura[5] | prefAura[6] | prefAura[7] | prefAura[8]);
}

TEST(Gcd, Cases) {
    struct Case {
        int a, b, expected;
    } cases[] = {{0, 7, 7}, {12, 0, 12}, {504, 126, 126}, {6, 8, 2}, {9, 28, 1}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(gcd(c.a, c.b), c.expected) << c.a << "," << c.b;
}

}  // namespace
