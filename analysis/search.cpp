#include "analysis/search.h"

#include <sys/time.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/configuration.h"
#include "analysis/elapsed_time.h"
#include "analysis/pc_record.h"
#include "analysis/search_memory.h"
#include "analysis/seed_scores.h"
#include "analysis/seeds.h"
#include "analysis/settings.h"
#include "analysis/worker_pool.h"
#include "engine/rng.h"

SearchMemory lastSearchMemory = SearchMemory::Enough;

namespace {

// A neighbourhood holds each kept key and its moves of points from one attribute to another.
constexpr int kNeighbourhood = 1 + 6 * 5;

template <class T>
using SearchVector = std::vector<T, SearchAllocator<T>>;
using KeyList = SearchVector<AttrKey>;
// The builds of the later passes that are not seeds. Node-based: a queued task writes into its
// entry's score while the driver adds further entries.
using NeighbourCache = std::unordered_map<AttrKey, AttrScore, AttrKeyHash, AttrKeyEqual,
                                          SearchAllocator<std::pair<const AttrKey, AttrScore>>>;
using AttrSet = std::unordered_set<AttrKey, AttrKeyHash, AttrKeyEqual, SearchAllocator<AttrKey>>;

// Everything one search keeps. What can be sized in advance is taken before the first evaluation.
struct SearchState {
    SeedScores seeds;
    NeighbourCache cache;  // every key queued after the seed stage that is not a seed
    AttrSet neighbours;
    KeyList pass;                 // a later pass's keys, in the neighbour set's order
    SearchVector<AttrPair> heap;  // the candidates kept; its front is the worst
    KeyList top;                  // the new top list, from the worst to the best
    KeyList previous;
    size_t seedsQueued = 0;  // the seeds dispatched; the later ones were never queued
    bool outOfMemory = false;
};

// False when the search's tables do not fit; nothing is evaluated then.
bool reserveSearch(SearchState& state) {
    if (!allocateSeedScores(attrSeed, state.seeds)) return false;
    try {
        state.pass.reserve(static_cast<size_t>(candidateMax) * kNeighbourhood);
        state.heap.reserve(static_cast<size_t>(candidateMax) + 1);
        state.top.reserve(static_cast<size_t>(candidateMax));
        state.previous.reserve(static_cast<size_t>(candidateMax));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The score of a key queued in this search, a seed or a later one; null for a key never queued.
AttrScore* cachedScore(SearchState& state, const AttrKey& key) {
    if (AttrScore* score = findSeedScore(state.seeds, key)) return score;
    auto found = state.cache.find(key);
    return found == state.cache.end() ? nullptr : &found->second;
}

// The seed stage: every seed is queued in the list's order; stops at an interruption or when memory
// runs out.
void dispatchSeeds(SearchState& state) {
    if (attrSeed.empty() || signalCatch) return;
    const uint32_t count = static_cast<uint32_t>(attrSeed.size());
    for (uint32_t p = 0; p < count; ++p) {
        state.seeds.scores[p] = AttrScore();
        state.seedsQueued = p + 1;
        // The seed list never repeats a build; were one repeated, it would be queued only once.
        if (indexSeed(state.seeds, p) && !queueAttrEvalTask(&attrSeed[p], &state.seeds.scores[p])) {
            state.outOfMemory = true;
            break;
        }
        if (signalCatch) break;
    }
}

// A later pass: queues every key that no earlier task covered; stops at an interruption or when
// memory runs out.
void dispatchNeighbours(SearchState& state) {
    if (state.pass.empty() || signalCatch) return;
    for (const AttrKey& key : state.pass) {
        if (findSeedScore(state.seeds, key) == nullptr) {
            try {
                auto inserted = state.cache.emplace(key, AttrScore());
                if (inserted.second && !queueAttrEvalTask(&key, &inserted.first->second))
                    state.outOfMemory = true;
            } catch (const std::bad_alloc&) {
                reportAttrEvalOutOfMemory();
                state.outOfMemory = true;
            }
            if (state.outOfMemory) break;
        }
        if (signalCatch) break;
    }
}

// Keeps the pair when it is among the candidateMax best so far.
void offer(SearchState& state, const AttrKey& key, const AttrScore& score) {
    AttrPairComp better;
    AttrPair pair(key, score);
    SearchVector<AttrPair>& heap = state.heap;
    if (static_cast<int>(heap.size()) < candidateMax) {
        heap.push_back(pair);
        std::push_heap(heap.begin(), heap.end(), better);
    } else if (better(pair, heap.front())) {
        std::pop_heap(heap.begin(), heap.end(), better);
        heap.back() = pair;
        std::push_heap(heap.begin(), heap.end(), better);
    }
}

// The new top list: the kept keys from the worst to the best.
void takeTop(SearchState& state) {
    AttrPairComp better;
    state.top.clear();
    for (SearchVector<AttrPair>& heap = state.heap; !heap.empty(); heap.pop_back()) {
        std::pop_heap(heap.begin(), heap.end(), better);
        state.top.push_back(heap.back().first);
    }
}

// The candidateMax best evaluated seeds; a seed never queued or not evaluated is passed over.
void selectSeeds(SearchState& state) {
    for (size_t p = 0; p < state.seedsQueued; ++p)
        if (state.seeds.scores[p].primary != -1) offer(state, attrSeed[p], state.seeds.scores[p]);
    takeTop(state);
}

// The candidateMax best evaluated keys of a later pass.
void selectNeighbours(SearchState& state) {
    for (const AttrKey& key : state.pass) {
        const AttrScore* score = cachedScore(state, key);
        if (score == nullptr || score->primary == -1) continue;
        offer(state, key, *score);
    }
    takeTop(state);
}

bool sameTopList(const KeyList& a, const KeyList& b) {
    if (a.size() != b.size()) return false;
    AttrKeyEqual equal;
    for (size_t i = 0; i < a.size(); ++i)
        if (!equal(a[i], b[i])) return false;
    return true;
}

// Each kept key and every move of `step` points from one attribute to another, within the user's own
// values and the caps. Gear and auras stay as the seeds chose them. False when memory ran out.
bool addNeighbours(SearchState& state, int step) {
    AttrSet& set = state.neighbours;
    set.clear();
    try {
        for (const AttrKey& key : state.previous) {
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
    } catch (const std::bad_alloc&) {
        return false;
    }
    state.pass.assign(set.begin(), set.end());  // within the capacity reserved
    return true;
}

// Ctrl-C and the termination signal interrupt a search, except where the session was started with
// them ignored, as a script's background job is: they stay ignored. Afterwards each signal is handled
// as it was before the search.
constexpr int kSearchSignals[2] = {SIGTERM, SIGINT};

#ifdef _WIN32
struct SignalHandling {
    void (*before[2])(int);
};

SignalHandling catchSignals() {
    SignalHandling saved;
    for (int i = 0; i < 2; ++i) {
        saved.before[i] = signal(kSearchSignals[i], signalHandler);
        if (saved.before[i] == SIG_IGN) signal(kSearchSignals[i], SIG_IGN);
        if (saved.before[i] == SIG_ERR) saved.before[i] = SIG_DFL;
    }
    return saved;
}

void restoreSignals(const SignalHandling& saved) {
    for (int i = 0; i < 2; ++i) signal(kSearchSignals[i], saved.before[i]);
}
#else
struct SignalHandling {
    struct sigaction before[2];
};

SignalHandling catchSignals() {
    SignalHandling saved;
    struct sigaction caught = {};
    caught.sa_handler = signalHandler;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;  // as signal() installs a handler
    for (int i = 0; i < 2; ++i) {
        sigaction(kSearchSignals[i], nullptr, &saved.before[i]);
        const bool ignored =
            !(saved.before[i].sa_flags & SA_SIGINFO) && saved.before[i].sa_handler == SIG_IGN;
        if (!ignored) sigaction(kSearchSignals[i], &caught, nullptr);
    }
    return saved;
}

void restoreSignals(const SignalHandling& saved) {
    for (int i = 0; i < 2; ++i) sigaction(kSearchSignals[i], &saved.before[i], nullptr);
}
#endif

}  // namespace

AttrPair calcAttr(const AttrEval& eval) {
    signalCatch = false;
    const SignalHandling signals = catchSignals();
    lastSearchMemory = SearchMemory::Enough;

    // What building the seed list changes, put back when the search cannot run beside it.
    const bool buildsSeeds = attrSeed.empty();
    const int savedSeed = rseedGlobal;
    const int64_t savedTotal = attrSeedTotal;
    const int savedStep = initStep;
    const ProgressModel savedModel = pm;
    if (!prepareCalcAttr()) {
        lastSearchMemory = SearchMemory::Refused;
        restoreSignals(signals);
        return AttrPair(AttrKey{}, AttrScore());
    }

    SearchState state;
    if (!reserveSearch(state)) {
        printf("The search over %d seeds does not fit in memory: try a smaller seedmax\n",
               static_cast<int>(attrSeed.size()));
        lastSearchMemory = SearchMemory::Refused;
        if (buildsSeeds) {
            // As if the command had not run: the list built for it goes, and so does its memory.
            std::vector<AttrKey>().swap(attrSeed);
            rseedGlobal = savedSeed;
            attrSeedTotal = savedTotal;
            initStep = savedStep;
            pm = savedModel;
        }
        restoreSignals(signals);
        return AttrPair(AttrKey{}, AttrScore());
    }

    gpAttrEval = &eval;
    calcAttrStage = -1;
    calcAttrCount = 0;
    int step = initStep;
    bestWinRate = -1;
    bestProfit = -1;
    gettimeofday(&calcAttrTvBegin, nullptr);

    startAttrEvalPool(numThreads);
    bool meter = verbose && startProgressMeter();

    bool seedStage = true;
    for (;;) {
        if (seedStage)
            dispatchSeeds(state);
        else
            dispatchNeighbours(state);
        // Memory that ran out, on the driver or on a worker, makes the drain drop the queued tasks.
        drainAttrEvalTasks();
        // Every worker is idle now.
        if (attrEvalOutOfMemory) state.outOfMemory = true;
        if (seedStage)
            selectSeeds(state);
        else
            selectNeighbours(state);

        if (sameTopList(state.top, state.previous)) {
            step = step * (stepRate - 1) / stepRate;
            resetAttrEvalStage();
        } else {
            if (state.previous.empty()) resetAttrEvalStage();
            state.previous.swap(state.top);
        }

        if (step == 0 || signalCatch || state.outOfMemory || state.previous.empty() ||
            eval.isBest(*cachedScore(state, state.previous.back())))
            break;

        if (!addNeighbours(state, step)) {
            state.outOfMemory = true;
            break;
        }
        seedStage = false;
    }

    stopAttrEvalPool();
    if (meter) stopProgressMeter();
    double elapsed = secondsSince(calcAttrTvBegin);
    printf("\r%94s", "");
    printf("\rTime used: %.3lfs\n", elapsed);

    restoreSignals(signals);
    if (state.outOfMemory) lastSearchMemory = SearchMemory::RanOut;

    if (state.previous.empty()) return AttrPair(AttrKey{}, AttrScore());
    return AttrPair(state.previous.back(), *cachedScore(state, state.previous.back()));
}
