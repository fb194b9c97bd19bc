// The search's first generation of candidate builds: every maximal aura set, every choice of candidate
// gear for the empty slots and every distribution of the free points on a coarse grid, sampled down to
// attrSeedMax builds and shuffled.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/attr_key.h"

struct ProgressModel {
    int seedCount;
    int stageCount;
    double seedWeight;
    double stageWeight;
};

extern std::vector<AttrKey> attrSeed;  // kept until "seedmax" empties it
extern int64_t attrSeedTotal;
extern int initStep;
extern ProgressModel pm;

// Builds attrSeed when it is empty, sets initStep and pm, and prints the seed count lines. When the
// space is too large to count, or the list does not fit in memory, it prints one line saying so,
// leaves attrSeed empty and everything else as it was, and returns false.
bool prepareCalcAttr();

// The largest space the search counts its builds in: indexes into it are 64-bit.
constexpr int64_t kMaxSeedSpace = std::numeric_limits<int64_t>::max();

// The number of builds of a space whose four gear ranges, attribute grid and aura-set list have these
// sizes; false when it is beyond kMaxSeedSpace.
bool seedSpaceSize(const int64_t sizes[6], int64_t& total);

// "Attribute seed count = " with the space's size, and the line of the reduction to seedMax when the
// space is larger.
void printSeedCount(int64_t total, int seedMax);

void initAuraList(int set, int d, int cost, int free, bool used[29], std::vector<int>& list);
void initAttrList(AttrKey& key, int a, int steps, std::vector<AttrKey>& list);
