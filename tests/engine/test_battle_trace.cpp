// Whole battles: turn order, the four ways a battle ends, shown traces, typed battles and
// reproducibility.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "engine/npc_stats.h"
#include "tests/engine/test_battle_fixtures.h"
#include "tests/support/capture.h"

namespace {

// A side that survives 100 blows of its opponent: a million HP, one point of attack.
BStat tough(int speed, int auras = 0) {
    // Starts from fighter() and sets HP and maximum HP together so the side begins at full health;
    // speed and auras are then the only things a case varies.
    BStat s = fighter();
    s.hp = s.maxHp = 1000000;
    s.patk = 1;
    s.speed = speed;
    s.auras = auras;
    return s;
}

// Returns the first n actors, or all of them when the trace is shorter, so a short trace fails the
// comparison instead of reading past the end of the vector.
std::vector<int> firstActors(const std::vector<int>& all, size_t n) {
    return std::vector<int>(all.begin(), all.begin() + static_cast<long>(std::min(n, all.size())));
}

TEST(TurnOrder, Sequences) {
    // Each case gives both speeds, side 1's auras and the expected opening of the action sequence,
    // and only that many leading actors are compared; for "side 0 twice as fast", speeds 200 and
    // 100 give 0, 0, 1 three times over.
    struct Case {
        const char* name;
        int speed0, speed1, auras1;
        std::vector<int> actors;
    } cases[] = {
        {"equal speeds alternate, side 0 first", 100, 100, 0, {0, 1, 0, 1, 0, 1, 0, 1}},
        {"side 0 twice as fast", 200, 100, 0, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {"three times as fast", 300, 100, 0, {0, 0, 0, 1, 0, 0, 0, 1}},
        {"three times as fast against REN", 300, 100, AURA_REN, {0, 0, 0, 1, 0, 0, 0, 1}},
        {"four times as fast", 400, 100, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"four times as fast against REN", 400, 100, AURA_REN, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"side 1 three times as fast", 100, 300, 0, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0}},
        {"REN does not help the faster side", 100, 400, AURA_REN, {1, 1, 1, 0, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from state 1, so no case depends on the draws of the one before.
        int seed = 1;
        BattleResult result;
        std::string trace = captureStdout(
            [&] { result = calcBattle(tough(c.speed0), tough(c.speed1, c.auras1), true, 0, &seed, false); });
        std::vector<int> actors = actorsOf(trace);
        // The battle stops after 100 actions, and the shown trace yields one actor for each
        // action.
        EXPECT_EQ(actors.size(), 100u);
        EXPECT_EQ(firstActors(actors, c.actors.size()), c.actors);
        // With both sides still standing at the limit, the result has winner 2 and a remaining
        // share of 1.0.
        EXPECT_EQ(result.winner, 2);
        EXPECT_EQ(result.remaining, 1.0);
        // "Over 100 rounds\n" is exactly 16 characters, so this checks that it is the last line of
        // the trace.
        EXPECT_EQ(trace.substr(trace.size() - 16), "Over 100 rounds\n");
    }
}

// Without REN, side 1 at four times the speed would act four times in a row, as in the four-times
// case of Sequences; here each run is cut to three.
TEST(TurnOrder, RenRestsOnTheOpponentsThirdActionInARow) {
    // REN on side 0, side 1 four times as fast: side 0 answers every third action of side 1.
    int seed = 1;
    std::string trace =
        captureStdout([&] { calcBattle(tough(100, AURA_REN), tough(400), true, 0, &seed, false); });
    std::vector<int> expected = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
    EXPECT_EQ(firstActors(actorsOf(trace), expected.size()), expected);
}

// Collects each "Timing:" line without its newline; the search resumes at that newline, and a
// match with no newline after it runs to the end of the text, after which nothing more is found.
std::vector<std::string> timingLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = out.find("Timing:", at)) != std::string::npos) {
        size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Each Timing entry is a timing value followed by speed*percent%=effective speed; a cut of 100
// starts side 1 at 0% of its 1000 speed, and after the first blow the cut is held to 80, leaving
// 20%.
TEST(TurnOrder, ACutOfAHundredStartsAtZeroAndIsCappedAt80ByTheFirstBlow) {
    ScopedSetting<bool> on(debug, true);
    BStat fast = tough(1000);
    fast.speedCutPct = 100;
    int seed = 1;
    // Show is off, so only the debug lines reach stdout and every Timing line captured comes from
    // this battle.
    std::string out = captureStdout([&] { calcBattle(tough(100), fast, false, 0, &seed, false); });
    std::vector<std::string> lines = timingLines(out);
    // Asserted rather than expected, so the indexing below never runs on fewer than three lines.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Timing: 100(100*100%=100) 0(1000*0%=0)");
    // 1 - 80/100.0 lies just below 0.2: 199, not 200.
    EXPECT_EQ(lines[1], "Timing: 0(100*100%=100) 99(1000*20%=199)");
    EXPECT_EQ(lines[2], "Timing: 1(100*100%=100) 0(1000*20%=199)");
}

TEST(BattleEnd, HundredActionsWithoutShowPrintNothing) {
    int seed = 1;
    BattleResult result;
    EXPECT_EQ(captureStdout([&] { result = calcBattle(tough(100), tough(100), false, 0, &seed, false); }),
              "");
    EXPECT_EQ(result.winner, 2);
    EXPECT_EQ(result.remaining, 1.0);
    // Two draws per action, skill then critical as in the hand trace below, make 200 steps of the
    // generator over 100 actions.
    EXPECT_EQ(seed, stateAfter(1, 200));
}

TEST(BattleEnd, Winners) {
    struct Case {
        const char* name;
        std::function<void(BStat&, BStat&)> setup;
        int winner;
        // remaining is the winner's HP plus shield over its maximum HP plus maximum shield; in the
        // first case that is 1000 + 600 over 1000 + 1000.
        double remaining;
    } cases[] = {
        {"side 0 fells side 1",
         [](BStat& a, BStat& b) {
             a.patk = 2000;
             // The shield takes the reflected damage before side 0's HP does.
             a.maxShield = a.shield = 1000;
             b.pdef = 1000;  // takes 25%, too little
             b.patk = 100;
             b.speed = 1;
             a.speed = 2;
             // A reflection of 10 sends 10% of each 2000-point attack, 200, back onto side 0.
             b.reflect = 10;
         },
         // The first blow reflects 200 onto the shield; the second (side 0 is twice as fast) fells
         // side 1 for another 200: 1000 + 600 left of 2000.
         0, 1600.0 / 2000.0},
        {"side 1 fells side 0",
         [](BStat& a, BStat& b) {
             a.patk = 1;
             a.speed = 1;
             b.patk = 1000;
             b.speed = 5;
             b.maxShield = b.shield = 500;
         },
         1, 1.0},
        {"both fall in one action",
         [](BStat& a, BStat& b) {
             // A reflection of 100 returns side 0's full attack onto its own 10 HP, so both sides
             // fall in the same action and no side wins.
             a.patk = 1000;
             a.hp = a.maxHp = 10;
             b.reflect = 100;
         },
         2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides start from fresh fighter() records, so each setup changes only what it names.
        BStat a = fighter(), b = fighter();
        c.setup(a, b);
        int seed = 1;
        BattleResult result = calcBattle(a, b, false, 0, &seed, false);
        EXPECT_EQ(result.winner, c.winner);
        // Compared within double rounding, since the expected shares are quotients.
        EXPECT_DOUBLE_EQ(result.remaining, c.remaining);
    }
}

// ---- A whole battle, worked out by hand -----------------------------------------------------------

// MU2 against SHOU2, side 0 twice as fast. With the defaults the skill ratings 300 and 0 both lose 90
// (300 keeps 210: 67%), the critical ratings 99 and 0 both lose 30 (99 keeps 69: 41%).
BStat tracedMu2() {
    // With the HP of 1000 shown in the trace header, a shield of 200 gives MU2 a maximum total of
    // 1200, the denominator of its remaining share.
    BStat s = fighter(NPC_MU2);
    s.maxShield = s.shield = 200;
    s.patk = 100;
    s.pdef = 100;
    s.speed = 100;
    s.skl = 300;
    s.crt = 99;
    return s;
}

BStat tracedShou2() {
    BStat s = fighter(NPC_SHOU2);
    // HP and maximum HP are set together; SHOU2 starts with no shield, as the header's state line
    // shows.
    s.hp = s.maxHp = 500;
    s.patk = 150;
    s.pdef = 200;
    s.speed = 50;
    s.reflect = 10;
    return s;
}

// From state 1 the draws end in 71 94 | 86 37 | 41 83 | 61 05 (skill, critical of each action).
//  1. MU2: neither. P 100 at rate 20 takes 80 HP; the 10% reflection, 10, lands on MU2's shield.
//  2. MU2: critical. P 200 takes 160; 20 reflected onto the shield.
//  3. SHOU2: neither. P 150 meets MU2's standing shield at rate 10: trunc(150 * 1.5 * 0.95) = 213
//     breaks the 170 left; trunc(43 / 0.95 / 1.5) = 30 goes on, trunc(30 * 0.9) = 27 onto HP.
//  4. MU2: skill and critical. P = 2 * 100 + 5 * 100 = 700 takes 560 of the 260 left; 70 reflected
//     onto MU2's HP.
const char* const kHandTrace =
    "MU2 Lv.10  VS  SHOU2 Lv.10\n"
    "HP:1000 SLD:200  --  HP:500 SLD:0\n"
    "  1/1 P:100 S-10  ->  M:10 H-80\n"
    "HP:1000 SLD:190  --  HP:420 SLD:0\n"
    "  2/2 CRT P:200 S-20  ->  M:20 H-160\n"
    "HP:1000 SLD:170  --  HP:260 SLD:0\n"
    "  1/3 H-27 S-170  <-  P:150\n"
    "HP:973 SLD:0  --  HP:260 SLD:0\n"
    "  3/4 CRT SKL P:700 H-70  ->  M:70 H-560\n"
    "HP:903 SLD:0  --  HP:0 SLD:0\n";

TEST(ShownBattle, WholeTraceByHand) {
    int seed = 1;
    BattleResult result;
    std::string trace =
        captureStdout([&] { result = calcBattle(tracedMu2(), tracedShou2(), true, 0, &seed, false); });
    // The whole printed text must match, including the name line and every state line.
    EXPECT_EQ(trace, kHandTrace);
    EXPECT_EQ(result.winner, 0);
    EXPECT_DOUBLE_EQ(result.remaining, 903.0 / 1200.0);
    // The state after eight draws, two for each of the four actions.
    EXPECT_EQ(seed, 854716505);
}

TEST(ShownBattle, TheSameBattleTypedByTheUser) {
    // The typed outcomes of the four actions repeat the drawn ones; nothing is drawn.
    const std::string p0 = "-> SKL:1 CRT:2 MCRT:4 E:8 quit:q\n", p1 = "<- SKL:1 CRT:2 MCRT:4 E:8 quit:q\n";
    std::string lines = kHandTrace;
    // Returns the two lines of round i: it skips 2*i newlines, then ends after the second newline
    // from there, so round 0 is the name line and the opening state line.
    auto line = [&](int i) {  // the i-th round (header is round 0), two lines each
        size_t at = 0;
        for (int k = 0; k < 2 * i; ++k) at = lines.find('\n', at) + 1;
        size_t end = lines.find('\n', lines.find('\n', at) + 1) + 1;
        return lines.substr(at, end - at);
    };
    // Each of MU2's actions is preceded by the "->" prompt and SHOU2's action by "<-", each
    // followed by the round it produced.
    std::string expected = line(0) + p0 + line(1) + p0 + line(2) + p1 + line(3) + p0 + line(4);
    int seed = 1;
    BattleResult result;
    // The answers are 0 for the first action and 2 (CRT) for the second; 16 is then refused at
    // SHOU2's prompt, followed by 0 for the third action and 3 (SKL plus CRT) for the fourth.
    std::string trace = captureStdoutWithInput(
        "0\n2 16\n0\n3\n", [&] { result = calcBattle(tracedMu2(), tracedShou2(), true, 0, &seed, true); });
    // 16 is no outcome: the prompt repeats once.
    expected.insert(expected.find(p1), p1 + "Invalid input\n");
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(result.winner, 0);
    // Typed outcomes take the place of draws, so the state is still 1.
    EXPECT_EQ(seed, 1);
}

TEST(ShownBattle, QuittingEndsTheBattleAtOnce) {
    // A typed q and input that ends after the first answer both stop the battle at the second
    // prompt.
    for (const char* input : {"0 q", "0\n"}) {
        SCOPED_TRACE(input);
        int seed = 1;
        BattleResult result;
        std::string trace = captureStdoutWithInput(
            input, [&] { result = calcBattle(tracedMu2(), tracedShou2(), true, 0, &seed, true); });
        // Keeps kHandTrace up to the second round: the two header lines and the first round with
        // its state line.
        std::string head(kHandTrace, strstr(kHandTrace, "  2/2"));
        const std::string prompt = "-> SKL:1 CRT:2 MCRT:4 E:8 quit:q\n";
        head.insert(head.find("  1/1"), prompt);
        EXPECT_EQ(trace, head + prompt);
        // Quitting hands the win to side 1 with a share of 1.0.
        EXPECT_EQ(result.winner, 1);
        EXPECT_EQ(result.remaining, 1.0);
    }
}

TEST(ShownBattle, DebugLines) {
    ScopedSetting<bool> on(debug, true);
    BStat a = fighter(), b = fighter();
    // An attack of 2000 against a rate of 5% from a defence of 50 leaves 1900, as the PA-HP line
    // shows, which fells 1000 HP in one blow.
    a.patk = 2000;
    a.speed = 10;
    b.pdef = 50;
    b.speed = 5;
    const std::string debugLines =
        "Timing: 5(10*100%=10) 0(5*100%=5)\n"
        "DefRate: def=50(+0%) brc=0%+0 dr=5 dunh=false zhi=false hongA=-1\n"
        "PA-HP: pa=2000 hd=1900\n"
        "side=0 hp=1000 hd=0 hr=0 sld=0 sd=0 sr=0\n"
        "side=1 hp=1000 hd=1900 hr=0 sld=0 sd=0 sr=0\n";
    // The seed is not reset between the two battles, and both battles are expected to print the
    // same debug lines.
    int seed = 1;
    EXPECT_EQ(captureStdout([&] { calcBattle(a, b, false, 0, &seed, false); }), debugLines);
    // With show on, the debug lines come after the header and before the single round's line.
    EXPECT_EQ(captureStdout([&] { calcBattle(a, b, true, 0, &seed, false); }),
              "MU2 Lv.10  VS  MU2 Lv.10\nHP:1000 SLD:0  --  HP:1000 SLD:0\n" + debugLines +
                  "  1/1 P:2000  ->  H-1900\nHP:1000 SLD:0  --  HP:0 SLD:0\n");
}

TEST(ShownBattle, HeaderNamesThePrefixCombinationAndTheAlias) {
    // The prefix names in the header are looked up in these tables, so they are built before the
    // battle.
    buildPrefixTables();
    BStat mu = fighter(NPC_MU, 600);
    mu.auras = 0 * 5 + 2;  // no known prefix, two prefixes
    BStat pc = fighter(ROLE_MO, 120);
    pc.alias = "bob";
    pc.auras = AURA_SHI | AURA_DI | kStatFormBit;
    // An attack this large ends the battle at once, keeping the trace short; only its first line
    // is checked.
    pc.patk = 1000000;
    int seed = 1;
    // Combination 5 of two unknown prefixes is FEI+HOU.
    std::string trace = captureStdout([&] { calcBattle(pc, mu, true, 5, &seed, false); });
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "MO_bob_SHI_DI Lv.120  VS  MU_FEI_HOU Lv.600");
}

// ---- Reproducibility ------------------------------------------------------------------------------

TEST(Reproducibility, SameRecordsIndexAndStateGiveTheSameBattle) {
    buildPrefixTables();
    BStat mu{}, liu{}, shou2{};
    prepareNpcBStat(NonPlayer{NPC_MU, 50, 2, 0}, mu);
    // 0x3fffffff is the code that the LIU-code tests name as all-unknown, so the fields of this
    // record are drawn during each battle.
    prepareNpcBStat(NonPlayer{NPC_LIU, 40, 0, 0x3fffffff}, liu);
    prepareNpcBStat(NonPlayer{NPC_SHOU2, 45, 0, 0}, shou2);
    // Four pairings, one of them a LIU against itself.
    const BStat* sides[][2] = {{&mu, &liu}, {&liu, &shou2}, {&shou2, &mu}, {&liu, &liu}};
    for (auto& pair : sides) {
        BStat first = *pair[0], second = *pair[1];
        // Copies are taken before any battle so that the checks at the end can show the battles
        // leave the records as they were.
        BStat firstCopy = first, secondCopy = second;
        for (int index : {0, 7, 35}) {
            SCOPED_TRACE(testing::Message() << first.role << " vs " << second.role << " #" << index);
            // Two runs from the same state must agree on winner, remaining share and final state.
            int seed1 = 987654321, seed2 = 987654321;
            BattleResult r1 = calcBattle(first, second, false, index, &seed1, false);
            BattleResult r2 = calcBattle(first, second, false, index, &seed2, false);
            EXPECT_EQ(r1.winner, r2.winner);
            EXPECT_EQ(r1.remaining, r2.remaining);
            EXPECT_EQ(seed1, seed2);
            // The state has moved, so the battle did draw.
            EXPECT_NE(seed1, 987654321);
            // Shown runs from the same state must print identical traces.
            std::string t1 = captureStdout([&] {
                int s = 987654321;
                calcBattle(first, second, true, index, &s, false);
            });
            std::string t2 = captureStdout([&] {
                int s = 987654321;
                calcBattle(first, second, true, index, &s, false);
            });
            EXPECT_EQ(t1, t2);
        }
        for (auto [record, copy] : {std::pair{&first, &firstCopy}, std::pair{&second, &secondCopy}}) {
            EXPECT_EQ(record->auras, copy->auras) << "the records are not written";
            EXPECT_EQ(record->hp, copy->hp);
            EXPECT_EQ(record->timing, copy->timing);
            EXPECT_EQ(record->sklPct, copy->sklPct);
            EXPECT_EQ(record->roleState, copy->roleState);
        }
    }
}

TEST(Reproducibility, ANullStateMeansTheMainThreadsGenerator) {
    ScopedSetting<int> state(rseedGlobal, 4242);
    BattleResult viaGlobal = calcBattle(tracedMu2(), tracedShou2(), false, 0, nullptr, false);
    // Read right after the first battle, before the second battle runs.
    const int after = rseedGlobal;
    int seed = 4242;
    BattleResult viaOwn = calcBattle(tracedMu2(), tracedShou2(), false, 0, &seed, false);
    // The global state ends where a private state started from the same value ends, and the
    // outcomes match.
    EXPECT_EQ(after, seed);
    EXPECT_EQ(viaGlobal.winner, viaOwn.winner);
    EXPECT_EQ(viaGlobal.remaining, viaOwn.remaining);
}

}  // namespace
