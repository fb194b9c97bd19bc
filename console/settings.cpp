#include "console/settings.h"

#include <ctime>

#include "analysis/rank.h"
#include "analysis/seeds.h"
#include "analysis/worker_pool.h"
#include "engine/tables.h"

int numThreads = 4;
int numTests = 1000;
double ciTest = 0;
int startLevel = 0;
int reduceRateA = 3;
int reduceRateB = 10;
int pcWeightA = 1;
int pcWeightB = 1;
int attrSeedMax = 1000000;
int defMode = 0;
bool verbose = false;
bool debug = false;
int auraFilter = AURA_DI;

int auraMax;
int totalAttr;
int maxAttr[6];
int pcAtkCount;
int pcDefCount;

char buf[kBufSize];
pthread_attr_t threadAttr;
std::atomic<bool> signalCatch(false);

// The process-lifetime containers, constructed in this order before main runs and destroyed at exit.
Player myself;
std::vector<NonPlayer> npcEnemy;
std::vector<Player> pcEnemy;
std::vector<Gear> gears[4];
BStat myStat;
std::vector<BStat> npcEnemyStat;
std::vector<BStat> pcEnemyStat;
std::vector<AttrKey> attrSeed;
int rseedGlobal = static_cast<int>(time(nullptr));
std::deque<AttrEvalArgs> attrEvalTasks;
std::deque<std::pair<int, int>> rankTasks;
std::vector<RankPoint> rankPoints;

std::string wishAmuletText;

void signalHandler(int) { signalCatch = true; }
