// Settings, configuration data and the process-wide globals that several parts share. The main thread
// writes them during start-up and between commands only; calculations read them.
#pragma once

#include <pthread.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/records.h"

// Settings, changed by the configuration file and the setting commands.
extern int numThreads;     // 1..64
extern int numTests;       // 1..100000000
extern double ciTest;      // interval width threshold as a fraction; 0 = fixed number of battles
extern int startLevel;     // 0..88
extern int reduceRateA;    // skill/critical reduction a/b
extern int reduceRateB;
extern int pcWeightA;      // weights of the first and the last configured PC
extern int pcWeightB;
extern int attrSeedMax;    // 1..100000000
extern int defMode;        // 0 the user attacks, 1 the user defends against PCs, 2 mixed
extern bool verbose;
extern bool debug;
extern int auraFilter;     // auras the attribute search leaves out; always holds DI

// Search constants.
constexpr int gridSize = 6;
constexpr int stepRate = 3;
constexpr int candidateMax = 20;

// Configuration data, filled by readConfig and read-only afterwards.
extern int auraMax;
extern Player myself;
extern std::vector<NonPlayer> npcEnemy;
extern std::vector<Player> pcEnemy;
extern std::vector<Gear> gears[4];  // per slot: the user's own gear first, then the extra candidates
extern int totalAttr;
extern int maxAttr[6];
extern int pcAtkCount;
extern int pcDefCount;

// Prepared battle records, by the same index as the configured records; filled at start-up.
extern BStat myStat;
extern std::vector<BStat> npcEnemyStat;
extern std::vector<BStat> pcEnemyStat;

// The user's wish and amulet points in configuration syntax, printed in every search result.
extern std::string wishAmuletText;

// The main thread's input buffer: command lines, configuration tokens, interactive battle tokens.
constexpr int kBufSize = 10000;
extern char buf[kBufSize];

// The main thread's generator state, seeded from the clock before main runs.
extern int rseedGlobal;

// Creates every worker thread detached.
extern pthread_attr_t threadAttr;

// Set by the signal handler while an attribute search runs.
extern std::atomic<bool> signalCatch;
void signalHandler(int signal);
