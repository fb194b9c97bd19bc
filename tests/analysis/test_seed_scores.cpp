/*
 * Checks the seed score table: how many slots it gets for a number of seeds, that each seed is
 * found at the position it was indexed under, and what a refused allocation leaves behind.
 * allocateSeedScores sizes the table from the seed list, the test writes each position's score and
 * calls indexSeed, and findSeedScore then maps a key to its position's score.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/search_memory.h"
#include "analysis/seed_scores.h"
#include "tests/support/saved.h"

namespace {

// Slot counts are powers of two, never below 16. The cases agree with the seeds plus a quarter of
// them, rounded down, having to fit: 13 + 3 = 16 fits 16 slots, 14 + 3 = 17 needs 32.
TEST(SeedScores, TableSizeLeavesAFifthFree) {
    struct Case {
        size_t seeds;
        size_t slots;
    } cases[] = {
        {0, 16},
        {1, 16},
        {12, 16},
        {13, 16},
        {14, 32},
        {800000, 1u << 20},
        {838860, 1u << 20},
        {838864, 1u << 21},
        {100000000, 1u << 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seeds);
        EXPECT_EQ(seedTableSlots(c.seeds), c.slots);
    }
}

// A table nearly 80% full, so that runs of taken slots wrap past its end.
TEST(SeedScores, EverySeedIsFoundAtItsOwnPlace) {
    std::vector<AttrKey> seeds(51);
    for (size_t i = 0; i < seeds.size(); ++i) {
        seeds[i] = AttrKey{};
        seeds[i].attr[0] = static_cast<int16_t>(i);
        seeds[i].auraMask = static_cast<int32_t>(i * 7);
    }
    SeedScores table;
    ASSERT_TRUE(allocateSeedScores(seeds, table));
    // 51 + 12 = 63 fits in 64 slots, so the mask is 63.
    EXPECT_EQ(table.mask, 63u);
    for (uint32_t p = 0; p < seeds.size(); ++p) {
        table.scores[p] = AttrScore{p / 100.0, 0};
        ASSERT_TRUE(indexSeed(table, p));
    }
    for (size_t p = 0; p < seeds.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(findSeedScore(table, seeds[p]), &table.scores[p]);
        EXPECT_FALSE(indexSeed(table, static_cast<uint32_t>(p))) << "already there";
        AttrKey other = seeds[p];
        // A gear index the seeds never set must still make the key a different one.
        other.gearIndex[3] = 1;
        EXPECT_EQ(findSeedScore(table, other), nullptr);
    }
}

void* refuse(size_t, size_t) {
    return nullptr;
}

TEST(SeedScores, RefusedMemoryTakesNothing) {
    ScopedSetting<void* (*)(size_t, size_t)> refusing(searchAllocate, refuse);
    std::vector<AttrKey> seeds(10, AttrKey{});
    SeedScores table;
    EXPECT_FALSE(allocateSeedScores(seeds, table));
    EXPECT_EQ(table.scores, nullptr);
    EXPECT_EQ(table.slots, nullptr);
}

}  // namespace
