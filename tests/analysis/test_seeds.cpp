/*
 * Tests how prepareCalcAttr builds the seed list from the search globals. It covers the attribute
 * grid cut from the free points, the aura sets that fit the free slots and the budget, the gear
 * candidates per slot, sampling down to attrSeedMax with Floyd's method, the shuffle, and the
 * count lines it prints. Each test sets the user and the limits through the fixture, calls
 * prepareCalcAttr, and checks attrSeed, attrSeedTotal, initStep, pm and rseedGlobal.
 * referenceSeeds rebuilds a sampled list independently for a byte-for-byte match, and
 * AddressSpaceLimit makes a large list fail to allocate. seedSpaceSize is tested on its own for
 * 64-bit overflow.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "analysis/seeds.h"
#include "engine/rng.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

// The seeds as byte strings, for set comparisons.
std::set<std::string> distinctKeys(const std::vector<AttrKey>& keys) {
    // Keys are compared by all their bytes, so two keys count as the same only when every field
    // matches.
    std::set<std::string> out;
    for (const AttrKey& k : keys) out.insert(std::string(reinterpret_cast<const char*>(&k), sizeof k));
    return out;
}

int attrSum(const AttrKey& k) {
    int sum = 0;
    for (int16_t a : k.attr) sum += a;
    return sum;
}

struct Seeds : ::testing::Test {
    SearchGlobalsGuard guard;

    // The user: six attributes of 10, the one aura slot taken by SHI, so the aura list is that set.
    void setUser(int total, int cap) {
        // Every attribute starts at 10, so the free points are total − 60: 246 for the example's
        // 306.
        myself = userPc(10, 1);
        myself.auraMask = AURA_SHI;
        auraMax = 0;
        totalAttr = total;
        for (int& m : maxAttr) m = cap;
    }
    // Returns what prepareCalcAttr printed, so tests can compare the seed-count lines exactly.
    std::string build() {
        return captureStdout([] { prepareCalcAttr(); });
    }
};

// 246 free points in steps of 246 / 6 = 41: six steps spread over six attributes give C(11, 5) =
// 462 keys.
TEST_F(Seeds, GridOfTheExample) {
    setUser(306, 301);
    EXPECT_EQ(build(), "Attribute seed count = 462\n");
    EXPECT_EQ(attrSeedTotal, 462);
    ASSERT_EQ(attrSeed.size(), 462u);
    EXPECT_EQ(distinctKeys(attrSeed).size(), 462u);
    for (const AttrKey& k : attrSeed) {
        ASSERT_EQ(attrSum(k), 306);
        for (int16_t a : k.attr) ASSERT_EQ((a - 10) % 41, 0);
        ASSERT_EQ(k.auraMask, static_cast<int>(AURA_SHI));
        for (uint8_t g : k.gearIndex) ASSERT_EQ(g, 0);
    }
    // 27 is two thirds of the grid step 41, rounded down; the stages then run 27 18 12 8 5 3 2 1,
    // eight in all.
    EXPECT_EQ(initStep, 27);
    EXPECT_EQ(pm.seedCount, 462);
    EXPECT_EQ(pm.stageCount, 8);
    // seedWeight is 462 / (462 + 1000 × 8) here, and the rest of the progress line is split evenly
    // over the 8 stages.
    EXPECT_EQ(pm.seedWeight, 462.0 / (462.0 + 8000.0));
    EXPECT_EQ(pm.stageWeight, (1 - pm.seedWeight) / 8);
}

// initAttrList takes its step from initStep, set here by hand to the grid step 41, and is called
// from attribute 0 over all six.
TEST_F(Seeds, AttributeListOrder) {
    setUser(306, 301);
    initStep = 41;
    AttrKey origin{};
    for (int16_t& a : origin.attr) a = 10;
    std::vector<AttrKey> list;
    initAttrList(origin, 0, 6, list);
    ASSERT_EQ(list.size(), 462u);
    // Earlier attributes change slowest: the first key puts all 246 points on the last attribute,
    // the next moves one step of 41 to the fifth, and the list ends with all of them on the first.
    const int16_t first[6] = {10, 10, 10, 10, 10, 256}, second[6] = {10, 10, 10, 10, 51, 215};
    const int16_t last[6] = {256, 10, 10, 10, 10, 10};
    EXPECT_EQ(memcmp(list[0].attr, first, 12), 0);
    EXPECT_EQ(memcmp(list[1].attr, second, 12), 0);
    EXPECT_EQ(memcmp(list.back().attr, last, 12), 0);
    for (int16_t a : origin.attr) EXPECT_EQ(a, 10);  // restored
}

TEST_F(Seeds, AttributeCapLimitsTheGrid) {
    setUser(306, 301);
    maxAttr[0] = 51;  // STR may take one step at most
    initStep = 41;
    AttrKey origin{};
    for (int16_t& a : origin.attr) a = 10;
    std::vector<AttrKey> list;
    initAttrList(origin, 0, 6, list);
    // Six steps over the other five with STR 10, five with STR 51.
    EXPECT_EQ(list.size(), 210u + 126u);
    for (const AttrKey& k : list) EXPECT_LE(k.attr[0], 51);
}

// 310 − 60 = 250 free points: 250 / 6 gives a step of 41 with 4 left over, which land on STR, so
// STR is 14 plus a multiple of 41 and every key sums to 310.
TEST_F(Seeds, LeftoverGoesToStr) {
    setUser(310, 305);
    build();
    ASSERT_EQ(attrSeed.size(), 462u);
    int minStr = 1000;
    for (const AttrKey& k : attrSeed) {
        ASSERT_EQ(attrSum(k), 310);
        ASSERT_EQ((k.attr[0] - 14) % 41, 0);
        for (int i = 1; i < 6; ++i) ASSERT_EQ((k.attr[i] - 10) % 41, 0);
        if (k.attr[0] < minStr) minStr = k.attr[0];
    }
    EXPECT_EQ(minStr, 14);
}

// With the cap at 297 the same grid is built, but the 4 leftover points go nowhere, so every key
// sums to 306.
TEST_F(Seeds, LeftoverUnspentWhenNoRemainderTakesIt) {
    setUser(310, 297);
    build();
    ASSERT_EQ(attrSeed.size(), 462u);
    for (const AttrKey& k : attrSeed) ASSERT_EQ(attrSum(k), 306);
}

TEST_F(Seeds, SmallFreePoints) {
    struct Case {
        int free;
        size_t seeds;
        int initStep, stageCount;
    };
    // Below 6 free points the step is 1 (and so the first neighbourhood step 0); 12 give step 2.
    const Case cases[] = {{0, 1, 0, 0}, {1, 6, 0, 0}, {5, 252, 0, 0}, {12, 462, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        // 1 free point gives 6 keys, one per attribute; 5 give C(10, 5) = 252; 12 give a step of
        // 2, six steps, 462 keys and a first neighbourhood step of 1, so one stage.
        setUser(60 + c.free, 55 + c.free);
        attrSeed.clear();
        build();
        EXPECT_EQ(attrSeed.size(), c.seeds);
        EXPECT_EQ(initStep, c.initStep);
        EXPECT_EQ(pm.stageCount, c.stageCount);
        for (const AttrKey& k : attrSeed) ASSERT_EQ(attrSum(k), 60 + c.free);
        if (c.stageCount == 0) {
            // With no stages the seeds carry the whole progress line.
            EXPECT_EQ(pm.seedWeight, 1.0);
            EXPECT_EQ(pm.stageWeight, 0.0);
        }
    }
    // No free points at all: the one seed is the user's own six 10s.
    setUser(60, 55);
    attrSeed.clear();
    build();
    ASSERT_EQ(attrSeed.size(), 1u);
    for (int16_t a : attrSeed[0].attr) EXPECT_EQ(a, 10);
}

// Calls initAuraList as these tests need: auras the user owns or auraFilter excludes are marked
// used, the owned auras' costs are charged up front, and only the slots they leave are offered.
std::vector<int> auraList(int own, int slots) {
    bool used[29] = {};
    int cost = 0, count = 0;
    for (int i = 0; i < 29; ++i) {
        used[i] = ((own | auraFilter) >> i) & 1;
        if ((own >> i) & 1) {
            cost += auraCost[i];
            ++count;
        }
    }
    std::vector<int> list;
    initAuraList(own, 0, cost, slots - count, used, list);
    return list;
}

// With budget 0 and one free slot, each set is a single aura: the five that fit, in the order
// initAuraList yields them.
TEST_F(Seeds, AuraListsOneSlot) {
    auraMax = 0;
    auraFilter = AURA_DI;
    const std::vector<int> expected = {AURA_YA, AURA_TIAO, AURA_FENG, AURA_XIN, AURA_SHI};
    EXPECT_EQ(auraList(0, 1), expected);
    // Adding TIAO to the filter drops it and leaves the other four in the same order.
    auraFilter = AURA_DI | AURA_TIAO;
    const std::vector<int> filtered = {AURA_YA, AURA_FENG, AURA_XIN, AURA_SHI};
    EXPECT_EQ(auraList(0, 1), filtered);
}

// Budget 20 and two free slots: 45 pairs, none of them with DI, each costing at most 20.
TEST_F(Seeds, AuraListsTwoSlots) {
    auraMax = 20;
    auraFilter = AURA_DI;
    const std::vector<int> list = auraList(0, 2);
    ASSERT_EQ(list.size(), 45u);
    EXPECT_EQ(list[0], static_cast<int>(AURA_YA | AURA_E));
    EXPECT_EQ(list[1], static_cast<int>(AURA_YA | AURA_SHENG));
    // Increasing when read with bit 0 as the most significant digit.
    auto reversed = [](int set) {
        unsigned r = 0;
        for (int i = 0; i < 29; ++i)
            if ((set >> i) & 1) r |= 1u << (28 - i);
        return r;
    };
    int cheap = 0, dear = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(reversed(list[i - 1]), reversed(list[i])) << i;
        }
        int set = list[i], cost = 0, count = 0;
        for (int b = 0; b < 29; ++b)
            if ((set >> b) & 1) {
                cost += auraCost[b];
                ++count;
            }
        EXPECT_EQ(count, 2);
        EXPECT_LE(cost, 20);
        EXPECT_EQ(set & AURA_DI, 0);
        (cost == 0 ? cheap : dear)++;
    }
    // The 10 pairs of cost 0 are the C(5, 2) pairs of the five auras that fit budget 0 in the
    // one-slot test.
    EXPECT_EQ(cheap, 10);
    EXPECT_EQ(dear, 35);
}

// Owned auras take slots and stay in every set: with SHI owned and two slots, one slot is left for
// each other aura.
TEST_F(Seeds, AuraListsWithOwnAuras) {
    auraMax = 0;
    auraFilter = AURA_DI;
    const std::vector<int> expected = {AURA_SHI | AURA_YA, AURA_SHI | AURA_TIAO, AURA_SHI | AURA_FENG,
                                       AURA_SHI | AURA_XIN};
    EXPECT_EQ(auraList(AURA_SHI, 2), expected);
    const std::vector<int> full = {AURA_SHI | AURA_XIN};
    // Owning SHI and XIN fills both slots, so the list holds that set alone.
    EXPECT_EQ(auraList(AURA_SHI | AURA_XIN, 2), full);
    // A slot left free that no aura fits into: the own set alone.
    auraFilter = AURA_DI | AURA_SHI | AURA_XIN | AURA_FENG | AURA_TIAO | AURA_YA;
    const std::vector<int> none = {0};
    EXPECT_EQ(auraList(0, 1), none);
}

// Five aura sets (one free slot, budget 0): YA, TIAO, FENG, XIN, SHI.
struct SeedsSampled : Seeds {
    // A total of 60 leaves no free points, so the one distribution times the five aura sets gives
    // five builds; gear lists are added per test.
    void setFiveAuras() {
        setUser(60, 55);
        myself.auraMask = 0;
        auraFilter = AURA_DI;
    }
};

// rseedGlobal is set to 12345, yet the expected order and end state follow from state 1: the list
// is drawn from a generator started at 1, with one shuffle draw per seed, and rseedGlobal is left
// at the state after the last draw.
TEST_F(SeedsSampled, ShuffleFromStateOne) {
    setFiveAuras();
    rseedGlobal = 12345;
    EXPECT_EQ(build(), "Attribute seed count = 5\n");
    const int expected[5] = {AURA_TIAO, AURA_XIN, AURA_FENG, AURA_SHI, AURA_YA};
    ASSERT_EQ(attrSeed.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(attrSeed[k].auraMask, expected[k]) << k;
    EXPECT_EQ(rseedGlobal, 2078669041);  // the fifth draw from 1
}

// Two extra swords in slot 0 times five aura sets give 10 builds; a maximum of 3 makes Floyd's
// method draw for k = 8, 9 and 10, and three more draws shuffle them.
TEST_F(SeedsSampled, FloydFromStateOne) {
    setFiveAuras();
    gears[0].push_back(gearOf(GEAR_SWORD));
    gears[0].push_back(gearOf(GEAR_BOW));
    attrSeedMax = 3;
    // 3 of 10 is printed as 30.00%.
    EXPECT_EQ(build(), "Attribute seed count = 10\nAttribute seed count reduced to 3(30.00%)\n");
    // Indexes 6, 9, 7: gear 1 + v % 2, then aura set v / 2.
    struct Seed {
        int gear, aura;
    };
    const Seed expected[3] = {{1, AURA_XIN}, {2, AURA_SHI}, {2, AURA_XIN}};
    ASSERT_EQ(attrSeed.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(attrSeed[k].gearIndex[0], expected[k].gear);
        EXPECT_EQ(attrSeed[k].auraMask, expected[k].aura);
    }
    EXPECT_EQ(rseedGlobal, 407355683);
}

// 254 extra candidates in each of the four slots and one aura set give 254^4 = 4162314256 builds,
// above 2147483647, so each Floyd draw combines two generator values, as referenceSeeds does.
TEST_F(SeedsSampled, FloydAboveTheGeneratorRange) {
    setFiveAuras();
    myself.auraMask = AURA_SHI;  // the slot is taken: one aura set
    Gear extra[4] = {gearOf(GEAR_SWORD), gearOf(GEAR_GLOVES), gearOf(GEAR_PLATE), gearOf(GEAR_SCARF)};
    for (int s = 0; s < 4; ++s)
        while (gears[s].size() < 255) gears[s].push_back(extra[s]);
    attrSeedMax = 3;
    EXPECT_EQ(build(), "Attribute seed count = 4162314256\nAttribute seed count reduced to 3(0.00%)\n");
    EXPECT_EQ(attrSeedTotal, 4162314256LL);
    // The indexes 247068339, 1637101290, 2471514566 in base 254, each digit plus 1.
    const uint8_t expected[3][4] = {{254, 144, 20, 16}, {171, 31, 230, 100}, {79, 141, 209, 151}};
    ASSERT_EQ(attrSeed.size(), 3u);
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 4; ++s) EXPECT_EQ(attrSeed[k].gearIndex[s], expected[k][s]) << k << " " << s;
    EXPECT_EQ(rseedGlobal, 564586691);
}

// The seed list built the plain way, with an ordered set of drawn indexes: Floyd's draws, the
// shuffle and the decoding of the five-aura space with `extra` candidates in each gear slot.
struct Reference {
    std::vector<AttrKey> seeds;
    int state;
};

// All indexes are taken in order when they fit seedMax, otherwise Floyd's draws over an ordered
// set. A forward shuffle follows, and each index is then decoded with gear slot 0 as the lowest
// digit and the aura set as the highest.
Reference referenceSeeds(const int extra[4], const std::vector<int>& auras, int64_t seedMax) {
    int64_t total = static_cast<int64_t>(auras.size());
    // A slot without extra candidates contributes a factor of 1 and always index 0.
    for (int s = 0; s < 4; ++s) total *= extra[s] > 0 ? extra[s] : 1;
    int state = 1;
    std::vector<int64_t> index;
    if (total <= seedMax) {
        for (int64_t v = 0; v < total; ++v) index.push_back(v);
    } else {
        std::set<int64_t> drawn;
        // Floyd's method: for each k from total − seedMax + 1 to total, draw r below k and take k
        // − 1 when r was already drawn, which yields seedMax distinct indexes.
        for (int64_t k = total - seedMax + 1; k <= total; ++k) {
            int64_t r;
            // Up to the generator's range this is one draw modulo k; beyond it, the low 30 bits of
            // two draws form a 60-bit value, taken modulo k.
            if (k <= 2147483647) {
                r = minstdStep(state) % k;
            } else {
                int64_t s1 = minstdStep(state);
                int64_t s2 = minstdStep(state);
                r = ((s1 & 0x3FFFFFFF) * (int64_t(1) << 30) + (s2 & 0x3FFFFFFF)) % k;
            }
            int64_t taken = drawn.insert(r).second ? r : k - 1;
            drawn.insert(taken);
            index.push_back(taken);
        }
    }
    const int count = static_cast<int>(index.size());
    Reference out{std::vector<AttrKey>(index.size()), 0};
    for (int k = 0; k < count; ++k) {
        // Fisher–Yates from the front: position k takes one of the positions not yet fixed; only
        // index[k] has to move into j, since index[k] is never read again.
        int j = k + minstdStep(state) % (count - k);
        int64_t v = index[j];
        index[j] = index[k];
        AttrKey key{};
        for (int16_t& a : key.attr) a = 10;
        for (int s = 0; s < 4; ++s) {
            const int width = extra[s] > 0 ? extra[s] : 1;
            // With extra candidates the slot's index runs from 1 to extra; index 0 is left for a
            // slot with none.
            key.gearIndex[s] = static_cast<uint8_t>((extra[s] > 0 ? 1 : 0) + v % width);
            v /= width;
        }
        key.auraMask = auras[static_cast<size_t>(v)];
        out.seeds[k] = key;
    }
    out.state = state;
    return out;
}

TEST_F(SeedsSampled, SameDrawsAsPlainFloyd) {
    struct Case {
        const char* name;
        int extra[4];
        int seedMax;
    };
    // Few and many draws beside the table's look-ahead, most of the space drawn (many repeats),
    // the whole space, and a space beyond the generator's range (two draws per index).
    const Case cases[] = {
        {"one draw", {254, 0, 0, 0}, 1},
        {"fifteen draws", {254, 0, 0, 0}, 15},
        {"sixteen draws", {254, 0, 0, 0}, 16},
        {"seventeen draws", {254, 0, 0, 0}, 17},
        {"nearly the whole space", {254, 0, 0, 0}, 1269},
        {"every build, shuffled", {254, 0, 0, 0}, 2000},
        {"a sample of two slots", {254, 254, 0, 0}, 50000},
        {"beyond the generator's range", {254, 254, 254, 254}, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFiveAuras();
        const Gear kinds[4] = {gearOf(GEAR_SWORD), gearOf(GEAR_GLOVES), gearOf(GEAR_PLATE),
                               gearOf(GEAR_SCARF)};
        for (int s = 0; s < 4; ++s) {
            // Keeping only the first entry resets each slot to one candidate plus c.extra[s] extra
            // ones.
            gears[s].resize(1);
            for (int i = 0; i < c.extra[s]; ++i) gears[s].push_back(kinds[s]);
        }
        attrSeedMax = c.seedMax;
        attrSeed.clear();
        build();
        // The aura digit is decoded through auraList(0, 1), the same five sets the fixture leaves
        // available.
        const Reference want = referenceSeeds(c.extra, auraList(0, 1), c.seedMax);
        ASSERT_EQ(attrSeed.size(), want.seeds.size());
        for (size_t k = 0; k < want.seeds.size(); ++k)
            ASSERT_EQ(memcmp(&attrSeed[k], &want.seeds[k], sizeof(AttrKey)), 0) << "seed " << k;
        EXPECT_EQ(rseedGlobal, want.state);
    }
}

// An address-space limit a little above what the process holds now; the old limit is put back when
// the guard ends.
struct AddressSpaceLimit {
    // Holds the limits found on entry so the destructor can put them back.
    rlimit saved{};
    explicit AddressSpaceLimit(size_t extraBytes) {
        getrlimit(RLIMIT_AS, &saved);
        unsigned long pages = 0;
        // The first field of /proc/self/statm is the process's total virtual size in pages; when
        // it cannot be read the count stays 0 and the limit is extraBytes alone.
        if (FILE* f = fopen("/proc/self/statm", "r")) {
            if (fscanf(f, "%lu", &pages) != 1) pages = 0;
            fclose(f);
        }
        rlimit limit = saved;
        // Only the soft limit moves; the hard limit stays as it was.
        limit.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }
};

TEST_F(SeedsSampled, ListThatDoesNotFitLeavesEverythingAsItWas) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    // The 32-bit tests run under an emulator that keeps the limit to itself.
    if (sizeof(void*) < 8) GTEST_SKIP() << "64-bit only";
    setFiveAuras();
    const Gear kinds[4] = {gearOf(GEAR_SWORD), gearOf(GEAR_GLOVES), gearOf(GEAR_PLATE), gearOf(GEAR_SCARF)};
    for (int s = 0; s < 4; ++s)
        while (gears[s].size() < 255) gears[s].push_back(kinds[s]);
    // 254^4 × 5 builds sampled to 10^8 keys of at least 12 bytes each, far beyond the 256 MiB of
    // room the limit leaves.
    attrSeedMax = 100000000;
    // Known values in each global, so the checks below show that a failed build touched none of
    // them.
    rseedGlobal = 4242;
    initStep = 7;
    attrSeedTotal = 99;
    pm = {11, 2, 0.25, 0.375};
    std::string out;
    {
        // The limit is lifted at the end of this block, before the checks and before the second
        // build.
        AddressSpaceLimit limit(size_t(256) << 20);
        out = build();
    }
    EXPECT_EQ(out, "The seed list of 100000000 builds does not fit in memory: try a smaller seedmax\n");
    EXPECT_TRUE(attrSeed.empty());
    EXPECT_EQ(rseedGlobal, 4242);
    EXPECT_EQ(initStep, 7);
    EXPECT_EQ(attrSeedTotal, 99);
    EXPECT_EQ(pm.seedCount, 11);
    EXPECT_EQ(pm.stageCount, 2);
    EXPECT_EQ(pm.seedWeight, 0.25);
    EXPECT_EQ(pm.stageWeight, 0.375);
    // With room enough the same space gives its list.
    attrSeedMax = 3;
    build();
    EXPECT_EQ(attrSeed.size(), 3u);
}

// 462 distributions times five aura sets make 2310 builds, of which 1000 are drawn.
TEST_F(SeedsSampled, SampleIsDistinctAndInTheSpace) {
    setUser(306, 301);
    myself.auraMask = 0;
    auraFilter = AURA_DI;  // five aura sets times 462 distributions
    attrSeedMax = 1000;
    build();
    EXPECT_EQ(attrSeedTotal, 2310);
    ASSERT_EQ(attrSeed.size(), 1000u);
    EXPECT_EQ(distinctKeys(attrSeed).size(), 1000u);
    for (const AttrKey& k : attrSeed) ASSERT_EQ(attrSum(k), 306);
    EXPECT_EQ(pm.seedCount, 1000);
}

// Slot 2 gets three plates beside its first entry, so the user's one aura set gives three builds,
// one per plate index from 1 to 3, while the other slots keep index 0.
TEST_F(SeedsSampled, GearRanges) {
    setFiveAuras();
    myself.auraMask = AURA_SHI;
    myself.gear[0] = gearOf(GEAR_SWORD);
    gears[0][0] = myself.gear[0];
    gears[0].push_back(gearOf(GEAR_BOW));  // never used: the user wears a sword
    for (int i = 0; i < 3; ++i) gears[2].push_back(gearOf(GEAR_PLATE, 10 + i));
    build();
    ASSERT_EQ(attrSeed.size(), 3u);
    std::set<int> slot2;
    for (const AttrKey& k : attrSeed) {
        EXPECT_EQ(k.gearIndex[0], 0);
        EXPECT_EQ(k.gearIndex[1], 0);
        EXPECT_EQ(k.gearIndex[3], 0);
        slot2.insert(k.gearIndex[2]);
    }
    EXPECT_EQ(slot2, (std::set<int>{1, 2, 3}));
}

// A nonempty attrSeed is taken as already built: the same lines are printed, and neither the
// generator state nor initStep is set again.
TEST_F(Seeds, ReusedListIsNotRebuilt) {
    setUser(306, 301);
    const std::string first = build();
    const std::vector<AttrKey> seeds = attrSeed;
    rseedGlobal = 77;
    initStep = 5;
    EXPECT_EQ(build(), first);
    EXPECT_EQ(rseedGlobal, 77);
    EXPECT_EQ(initStep, 5);
    ASSERT_EQ(attrSeed.size(), seeds.size());
    EXPECT_EQ(memcmp(attrSeed.data(), seeds.data(), seeds.size() * sizeof(AttrKey)), 0);
    // Emptied, the list is built again the same way.
    attrSeed.clear();
    EXPECT_EQ(build(), first);
    EXPECT_EQ(memcmp(attrSeed.data(), seeds.data(), seeds.size() * sizeof(AttrKey)), 0);
}

// attrSeed holds one key, so nothing is built and only the count lines are printed from
// attrSeedTotal and attrSeedMax; 100000000 of 999999999 prints as 10.00%.
TEST_F(Seeds, LargeTotalPrintedInTwoParts) {
    struct Case {
        int64_t total;
        int seedMax;
        const char* lines;
    };
    const Case cases[] = {
        {999999999LL, 100000000,
         "Attribute seed count = 999999999\nAttribute seed count reduced to 100000000(10.00%)\n"},
        {1000000005LL, 1000000,
         "Attribute seed count = 1000000005\nAttribute seed count reduced to 1000000(0.10%)\n"},
        {1234567890123LL, 1000000,
         "Attribute seed count = 1234567890123\nAttribute seed count reduced to 1000000(0.00%)\n"},
        // The billions no longer fit an int from here on.
        {2147483647999999999LL, 1000000,
         "Attribute seed count = 2147483647999999999\nAttribute seed count reduced to 1000000(0.00%)\n"},
        {2147483648000000000LL, 1000000,
         "Attribute seed count = 2147483648000000000\nAttribute seed count reduced to 1000000(0.00%)\n"},
        {INT64_MAX, 1000000,
         "Attribute seed count = 9223372036854775807\nAttribute seed count reduced to 1000000(0.00%)\n"},
    };
    attrSeed.assign(1, AttrKey{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        attrSeedTotal = c.total;
        attrSeedMax = c.seedMax;
        EXPECT_EQ(build(), c.lines);
    }
}

// The space's size is counted in 64 bits: up to the largest signed value, and refused beyond it.
TEST(SeedSpace, SizeUpToTheLargest64BitValue) {
    struct Case {
        int64_t sizes[6];
        bool counted;
        int64_t total;
    };
    // seedSpaceSize multiplies six sizes and the product must stay within INT64_MAX: 2147483648 ×
    // 2147483648 × 2 is 2^63, one past the largest value, and is refused.
    const Case cases[] = {
        {{254, 254, 254, 254, 4368, 1067860}, false, 0},  // beyond 2^64 too
        // 2^63 - 1 = 7^2 x 73 x 127 x 337 x 92737 x 649657.
        {{49, 73, 127, 337, 92737, 649657}, true, INT64_MAX},
        {{2147483648LL, 2147483648LL, 2, 1, 1, 1}, false, 0},
        {{221, 221, 221, 221, 4368, 1067860}, false, 0},
        {{181, 181, 181, 181, 4368, 1067860}, true, 5006235184165750080LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes[0]);
        // total starts at −1, so a counted case must have written it.
        int64_t total = -1;
        EXPECT_EQ(seedSpaceSize(c.sizes, total), c.counted);
        if (c.counted) {
            EXPECT_EQ(total, c.total);
        }
    }
}

}  // namespace
