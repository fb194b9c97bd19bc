// One action's outcome, drawn or typed, and the composition of the actor's damage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/input.h"
#include "tests/engine/test_battle_fixtures.h"
#include "tests/support/capture.h"

namespace {

// ---- Drawn outcomes -------------------------------------------------------------------------------

TEST(DrawOutcome, DrawsPerAction) {
    // Each case sets the actor's role, mystery gears, auras and skill chance, and gives in draws
    // how many random steps one drawOutcome call is expected to consume. The actor's other fields
    // keep whatever fighter returns.
    struct Case {
        const char* name;
        int role, mysteryGears, auras, sklPct;
        int draws;
    } cases[] = {
        {"skill and critical always draw", NPC_MU2, 0, 0, 0, 2},
        {"a chance of 100 still draws", NPC_MU2, 0, 0, 100, 2},
        {"BRACELET draws the magical critical", NPC_MU2, MYST_BRACELET, 0, 0, 3},
        {"E draws its own", NPC_MU2, 0, AURA_E, 0, 3},
        {"BRACELET and E", NPC_MU2, MYST_BRACELET, AURA_E, 0, 4},
        {"MIN without skill", ROLE_MIN, 0, 0, 0, 2},
        {"MIN's skill draws its type", ROLE_MIN, 0, 0, 100, 3},
        {"MIN with everything", ROLE_MIN, MYST_BRACELET, AURA_E, 100, 5},
        {"the WAND forces MO's skill without a draw", ROLE_MO, MYST_WAND, 0, 0, 2},
    };
    // Each case starts from seed 12345, so the seed left after the call shows how many steps were
    // taken. With 2 as the base, BRACELET and E each add one, and a MIN skill adds one for its
    // type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BStat x = fighter(c.role);
        x.mysteryGears = c.mysteryGears;
        x.auras = c.auras;
        x.sklPct = c.sklPct;
        int seed = 12345;
        Battle battle = rawBattle(x, fighter(), &seed);
        ActionRecord action{};
        drawOutcome(battle, 0, action);
        // The seed is shared through the pointer given to rawBattle. Comparing it with
        // stateAfter's value for c.draws checks how many draws were made. The flags that were
        // drawn are not checked here.
        EXPECT_EQ(seed, stateAfter(12345, c.draws));
    }
}

// Over 20000 start seeds the test replays the expected order with minstdStep: skill against 37,
// critical against 63, the magical critical against 20, then E. The type is drawn only when the
// skill fired. Each flag must match the replay.
TEST(DrawOutcome, EachFlagComesFromItsOwnDrawInOrder) {
    BStat x = fighter(ROLE_MIN);
    x.sklPct = 37;
    x.crtPct = 63;
    x.mysteryGears = MYST_BRACELET;
    x.auras = AURA_E;
    // typeCount[0] counts actions without a skill. Only indices 1 to 3 are checked at the end.
    int eCount = 0, typeCount[4] = {};
    for (int start = 1; start <= 20000; ++start) {
        int seed = start;
        Battle battle = rawBattle(x, fighter(), &seed);
        ActionRecord action{};
        drawOutcome(battle, 0, action);
        int s = start;
        const bool skill = minstdStep(s) % 100 < 37;
        const bool critical = minstdStep(s) % 100 < 63;
        const bool magical = minstdStep(s) % 100 < 20;
        const bool e = minstdStep(s) % 100 == 0;  // E fires on multiples of 100 only
        const int type = skill ? minstdStep(s) % 3 + 1 : 0;
        ASSERT_EQ(action.skill, skill) << start;
        ASSERT_EQ(action.critical, critical) << start;
        ASSERT_EQ(action.magicalCritical, magical) << start;
        ASSERT_EQ(action.e, e) << start;
        ASSERT_EQ(action.minSkillType, type) << start;
        // The battle's seed must stop where the replay stops, so an extra or missing draw fails
        // even when every flag matches.
        ASSERT_EQ(seed, s);
        eCount += e;
        ++typeCount[type];
    }
    // These totals make sure the sampled seeds reach every branch. E fired more than 100 times,
    // and each of the three MIN skill types appeared at least once.
    EXPECT_GT(eCount, 100);
    EXPECT_GT(typeCount[1], 0);
    EXPECT_GT(typeCount[2], 0);
    EXPECT_GT(typeCount[3], 0);
}

// With WAND, the first action is a skill and roleState becomes 1. The second action, on the same
// battle, is not a skill.
TEST(DrawOutcome, WandMakesOnlyMosFirstActionASkill) {
    BStat mo = fighter(ROLE_MO);
    mo.mysteryGears = MYST_WAND;
    int seed = 1;
    Battle battle = rawBattle(mo, fighter(), &seed);
    ActionRecord first{}, second{};
    drawOutcome(battle, 0, first);
    EXPECT_TRUE(first.skill);
    EXPECT_EQ(battle.side[0].roleState, 1);
    drawOutcome(battle, 0, second);
    EXPECT_FALSE(second.skill);

    // The seed is not reset here, so the control battle continues from where the WAND battle left
    // off. Without WAND, neither the skill nor roleState is set.
    mo.mysteryGears = 0;
    battle = rawBattle(mo, fighter(), &seed);
    ActionRecord plain{};
    drawOutcome(battle, 0, plain);
    EXPECT_FALSE(plain.skill);
    EXPECT_EQ(battle.side[0].roleState, 0);
}

// The target's fighter maximum HP is 1000, as the FEI case implies. A critical falls below half of
// HP plus shield over their maxima. 499 of 1000 is critical and 500 is not. 900 of 2000 is
// critical and 1000 is not. An empty target with no maxima is critical.
TEST(DrawOutcome, XiStrikesCriticallyBelowHalfOfTheTargetsTotal) {
    struct Case {
        int hp, shield, maxShield;
        bool critical;
    } cases[] = {
        {499, 0, 0, true},       {500, 0, 0, false}, {600, 300, 1000, true},
        {600, 400, 1000, false}, {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "+" << c.shield);
        BStat target = fighter();
        target.hp = c.hp;
        target.shield = c.shield;
        target.maxShield = c.maxShield;
        int seed = 1;
        Battle battle = rawBattle(fighter(ROLE_XI), target, &seed);
        ActionRecord action{};
        drawOutcome(battle, 0, action);
        EXPECT_EQ(action.critical, c.critical);
        // The XI rule decides the critical, yet the action still takes its two base draws.
        EXPECT_EQ(seed, stateAfter(1, 2));
    }
}

// ---- Typed outcomes -------------------------------------------------------------------------------

const std::string kPrompt0 = "-> SKL:1 CRT:2 MCRT:4 E:8 quit:q\n";
const std::string kPrompt1 = "<- SKL:1 CRT:2 MCRT:4 E:8 quit:q\n";

// Each case types input for the actor on side c.actor, then checks the echoed prompts, whether an
// answer came, and the chosen flags. The prompt shows the bits: 1 skill, 2 critical, 4 magical
// critical, 8 E. For MIN a trailing p, m or a gives type 1, 2 or 3. Other roles ignore the letter.
// 16, a sign, stray text and an overflowing number are each rejected with a new prompt.
TEST(ReadOutcome, Tokens) {
    const std::string invalid = "Invalid input\n";
    const std::string needType = "Should specify skill type for MIN\n";
    struct Case {
        const char* name;
        int role;
        int actor;
        std::string input;
        bool answered;
        bool skill, critical, magical, e;
        int type;
        std::string output;
    } cases[] = {
        {"3p from MIN: skill and critical, physical", ROLE_MIN, 0, "3p\n", true, 1, 1, 0, 0, 1, kPrompt0},
        {"a MIN skill needs its type", ROLE_MIN, 0, "1\n1m\n", true, 1, 0, 0, 0, 2,
         kPrompt0 + needType + kPrompt0},
        {"1a from MIN", ROLE_MIN, 1, "1a", true, 1, 0, 0, 0, 3, kPrompt1},
        {"a letter without skill is ignored", ROLE_MIN, 0, "2m", true, 0, 1, 0, 0, 0, kPrompt0},
        {"p, 16, 1x and -1 are invalid", NPC_MU2, 0, "p 16 1x -1 6", true, 0, 1, 1, 0, 0,
         kPrompt0 + invalid + kPrompt0 + invalid + kPrompt0 + invalid + kPrompt0 + invalid + kPrompt0},
        {"5a from another role: skill and magical critical", ROLE_WEI, 1, "5a\n", true, 1, 0, 1, 0, 0,
         kPrompt1},
        {"15 chooses all four", NPC_MU2, 0, "15", true, 1, 1, 1, 1, 0, kPrompt0},
        {"0 chooses nothing", NPC_MU2, 0, "0", true, 0, 0, 0, 0, 0, kPrompt0},
        {"leading zeros", NPC_MU2, 0, "0015", true, 1, 1, 1, 1, 0, kPrompt0},
        {"a huge number", NPC_MU2, 0, "99999999999999999999 8", true, 0, 0, 0, 1, 0,
         kPrompt0 + invalid + kPrompt0},
        {"qq is no quit", NPC_MU2, 0, "qq 2", true, 0, 1, 0, 0, 0, kPrompt0 + invalid + kPrompt0},
        {"q quits", NPC_MU2, 0, "q\n", false, 0, 0, 0, 0, 0, kPrompt0},
        {"q after an invalid token", ROLE_MIN, 0, "1 q", false, 0, 0, 0, 0, 0,
         kPrompt0 + needType + kPrompt0},
        {"the end of input quits", NPC_MU2, 1, "", false, 0, 0, 0, 0, 0, kPrompt1},
        {"the end of input after an invalid token", NPC_MU2, 0, "x\n", false, 0, 0, 0, 0, 0,
         kPrompt0 + invalid + kPrompt0},
        // A token that starts with a NUL byte is empty text, not a number.
        {"a NUL token", NPC_MU2, 0, std::string("\0 13p", 5), true, 1, 0, 1, 1, 0,
         kPrompt0 + invalid + kPrompt0},
        {"a NUL token before a type letter", ROLE_MIN, 1, std::string("\0p\n3m", 6), true, 1, 1, 0, 0, 2,
         kPrompt1 + invalid + kPrompt1},
        {"a NUL line, then the end of input", ROLE_MIN, 0, std::string("\0\n", 2), false, 0, 0, 0, 0, 0,
         kPrompt0 + invalid + kPrompt0},
    };
    // The actor takes the chosen side and a default fighter takes the other, so the arrow in the
    // prompt follows c.actor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BStat actor = fighter(c.role);
        int seed = 1;
        Battle battle =
            c.actor == 0 ? rawBattle(actor, fighter(), &seed) : rawBattle(fighter(), actor, &seed);
        // Without interactive, readOutcome is not the path being tested.
        battle.interactive = true;
        ActionRecord action{};
        bool answered = false;
        std::string output =
            captureStdoutWithInput(c.input, [&] { answered = readOutcome(battle, c.actor, action); });
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(answered, c.answered);
        // A quit or end of input leaves the action's flags undefined for this test, so only
        // answered cases check them.
        if (!c.answered) continue;
        EXPECT_EQ(action.skill, c.skill);
        EXPECT_EQ(action.critical, c.critical);
        EXPECT_EQ(action.magicalCritical, c.magical);
        EXPECT_EQ(action.e, c.e);
        EXPECT_EQ(action.minSkillType, c.type);
        EXPECT_EQ(seed, 1) << "nothing is drawn";
    }
}

// readOutcome takes one token. The rest of the line, with its leading space, stays on stdin for
// the command loop. The test also expects the shared buf to still hold the token it read.
TEST(ReadOutcome, LeavesTheRestOfTheLineForTheCommandLoop) {
    int seed = 1;
    Battle battle = rawBattle(fighter(), fighter(), &seed);
    ActionRecord action{};
    char rest[100] = "";
    captureStdoutWithInput("3 vt NPC 0\n", [&] {
        readOutcome(battle, 0, action);
        if (fgets(rest, sizeof rest, stdin) == nullptr) rest[0] = '\0';
    });
    EXPECT_STREQ(rest, " vt NPC 0\n");
    EXPECT_STREQ(buf, "3");
}

// The MO carries WAND, and side 0 has 1 HP, which would make the XI on side 1 strike critically if
// drawn. Typing 0 for both actions must yield neither the skill nor the critical. roleState must
// stay 0, so WAND is not spent either.
TEST(ReadOutcome, TypedOutcomesSkipTheDrawnRules) {
    // No WAND skill and no XI critical when the user decides.
    BStat mo = fighter(ROLE_MO);
    mo.mysteryGears = MYST_WAND;
    int seed = 1;
    Battle battle = rawBattle(mo, fighter(ROLE_XI), &seed);
    battle.side[0].hp = 1;
    ActionRecord action{};
    captureStdoutWithInput("0 0", [&] {
        readOutcome(battle, 0, action);
        EXPECT_FALSE(action.skill);
        EXPECT_EQ(battle.side[0].roleState, 0);
        readOutcome(battle, 1, action);
        EXPECT_FALSE(action.critical);
    });
}

// ---- Damage composition ---------------------------------------------------------------------------

// What the actor (side 0) composes against side 1.
struct Composed {
    // p, m and a are the physical, magical and absolute damage of the actor's tally. heal and
    // shieldHeal are its HP and shield healing. mr and pr are the action's mr and pr, which the
    // reflection cases use for reflected damage.
    int p, m, a, heal, shieldHeal, mr, pr;
};

struct ComposeCase {
    const char* name;
    std::function<void(Battle&, ActionRecord&)> setup;
    Composed expected;
    // An optional check on the battle after composition, skipped when it is left null.
    std::function<void(const Battle&)> also = nullptr;
};

// Each case starts from two default fighters and seed 1, then runs composeDamage and
// composeReflection in that order. Reflection sees the composed damage, and modifiers such as DIAN
// and ZI apply after it. Side 1 must compose no physical or magical damage, and the seed must not
// move, because composition draws nothing.
void runComposeCases(const std::vector<ComposeCase>& cases) {
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        int seed = 1;
        Battle battle = rawBattle(fighter(), fighter(), &seed);
        ActionRecord action{};
        c.setup(battle, action);
        composeDamage(battle, 0, action);
        composeReflection(battle, 0, action);
        const SideTally& d = action.side[0];
        EXPECT_EQ(d.physical, c.expected.p);
        EXPECT_EQ(d.magical, c.expected.m);
        EXPECT_EQ(d.absolute, c.expected.a);
        EXPECT_EQ(d.hpHeal, c.expected.heal);
        EXPECT_EQ(d.shieldHeal, c.expected.shieldHeal);
        EXPECT_EQ(action.mr, c.expected.mr);
        EXPECT_EQ(action.pr, c.expected.pr);
        EXPECT_EQ(action.side[1].physical, 0);
        EXPECT_EQ(action.side[1].magical, 0);
        if (c.also) c.also(battle);
        EXPECT_EQ(seed, 1);
    }
}

// Side 0 always acts in these cases and side 1 is always the target.
BStat& actorOf(Battle& b) {
    return b.side[0];
}
BStat& targetOf(Battle& b) {
    return b.side[1];
}

// Sets the base attacks. The absolute attack defaults to 0, so two-argument calls leave it 0.
void attacks(BStat& s, int p, int m, int a = 0) {
    s.patk = p;
    s.matk = m;
    s.aatk = a;
}

// Additive bonuses join the base first: 100 + 20 = 120 and 50 + 5 = 55. A critical gives 100 → 200
// for P and A, and 101 → 151 for M, half of it truncated. BLADE on a critical gives 10 doubled
// plus the bonus 60, which is 80. E gives 100 × 31 = 3100, and with a critical 6200. ZHU2's skill
// gives M 600, and the magical critical doubles it to 1200.
TEST(ComposeDamage, AttacksCriticalsAndGear) {
    runComposeCases({
        {"the attacks as they stand",
         [](Battle& b, ActionRecord&) {
             attacks(actorOf(b), 100, 50, 7);
             actorOf(b).patkAdd = 20;
             actorOf(b).matkAdd = 5;
         },
         {120, 55, 7, 0, 0, 0, 0}},
        {"a critical doubles P and A and adds half to M",
         [](Battle& b, ActionRecord& a) {
             attacks(actorOf(b), 100, 101, 100);
             a.critical = true;
         },
         {200, 151, 200, 0, 0, 0, 0}},
        {"MIN's critical: M 100 becomes 225, P and A triple",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).role = ROLE_MIN;
             attacks(actorOf(b), 100, 100, 100);
             a.critical = true;
         },
         {300, 225, 300, 0, 0, 0, 0}},
        {"JU on a critical against a target three times slower",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).auras = AURA_JU;
             actorOf(b).speed = 300;
             targetOf(b).speed = 90;
             a.critical = true;
         },
         {0, 0, 720, 0, 0, 0, 0}},
        {"JU on a critical against a target a third as fast",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).auras = AURA_JU;
             actorOf(b).speed = 300;
             targetOf(b).speed = 100;
             a.critical = true;
         },
         {0, 0, 540, 0, 0, 0, 0}},
        {"JU reads the speeds after their cuts",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).auras = AURA_JU;
             actorOf(b).speed = 300;
             actorOf(b).speedCutPct = 50;
             targetOf(b).speed = 40;
             a.critical = true;
         },
         {0, 0, 360, 0, 0, 0, 0}},
        {"JU without a critical adds nothing",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_JU;
             actorOf(b).speed = 300;
         },
         {0, 0, 0, 0, 0, 0, 0}},
        {"BLADE adds its bonus on a critical",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).mysteryGears = MYST_BLADE;
             b.bladeBonus[0] = 60;
             attacks(actorOf(b), 0, 0, 10);
             a.critical = true;
         },
         {0, 0, 80, 0, 0, 0, 0}},
        {"BLADE without a critical",
         [](Battle& b, ActionRecord&) {
             actorOf(b).mysteryGears = MYST_BLADE;
             b.bladeBonus[0] = 60;
         },
         {0, 0, 0, 0, 0, 0, 0}},
        {"ASSBOW and SPEAR pierce by the target's shield and HP",
         [](Battle& b, ActionRecord&) {
             actorOf(b).mysteryGears = MYST_ASSBOW | MYST_SPEAR;
             targetOf(b).shield = 1001;
             targetOf(b).hp = 999;
         },
         {300, 299, 0, 0, 0, 0, 0}},
        {"E multiplies the attacks by 31",
         [](Battle& b, ActionRecord& a) {
             attacks(actorOf(b), 100, 10);
             a.e = true;
         },
         {3100, 310, 0, 0, 0, 0, 0}},
        {"E before the critical",
         [](Battle& b, ActionRecord& a) {
             attacks(actorOf(b), 100, 0);
             a.e = a.critical = true;
         },
         {6200, 0, 0, 0, 0, 0, 0}},
        {"magical critical doubles M after the skill",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).role = NPC_ZHU2;
             attacks(actorOf(b), 0, 100);
             a.magicalCritical = a.skill = true;
         },
         {0, 1200, 0, 0, 0, 0, 0}},
        {"HOU with two stacks: 1.48",
         [](Battle& b, ActionRecord&) {
             attacks(actorOf(b), 100, 100, 100);
             actorOf(b).auras = AURA_HOU;
             actorOf(b).houStack = 2;
         },
         {148, 148, 148, 0, 0, 0, 0},
         [](const Battle& b) {
             // The actor's HOU stacks are spent by the hit, and the target, without HOU, holds
             // none.
             EXPECT_EQ(b.side[0].houStack, 0);
             EXPECT_EQ(b.side[1].houStack, 0);
         }},
        {"a target with HOU counts the hit",
         [](Battle& b, ActionRecord&) {
             attacks(actorOf(b), 100, 0);
             actorOf(b).houStack = 2;
             targetOf(b).auras = AURA_HOU;
             targetOf(b).houStack = 1;
         },
         {100, 0, 0, 0, 0, 0, 0},
         [](const Battle& b) {
             EXPECT_EQ(b.side[0].houStack, 2);
             EXPECT_EQ(b.side[1].houStack, 2);
         }},
        {"the damage bonuses",
         [](Battle& b, ActionRecord&) {
             attacks(actorOf(b), 100, 100);
             actorOf(b).patkPct = 10;
             actorOf(b).matkPct = -50;
         },
         {110, 50, 0, 0, 0, 0, 0}},
    });
}

// The fighter's maximum HP is 1000: FEI's 180 is 18% of it. XIAO takes 1.5% of 1000 + 2000 = 45.
// WU adds nothing on action 15 and 150 on action 16.
TEST(ComposeDamage, Auras) {
    runComposeCases({
        {"XIAO takes 1.5% of the target's maxima",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_XIAO;
             targetOf(b).maxShield = 2000;
         },
         {0, 0, 45, 0, 0, 0, 0}},
        {"FEI adds 18% of the actor's Max HP",
         [](Battle& b, ActionRecord&) { actorOf(b).auras = AURA_FEI; },
         {180, 0, 0, 0, 0, 0, 0}},
        {"WU sleeps through the 15th action",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_WU;
             attacks(actorOf(b), 600, 400);
             b.actionNumber = 15;
         },
         {600, 400, 0, 0, 0, 0, 0}},
        {"WU wakes at the 16th",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_WU;
             attacks(actorOf(b), 600, 400);
             b.actionNumber = 16;
         },
         {600, 400, 150, 0, 0, 0, 0}},
    });
}

// Role effects that apply on every action, skill or not. roleState is each role's counter: AI and
// MENG stacks, WU growth, MIN immunity, WEI guard.
TEST(ComposeDamage, RolesAtEveryAction) {
    runComposeCases({
        {"AI without DAGGER: 450 for an attack of 1000",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_AI;
             attacks(actorOf(b), 600, 400);
         },
         {600, 400, 450, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, 1); }},
        {"AI with DAGGER grows with its stacks",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_AI;
             actorOf(b).mysteryGears = MYST_DAGGER;
             attacks(actorOf(b), 600, 400);
         },
         {600, 400, 585, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, 2); }},
        {"MENG's stacks feed its magic and slow the target",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_MENG;
             actorOf(b).maxShield = 1000;
             attacks(actorOf(b), 0, 100);
         },
         {0, 160, 0, 0, 0, 0, 0},
         [](const Battle& b) {
             EXPECT_EQ(b.side[0].roleState, 2);
             EXPECT_EQ(b.side[1].speedCutPct, 1);
         }},
        {"YI strikes the magical side of a target with the higher physical defence",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_YI;
             attacks(actorOf(b), 100, 100);
             targetOf(b).pdef = 50;
             targetOf(b).mdefAdd = 10;
         },
         {100, 380, 0, 0, 0, 0, 0}},
        {"YI strikes physically otherwise",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_YI;
             attacks(actorOf(b), 100, 100);
             targetOf(b).pdef = 50;
             targetOf(b).mdef = 50;
         },
         {380, 100, 0, 0, 0, 0, 0}},
        {"WU with RING adds a fifth of its growth and 100",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_WU;
             actorOf(b).mysteryGears = MYST_RING;
             actorOf(b).roleState = 400;
             attacks(actorOf(b), 10, 20);
         },
         {110, 120, 0, 0, 0, 0, 0}},
        {"WU without RING",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_WU;
             actorOf(b).roleState = 400;
             attacks(actorOf(b), 10, 20);
         },
         {10, 20, 0, 0, 0, 0, 0}},
        {"XI below half HP adds what it has lost",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_XI;
             actorOf(b).hp = 400;
             attacks(actorOf(b), 100, 0);
         },
         {700, 0, 0, 0, 0, 0, 0}},
        {"XI at half HP does not",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_XI;
             actorOf(b).hp = 500;
             attacks(actorOf(b), 100, 0);
         },
         {100, 0, 0, 0, 0, 0, 0}},
        {"MIN's action ends its immunity",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_MIN;
             actorOf(b).roleState = 3;
         },
         {0, 0, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, 0); }},
        {"MIN keeps its skill's immunity",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_MIN;
             actorOf(b).roleState = -2;
         },
         {0, 0, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, -2); }},
        {"WEI adds 7/50 of the target's total and keeps 3/10 of its magic",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_WEI;
             attacks(actorOf(b), 100, 100);
             targetOf(b).maxShield = 500;
         },
         {310, 30, 0, 0, 0, 0, 0}},
        {"a WEI still on guard strikes 1.4 times as hard",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_WEI;
             actorOf(b).roleState = 1;
             attacks(actorOf(b), 100, 100);
             targetOf(b).maxShield = 500;
         },
         {434, 30, 0, 0, 0, 0, 0}},
    });
}

// Composition caps the target's speed cut before anything else. A cut of 95 on an NPC_MU2 falls to
// 80, and ROLE_YI's positive cuts clear to 0. Negative cuts are left as they are.
TEST(ComposeDamage, TargetSpeedCutsAreCappedWhenTheActionStarts) {
    struct Case {
        int role, cut, expected;
    } cases[] = {{NPC_MU2, 95, 80}, {NPC_MU2, 80, 80}, {NPC_MU2, -20, -20},
                 {ROLE_YI, 30, 0},  {ROLE_YI, 95, 0},  {ROLE_YI, -10, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.cut);
        BStat target = fighter(c.role);
        target.speedCutPct = c.cut;
        int seed = 1;
        Battle battle = rawBattle(fighter(), target, &seed);
        ActionRecord action{};
        composeDamage(battle, 0, action);
        EXPECT_EQ(battle.side[1].speedCutPct, c.expected);
    }
}

TEST(ComposeDamage, Skills) {
    // Builds a setup that gives the actor a role and forces a skill, then runs the optional extra
    // setup. A null extra runs nothing.
    auto skill = [](int role, std::function<void(Battle&)> more) {
        return [role, more](Battle& b, ActionRecord& a) {
            actorOf(b).role = role;
            a.skill = true;
            if (more) more(b);
        };
    };
    // Static storage lets the captureless lambdas below call it without capturing it.
    static const auto attack100 = [](Battle& b) { attacks(actorOf(b), 100, 100); };
    runComposeCases({
        {"MU", skill(NPC_MU, attack100), {400, 100, 0, 100, 0, 0, 0}},
        {"ZHU",
         skill(NPC_ZHU, attack100),
         {100, 200, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[1].speedCutPct, 20); }},
        {"DENG",
         skill(NPC_DENG, [](Battle& b) { actorOf(b).shield = actorOf(b).maxShield = 505; }),
         {0, 151, 0, 0, 50, 0, 0}},
        {"SHOU", skill(NPC_SHOU, attack100), {300, 100, 0, 300, 0, 0, 0}},
        {"MU2", skill(NPC_MU2, attack100), {600, 100, 0, 0, 0, 0, 0}},
        {"YU2", skill(NPC_YU2, attack100), {600, 100, 0, 0, 0, 0, 0}},
        {"ZHU2", skill(NPC_ZHU2, attack100), {100, 600, 0, 0, 0, 0, 0}},
        {"DENG2", skill(NPC_DENG2, [](Battle& b) { actorOf(b).maxShield = 1000; }), {0, 400, 0, 0, 0, 0, 0}},
        {"SHOU2", skill(NPC_SHOU2, attack100), {500, 100, 0, 0, 0, 0, 0}},
        {"HAO2", skill(NPC_HAO2, nullptr), {400, 0, 0, 0, 0, 0, 0}},
        {"LIU", skill(NPC_LIU, nullptr), {400, 0, 0, 0, 0, 0, 0}},
        {"MO with a magical lead",
         skill(ROLE_MO,
               [](Battle& b) {
                   attacks(actorOf(b), 0, 2000);
                   actorOf(b).maxShield = 1000;
                   targetOf(b).matk = 500;
               }),
         {0, 5100, 0, 0, 0, 0, 0}},
        {"MO with WAND",
         skill(ROLE_MO,
               [](Battle& b) {
                   attacks(actorOf(b), 0, 2000);
                   actorOf(b).maxShield = 1000;
                   actorOf(b).mysteryGears = MYST_WAND;
                   targetOf(b).matk = 500;
               }),
         {0, 6960, 0, 0, 0, 0, 0}},
        {"MO's lead counts up to 7000",
         skill(ROLE_MO, [](Battle& b) { attacks(actorOf(b), 0, 10000); }),
         {0, 58000, 0, 0, 0, 0, 0}},
        {"MO without a lead",
         skill(ROLE_MO,
               [](Battle& b) {
                   attacks(actorOf(b), 0, 100);
                   targetOf(b).matk = 200;
               }),
         {0, 160, 0, 0, 0, 0, 0}},
        {"LIN", skill(ROLE_LIN, attack100), {400, 100, 0, 300, 300, 0, 0}},
        {"AI spends its stacks",
         skill(ROLE_AI,
               [](Battle& b) {
                   attacks(actorOf(b), 600, 400);
                   actorOf(b).roleState = 4;
               }),
         {600, 400, 1100, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, 0); }},
        {"MENG",
         skill(ROLE_MENG,
               [](Battle& b) {
                   attacks(actorOf(b), 0, 100);
                   actorOf(b).maxShield = 1000;
               }),
         {0, 340, 0, 0, 0, 0, 0},
         [](const Battle& b) {
             EXPECT_EQ(b.side[0].roleState, 9);
             EXPECT_EQ(b.side[1].speedCutPct, 5);
         }},
        {"MENG's slow stops at 100",
         skill(ROLE_MENG,
               [](Battle& b) {
                   actorOf(b).roleState = 40;
                   targetOf(b).speedCutPct = 90;
               }),
         {0, 0, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[1].speedCutPct, 100); }},
        {"WEI raises its guard",
         skill(ROLE_WEI,
               [](Battle& b) {
                   attack100(b);
                   targetOf(b).maxShield = 500;
               }),
         {434, 30, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, 1); }},
        {"YI heals by the larger of the target's shield and HP",
         skill(ROLE_YI, [](Battle& b) { targetOf(b).shield = 2000; }),
         {0, 0, 300, 300, 0, 0, 0}},
        {"MING turns its lost HP into magic and healing",
         skill(ROLE_MING,
               [](Battle& b) {
                   attack100(b);
                   actorOf(b).hp = 600;
               }),
         {100, 500, 0, 400, 0, 0, 0}},
        {"MIN picks its immunity",
         [](Battle& b, ActionRecord& a) {
             actorOf(b).role = ROLE_MIN;
             a.skill = true;
             a.minSkillType = MIN_SKILL_MAGICAL;
         },
         {0, 0, 0, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_EQ(b.side[0].roleState, -2); }},
        {"WU adds its growth",
         skill(ROLE_WU, [](Battle& b) { actorOf(b).roleState = 400; }),
         {500, 500, 0, 0, 0, 0, 0}},
        {"XI by its lost share",
         skill(ROLE_XI,
               [](Battle& b) {
                   attacks(actorOf(b), 100, 0);
                   actorOf(b).hp = 800;
               }),
         {460, 0, 0, 0, 0, 0, 0}},
        {"XI's blow is absolute when the target is nearly down",
         skill(ROLE_XI,
               [](Battle& b) {
                   attacks(actorOf(b), 100, 0);
                   actorOf(b).hp = 800;
                   targetOf(b).hp = 99;
               }),
         {100, 0, 360, 0, 0, 0, 0}},
        {"XI's blow is absolute when XI is nearly down",
         skill(ROLE_XI,
               [](Battle& b) {
                   attacks(actorOf(b), 100, 0);
                   actorOf(b).hp = 99;
               }),
         {100 + 901, 0, 570, 0, 0, 0, 0}},
        {"XI without Max HP loses nothing",
         skill(ROLE_XI,
               [](Battle& b) {
                   attacks(actorOf(b), 100, 0);
                   actorOf(b).hp = actorOf(b).maxHp = 0;
               }),
         {400, 0, 0, 0, 0, 0, 0}},
        {"XIA by the target's magical defence",
         skill(ROLE_XIA,
               [](Battle& b) {
                   attack100(b);
                   targetOf(b).mdef = 1400;
                   targetOf(b).mdefAdd = 100;
               }),
         {100, 600, 0, 0, 0, 0, 0}},
        {"XIA's bonus stops at 200%",
         skill(ROLE_XIA,
               [](Battle& b) {
                   attack100(b);
                   targetOf(b).mdef = 5000;
               }),
         {100, 700, 0, 0, 0, 0, 0}},
        {"a role code without a skill", skill(15, attack100), {100, 100, 0, 0, 0, 0, 0}},
    });
}

// Reflection starts from 0.7 M + P + A. For 200, 100 and 50 that is 320, and 30% of it is 96. DI
// lets two fifths through: 38.4 truncates to 38. An actor MING adds two fifths of a reflection of
// 35 to its magic: 100 + 14 = 114. A target MING returns two fifths of P and M: 80 and 40.
TEST(ComposeReflection, ReflectionAndLastModifiers) {
    // Captured by reference into the case lambdas below. It lives until runComposeCases returns.
    auto hit = [](Battle& b) { attacks(actorOf(b), 200, 100, 50); };
    runComposeCases({
        {"30% of 0.7 M + P + A",
         [&](Battle& b, ActionRecord&) {
             hit(b);
             targetOf(b).reflect = 30;
         },
         {200, 100, 50, 0, 0, 96, 0}},
        {"DI lets two fifths through",
         [&](Battle& b, ActionRecord&) {
             hit(b);
             targetOf(b).reflect = 30;
             actorOf(b).auras = AURA_DI;
         },
         {200, 100, 50, 0, 0, 38, 0}},
        {"a target MO burns with its shield",
         [](Battle& b, ActionRecord&) {
             targetOf(b).role = ROLE_MO;
             targetOf(b).maxShield = 1000;
             targetOf(b).matkPct = 20;
         },
         {0, 0, 0, 0, 0, 144, 0}},
        {"an actor MING adds two fifths of the reflection to its magic",
         [](Battle& b, ActionRecord&) {
             actorOf(b).role = ROLE_MING;
             attacks(actorOf(b), 0, 100);
             targetOf(b).reflect = 50;
         },
         {0, 114, 0, 0, 0, 35, 0}},
        {"a target MING reflects two fifths of P and M",
         [](Battle& b, ActionRecord&) {
             targetOf(b).role = ROLE_MING;
             attacks(actorOf(b), 200, 100);
         },
         {200, 100, 0, 0, 0, 40, 80}},
        {"CAPE turns half of P into M",
         [](Battle& b, ActionRecord&) {
             targetOf(b).mysteryGears = MYST_CAPE;
             attacks(actorOf(b), 101, 0);
         },
         {51, 50, 0, 0, 0, 0, 0}},
        {"an actor with DIAN deals 70% of P and M",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_DIAN;
             attacks(actorOf(b), 100, 101, 100);
         },
         {70, 70, 100, 0, 0, 0, 0}},
        {"a target with DIAN reflects 70%",
         [](Battle& b, ActionRecord&) {
             targetOf(b).auras = AURA_DIAN;
             targetOf(b).role = ROLE_MING;
             targetOf(b).reflect = 100;
             attacks(actorOf(b), 100, 0);
         },
         {100, 0, 0, 0, 0, 70, 28}},
        {"ZI's first hit",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_ZI;
             attacks(actorOf(b), 100, 100, 100);
         },
         {150, 150, 150, 0, 0, 0, 0},
         [](const Battle& b) { EXPECT_TRUE(b.side[0].firstHitDone); }},
        {"ZI's later hits",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_ZI;
             actorOf(b).firstHitDone = true;
             attacks(actorOf(b), 100, 100, 100);
         },
         {90, 90, 90, 0, 0, 0, 0}},
        {"ZI's factor comes after the reflection is taken",
         [](Battle& b, ActionRecord&) {
             actorOf(b).auras = AURA_ZI;
             attacks(actorOf(b), 100, 0);
             targetOf(b).reflect = 100;
         },
         {150, 0, 0, 0, 0, 100, 0}},
    });
}

}  // namespace
