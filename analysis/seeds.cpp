#include "analysis/seeds.h"

#include <cstdio>
#include <unordered_set>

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

// Floyd's sampling: exactly `count` distinct indexes below `total`, one look-up per draw. Above the
// generator's range two draws are joined into a 60-bit value.
std::vector<int64_t> sampleIndexes(int64_t total, int64_t count) {
    std::vector<int64_t> picked;
    picked.reserve(static_cast<size_t>(count));
    std::unordered_set<int64_t> drawn;
    drawn.reserve(static_cast<size_t>(count));
    for (int64_t k = total - count + 1; k <= total; ++k) {
        int64_t r;
        if (k <= 2147483647) {
            r = minstdStep(rseedGlobal) % k;
        } else {
            int64_t s1 = minstdStep(rseedGlobal);
            int64_t s2 = minstdStep(rseedGlobal);
            r = ((s1 & 0x3FFFFFFF) * (int64_t(1) << 30) + (s2 & 0x3FFFFFFF)) % k;
        }
        int64_t taken = drawn.insert(r).second ? r : k - 1;
        if (taken != r) drawn.insert(taken);
        picked.push_back(taken);
    }
    return picked;
}

void buildSeeds() {
    bool used[kAuraCount];
    int cost = 0, own = 0;
    for (int i = 0; i < kAuraCount; ++i) {
        bool mine = (myself.auraMask >> i) & 1;
        used[i] = mine || ((auraFilter >> i) & 1);
        if (mine) {
            cost += auraCost[i];
            ++own;
        }
    }
    std::vector<int> auraList;
    initAuraList(myself.auraMask, 0, cost, myself.auraSlots - own, used, auraList);

    GearRange range[4];
    for (int slot = 0; slot < 4; ++slot) range[slot] = gearRange(slot);

    // The grid: the free points in about gridSize steps, each attribute from the user's own value.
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
    std::vector<AttrKey> attrList;
    initAttrList(origin, 0, n, attrList);

    // The seed list depends on the configuration alone, never on the clock.
    rseedGlobal = 1;
    int64_t total = 1;
    for (int slot = 0; slot < 4; ++slot) total *= range[slot].end - range[slot].first;
    total *= static_cast<int64_t>(attrList.size());
    total *= static_cast<int64_t>(auraList.size());
    attrSeedTotal = total;

    std::vector<int64_t> index;
    if (total <= attrSeedMax) {
        index.resize(static_cast<size_t>(total));
        for (int64_t v = 0; v < total; ++v) index[static_cast<size_t>(v)] = v;
    } else {
        index = sampleIndexes(total, attrSeedMax);
    }

    const int64_t attrCount = static_cast<int64_t>(attrList.size());
    const int seedCount = static_cast<int>(index.size());
    attrSeed.resize(index.size());
    for (int k = 0; k < seedCount; ++k) {
        int s = minstdStep(rseedGlobal);
        int j = k + s % (seedCount - k);
        int64_t v = index[j];
        index[j] = index[k];
        AttrKey key = attrList[static_cast<size_t>(v % attrCount)];
        v /= attrCount;
        for (int slot = 0; slot < 4; ++slot) {
            int width = range[slot].end - range[slot].first;
            key.gearIndex[slot] = static_cast<uint8_t>(range[slot].first + v % width);
            v /= width;
        }
        key.auraMask = auraList[static_cast<size_t>(v)];
        attrSeed[k] = key;
    }

    pm.seedCount = seedCount;
    initStep = initStep * (stepRate - 1) / stepRate;
    int stages = 0;
    for (int s = initStep; s > 0; s = s * (stepRate - 1) / stepRate) ++stages;
    pm.stageCount = stages;
    pm.seedWeight = static_cast<double>(seedCount) / (static_cast<double>(seedCount) + 1000.0 * stages);
    // Without neighbourhood stages the search ends after its seeds; the stage share is never shown.
    pm.stageWeight = stages > 0 ? (1.0 - pm.seedWeight) / stages : 0.0;
}

}  // namespace

void prepareCalcAttr() {
    if (attrSeed.empty()) buildSeeds();
    const int64_t billion = 1000000000;
    if (attrSeedTotal < billion)
        printf("Attribute seed count = %d\n", static_cast<int>(attrSeedTotal));
    else
        printf("Attribute seed count = %d%09d\n", static_cast<int>(attrSeedTotal / billion),
               static_cast<int>(attrSeedTotal % billion));
    if (attrSeedMax < attrSeedTotal)
        printf("Attribute seed count reduced to %d(%.2lf%%)\n", attrSeedMax,
               attrSeedMax * 100.0 / static_cast<double>(attrSeedTotal));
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
