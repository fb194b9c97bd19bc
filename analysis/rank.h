// The PC ranking: every participant that may attack fights every other that may defend.
#pragma once

#include <pthread.h>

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

// Creates the rank workers; pthread_create unless a test puts a failing one here.
extern int (*rankThreadCreate)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// A rank worker; its argument is its initial random state, carried in the pointer value itself.
void* rankWorker(void* arg);

// Fights every pair on numThreads workers, then prints the participants from the best total rate down.
void calcRank();
