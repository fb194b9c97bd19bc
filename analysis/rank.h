// The PC ranking: every participant that may attack fights every other that may defend.
#pragma once

#include <deque>
#include <utility>
#include <vector>

struct RankPoint {
    int pcIndex;  // the participant; the number of configured PCs stands for the user
    double atkRate;
    double defRate;
    double totalRate;
    double atkWeight;
    double defWeight;
};

extern std::vector<RankPoint> rankPoints;
extern std::deque<std::pair<int, int>> rankTasks;  // (attacker, defender)
extern int rankFinishCount;

// A rank worker; its argument is its initial random state, carried in the pointer value itself.
void* rankWorker(void* arg);

// Fights every pair on numThreads workers, then prints the participants from the best total rate down.
void calcRank();
