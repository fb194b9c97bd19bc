/*
 * Checks the NPC and PC attribute evaluators against the globals they read: the user in myself,
 * the gear candidates of each slot, and the opponent lists. EvaluatorTest guards every global and
 * sets up a level-150 YI with one extra candidate in slots 0 and 2. It can add three NPCs and two
 * PC rivals, each pushed both as its record and as its prepared statistics, so the paired lists
 * stay index for index in step. The tests pin which figures each evaluator reports, when a score
 * counts as best, how a key becomes a Player, and that a key's score depends only on the key, on
 * any thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "analysis/evaluators.h"
#include "analysis/winrate.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// A level-150 YI with gear in every slot, as a configuration would give it.
Player sampleMyself() {
    Player p{};
    p.role = ROLE_YI;
    p.level = 150;
    p.power = 3;
    p.auraSlots = 5;
    p.attrBonus = 5;
    p.growth = 0;
    const int attr[6] = {120, 90, 40, 110, 40, 70};
    for (int i = 0; i < 6; ++i) p.attr[i] = attr[i];
    p.auraMask = AURA_SHI | AURA_XIN | AURA_FENG;
    p.gear[0] = gearOf(GEAR_SWORD, 150, 120);
    p.gear[1] = gearOf(GEAR_GLOVES, 150, 110);
    p.gear[2] = gearOf(GEAR_PLATE, 150, 100);
    p.gear[3] = gearOf(GEAR_SCARF, 150, 130);
    p.wish[0] = 20;
    p.amulet[6] = 5;
    p.sides = 3;
    p.weight = 1.0;
    p.alias = "me";
    p.fixedStat = nullptr;
    return p;
}

// A key made of the user's own attributes and auras, with every gear index 0, which picks the
// user's own gear at the head of each slot list.
AttrKey keyOf(const Player& p) {
    AttrKey key{};
    for (int i = 0; i < 6; ++i) key.attr[i] = static_cast<int16_t>(p.attr[i]);
    key.auraMask = p.auraMask;
    return key;
}

struct EvaluatorTest : ::testing::Test {
    GlobalsGuard guard;

    static void SetUpTestSuite() { buildPrefixTables(); }
    void SetUp() override {
        myself = sampleMyself();
        // Index 0 of each slot is the user's own gear; the bow and the cloak give slots 0 and 2 a
        // second candidate at index 1.
        for (int k = 0; k < 4; ++k) gears[k] = {myself.gear[k]};
        gears[0].push_back(gearOf(GEAR_BOW, 150, 140));
        gears[2].push_back(gearOf(GEAR_CLOAK, 150, 90));
        clearOpponents();
        numTests = 200;
        ciTest = 0;
        defMode = 2;
    }
    // Record and prepared statistics are pushed together so that both lists share the same index
    // for each opponent.
    void addNpc(const NonPlayer& npc) {
        npcEnemy.push_back(npc);
        npcEnemyStat.push_back(prepared(npc));
    }
    void addPc(const Player& pc) {
        pcEnemy.push_back(pc);
        pcEnemyStat.push_back(prepared(pc));
    }
    void addRealisticOpponents() {
        addNpc(NonPlayer{NPC_MU, 150, 2, 1});
        addNpc(NonPlayer{NPC_ZHU2, 120, 0, 0});
        addNpc(NonPlayer{NPC_LIU, 100, 0, 0x3fffffff});
        Player rival = sampleMyself();
        rival.role = ROLE_MING;
        rival.alias = "rival";
        addPc(rival);
        rival.role = ROLE_WU;
        rival.sides = 1;
        addPc(rival);
    }
};

// An evaluator that only has what the base gives.
struct BareEval : AttrEval {
    // Overrides only the two pure virtual members, so the base's getWinRate and getProfit are what
    // the test sees.
    AttrScore eval(const AttrKey&, bool) const override { return AttrScore{}; }
    bool isBest(const AttrScore&) const override { return false; }
};

TEST(Evaluators, WhichFiguresEachHas) {
    const AttrScore score{0.75, 0.25};
    BareEval bare;
    AttrEvalNpc npc;
    AttrEvalPc pc;
    // The base reports -1 for a figure it lacks; both evaluators take the win rate from primary
    // and report no profit.
    EXPECT_EQ(bare.getWinRate(score), -1.0);
    EXPECT_EQ(bare.getProfit(score), -1.0);
    EXPECT_EQ(npc.getWinRate(score), 0.75);
    EXPECT_EQ(npc.getProfit(score), -1.0);
    EXPECT_EQ(pc.getWinRate(score), 0.75);
    EXPECT_EQ(pc.getProfit(score), -1.0);
}

TEST(Evaluators, BestOnlyAtAWinRateOfExactlyOne) {
    struct Case {
        double primary;
        bool best;
    } cases[] = {
        {1.0, true}, {std::nextafter(1.0, 0.0), false}, {0.5, false}, {std::nan(""), false}, {-1.0, false}};
    AttrEvalNpc npc;
    AttrEvalPc pc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary);
        const AttrScore score{c.primary, 0.0};
        EXPECT_EQ(npc.isBest(score), c.best);
        EXPECT_EQ(pc.isBest(score), c.best);
    }
}

TEST_F(EvaluatorTest, PlayerForKeyTakesAttributesGearAndAurasFromTheKey) {
    // gears[1] holds the gloves at index 0 and rings of level 1 to 201 at indexes 1 to 201, so
    // index 200 picks the level-200 ring.
    for (int i = 0; i < 201; ++i) gears[1].push_back(gearOf(GEAR_RING, i + 1, 100));
    AttrKey key{};
    const int16_t attr[6] = {1, 32767, -1, 300, 0, 7};
    for (int i = 0; i < 6; ++i) key.attr[i] = attr[i];
    key.gearIndex[0] = 1;
    key.gearIndex[1] = 200;  // above 127: read unsigned
    key.gearIndex[2] = 0;
    key.gearIndex[3] = 0;
    key.auraMask = AURA_DI | AURA_BO;

    // Attributes are copied as stored, -1 and 32767 included.
    const Player p = playerForKey(key);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.attr[i], attr[i]) << i;
    EXPECT_EQ(p.gear[0].type, GEAR_BOW);
    EXPECT_EQ(p.gear[0].pct[0], 140);
    EXPECT_EQ(p.gear[1].type, GEAR_RING);
    EXPECT_EQ(p.gear[1].level, 200);  // gears[1][200], the 200th extra candidate
    EXPECT_EQ(p.gear[2].type, GEAR_PLATE);
    EXPECT_EQ(p.gear[3].type, GEAR_SCARF);
    EXPECT_EQ(p.auraMask, static_cast<int>(AURA_DI | AURA_BO));
    // Everything else is the user's own.
    EXPECT_EQ(p.role, myself.role);
    EXPECT_EQ(p.level, myself.level);
    EXPECT_EQ(p.power, myself.power);
    EXPECT_EQ(p.auraSlots, myself.auraSlots);
    EXPECT_EQ(p.attrBonus, myself.attrBonus);
    EXPECT_EQ(p.growth, myself.growth);
    EXPECT_EQ(std::memcmp(p.wish, myself.wish, sizeof p.wish), 0);
    EXPECT_EQ(std::memcmp(p.amulet, myself.amulet, sizeof p.amulet), 0);
    EXPECT_EQ(p.alias, myself.alias);
    EXPECT_EQ(p.fixedStat, myself.fixedStat);
}

TEST_F(EvaluatorTest, EvalScoresThePreparedBuildOnTheKeysOwnSeed) {
    addRealisticOpponents();
    AttrKey key = keyOf(myself);
    key.gearIndex[0] = 1;
    // The expected scores come from calling the score functions directly on the same prepared
    // build; the seed is reset before the second call, so both calls start from the key's seed.
    const BStat stat = prepared(playerForKey(key));

    int seed = attrKeySeed(key);
    const AttrScore npcExpected = calcScoreNpc(stat, false, false, &seed);
    seed = attrKeySeed(key);
    const AttrScore pcExpected = calcScorePc(stat, false, false, &seed);

    const int before = rseedGlobal;
    const AttrScore npc = AttrEvalNpc().eval(key, false);
    const AttrScore pc = AttrEvalPc().eval(key, false);
    // The evaluators draw on the key's seed alone and leave the global seed as it was.
    EXPECT_EQ(rseedGlobal, before);
    EXPECT_EQ(npc.primary, npcExpected.primary);
    EXPECT_EQ(npc.secondary, npcExpected.secondary);
    EXPECT_EQ(pc.primary, pcExpected.primary);
    EXPECT_EQ(pc.secondary, pcExpected.secondary);
    EXPECT_GE(npc.primary, 0.0);
    EXPECT_LE(npc.primary, 1.0);
}

// The calling thread and two more threads evaluate the same key; since the seed comes from the
// key, every result must match exactly.
TEST_F(EvaluatorTest, SameKeyGivesTheSameScoreOnAnyThread) {
    addRealisticOpponents();
    const AttrKey key = keyOf(myself);
    const AttrEvalNpc npcEval;
    const AttrEvalPc pcEval;
    const AttrEval* evals[] = {&npcEval, &pcEval};
    for (const AttrEval* e : evals) {
        const AttrScore here = e->eval(key, false);
        AttrScore there[2];
        std::thread a([&] { there[0] = e->eval(key, false); });
        std::thread b([&] { there[1] = e->eval(key, false); });
        a.join();
        b.join();
        for (const AttrScore& s : there) {
            EXPECT_EQ(s.primary, here.primary);
            EXPECT_EQ(s.secondary, here.secondary);
        }
    }
}

TEST_F(EvaluatorTest, UnbeatableBuildIsBest) {
    // A user given by statistics that acts first and kills with one hit, against NPCs without attack.
    static BStat slayer{};
    slayer.role = ROLE_MO;
    slayer.level = 100;
    slayer.maxHp = slayer.hp = 60;
    slayer.patk = 100000;
    slayer.speed = slayer.timing = 10000;
    slayer.pdr = slayer.mdr = 100000;
    myself.fixedStat = &slayer;
    // Three NPCs with aura keys 0, 7 and 39. Each statistics record holds the key in its auras,
    // while the NonPlayer record is built from key % 5 and key / 5. The statistics are written
    // directly and carry no attack.
    for (int key : {0, 7, 39}) {
        BStat npc{};
        npc.role = NPC_MU;
        npc.level = 100;
        npc.maxHp = npc.hp = 100;
        npc.speed = npc.timing = 100;
        npc.auras = key;
        npcEnemy.push_back(NonPlayer{NPC_MU, 100, key % 5, key / 5});
        npcEnemyStat.push_back(npc);
    }
    const AttrEvalNpc e;
    // Winning against all three gives a win rate of exactly 1.0, which isBest accepts.
    const AttrScore score = e.eval(keyOf(myself), false);
    EXPECT_EQ(score.primary, 1.0);
    EXPECT_TRUE(e.isBest(score));
}

}  // namespace
