/*
 * Sizes, allocates and probes the seed-score table: seedTableSlots picks a power-of-two slot
 * count, allocateSeedScores takes the zeroed scores and slots, then indexSeed enters seed
 * positions and findSeedScore looks builds up. Both walk the same linear probe from the key's hash
 * masked to the table size, stopping at a free slot or an equal seed.
 */
#include "analysis/seed_scores.h"

#include <cstdlib>

#include "analysis/search_memory.h"

void FreeMemory::operator()(void* p) const {
    free(p);
}

// For 100 seeds, 100 + 25 = 125 needs 128 slots.
size_t seedTableSlots(size_t count) {
    // At most 80% full keeps the probes short; with 4 bytes a slot that costs 5 to 10 bytes a seed.
    uint64_t slots = 16;
    while (slots < static_cast<uint64_t>(count) + count / 4) slots *= 2;
    if (slots > SIZE_MAX / sizeof(uint32_t)) return 0;
    return static_cast<size_t>(slots);
}

bool allocateSeedScores(const std::vector<AttrKey>& seeds, SeedScores& table) {
    const size_t slots = seedTableSlots(seeds.size());
    // Positions are stored plus one in 32-bit slots, so the seed count must stay below UINT32_MAX.
    if (slots == 0 || seeds.size() >= UINT32_MAX) return false;
    // An empty seed list still takes one score.
    std::unique_ptr<AttrScore[], FreeMemory> scores(
        static_cast<AttrScore*>(searchAllocate(seeds.empty() ? 1 : seeds.size(), sizeof(AttrScore))));
    if (scores == nullptr) return false;
    std::unique_ptr<uint32_t[], FreeMemory> index(
        static_cast<uint32_t*>(searchAllocate(slots, sizeof(uint32_t))));
    // Returning here frees scores through its deleter and leaves table untouched.
    if (index == nullptr) return false;
    table.seeds = &seeds;
    table.scores = std::move(scores);
    table.slots = std::move(index);
    table.mask = slots - 1;
    return true;
}

namespace {

// The slot that holds the key's seed, or the free slot where its probe ends.
size_t probe(const SeedScores& table, const AttrKey& key) {
    const std::vector<AttrKey>& seeds = *table.seeds;
    AttrKeyEqual equal;
    size_t i = AttrKeyHash()(key) & table.mask;
    while (table.slots[i] != 0 && !equal(seeds[table.slots[i] - 1], key)) i = (i + 1) & table.mask;
    return i;
}

}  // namespace

bool indexSeed(SeedScores& table, uint32_t position) {
    const size_t i = probe(table, (*table.seeds)[position]);
    // An occupied end slot holds an equal build.
    if (table.slots[i] != 0) return false;
    table.slots[i] = position + 1;
    return true;
}

AttrScore* findSeedScore(const SeedScores& table, const AttrKey& key) {
    const uint32_t stored = table.slots[probe(table, key)];
    return stored == 0 ? nullptr : &table.scores[stored - 1];
}
