// The scores of the seed stage and the look-up of a build in the seed list. The seeds are distinct
// builds, so their scores need no hash nodes: one score per seed, in the seed list's order, and a
// compact table of seed positions by open addressing on the key's hash for the later passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/attr_key.h"

struct FreeMemory {
    void operator()(void* p) const;
};

struct SeedScores {
    const std::vector<AttrKey>* seeds = nullptr;
    std::unique_ptr<AttrScore[], FreeMemory> scores;  // one per seed; set when its seed is queued
    std::unique_ptr<uint32_t[], FreeMemory> slots;    // a seed's position plus one; 0 is a free slot
    size_t mask = 0;                                  // the table's size minus one, a power of two
};

// Takes the memory for the seeds' scores and their table, zeroed. False, with nothing taken, when it
// is not there (searchAllocate refused it, or the sizes do not fit the address space).
bool allocateSeedScores(const std::vector<AttrKey>& seeds, SeedScores& table);

// Enters the seed at `position` into the table; false when an equal build is already there.
bool indexSeed(SeedScores& table, uint32_t position);

// The score kept for a build of the seed list; null when the table holds no such build.
AttrScore* findSeedScore(const SeedScores& table, const AttrKey& key);

// The slots of a table for `count` seeds: a power of two, at least 5/4 of the seeds; 0 when that
// many do not fit the address space.
size_t seedTableSlots(size_t count);
