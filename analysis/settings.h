// The settings a calculation reads, the attribute its worker threads are created with and the flag
// that interrupts a search. The console writes the settings, between commands only.
#pragma once

#include <pthread.h>

#include <atomic>

extern int numThreads;
extern int numTests;
extern double ciTest;  // interval width threshold as a fraction; 0 = fixed number of battles
extern int startLevel;
extern int pcWeightA;  // weights of the first and the last configured PC
extern int pcWeightB;
extern int attrSeedMax;
extern int defMode;  // 0 the user attacks, 1 the user defends against PCs, 2 mixed
extern bool verbose;

// Search constants.
constexpr int gridSize = 6;
constexpr int stepRate = 3;
constexpr int candidateMax = 20;

// Creates every worker thread detached.
extern pthread_attr_t threadAttr;

// Set by the signal handler while an attribute search runs.
extern std::atomic<bool> signalCatch;
void signalHandler(int signal);
