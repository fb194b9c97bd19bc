#include "analysis/seeds.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include "analysis/configuration.h"
#include "analysis/settings.h"
#include "engine/rng.h"
#include "engine/settings.h"
#include "engine/tables.h"

int64_t attrSeedTotal;
int initStep;
ProgressModel pm;

namespace {

// Candidate indexes per slot, [first, end). A slot the user already fills keeps its own gear.
struct GearRange {
    int first;
    int end;
};

GearRange gearRange(int slot) {
    int size = static_cast<int>(gears[slot].size());
    if (myself.gear[slot].type != GEAR_NONE || size <= 1) return {0, 1};
    return {1, size};
}

// Tells the memory system which cache line the next steps will want; a hint only.
inline void prefetch(const void* address) {
    __builtin_prefetch(address);
}

// The indexes that Floyd's sampling has drawn: one flat table of 64-bit slots with linear probing,
// each index stored plus one so that 0 marks a free slot. A power of two at least 5/4 of the draws
// keeps it at most 80% full, near 10 bytes per draw. calloc hands a large table over as fresh zero
// pages, without clearing it first.
struct DrawnSet {
    std::unique_ptr<uint64_t[], void (*)(void*)> slots{nullptr, free};
    size_t mask = 0;
    int shift = 64;
};

DrawnSet makeDrawnSet(int64_t count) {
    int bits = 4;
    while ((int64_t(1) << bits) < count + count / 4) ++bits;
    DrawnSet set;
    set.slots.reset(static_cast<uint64_t*>(calloc(size_t(1) << bits, sizeof(uint64_t))));
    if (set.slots == nullptr) throw std::bad_alloc();
    set.mask = (size_t(1) << bits) - 1;
    set.shift = 64 - bits;
    return set;
}

// The home slot: the index scrambled by Fibonacci hashing, its top bits.
size_t homeSlot(const DrawnSet& set, int64_t index) {
    return static_cast<size_t>((static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull) >> set.shift);
}

// Adds the index; false when it was drawn before.
bool addDrawn(DrawnSet& set, int64_t index) {
    const uint64_t stored = static_cast<uint64_t>(index) + 1;
    for (size_t i = homeSlot(set, index);; i = (i + 1) & set.mask) {
        if (set.slots[i] == stored) return false;
        if (set.slots[i] == 0) {
            set.slots[i] = stored;
            return true;
        }
    }
}

// One draw of Floyd's method below k. Above the generator's range two draws are joined into a
// 60-bit value.
int64_t drawBelow(int64_t k) {
    if (k <= 2147483647) return minstdStep(rseedGlobal) % k;
    int64_t s1 = minstdStep(rseedGlobal);
    int64_t s2 = minstdStep(rseedGlobal);
    return ((s1 & 0x3FFFFFFF) * (int64_t(1) << 30) + (s2 & 0x3FFFFFFF)) % k;
}

// Draws run this far ahead of the look-ups, so that the table's lines are on their way when wanted.
// The draws do not depend on the look-ups, so they come in the same order either way.
constexpr int kAhead = 16;

// Floyd's sampling: exactly `count` distinct indexes below `total` into `picked`, in the order
// drawn, one look-up per draw. The drawn set lives only while sampling.
void sampleIndexes(int64_t total, int64_t count, std::vector<int64_t>& picked) {
    picked.reserve(static_cast<size_t>(count));
    DrawnSet drawn = makeDrawnSet(count);
    // Draw i is below k = first + i; counted by i, so that a space as large as the search counts in
    // never takes k past it.
    const int64_t first = total - count + 1;
    int64_t ahead[kAhead];
    for (int64_t i = 0; i < kAhead && i < count; ++i) {
        ahead[i] = drawBelow(first + i);
        prefetch(&drawn.slots[homeSlot(drawn, ahead[i])]);
    }
    for (int64_t i = 0; i < count; ++i) {
        const int64_t k = first + i;
        int64_t& slot = ahead[i % kAhead];
        const int64_t r = slot;
        if (i + kAhead < count) {
            slot = drawBelow(k + kAhead);
            prefetch(&drawn.slots[homeSlot(drawn, slot)]);
        }
        // k - 1 was below every earlier k, so it cannot have been drawn yet.
        int64_t taken = r;
        if (!addDrawn(drawn, r)) {
            taken = k - 1;
            addDrawn(drawn, taken);
        }
        picked.push_back(taken);
    }
}

// Every maximal aura set that the user's own auras grow into, within the aura points and slots.
std::vector<int> auraSets() {
    bool used[kAuraCount];
    int own = 0;
    for (int i = 0; i < kAuraCount; ++i) {
        const bool mine = (myself.auraMask >> i) & 1;
        used[i] = mine || ((auraFilter >> i) & 1);
        if (mine) ++own;
    }
    std::vector<int> list;
    initAuraList(myself.auraMask, 0, auraSetCost(myself.auraMask), myself.auraSlots - own, used, list);
    return list;
}

// The grid: the free points in about gridSize steps, each attribute from the user's own value. Sets
// initStep to the grid's step.
std::vector<AttrKey> attrGrid() {
    int free = totalAttr;
    for (int i = 0; i < 6; ++i) free -= myself.attr[i];
    int step = free / gridSize;
    if (step == 0) step = 1;
    initStep = step;

    AttrKey origin{};
    for (int i = 0; i < 6; ++i) origin.attr[i] = static_cast<int16_t>(myself.attr[i]);
    int n = 0;
    for (int i = 0; i < 6; ++i) n += (maxAttr[i] - myself.attr[i]) / step;
    if (n * step > free) n = free / step;
    int leftover = free - n * step;
    // Points the grid cannot place go where an attribute's cap leaves room below a whole step.
    for (int i = 0; i < 6 && leftover > 0; ++i) {
        int d = (maxAttr[i] - origin.attr[i]) % step;
        if (d > leftover) d = leftover;
        origin.attr[i] = static_cast<int16_t>(origin.attr[i] + d);
        leftover -= d;
    }
    std::vector<AttrKey> list;
    initAttrList(origin, 0, n, list);
    return list;
}

// Every build the seeds are drawn from: a grid point, a gear choice per slot and an aura set.
struct SeedSpace {
    std::vector<int> auraSets;
    GearRange gear[4];
    std::vector<AttrKey> grid;
};

// The number of builds in the space; false when it is beyond what the search counts in.
bool spaceSize(const SeedSpace& space, int64_t& total) {
    int64_t sizes[6];
    for (int slot = 0; slot < 4; ++slot) sizes[slot] = space.gear[slot].end - space.gear[slot].first;
    sizes[4] = static_cast<int64_t>(space.grid.size());
    sizes[5] = static_cast<int64_t>(space.auraSets.size());
    return seedSpaceSize(sizes, total);
}

// The build at index v of the space: the grid point varies fastest, then the gear of slots 0..3, then
// the aura set.
AttrKey decodeSeed(const SeedSpace& space, uint64_t v) {
    const uint64_t gridCount = space.grid.size();
    AttrKey key = space.grid[static_cast<size_t>(v % gridCount)];
    v /= gridCount;
    for (int slot = 0; slot < 4; ++slot) {
        const GearRange& range = space.gear[slot];
        const uint64_t width = static_cast<uint64_t>(range.end - range.first);
        if (width == 1) {  // the slot's only choice; no division needed
            key.gearIndex[slot] = static_cast<uint8_t>(range.first);
            continue;
        }
        key.gearIndex[slot] = static_cast<uint8_t>(range.first + v % width);
        v /= width;
    }
    key.auraMask = space.auraSets[static_cast<size_t>(v)];
    return key;
}

// The indexes of the seeds: every index of the space when there are at most attrSeedMax, otherwise
// attrSeedMax of them drawn.
std::vector<int64_t> seedIndexes(int64_t total) {
    std::vector<int64_t> index;
    if (total <= attrSeedMax) {
        index.resize(static_cast<size_t>(total));
        for (int64_t v = 0; v < total; ++v) index[static_cast<size_t>(v)] = v;
    } else {
        sampleIndexes(total, attrSeedMax, index);
    }
    return index;
}

// Shuffles the indexes and appends the builds they name to attrSeed, in the shuffled order.
void shuffleIntoSeeds(std::vector<int64_t>& index, const SeedSpace& space) {
    const int seedCount = static_cast<int>(index.size());
    attrSeed.reserve(index.size());
    // The shuffle's draws, like the sampling's, run ahead of the places they pick.
    int pick[kAhead];
    for (int k = 0; k < kAhead && k < seedCount; ++k) {
        pick[k] = k + minstdStep(rseedGlobal) % (seedCount - k);
        prefetch(&index[pick[k]]);
    }
    for (int k = 0; k < seedCount; ++k) {
        int j = pick[k % kAhead];
        if (k + kAhead < seedCount) {
            pick[k % kAhead] = k + kAhead + minstdStep(rseedGlobal) % (seedCount - k - kAhead);
            prefetch(&index[pick[k % kAhead]]);
        }
        const uint64_t v = static_cast<uint64_t>(index[j]);
        index[j] = index[k];
        attrSeed.push_back(decodeSeed(space, v));
    }
}

// The progress shares: the seeds, then the neighbourhood stages from the grid's step down.
void setProgressModel(int seedCount) {
    pm.seedCount = seedCount;
    initStep = initStep * (stepRate - 1) / stepRate;
    int stages = 0;
    for (int s = initStep; s > 0; s = s * (stepRate - 1) / stepRate) ++stages;
    pm.stageCount = stages;
    pm.seedWeight = static_cast<double>(seedCount) / (static_cast<double>(seedCount) + 1000.0 * stages);
    // Without neighbourhood stages the search ends after its seeds; the stage share is never shown.
    pm.stageWeight = stages > 0 ? (1.0 - pm.seedWeight) / stages : 0.0;
}

// Builds the seed list; false, with attrSeed left empty, when the space is too large to count.
bool buildSeeds() {
    SeedSpace space;
    space.auraSets = auraSets();
    for (int slot = 0; slot < 4; ++slot) space.gear[slot] = gearRange(slot);
    space.grid = attrGrid();
    int64_t total;
    if (!spaceSize(space, total)) return false;

    // The seed list depends on the configuration alone, never on the clock.
    rseedGlobal = 1;
    attrSeedTotal = total;
    std::vector<int64_t> index = seedIndexes(attrSeedTotal);
    shuffleIntoSeeds(index, space);
    setProgressModel(static_cast<int>(index.size()));
    return true;
}

}  // namespace

bool prepareCalcAttr() {
    if (attrSeed.empty()) {
        // A list too large for the memory at hand is refused whole, and the command leaves the
        // generator and the search's figures as it found them.
        const int savedSeed = rseedGlobal;
        const int64_t savedTotal = attrSeedTotal;
        const int savedStep = initStep;
        const ProgressModel savedModel = pm;
        bool built = true;
        bool counted = true;
        try {
            counted = buildSeeds();
        } catch (const std::bad_alloc&) {
            built = false;
        } catch (const std::length_error&) {
            built = false;
        }
        if (!built || !counted) {
            std::vector<AttrKey>().swap(attrSeed);
            rseedGlobal = savedSeed;
            attrSeedTotal = savedTotal;
            initStep = savedStep;
            pm = savedModel;
            if (!counted)
                printf(
                    "The search space holds more than %lld builds: list fewer candidate gears or filter out "
                    "auras with AURAFILTER\n",
                    static_cast<long long>(kMaxSeedSpace));
            else
                printf("The seed list of %d builds does not fit in memory: try a smaller seedmax\n",
                       attrSeedMax);
            return false;
        }
    }
    printSeedCount(attrSeedTotal, attrSeedMax);
    return true;
}

bool seedSpaceSize(const int64_t sizes[6], int64_t& total) {
    int64_t product = 1;
    for (int i = 0; i < 6; ++i)
        if (__builtin_mul_overflow(product, sizes[i], &product)) return false;
    total = product;
    return true;
}

void printSeedCount(int64_t total, int seedMax) {
    const int64_t billion = 1000000000;
    if (total < billion)
        printf("Attribute seed count = %d\n", static_cast<int>(total));
    else
        printf("Attribute seed count = %lld%09d\n", static_cast<long long>(total / billion),
               static_cast<int>(total % billion));
    if (seedMax < total)
        printf("Attribute seed count reduced to %d(%.2lf%%)\n", seedMax,
               seedMax * 100.0 / static_cast<double>(total));
}

// Every maximal aura set that adds to the user's own: the sets without aura d come before those with it.
void initAuraList(int set, int d, int cost, int free, bool used[29], std::vector<int>& list) {
    if (d == kAuraCount) {
        if (free > 0) {
            for (int i = 0; i < kAuraCount; ++i)
                if (!used[i] && cost + auraCost[i] <= auraMax) return;  // another aura still fits
        }
        list.push_back(set);
        return;
    }
    initAuraList(set, d + 1, cost, free, used, list);
    if (used[d] || free <= 0 || cost + auraCost[d] > auraMax) return;
    used[d] = true;
    initAuraList(set | (1 << d), d + 1, cost + auraCost[d], free - 1, used, list);
    used[d] = false;
}

// Every way to hand out `steps` grid steps to the attributes a..5 of the key, within their caps.
void initAttrList(AttrKey& key, int a, int steps, std::vector<AttrKey>& list) {
    if (a > 5) {
        if (steps == 0) list.push_back(key);
        return;
    }
    const int16_t v = key.attr[a];
    if (steps >= 0) {
        for (int t = 0; t <= steps && key.attr[a] <= maxAttr[a]; ++t) {
            initAttrList(key, a + 1, steps - t, list);
            key.attr[a] = static_cast<int16_t>(key.attr[a] + initStep);
        }
    }
    key.attr[a] = v;
}
