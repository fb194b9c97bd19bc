// The search's first generation of candidate builds: every maximal aura set, every choice of candidate
// gear for the empty slots and every distribution of the free points on a coarse grid, sampled down to
// attrSeedMax builds and shuffled.
#pragma once

#include <cstdint>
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
// list does not fit in memory it prints one line saying so, leaves attrSeed empty and everything else
// as it was, and returns false.
bool prepareCalcAttr();

void initAuraList(int set, int d, int cost, int free, bool used[29], std::vector<int>& list);
void initAttrList(AttrKey& key, int a, int steps, std::vector<AttrKey>& list);
