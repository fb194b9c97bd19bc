#include "analysis/search.h"

#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/configuration.h"
#include "analysis/elapsed_time.h"
#include "analysis/pc_record.h"
#include "analysis/seeds.h"
#include "analysis/settings.h"
#include "analysis/worker_pool.h"

namespace {

// Node-based: a queued task writes into its entry's score while the driver adds further entries.
using AttrCache = std::unordered_map<AttrKey, AttrScore, AttrKeyHash, AttrKeyEqual>;
using AttrSet = std::unordered_set<AttrKey, AttrKeyHash, AttrKeyEqual>;
// The root is the worst pair kept.
using CandidateHeap = std::priority_queue<AttrPair, std::vector<AttrPair>, AttrPairComp>;

bool sameKey(const AttrKey& a, const AttrKey& b) {
    return AttrKeyEqual()(a, b);
}

bool sameTopList(const std::vector<AttrKey>& a, const std::vector<AttrKey>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameKey(a[i], b[i])) return false;
    return true;
}

// Queues every key of the pass that no earlier task covered; stops at an interruption.
void dispatchPass(const std::vector<AttrKey>& pass, AttrCache& cache) {
    if (pass.empty() || signalCatch) return;
    for (const AttrKey& key : pass) {
        auto inserted = cache.emplace(key, AttrScore());
        if (inserted.second) queueAttrEvalTask(&key, &inserted.first->second);
        if (signalCatch) break;
    }
}

// The candidateMax best evaluated keys of the pass, from the worst to the best.
std::vector<AttrKey> selectTop(const std::vector<AttrKey>& pass, const AttrCache& cache) {
    CandidateHeap heap;
    AttrPairComp better;
    for (const AttrKey& key : pass) {
        auto found = cache.find(key);
        if (found == cache.end() || found->second.primary == -1) continue;
        AttrPair pair(key, found->second);
        if (static_cast<int>(heap.size()) < candidateMax) {
            heap.push(pair);
        } else if (better(pair, heap.top())) {
            heap.pop();
            heap.push(pair);
        }
    }
    std::vector<AttrKey> top;
    top.reserve(heap.size());
    for (; !heap.empty(); heap.pop()) top.push_back(heap.top().first);
    return top;
}

// Each kept key and every move of `step` points from one attribute to another, within the user's own
// values and the caps. Gear and auras stay as the seeds chose them.
void addNeighbours(const std::vector<AttrKey>& top, int step, AttrSet& set) {
    set.clear();
    for (const AttrKey& key : top) {
        set.insert(key);
        for (int i = 0; i < 6; ++i) {
            if (key.attr[i] < myself.attr[i] + step) continue;
            for (int j = 0; j < 6; ++j) {
                if (j == i || key.attr[j] + step > maxAttr[j]) continue;
                AttrKey moved = key;
                moved.attr[i] = static_cast<int16_t>(key.attr[i] - step);
                moved.attr[j] = static_cast<int16_t>(key.attr[j] + step);
                set.insert(moved);
            }
        }
    }
}

}  // namespace

AttrPair calcAttr(const AttrEval& eval) {
    signalCatch = false;
    signal(SIGTERM, signalHandler);
    signal(SIGINT, signalHandler);

    if (!prepareCalcAttr()) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        return AttrPair(AttrKey{}, AttrScore());
    }

    gpAttrEval = &eval;
    AttrCache cache;
    AttrSet neighbours;

    calcAttrStage = -1;
    calcAttrCount = 0;
    int step = initStep;
    bestWinRate = -1;
    bestProfit = -1;
    gettimeofday(&calcAttrTvBegin, nullptr);

    startAttrEvalPool(numThreads);
    bool meter = verbose && startProgressMeter();

    std::vector<AttrKey> previous;
    std::vector<AttrKey> neighbourPass;
    const std::vector<AttrKey>* pass = &attrSeed;
    for (;;) {
        dispatchPass(*pass, cache);
        drainAttrEvalTasks();
        std::vector<AttrKey> top = selectTop(*pass, cache);

        if (sameTopList(top, previous)) {
            step = step * (stepRate - 1) / stepRate;
            resetAttrEvalStage();
        } else {
            if (previous.empty()) resetAttrEvalStage();
            previous.swap(top);
        }

        if (step == 0 || signalCatch || previous.empty() || eval.isBest(cache.find(previous.back())->second))
            break;

        addNeighbours(previous, step, neighbours);
        neighbourPass.assign(neighbours.begin(), neighbours.end());
        pass = &neighbourPass;
    }

    stopAttrEvalPool();
    if (meter) stopProgressMeter();
    double elapsed = secondsSince(calcAttrTvBegin);
    printf("\r%94s", "");
    printf("\rTime used: %.3lfs\n", elapsed);

    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);

    if (previous.empty()) return AttrPair(AttrKey{}, AttrScore());
    return AttrPair(previous.back(), cache.find(previous.back())->second);
}
