// The PC ranking: every participant that may attack fights every other that may defend.
#pragma once

#include <utility>
#include <vector>

#include "analysis/search_memory.h"
#include "analysis/task_queue.h"

struct RankPoint {
    int pcIndex;  // the participant; the number of configured PCs stands for the user
    double atkRate;
    double defRate;
    double totalRate;
    double atkWeight;
    double defWeight;
};

// Sized by the number of PCs squared: taken through searchAllocate, so that a ranking too large for
// the memory is refused like a search.
using RankTask = std::pair<int, int>;  // (attacker, defender)
using RankPointList = std::vector<RankPoint, SearchAllocator<RankPoint>>;
using RankTaskQueue = TaskQueue<RankTask, SearchAllocator<RankTask>>;

extern RankPointList rankPoints;
extern RankTaskQueue rankTasks;
extern long long rankFinishCount;  // pairs fought; past 2^31 for some 46,000 PCs

// The share of the pairs fought, in percent, for the progress line.
double rankProgress(long long finished, long long total);

// A rank worker; its argument is its initial random state, carried in the pointer value itself.
void* rankWorker(void* arg);

// Fights every pair on numThreads workers, then prints the participants from the best total rate down.
// When the pairs or the points do not fit in memory it prints one line saying so instead, and leaves
// rseedGlobal as it was, starts no worker and keeps nothing.
void calcRank();
