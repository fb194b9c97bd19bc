#include "analysis/rank.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "analysis/configuration.h"
#include "analysis/locks.h"
#include "analysis/settings.h"
#include "analysis/winrate.h"
#include "analysis/worker_pool.h"
#include "engine/display.h"
#include "engine/rng.h"

// Kept beside the command; the queue and the points live with the other process globals.
long long rankFinishCount;

namespace {

bool mayAttack(int p, int n) {
    return p == n || (pcEnemy[p].sides & 1) != 0;
}
bool mayDefend(int p, int n) {
    return p == n || (pcEnemy[p].sides & 2) != 0;
}

const BStat& participantStat(int p, int n) {
    return p < n ? pcEnemyStat[p] : myStat;
}

// Every attacker against every other defender; the user always takes both sides.
void queueRankTasks(int n) {
    rankTasks.reserve(static_cast<size_t>(pcAtkCount) * static_cast<size_t>(pcDefCount) +
                      static_cast<size_t>(n));
    for (int i = 0; i <= n; ++i) {
        if (i < n && pcEnemy[i].sides == 2) continue;
        for (int j = 0; j <= n; ++j) {
            if (j == i || (j < n && pcEnemy[j].sides == 1)) continue;
            rankTasks.emplace_back(i, j);
        }
    }
}

// What a refused ranking took goes back.
void releaseRank() {
    RankPointList().swap(rankPoints);
    rankTasks.release();
}

// The points and the pairs, all before any worker starts; false, with nothing kept, when they do not
// fit in memory.
bool buildRank(int n) {
    try {
        rankPoints.reserve(static_cast<size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) rankPoints.push_back({i, 0, 0, 0, 0, 0});
        queueRankTasks(n);
    } catch (const std::bad_alloc&) {
        releaseRank();
        return false;
    }
    return true;
}

// Takes the next pair, fights its estimate with the mutex let go and adds its results. `held` holds
// threadMutex on entry and on return; false when the queue was empty.
bool runRankTask(int& seed, MutexGuard& held) {
    if (rankTasks.empty()) return false;
    const RankTask task = rankTasks.front();
    rankTasks.pop_front();

    EstimateResult r;
    {
        MutexUnguard fighting(held);
        const int n = static_cast<int>(pcEnemyStat.size());
        const BStat& first = participantStat(task.first, n);
        const BStat& second = participantStat(task.second, n);
        r = estimate(first, second, EstimateOptions(numTests), &seed);
    }
    const double v = r.winRate;
    const double u = r.decisiveShare;

    ++rankFinishCount;
    RankPoint& attacker = rankPoints[task.first];
    attacker.atkRate += v * u;
    attacker.atkWeight += u;
    RankPoint& defender = rankPoints[task.second];
    defender.defRate += (1 - v) * u;
    defender.defWeight += u;
    pthread_cond_signal(&attrEvalFinishCond);
    return true;
}

// Rates in percent; a side without a decisive battle counts as even, a side not taken drops out.
void scoreRankPoint(RankPoint& point, int n) {
    const int p = point.pcIndex;
    if (mayAttack(p, n)) {
        point.atkRate = point.atkWeight == 0 ? 50 : (100 / point.atkWeight) * point.atkRate;
    } else {
        point.atkRate = -1;
        point.atkWeight = 0;
    }
    if (mayDefend(p, n)) {
        point.defRate = point.defWeight == 0 ? 50 : (100 / point.defWeight) * point.defRate;
    } else {
        point.defRate = -1;
        point.defWeight = 0;
    }
    if (point.atkWeight == 0 && point.defWeight == 0)
        point.totalRate = 50;
    else
        point.totalRate = (point.defRate * point.defWeight + point.atkRate * point.atkWeight) /
                          (point.defWeight + point.atkWeight);
}

void printRankLine(int rank, const RankPoint& point, int n) {
    printf("%3d:%7.3lf%% (", rank, point.totalRate);
    if (point.atkRate == -1)
        printf("ATK: --.---%% ");
    else
        printf("ATK:%7.3lf%% ", point.atkRate);
    if (point.defRate == -1)
        printf("DEF: --.---%%) ");
    else
        printf("DEF:%7.3lf%%) ", point.defRate);
    if (point.pcIndex < n) {
        const Player& pc = pcEnemy[point.pcIndex];
        showPcLabel(pc.role, pc.alias);
    } else {
        printf("Myself");
    }
    printf("\n");
}

}  // namespace

double rankProgress(long long finished, long long total) {
    return 100.0 * static_cast<double>(finished) / static_cast<double>(total);
}

void* rankWorker(void* arg) {
    int seed = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    {
        MutexGuard lock(threadMutex);
        while (runRankTask(seed, lock)) {
        }
        if (--attrEvalAliveCount == 0) pthread_cond_signal(&attrEvalFinishCond);
    }
    return nullptr;
}

void calcRank() {
    const int n = static_cast<int>(pcEnemy.size());
    rankPoints.clear();
    rankTasks.clear();
    rankFinishCount = 0;
    if (!buildRank(n)) {
        printf("The ranking of %d PCs does not fit in memory: try fewer PCs\n", n);
        return;
    }
    const long long total = static_cast<long long>(rankTasks.size());

    // Every worker starts from this one state and advances its own copy.
    int state = minstdStep(rseedGlobal);

    {
        MutexGuard lock(threadMutex);
        attrEvalAliveCount = numThreads;
    }
    // The line starts at 0 before any worker exists. The workers are created unlocked, so that the
    // first ones fight while the system still makes the others.
    if (verbose) printf("\rProgress: %.2lf%%    ", 0.0);
    for (int i = 0; i < numThreads; ++i) {
        pthread_t thread;
        if (createThread(&thread, &threadAttr, rankWorker,
                         reinterpret_cast<void*>(static_cast<intptr_t>(state))) != 0) {
            // A worker the system refuses never reports; the others share its tasks.
            MutexGuard lock(threadMutex);
            --attrEvalAliveCount;
        }
    }
    {
        MutexGuard lock(threadMutex);
        bool shown = true;
        while (!rankTasks.empty() || attrEvalAliveCount > 0) {
            if (verbose && !shown) printf("\rProgress: %.2lf%%    ", rankProgress(rankFinishCount, total));
            shown = false;
            if (attrEvalAliveCount == 0) {
                // Not one worker could be started: the command fights the tasks itself.
                runRankTask(state, lock);
            } else {
                waitOnce(attrEvalFinishCond, lock);
            }
        }
        if (verbose) printf("\r%30s\r", "");
    }

    // Sorted by exchange, each line printed as soon as its place is settled.
    for (int p = 0; p <= n; ++p) {
        scoreRankPoint(rankPoints[p], n);
    }
    for (int p = 0; p <= n; ++p) {
        for (int q = p + 1; q <= n; ++q) {
            if (rankPoints[q].totalRate > rankPoints[p].totalRate) {
                const RankPoint swapped = rankPoints[p];
                rankPoints[p] = rankPoints[q];
                rankPoints[q] = swapped;
            }
        }
        printRankLine(p + 1, rankPoints[p], n);
    }
}
