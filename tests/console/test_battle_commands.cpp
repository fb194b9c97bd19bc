#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/winrate.h"
#include "console/battle_commands.h"
#include "console/command_line.h"
#include "console/settings.h"
#include "engine/prefixes.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Fixture records whose battles the rules alone decide. Nobody has skill or critical chances, so
// every action is a plain hit; the side that acts first at equal speed is the first record.

// Against any NPC fixture: acts first and kills with one hit, and its damage reduction swallows
// whatever the NPC's prefixes (FEI's hit, CI's reflection) send back; 60 HP is too little for
// XIAO's 1.5% to come to a point.
BStat npcSlayer() {
    return plainHitter(ROLE_MO, 60, 100000, 100000, 10000);
}

// Takes no damage from the NPC fixtures and deals none.
BStat npcPacifist() {
    return plainHitter(ROLE_MO, 60, 0, 100000);
}

// A base-type NPC that cannot hurt: no attack, whatever auras its prefix combination gives it.
BStat harmlessNpc(int type, int key) {
    BStat s = plainHitter(type, 100, 0, 0);
    s.auras = key;
    return s;
}

// PCs (role MO, which adds nothing without magic attack). A killer ends the battle with its first
// action, so between two killers the attacker wins; a fortress cannot be hurt by a killer.
BStat pcKiller() {
    return plainHitter(ROLE_MO, 60, 1000, 0);
}
BStat pcHarmless() {
    return plainHitter(ROLE_MO, 60, 0, 0);
}
BStat pcFortress() {
    return plainHitter(ROLE_MO, 60, 1000, 100000);
}

Player pcRecord(int sides, const char* alias = "a", double weight = 1.0, int level = 100) {
    Player p = moPlayer(level, 0, 0);
    p.sides = sides;
    p.weight = weight;
    p.alias = alias;
    return p;
}

struct WinRateTest : ::testing::Test {
    GlobalsGuard guard;

    static void SetUpTestSuite() { buildPrefixTables(); }
    void SetUp() override {
        clearOpponents();
        numTests = 1000;
        ciTest = 0;
        defMode = 0;
        pcWeightA = 1;
        pcWeightB = 1;
        rseedGlobal = 12345;
    }
    void addNpc(const NonPlayer& npc, const BStat& stat) {
        npcEnemy.push_back(npc);
        npcEnemyStat.push_back(stat);
    }
    void addPc(const Player& pc, const BStat& stat) {
        pcEnemy.push_back(pc);
        pcEnemyStat.push_back(stat);
    }
};

// The width of the interval of k wins in n battles.
double width(int k, int n) {
    double lo, hi;
    ci(k, n, lo, hi);
    return hi - lo;
}

// Runs a command on a line as the command loop would: the first token is the command word.
std::string runCommand(const char* text, void (*command)()) {
    static char line[256];
    std::snprintf(line, sizeof line, "%s", text);
    firstToken(line);
    return captureStdout(command);
}

// ---------------------------------------------------------------------------------------------
// The interval
// ---------------------------------------------------------------------------------------------
// Against the configured NPCs

TEST_F(WinRateTest, NpcBattlesRunWholePrefixCycles) {
    // MU_SHANG_BO_FEI with four prefixes: six combinations; MU_SHANG with two: eight.
    addNpc(npcOf(NPC_MU, 100, 4, 7), harmlessNpc(NPC_MU, 7 * 5 + 4));
    addNpc(npcOf(NPC_MU, 100, 2, 1), harmlessNpc(NPC_MU, 1 * 5 + 2));
    int seed = 1;
    AttrScore score;
    std::string out = captureStdout([&] { score = calcScoreNpc(npcSlayer(), true, true, &seed); });
    EXPECT_EQ(
        out,
        "  0: MU_SHANG_BO_FEI_? Lv.100 : Win Rate : 100.00000% (1002/1002 D=0(0.0%)) 95% CI : [99.61809%, "
        "100.00000%]\n"
        "  1: MU_SHANG_? Lv.100 : Win Rate : 100.00000% (1000/1000 D=0(0.0%)) 95% CI : [99.61732%, "
        "100.00000%]\n"
        "Average Win Rate : 100.00000%\n");
    EXPECT_EQ(score.primary, 1.0);
    EXPECT_EQ(score.secondary, 0.0);
}

TEST_F(WinRateTest, NpcNameSuffixes) {
    struct Case {
        const char* name;
        NonPlayer npc;
        const char* head;
    } cases[] = {
        {"no prefix known, three", npcOf(NPC_MU, 7, 3, 0), "  0: MU_?_?_? Lv.7 :"},
        {"one given of three", npcOf(NPC_SHOU, 7, 3, 1 << 4), "  0: SHOU_JU_?_? Lv.7 :"},
        {"given in table order", npcOf(NPC_ZHU, 7, 2, (1 << 8) | (1 << 2)), "  0: ZHU_FEI_JUE Lv.7 :"},
        {"more given than counted", npcOf(NPC_DENG, 7, 1, 3), "  0: DENG_SHANG_BO Lv.7 :"},
        {"no prefixes", npcOf(NPC_MU, 7, 0, 0), "  0: MU Lv.7 :"},
        {"fixed-aura types print none", npcOf(NPC_HAO2, 7, 2, 3), "  0: HAO2 Lv.7 :"},
    };
    numTests = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npcEnemy.clear();
        npcEnemyStat.clear();
        int key = c.npc.type <= NPC_SHOU ? c.npc.prefix * 5 + c.npc.prefixCount : 0;
        addNpc(c.npc, harmlessNpc(c.npc.type, key));
        int seed = 1;
        std::string out = captureStdout([&] { calcScoreNpc(npcSlayer(), true, false, &seed); });
        EXPECT_EQ(out.substr(0, std::strlen(c.head)), c.head);
    }
}

TEST_F(WinRateTest, LiuBuildCodeInItsTextForm) {
    // The code's fields 0 1 2 ? 0 1, 280 320, ?? 32.
    addNpc(npcOf(NPC_LIU, 300, 0, 0x27a004e4), harmlessNpc(NPC_LIU, 0x27a004e4));
    addNpc(npcOf(NPC_LIU, 300, 0, 0x3fffffff), harmlessNpc(NPC_LIU, 0x3fffffff));
    addNpc(npcOf(NPC_LIU, 300, 0, 0), harmlessNpc(NPC_LIU, 0));
    numTests = 1;
    int seed = 1;
    std::string out = captureStdout([&] { calcScoreNpc(npcSlayer(), true, false, &seed); });
    const char* heads[] = {"  0: LIU_012?01280320??32 Lv.300 : Win Rate : ", "  1: LIU Lv.300 : Win Rate : ",
                           "  2: LIU_0000002802802828 Lv.300 : Win Rate : "};
    size_t at = 0;
    for (const char* head : heads) {
        SCOPED_TRACE(head);
        ASSERT_LT(at, out.size());
        EXPECT_EQ(out.substr(at, std::strlen(head)), head);
        at = out.find('\n', at) + 1;
    }
}

TEST_F(WinRateTest, AllDrawnNpcWeighsNothing) {
    numTests = 10;
    addNpc(npcOf(NPC_MU, 100, 0, 0), harmlessNpc(NPC_MU, 0));
    int seed = 1;
    AttrScore alone;
    std::string out = captureStdout([&] { alone = calcScoreNpc(npcPacifist(), true, true, &seed); });
    EXPECT_EQ(out,
              "  0: MU Lv.100 : Win Rate : 50.00000% (0/0 D=10(100.0%)) 95% CI : [0.00000%, 100.00000%]\n"
              "Average Win Rate : 50.00000%\n");
    EXPECT_EQ(alone.primary, 0.5);
    EXPECT_EQ(alone.secondary, 1.0);

    // Beside a won NPC, one that the user cannot hurt either does not pull the average down.
    npcEnemy.clear();
    npcEnemyStat.clear();
    BStat untouchable = harmlessNpc(NPC_MU, 0);
    untouchable.pdr = untouchable.mdr = 1000000;
    addNpc(npcOf(NPC_MU, 100, 0, 0), untouchable);
    addNpc(npcOf(NPC_MU, 100, 0, 0), harmlessNpc(NPC_MU, 0));
    AttrScore mixed = calcScoreNpc(npcSlayer(), false, false, &seed);
    EXPECT_EQ(mixed.primary, 1.0);
    EXPECT_EQ(mixed.secondary, 0.0);
}

TEST_F(WinRateTest, NoNpcs) {
    AttrScore score;
    std::string out = captureStdout([&] { score = calcScoreNpc(npcSlayer(), true, true, nullptr); });
    EXPECT_EQ(out, "Average Win Rate : 50.00000%\n");
    EXPECT_EQ(score.primary, 0.5);
    EXPECT_EQ(score.secondary, 1.0);
    EXPECT_EQ(captureStdout(cmdBnpc), "No NPC data in config file\n");
}

TEST_F(WinRateTest, NpcLossMargin) {
    // The user takes 30 of the NPC's 100 HP before it strikes back: each loss adds 1 - 0.7.
    numTests = 10;
    addNpc(npcOf(NPC_MU2, 100, 0, 0), plainHitter(NPC_MU2, 100, 1000, 0));
    int seed = 1;
    AttrScore score;
    std::string out =
        captureStdout([&] { score = calcScoreNpc(plainHitter(ROLE_MO, 60, 30, 0), true, false, &seed); });
    EXPECT_EQ(out,
              "  0: MU2 Lv.100 : Win Rate : 0.00000% (0/10 D=0(0.0%))\n"
              "Average Win Rate : 0.00000%\n");
    EXPECT_EQ(score.primary, 0.0);
    EXPECT_NEAR(score.secondary, 0.3, 1e-12);
}

TEST_F(WinRateTest, NpcIntervalModeFightsWholeCycles) {
    ciTest = 0.05;
    BStat npc = harmlessNpc(NPC_MU, 7 * 5 + 4);
    int seed = 1;
    EstimateResult r = estimate(npcSlayer(), npc, EstimateOptions(numTests).cycles(6).summingLoss(), &seed);
    EXPECT_EQ(r.battles % 6, 0);
    EXPECT_EQ(r.wins, r.battles);
    EXPECT_LT(width(r.battles, r.battles), 0.05);
    EXPECT_GE(width(r.battles - 6, r.battles - 6), 0.05);

    // A threshold equal to the width at a check point does not stop there.
    ciTest = width(r.battles, r.battles);
    EstimateResult equal =
        estimate(npcSlayer(), npc, EstimateOptions(numTests).cycles(6).summingLoss(), &seed);
    EXPECT_EQ(equal.battles, r.battles + 6);
}

TEST_F(WinRateTest, NpcBattlesDrawFromTheGivenState) {
    addNpc(npcOf(NPC_MU, 100, 0, 0), harmlessNpc(NPC_MU, 0));
    numTests = 3;
    int seed = 1;
    const int before = rseedGlobal;
    calcScoreNpc(npcSlayer(), false, false, &seed);
    EXPECT_NE(seed, 1);
    EXPECT_EQ(rseedGlobal, before);
    calcScoreNpc(npcSlayer(), false, false, nullptr);
    EXPECT_NE(rseedGlobal, before);
}

// ---------------------------------------------------------------------------------------------
// Against the configured PCs

TEST_F(WinRateTest, DefenderModesAndSides) {
    // Between two killers the attacker wins, so every line shows who attacked.
    struct Case {
        const char* name;
        int defMode, sides;
        const char* out;
        double primary;
    } cases[] = {
        {"off, both sides", 0, 3, "  0: MO_a Lv.100 : Win Rate : 100.00000% (10/10 D=0(0.0%))\n", 1.0},
        {"off, defends only", 0, 2, "  0: MO_a Lv.100 : Win Rate : 100.00000% (10/10 D=0(0.0%))\n", 1.0},
        {"off, attacks only: skipped", 0, 1, "", 0.5},
        {"on, both sides", 1, 3, "  0: MO_a Lv.100 : Win Rate : 0.00000% (0/10 D=0(0.0%))\n", 0.0},
        {"on, attacks only", 1, 1, "  0: MO_a Lv.100 : Win Rate : 0.00000% (0/10 D=0(0.0%))\n", 0.0},
        {"on, defends only: skipped", 1, 2, "", 0.5},
        {"mixed, both sides alternate", 2, 3, "  0: MO_a Lv.100 : Win Rate : 50.00000% (5/10 D=0(0.0%))\n",
         0.5},
        {"mixed, attacks only: half", 2, 1, "  0: MO_a Lv.100 : Win Rate : 0.00000% (0/5 D=0(0.0%))\n", 0.0},
        {"mixed, defends only: half", 2, 2, "  0: MO_a Lv.100 : Win Rate : 100.00000% (5/5 D=0(0.0%))\n",
         1.0},
    };
    numTests = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcEnemy.clear();
        pcEnemyStat.clear();
        addPc(pcRecord(c.sides), pcKiller());
        defMode = c.defMode;
        int seed = 1;
        AttrScore score;
        std::string out = captureStdout([&] { score = calcScorePc(pcKiller(), true, false, &seed); });
        char average[64];
        snprintf(average, sizeof average, "Average Win Rate : %.5lf%%\n", 100 * c.primary);
        EXPECT_EQ(out, std::string(c.out) + average);
        EXPECT_EQ(score.primary, c.primary);
    }
}

TEST_F(WinRateTest, HalfCountedPcWeighsHalf) {
    // Mixed mode: a defend-only PC won in 5 battles at weight 0.5, a two-sided one won half of 10.
    numTests = 10;
    defMode = 2;
    addPc(pcRecord(2), pcKiller());
    addPc(pcRecord(3), pcKiller());
    int seed = 1;
    AttrScore score = calcScorePc(pcKiller(), false, false, &seed);
    EXPECT_DOUBLE_EQ(score.primary, (1.0 * 0.5 + 0.5 * 1.0) / 1.5);
}

TEST_F(WinRateTest, PositionAndConfiguredWeights) {
    struct Pc {
        int sides;
        double weight;
        bool win;
    };
    struct Case {
        const char* name;
        int weightA, weightB;
        std::vector<Pc> pcs;
        double primary;
    } cases[] = {
        {"three PCs weigh 1, 2, 3", 1, 3, {{3, 1, false}, {3, 1, true}, {3, 1, true}}, 5.0 / 6},
        {"descending line 3, 2, 1", 3, 1, {{3, 1, true}, {3, 1, false}, {3, 1, false}}, 0.5},
        // A skipped PC keeps its place: the others weigh 1, 3 and 4, not 1, 2.5 and 4.
        {"skipped keeps its place", 1, 4, {{3, 1, true}, {1, 1, true}, {3, 1, false}, {3, 1, true}}, 5.0 / 8},
        {"W= weights", 1, 1, {{3, 3, false}, {3, 1, true}}, 0.25},
        {"one PC weighs the first weight", 2, 7, {{3, 1, true}}, 1.0},
    };
    numTests = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcEnemy.clear();
        pcEnemyStat.clear();
        pcWeightA = c.weightA;
        pcWeightB = c.weightB;
        for (const Pc& pc : c.pcs)
            addPc(pcRecord(pc.sides, "a", pc.weight), pc.win ? pcKiller() : pcFortress());
        int seed = 1;
        AttrScore score = calcScorePc(pcKiller(), false, false, &seed);
        EXPECT_DOUBLE_EQ(score.primary, c.primary);
    }
}

TEST_F(WinRateTest, SkippedPcsLeaveGapsInTheTable) {
    numTests = 2;
    addPc(pcRecord(3, "first"), pcKiller());
    addPc(pcRecord(1, "raider"), pcKiller());
    addPc(pcRecord(2, "", 1.0, -1), pcKiller());
    int seed = 1;
    std::string out = captureStdout([&] { calcScorePc(pcKiller(), true, true, &seed); });
    EXPECT_EQ(
        out,
        "  0: MO_first Lv.100 : Win Rate : 100.00000% (2/2 D=0(0.0%)) 95% CI : [34.23802%, 100.00000%]\n"
        "  2: MO Lv.? : Win Rate : 100.00000% (2/2 D=0(0.0%)) 95% CI : [34.23802%, 100.00000%]\n"
        "Average Win Rate : 100.00000%\n");
}

TEST_F(WinRateTest, OneTestMixedOneSidedPcsFightNothing) {
    numTests = 1;
    defMode = 2;
    addPc(pcRecord(1), pcKiller());
    addPc(pcRecord(2), pcKiller());
    addPc(pcRecord(3), pcKiller());
    int seed = 1;
    AttrScore score;
    std::string out = captureStdout([&] { score = calcScorePc(pcKiller(), true, true, &seed); });
    EXPECT_EQ(out,
              "  0: MO_a Lv.100 : Win Rate : 50.00000% (0/0 D=0(0.0%)) 95% CI : [0.00000%, 100.00000%]\n"
              "  1: MO_a Lv.100 : Win Rate : 50.00000% (0/0 D=0(0.0%)) 95% CI : [0.00000%, 100.00000%]\n"
              "  2: MO_a Lv.100 : Win Rate : 100.00000% (1/1 D=0(0.0%)) 95% CI : [20.65493%, 100.00000%]\n"
              "Average Win Rate : 100.00000%\n");
    EXPECT_EQ(score.primary, 1.0);
    EXPECT_EQ(score.secondary, 0.0);
}

TEST_F(WinRateTest, MixedModeTestsTheIntervalAfterEachPair) {
    // The user wins every battle it attacks and loses every one it defends: 51 of 101 is narrow
    // enough, 50 of 100 is not, and the table tests only after each pair, so it goes on to 102.
    ciTest = std::nextafter(width(51, 101), 1.0);
    ASSERT_GT(width(50, 100), ciTest);
    ASSERT_LT(width(51, 102), ciTest);
    defMode = 2;
    addPc(pcRecord(3), pcKiller());
    int seed = 1;
    std::string out = captureStdout([&] { calcScorePc(pcKiller(), true, false, &seed); });
    EXPECT_EQ(out.substr(0, out.find('\n') + 1),
              "  0: MO_a Lv.100 : Win Rate : 50.00000% (51/102 D=0(0.0%))\n");

    // "b" tests after every battle, also when it alternates.
    BStat opponent = pcKiller();
    pcEnemy[0].fixedStat = &opponent;
    myStat = pcKiller();
    std::string line = runCommand("b PC 0", cmdB);
    EXPECT_EQ(line.substr(0, line.find(" 95%")), "Win Rate : 50.49504950% (51/101 D=0(0.0%))");
}

TEST_F(WinRateTest, PcLossMarginPerDecisiveBattle) {
    numTests = 10;
    addPc(pcRecord(3), plainHitter(ROLE_MO, 100, 1000, 0));
    addPc(pcRecord(3), plainHitter(ROLE_MO, 60, 0, 100000));  // drawn: adds no weight and no margin
    int seed = 1;
    AttrScore score = calcScorePc(plainHitter(ROLE_MO, 60, 30, 0), false, false, &seed);
    EXPECT_EQ(score.primary, 0.0);
    EXPECT_NEAR(score.secondary, 0.3, 1e-12);

    // Alternating: attacking, the user's 500 leaves the PC at 500 and the PC's blow, half of it
    // reflected, then fells both (a draw); defending, the PC kills at once and keeps half its HP.
    pcEnemy.clear();
    pcEnemyStat.clear();
    defMode = 2;
    addPc(pcRecord(3), plainHitter(ROLE_MO, 1000, 1000, 0));
    BStat mirror = plainHitter(ROLE_MO, 60, 500, 0);
    mirror.reflect = 50;
    std::string out;
    out = captureStdout([&] { score = calcScorePc(mirror, true, false, &seed); });
    EXPECT_EQ(out,
              "  0: MO_a Lv.100 : Win Rate : 0.00000% (0/5 D=5(50.0%))\n"
              "Average Win Rate : 0.00000%\n");
    EXPECT_EQ(score.primary, 0.0);
    EXPECT_DOUBLE_EQ(score.secondary, 0.5);
}

TEST_F(WinRateTest, BpcMessages) {
    struct Case {
        const char* name;
        bool anyPc;
        int defMode, atk, def;
        const char* out;
    } cases[] = {
        {"no PC", false, 2, 0, 0, "No PC data in config file\n"},
        {"off without defenders", true, 0, 1, 0, "No defence PC data in config file\n"},
        {"on without attackers", true, 1, 0, 1, "No attack PC data in config file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pcEnemy.clear();
        pcEnemyStat.clear();
        if (c.anyPc) addPc(pcRecord(3), pcKiller());
        defMode = c.defMode;
        pcAtkCount = c.atk;
        pcDefCount = c.def;
        EXPECT_EQ(captureStdout(cmdBpc), c.out);
    }
}

TEST_F(WinRateTest, BpcMixedTestsNoCount) {
    // Every PC "ATK": OFF has nobody to attack, MIXED reports each PC.
    numTests = 2;
    myStat = pcKiller();
    addPc(pcRecord(1), pcKiller());
    pcAtkCount = 1;
    pcDefCount = 0;
    defMode = 0;
    EXPECT_EQ(captureStdout(cmdBpc), "No defence PC data in config file\n");
    defMode = 2;
    EXPECT_EQ(captureStdout(cmdBpc),
              "  0: MO_a Lv.100 : Win Rate : 0.00000% (0/1 D=0(0.0%)) 95% CI : [0.00000%, 79.34507%]\n"
              "Average Win Rate : 0.00000%\n");
}

// ---------------------------------------------------------------------------------------------
// The commands "b" and "vb"

TEST_F(WinRateTest, BAgainstAPcFollowsTheDefenderMode) {
    BStat opponent = pcKiller();
    Player pc = pcRecord(3);
    pc.fixedStat = &opponent;
    pcEnemy.push_back(pc);
    pcEnemyStat.push_back(opponent);
    myStat = pcKiller();
    struct Case {
        int defMode;
        const char* out;
    } cases[] = {
        {0, "Win Rate : 100.00000000% (1000/1000 D=0(0.0%)) 95% CI : [99.61732%, 100.00000%]\n"},
        {1, "Win Rate : 0.00000000% (0/1000 D=0(0.0%)) 95% CI : [0.00000%, 0.38268%]\n"},
        {2, "Win Rate : 50.00000000% (500/1000 D=0(0.0%)) 95% CI : [46.90696%, 53.09304%]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defMode);
        defMode = c.defMode;
        EXPECT_EQ(runCommand("b PC 0", cmdB), c.out);
    }
}

TEST_F(WinRateTest, BAllDrawn) {
    BStat opponent = pcHarmless();
    Player pc = pcRecord(3);
    pc.fixedStat = &opponent;
    pcEnemy.push_back(pc);
    pcEnemyStat.push_back(opponent);
    myStat = pcHarmless();
    EXPECT_EQ(runCommand("b PC 0 trailing tokens", cmdB),
              "Win Rate : 50.00000000% (0/0 D=1000(100.0%)) 95% CI : [0.00000%, 100.00000%]\n");
}

TEST_F(WinRateTest, BAgainstNpcsRoundsAndIgnoresTheDefenderMode) {
    // Configured MU NPCs at level 100 with six and with eight prefix combinations; the user acts
    // first and one hit kills any of them.
    npcEnemy.push_back(npcOf(NPC_MU, 100, 4, 7));
    npcEnemy.push_back(npcOf(NPC_MU, 100, 2, 1));
    myStat = npcSlayer();
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        defMode = mode;
        EXPECT_EQ(runCommand("b NPC 0", cmdB),
                  "Win Rate : 100.00000000% (1002/1002 D=0(0.0%)) 95% CI : [99.61809%, 100.00000%]\n");
        EXPECT_EQ(runCommand("b NPC 1", cmdB),
                  "Win Rate : 100.00000000% (1000/1000 D=0(0.0%)) 95% CI : [99.61732%, 100.00000%]\n");
    }
}

// The battles counted in a result line: decisive ones plus draws.
int battlesInLine(const std::string& line) {
    int wins = 0, decisive = 0, draws = 0;
    size_t open = line.find('(');
    if (open == std::string::npos) return -1;
    if (std::sscanf(line.c_str() + open, "(%d/%d D=%d", &wins, &decisive, &draws) != 3) return -1;
    return decisive + draws;
}

TEST_F(WinRateTest, VbRunsTheLeastCommonMultipleOfTheCycles) {
    npcEnemy.push_back(npcOf(NPC_MU, 100, 4, 7));  // six combinations
    npcEnemy.push_back(npcOf(NPC_MU, 100, 2, 1));  // eight
    EXPECT_EQ(battlesInLine(runCommand("vb NPC 0 NPC 1", cmdVb)), 1008);
    EXPECT_EQ(battlesInLine(runCommand("vb NPC 1 NPC 0", cmdVb)), 1008);
    EXPECT_EQ(battlesInLine(runCommand("vb NPC 0 NPC 0", cmdVb)), 1002);
    EXPECT_EQ(battlesInLine(runCommand("vb MU2 100 0 NPC 1", cmdVb)), 1000);
}

TEST_F(WinRateTest, VbIgnoresTheDefenderMode) {
    BStat killer = pcKiller();
    Player pc = pcRecord(3);
    pc.fixedStat = &killer;
    pcEnemy.push_back(pc);
    pcEnemyStat.push_back(killer);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        defMode = mode;
        EXPECT_EQ(runCommand("vb PC 0 PC 0", cmdVb),
                  "Win Rate : 100.00000000% (1000/1000 D=0(0.0%)) 95% CI : [99.61732%, 100.00000%]\n");
    }
}

TEST_F(WinRateTest, BadOpponents) {
    npcEnemy.push_back(npcOf(NPC_MU, 100, 0, 0));
    struct Case {
        const char* line;
        void (*command)();
        const char* out;
    } cases[] = {
        {"b", cmdB, "Invalid enemy format\n"},
        {"b NPC 1", cmdB, "Invalid enemy format\n"},
        {"b PC nobody", cmdB, "Cannot find PC with alias nobody\nInvalid enemy format\n"},
        {"vb NPC 0", cmdVb, "Invalid enemy format\n"},
        {"vb mu 1 1 NPC 0", cmdVb, "Invalid enemy format\n"},
        {"vb NPC 0 PC x", cmdVb, "Cannot find PC with alias x\nInvalid enemy format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = rseedGlobal;
        EXPECT_EQ(runCommand(c.line, c.command), c.out);
        EXPECT_EQ(rseedGlobal, before);
    }
}

}  // namespace
