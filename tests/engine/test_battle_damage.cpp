// Applying an action: defence rates, shields, immunities, life steal, healing, regeneration, the final
// update and the round line.
#include <gtest/gtest.h>

#include "engine/damage.h"
#include "tests/engine/test_battle_fixtures.h"
#include "tests/support/capture.h"

namespace {

// ---- Defence rate ---------------------------------------------------------------------------------

TEST(DefenceRate, Cases) {
    // Each case names itself and sets up the receiver and the dealer from fresh fighters. It then
    // gives the magical, direct and critical flags passed to defenceRate, and the rate it must
    // return.
    struct Case {
        const char* name;
        // The receiver comes first and the dealer second. A lambda that ignores one side leaves
        // that fighter exactly as fighter() built it.
        std::function<void(BStat& receiver, BStat& dealer)> setup;
        // direct is false in the cases about reflected damage. That is how those cases test rules
        // that apply only to a blow dealt straight at the receiver.
        bool magical, direct, critical;
        int expected;
    } cases[] = {
        {"no defence against a flat breach", [](BStat&, BStat& d) { d.pbrcAdd = 10; }, false, true, false,
         -30},
        {"ZHI turns a negative rate into 0",
         [](BStat& r, BStat& d) {
             // This is the same flat breach as the previous case, which alone yields -30; ZHI
             // lifts that negative result to 0.
             r.auras = AURA_ZHI;
             d.pbrcAdd = 10;
         },
         false, true, false, 0},
        {"no defence and no breach", [](BStat&, BStat&) {}, false, true, false, 0},
        {"defence 99", [](BStat& r, BStat&) { r.pdef = 99; }, false, true, false, 9},
        {"defence 500", [](BStat& r, BStat&) { r.pdef = 450, r.pdefAdd = 50; }, false, true, false, 50},
        {"defence 1000 is capped at 75", [](BStat& r, BStat&) { r.pdef = 1000; }, false, true, false, 75},
        {"SHENG caps at 80",
         [](BStat& r, BStat&) {
             // With defence 1000 the plain cap of 75 would apply; SHENG raises that cap to 80.
             r.pdef = 1000;
             r.auras = AURA_SHENG;
         },
         false, true, false, 80},
        {"a breach of 50%",
         [](BStat& r, BStat& d) {
             // Halving 1000 leaves 500, which gives the same rate of 50 as the plain "defence 500"
             // case.
             r.pdef = 1000;
             d.pbrcPct = 50;
         },
         false, true, false, 50},
        {"rounded down below zero: -50 / 100 is -1",
         [](BStat& r, BStat& d) {
             r.pdef = 1;
             d.pbrcPct = 150;
         },
         false, true, false, -30},
        {"negative defence", [](BStat& r, BStat&) { r.pdef = -100; }, false, true, false, -30},
        {"amulet PDEF",
         [](BStat& r, BStat&) {
             // The amulet adds 10% to 400. The expected 44 matches a defence of 440, read against
             // 99 giving 9 and 500 giving 50.
             r.pdef = 400;
             r.amulet[AMUL_PDEF] = 10;
         },
         false, true, false, 44},
        {"HONG raises a low breach to 40",
         [](BStat& r, BStat& d) {
             // HONG lifts the 20% breach to 40%, so 1000 keeps 600 and the rate is 60.
             r.pdef = 1000;
             d.auras = AURA_HONG;
             d.level = 100;
             d.pbrcPct = 20;
         },
         false, true, false, 60},
        {"HONG adds half the level to a high breach",
         [](BStat& r, BStat& d) {
             r.pdef = 1000;
             d.auras = AURA_HONG;
             d.level = 100;
             d.pbrcPct = 60;
         },
         false, true, false, 35},
        {"HONG does nothing for reflected damage",
         [](BStat& r, BStat& d) {
             // The HONG dealer is the same as in the low-breach case, but direct is false. The
             // breach stays at 20%, so 500 keeps 400 and the rate is 40.
             r.pdef = 500;
             d.auras = AURA_HONG;
             d.level = 100;
             d.pbrcPct = 20;
         },
         false, false, false, 40},
        {"DUNH cuts the breach and the critical breach each",
         [](BStat& r, BStat& d) {
             r.pdef = 1000;
             r.auras = AURA_DUNH;
             d.pbrcPct = 50;
             d.crtBrcPct = 30;
         },
         false, true, true, 49},
        {"critical breach on a critical blow",
         [](BStat& r, BStat& d) {
             // The critical flag makes the 30% critical breach count, so 500 keeps 350 and the
             // rate is 35. The next two cases drop either the critical or the direct flag and get
             // the unbroken 50.
             r.pdef = 500;
             d.crtBrcPct = 30;
         },
         false, true, true, 35},
        {"no critical breach without a critical",
         [](BStat& r, BStat& d) {
             r.pdef = 500;
             d.crtBrcPct = 30;
         },
         false, true, false, 50},
        {"no critical breach for reflected damage",
         [](BStat& r, BStat& d) {
             r.pdef = 500;
             d.crtBrcPct = 30;
         },
         false, false, true, 50},
        {"magic meets the magical defence and amulet MDEF",
         [](BStat& r, BStat& d) {
             // Only the magical side counts here. 400 raised 10% by MDEF is 440, and the flat 40
             // magical breach leaves 400, so the rate is 40. The physical defence, its amulet and
             // the 90% physical breach play no part.
             r.pdef = 1000;
             r.mdef = 400;
             r.amulet[AMUL_MDEF] = 10;
             r.amulet[AMUL_PDEF] = 50;
             d.pbrcPct = 90;
             d.mbrcAdd = 40;
         },
         true, true, false, 40},
        {"BO pierces magic at full HP",
         [](BStat& r, BStat& d) {
             r.mdef = 500;
             // fighter() starts at full HP, so BO's bonus applies here. A later case sets the
             // dealer's hp to 999, and BO then does nothing.
             d.auras = AURA_BO;
         },
         true, true, false, 34},
        {"BO's bonus holds for reflected magic too",
         [](BStat& r, BStat& d) {
             r.mdef = 500;
             d.auras = AURA_BO;
         },
         true, false, false, 34},
        {"BO does nothing once hurt",
         [](BStat& r, BStat& d) {
             r.mdef = 500;
             d.auras = AURA_BO;
             d.hp = 999;
         },
         true, true, false, 50},
        {"BO does nothing for physical damage",
         [](BStat& r, BStat& d) {
             r.pdef = 500;
             d.auras = AURA_BO;
         },
         false, true, false, 50},
    };
    // SCOPED_TRACE labels any failure with the case name, since all cases share one EXPECT_EQ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fighters for every case keep one case's setup from leaking into the next.
        BStat receiver = fighter(), dealer = fighter();
        c.setup(receiver, dealer);
        EXPECT_EQ(defenceRate(receiver, dealer, c.magical, c.direct, c.critical), c.expected);
    }
}

// This test checks the line defenceRate prints to stdout. ScopedSetting turns the global debug
// flag on only for this test's scope.
TEST(DefenceRate, DebugLine) {
    ScopedSetting<bool> on(debug, true);
    BStat receiver = fighter(), dealer = fighter();
    receiver.pdef = 1000;
    receiver.amulet[AMUL_PDEF] = 10;
    receiver.auras = AURA_DUNH;
    dealer.auras = AURA_HONG;
    dealer.level = 101;
    dealer.pbrcPct = 50;
    dealer.pbrcAdd = 7;
    // brc = trunc(50 * 0.65) = 32; t = 78 * 1000 / 100 - (7 + 50) = 723.
    EXPECT_EQ(captureStdout([&] { defenceRate(receiver, dealer, false, true, false); }),
              "DefRate: def=1000(+10%) brc=32%+57 dr=72 dunh=true zhi=false hongA=50\n");
    // The second call is magical and reflected, with ZHI in place of DUNH. The line then reports a
    // defence and breach of 0 and a hongA of -1, where the direct physical call reported HONG's
    // 50.
    receiver.auras = AURA_ZHI;
    EXPECT_EQ(captureStdout([&] { defenceRate(receiver, dealer, true, false, false); }),
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=true hongA=-1\n");
}

// ---- Application ----------------------------------------------------------------------------------

// One side after the action: its tally and its hp and shield.
struct After {
    // The first four values are read from the action's tally for that side. The last two are read
    // from the battle's fighter after applyAction.
    int hpDamage, shieldDamage, hpHeal, shieldHeal, hp, shield;
};

// setup may change both fighters and the record before applyAction, and side 0 always acts. target
// and actor hold the expected states, and also is an optional extra check run after both.
struct ApplyCase {
    const char* name;
    std::function<void(Battle&, ActionRecord&)> setup;  // side 0 acts
    After target;
    After actor;
    std::function<void(const Battle&, const ActionRecord&)> also = nullptr;
};

// side 1 is checked as the target and side 0 as the actor, matching runApplyCases. Each check
// compares the action's tally with the fighter's final hp and shield.
void expectAfter(const Battle& battle, const ActionRecord& action, int side, const After& e) {
    SCOPED_TRACE(side == 0 ? "actor" : "target");
    const SideTally& d = action.side[side];
    EXPECT_EQ(d.hpDamage, e.hpDamage);
    EXPECT_EQ(d.shieldDamage, e.shieldDamage);
    EXPECT_EQ(d.hpHeal, e.hpHeal);
    EXPECT_EQ(d.shieldHeal, e.shieldHeal);
    EXPECT_EQ(battle.side[side].hp, e.hp);
    EXPECT_EQ(battle.side[side].shield, e.shield);
}

// Each case runs on a new battle of two default fighters. The order is setup, then applyAction for
// side 0, then the target's and the actor's expectations, then any extra check.
void runApplyCases(const std::vector<ApplyCase>& cases) {
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // rawBattle gets the address of a seed reset to 1 for every case, so each case starts from
        // the same battle whatever ran before.
        int seed = 1;
        Battle battle = rawBattle(fighter(), fighter(), &seed);
        ActionRecord action{};
        c.setup(battle, action);
        applyAction(battle, 0, action);
        expectAfter(battle, action, 1, c.target);
        expectAfter(battle, action, 0, c.actor);
        if (c.also) c.also(battle, action);
    }
}

BStat& actorOf(Battle& b) {
    return b.side[0];
}
BStat& targetOf(Battle& b) {
    return b.side[1];
}
// The actor's outgoing blow is written into its own tally, side 0. The cases expect these amounts
// to land on the target.
void blow(ActionRecord& a, int p, int m, int abs) {
    a.side[0].physical = p;
    a.side[0].magical = m;
    a.side[0].absolute = abs;
}
// Current and maximum are both set, so the shield starts full. Cases that need a partly filled
// shield overwrite shield afterwards.
void shield(BStat& s, int value) {
    s.shield = s.maxShield = value;
}

// This is a fighter nothing touched: no tallies, the 1000 HP that fighter() starts with, and no
// shield.
const After kUntouched = {0, 0, 0, 0, 1000, 0};

TEST(ApplyAction, DefenceAndShields) {
    runApplyCases({
        {"each kind onto HP",
         [](Battle&, ActionRecord& a) { blow(a, 100, 200, 300); },
         {600, 0, 0, 0, 400, 0},
         kUntouched},
        {"a rate of -30 adds 30% on HP",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 0);
             // A breach of 10 against no defence gives the -30 rate from the DefenceRate cases.
             // 100 physical and 100 magical then each land as 130, 260 in all.
             actorOf(b).pbrcAdd = actorOf(b).mbrcAdd = 10;
         },
         {260, 0, 0, 0, 740, 0},
         kUntouched},
        {"a rate of -30 adds 30% on the shield",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 100, 0);
             actorOf(b).mbrcAdd = 10;
             // The rate of -30 raises the 100 magic to 130 on the shield, and HP is untouched.
             shield(targetOf(b), 1000);
         },
         {0, 130, 0, 0, 1000, 870},
         kUntouched},
        {"a rate of 75: the shield takes 62.5%",
         [](Battle& b, ActionRecord& a) {
             // At rate 75, magic on a shield keeps 62.5%, so 100 becomes 62 after truncation. On
             // HP, in the next case, the same rate keeps only 25%.
             blow(a, 0, 100, 0);
             targetOf(b).mdef = 1000;
             shield(targetOf(b), 1000);
         },
         {0, 62, 0, 0, 1000, 938},
         kUntouched},
        {"a rate of 75: HP takes 25%",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             targetOf(b).pdef = 1000;
         },
         {25, 0, 0, 0, 975, 0},
         kUntouched},
        {"a standing shield takes physical damage at 150%",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             // A standing shield turns 100 physical into 150; DUN in the next case makes it 125.
             shield(targetOf(b), 1000);
         },
         {0, 150, 0, 0, 1000, 850},
         kUntouched},
        {"at 125% with DUN",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             shield(targetOf(b), 1000);
             targetOf(b).auras = AURA_DUN;
         },
         {0, 125, 0, 0, 1000, 875},
         kUntouched},
        {"physical damage on the shield with the rate 75",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             // Both factors apply together: 100 × 1.5 × 0.625 = 93.75, which truncates to 93.
             targetOf(b).pdef = 1000;
             shield(targetOf(b), 1000);
         },
         {0, 93, 0, 0, 1000, 907},
         kUntouched},
        {"magic takes the shield once, then physical and absolute damage",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 100);
             // The 1000 shield never breaks, so it takes 100 magic, 150 physical and 100 absolute,
             // 350 in all.
             shield(targetOf(b), 1000);
         },
         {0, 350, 0, 0, 1000, 650},
         kUntouched},
        {"absolute damage fills what is left of the shield",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 0, 100);
             // The shield absorbs 60 of the 100 absolute and the other 40 go to HP.
             shield(targetOf(b), 60);
         },
         {40, 60, 0, 0, 960, 0},
         kUntouched},
        {"absolute damage meets no defence and no reduction",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 0, 100);
             targetOf(b).pdef = targetOf(b).mdef = 1000;
             targetOf(b).pdr = targetOf(b).mdr = 50;
         },
         {100, 0, 0, 0, 900, 0},
         kUntouched},
        {"magic using up the shield exactly leaves it standing at 0",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 0);
             shield(targetOf(b), 100);
             targetOf(b).pdr = 10;
         },
         // P meets the empty shield: 150 - 10 = 140 breaks through as trunc(140 / 1.5) = 93, less 10 again.
         {83, 100, 0, 0, 917, 0},
         kUntouched},
        {"a shield broken by magic lets P straight onto HP",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 100);
             // 100 magic against a 50 shield breaks it and leaves 50 for HP. Physical then lands
             // on HP directly, less the 10 reduction, for 90, and absolute adds 100, making 240.
             shield(targetOf(b), 50);
             targetOf(b).pdr = 10;
         },
         {50 + 90 + 100, 50, 0, 0, 760, 0},
         kUntouched},
        {"a break takes the damage reduction twice",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 300, 0);
             shield(targetOf(b), 100);
             // The 20 reduction first turns 300 into 280 on the shield. The 180 left after the 100
             // shield is reduced again, to 160. The DebugLines test prints these same steps.
             targetOf(b).mdr = 20;
         },
         {160, 100, 0, 0, 840, 0},
         kUntouched},
        {"a physical break is divided back by both factors",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             targetOf(b).pdef = 500;
             shield(targetOf(b), 50);
         },
         // s = trunc(100 * 1.5 * 0.75) = 112; (112 - 50) / 0.75 / 1.5 = 55.1; trunc(55 * 0.5) = 27.
         {27, 50, 0, 0, 973, 0},
         kUntouched},
        {"a reduction larger than the blow deals nothing",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 0);
             // A reduction of 200 against 100 leaves no damage, and nothing negative is tallied:
             // HP stays at 1000.
             targetOf(b).pdr = targetOf(b).mdr = 200;
         },
         {0, 0, 0, 0, 1000, 0},
         kUntouched},
        {"a negative reduction reaches HP behind a standing shield",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 100, 0);
             shield(targetOf(b), 1000);
             // The -5 reduction adds 5. The shield takes 105, and another 5 reach HP although the
             // shield still holds 895.
             targetOf(b).mdr = -5;
         },
         {5, 105, 0, 0, 995, 895},
         kUntouched},
    });
}

TEST(ApplyAction, ImmunitiesGuardsAndCaps) {
    // This builds a setup where a MIN target in the given roleState takes 100 physical, 200
    // magical and 400 absolute. By the expectations, a positive state blocks all of it and counts
    // down by one. -1, -2 and -3 block physical, magical and absolute damage and keep their value,
    // and 0 blocks nothing.
    auto min = [](int state) {
        return [state](Battle& b, ActionRecord& a) {
            blow(a, 100, 200, 400);
            targetOf(b).role = ROLE_MIN;
            targetOf(b).roleState = state;
        };
    };
    // This is the extra check: the target's roleState after the action.
    auto roleStateIs = [](int state) {
        return [state](const Battle& b, const ActionRecord&) { EXPECT_EQ(b.side[1].roleState, state); };
    };
    runApplyCases({
        {"MIN's starting immunity", min(3), {0, 0, 0, 0, 1000, 0}, kUntouched, roleStateIs(2)},
        {"MIN's last immune action", min(1), {0, 0, 0, 0, 1000, 0}, kUntouched, roleStateIs(0)},
        {"MIN immune to physical damage", min(-1), {600, 0, 0, 0, 400, 0}, kUntouched, roleStateIs(-1)},
        {"MIN immune to magic", min(-2), {500, 0, 0, 0, 500, 0}, kUntouched, roleStateIs(-2)},
        {"MIN immune to absolute damage", min(-3), {300, 0, 0, 0, 700, 0}, kUntouched, roleStateIs(-3)},
        {"MIN without immunity", min(0), {700, 0, 0, 0, 300, 0}, kUntouched, roleStateIs(0)},
        {"WEI's guard takes a tenth of each part, once",
         [](Battle& b, ActionRecord& a) {
             // The guard takes a tenth of each part, truncated: 10 + 20 + 40 = 70. The magical
             // tenth is 20.9, truncated to 20.
             blow(a, 100, 209, 400);
             targetOf(b).role = ROLE_WEI;
             targetOf(b).roleState = 1;
         },
         {70, 0, 0, 0, 930, 0},
         kUntouched,
         roleStateIs(0)},
        {"WEI's guard ends even when nothing lands",
         [](Battle& b, ActionRecord&) {
             // No blow is dealt at all, yet the guard's state still drops from 1 to 0.
             targetOf(b).role = ROLE_WEI;
             targetOf(b).roleState = 1;
         },
         kUntouched, kUntouched, roleStateIs(0)},
        {"JUE",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 100, 100);
             targetOf(b).auras = AURA_JUE;
         },
         {230, 0, 0, 0, 770, 0},
         kUntouched},
        {"DI: at most 30% of Max HP",
         [](Battle& b, ActionRecord& a) {
             // 30% of the default 1000 Max HP is 300, so 500 physical is cut to 300.
             blow(a, 500, 0, 0);
             targetOf(b).auras = AURA_DI;
         },
         {300, 0, 0, 0, 700, 0},
         kUntouched},
        {"DI: at most 30% of Max Shield",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 500, 0);
             shield(targetOf(b), 1000);
             targetOf(b).auras = AURA_DI;
         },
         {0, 300, 0, 0, 1000, 700},
         kUntouched},
        {"DI with a Max HP of 3 still loses 1",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 0, 100);
             // 30% of 3 truncates to 0, yet one HP is still lost.
             targetOf(b).hp = targetOf(b).maxHp = 3;
             targetOf(b).auras = AURA_DI;
         },
         {1, 0, 0, 0, 2, 0},
         kUntouched},
        {"DI caps reflected damage too",
         [](Battle& b, ActionRecord& a) {
             // 900 reflected magic meets an actor with DI and is cut to 300, while the target
             // stays untouched.
             a.mr = 900;
             actorOf(b).auras = AURA_DI;
         },
         kUntouched,
         {300, 0, 0, 0, 700, 0}},
    });
}

TEST(ApplyAction, Reflection) {
    runApplyCases({
        {"MR onto the actor's HP",
         [](Battle&, ActionRecord& a) { a.mr = 100; },
         kUntouched,
         {100, 0, 0, 0, 900, 0},
         [](const Battle&, const ActionRecord& a) { EXPECT_EQ(a.side[1].magical, 100); }},
        {"MR meets the actor's magical defence",
         [](Battle& b, ActionRecord& a) {
             a.mr = 100;
             // A magical defence of 500 halves the reflected 100.
             actorOf(b).mdef = 500;
         },
         kUntouched,
         {50, 0, 0, 0, 950, 0}},
        {"the target's breach counts, its critical breach does not",
         [](Battle& b, ActionRecord& a) {
             a.mr = 100;
             // The target's 50% magical breach leaves 250 of the actor's 500, so 100 lands as 75.
             // The critical flag brings in no critical breach, just as in the reflected
             // DefenceRate case.
             a.critical = true;
             actorOf(b).mdef = 500;
             targetOf(b).mbrcPct = 50;
             targetOf(b).crtBrcPct = 50;
         },
         kUntouched,
         {75, 0, 0, 0, 925, 0}},
        {"MR onto the actor's shield",
         [](Battle& b, ActionRecord& a) {
             a.mr = 100;
             shield(actorOf(b), 1000);
         },
         kUntouched,
         {0, 100, 0, 0, 1000, 900}},
        {"PR onto a standing shield at 150%",
         [](Battle& b, ActionRecord& a) {
             // Reflected physical hits a standing shield at 150%, as a direct blow does. The
             // target's tally records the reflected 100 unscaled.
             a.pr = 100;
             shield(actorOf(b), 1000);
         },
         kUntouched,
         {0, 150, 0, 0, 1000, 850},
         [](const Battle&, const ActionRecord& a) { EXPECT_EQ(a.side[1].physical, 100); }},
        {"the actor's shield stands against the reflection even when the target's broke",
         [](Battle& b, ActionRecord& a) {
             // The target's 100 shield breaks under 500 magic, and 400 reach its HP. The actor's
             // own full shield still takes the 150 reflected physical.
             blow(a, 0, 500, 0);
             shield(targetOf(b), 100);
             a.pr = 100;
             shield(actorOf(b), 1000);
         },
         {400, 100, 0, 0, 600, 0},
         {0, 150, 0, 0, 1000, 850}},
        {"MR breaking the actor's shield leaves PR for HP",
         [](Battle& b, ActionRecord& a) {
             // 150 reflected magic takes the 100 shield and leaves 50 for HP. Reflected physical
             // then goes straight to HP, making 150 in all.
             a.mr = 150;
             a.pr = 100;
             shield(actorOf(b), 100);
         },
         kUntouched,
         {150, 100, 0, 0, 850, 0}},
        {"an actor with JUE: the round line shows the full reflection",
         [](Battle& b, ActionRecord& a) {
             // JUE cuts the 200 landing on the actor to 160. The target's tally keeps the full 100
             // and 100, which is what the round line shows.
             a.mr = 100;
             a.pr = 100;
             actorOf(b).auras = AURA_JUE;
         },
         kUntouched,
         {160, 0, 0, 0, 840, 0},
         [](const Battle&, const ActionRecord& a) {
             EXPECT_EQ(a.side[1].magical, 100);
             EXPECT_EQ(a.side[1].physical, 100);
         }},
        {"an immune MIN reflects 45%",
         [](Battle& b, ActionRecord& a) {
             // roleState 2 makes the target MIN immune, and the actor then takes 45 of the 100
             // reflected.
             a.mr = 100;
             targetOf(b).role = ROLE_MIN;
             targetOf(b).roleState = 2;
         },
         kUntouched,
         {45, 0, 0, 0, 955, 0}},
        {"an actor MIN immune to magic",
         [](Battle& b, ActionRecord& a) {
             // A MIN actor in state -2 ignores the 100 reflected magic and takes only the 10
             // physical. State -1, in the next case, does the opposite.
             a.mr = 100;
             a.pr = 10;
             actorOf(b).role = ROLE_MIN;
             actorOf(b).roleState = -2;
         },
         kUntouched,
         {10, 0, 0, 0, 990, 0}},
        {"an actor MIN immune to physical damage",
         [](Battle& b, ActionRecord& a) {
             a.mr = 100;
             a.pr = 10;
             actorOf(b).role = ROLE_MIN;
             actorOf(b).roleState = -1;
         },
         kUntouched,
         {100, 0, 0, 0, 900, 0}},
        {"both fall in the same action",
         [](Battle& b, ActionRecord& a) {
             // 1000 physical empties the target, and 10 reflected magic empties the actor's 10 HP.
             // Both end at 0, so neither side falling stops the other's damage.
             blow(a, 1000, 0, 0);
             a.mr = 10;
             actorOf(b).hp = 10;
         },
         {1000, 0, 0, 0, 0, 0},
         {10, 0, 0, 0, 0, 0}},
    });
}

TEST(ApplyAction, LifeStealAndHeals) {
    runApplyCases({
        {"the actor steals from HP and shield losses",
         [](Battle& b, ActionRecord& a) {
             // 450 absolute meets a 250 shield: 250 go to the shield and 200 to HP. The actor's
             // 50% life steal tallies 100 HP and 100 shield, but its shield stays at 0. The
             // VULTURE case, which sets a Max Shield of 1000, shows that 100 actually landing.
             blow(a, 0, 0, 450);
             shield(targetOf(b), 250);
             actorOf(b).lifeSteal = 50;
             actorOf(b).hp = 500;
         },
         {200, 250, 0, 0, 800, 0},
         {0, 0, 100, 100, 600, 0}},
        {"VULTURE steals HP from shield losses too",
         [](Battle& b, ActionRecord& a) {
             blow(a, 0, 0, 450);
             shield(targetOf(b), 250);
             actorOf(b).lifeSteal = 50;
             // With VULTURE the HP heal rises from 100 to 120, although the damage is the same.
             actorOf(b).mysteryGears = MYST_VULTURE;
             actorOf(b).hp = 500;
             actorOf(b).maxShield = 1000;
         },
         {200, 250, 0, 0, 800, 0},
         {0, 0, 120, 100, 620, 100}},
        {"life steal is computed in 64 bits",
         [](Battle& b, ActionRecord& a) {
             // 100000 damage times a 100000 life steal is 10^10, which is beyond a 32-bit int. The
             // tally expects 100000000, that product divided by 100, while HP stops at 1000.
             blow(a, 0, 0, 100000);
             targetOf(b).hp = targetOf(b).maxHp = 1000000;
             actorOf(b).lifeSteal = 100000;
         },
         {100000, 0, 0, 0, 900000, 0},
         {0, 0, 100000000, 0, 1000, 0}},
        {"the target steals from what it reflects",
         [](Battle& b, ActionRecord& a) {
             // The target reflects 100 magic and heals 50 of it through its 50% life steal.
             a.mr = 100;
             targetOf(b).lifeSteal = 50;
             targetOf(b).hp = 500;
         },
         {0, 0, 50, 0, 550, 0},
         {100, 0, 0, 0, 900, 0}},
        {"WOOD heals a tenth of Max HP at every blow",
         [](Battle& b, ActionRecord& a) {
             blow(a, 300, 0, 0);
             // WOOD heals a tenth of the 1000 Max HP: 700 after the blow plus 100 makes 800.
             targetOf(b).mysteryGears = MYST_WOOD;
         },
         {300, 0, 100, 0, 800, 0},
         kUntouched},
        {"a falling side gets no heal",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             // 100 damage on 100 HP reaches 0, and WOOD's heal is withheld. With 99 damage, in the
             // next case, the 1 HP left gets the full 100.
             targetOf(b).hp = 100;
             targetOf(b).mysteryGears = MYST_WOOD;
         },
         {100, 0, 0, 0, 0, 0},
         kUntouched},
        {"one HP short of falling, the heal comes",
         [](Battle& b, ActionRecord& a) {
             blow(a, 99, 0, 0);
             targetOf(b).hp = 100;
             targetOf(b).mysteryGears = MYST_WOOD;
         },
         {99, 0, 100, 0, 101, 0},
         kUntouched},
        {"the HP wish heals at 80%",
         [](Battle& b, ActionRecord& a) {
             blow(a, 100, 0, 0);
             // 800 - 100 leaves 700, which is at or below 80% of 1000. The HP wish fires and the
             // tally records 250.
             targetOf(b).hp = 800;
             targetOf(b).wish[0] = 50;
         },
         {100, 0, 250, 0, 950, 0},
         kUntouched,
         [](const Battle& b, const ActionRecord&) {
             EXPECT_TRUE(b.side[1].hpWishUsed);
             EXPECT_TRUE(b.side[1].shieldWishUsed) << "an empty shield is at or below 80% too";
         }},
        {"above 80% the wish waits",
         [](Battle& b, ActionRecord& a) {
             blow(a, 300, 0, 0);
             // Starting from 801, the wish neither heals nor is marked used, although the blow
             // leaves 501.
             targetOf(b).hp = 801;
             targetOf(b).wish[0] = 50;
         },
         {300, 0, 0, 0, 501, 0},
         kUntouched,
         [](const Battle& b, const ActionRecord&) { EXPECT_FALSE(b.side[1].hpWishUsed); }},
        {"a spent wish heals no more",
         [](Battle& b, ActionRecord&) {
             targetOf(b).hp = 500;
             targetOf(b).wish[0] = 50;
             // hpWishUsed is already set, so nothing heals although HP is at 50%.
             targetOf(b).hpWishUsed = true;
         },
         {0, 0, 0, 0, 500, 0},
         kUntouched},
        {"a wish of 0 spends its flag",
         [](Battle& b, ActionRecord&) { targetOf(b).hp = 500; },
         {0, 0, 0, 0, 500, 0},
         kUntouched,
         [](const Battle& b, const ActionRecord&) { EXPECT_TRUE(b.side[1].hpWishUsed); }},
        {"the shield wish",
         [](Battle& b, ActionRecord&) {
             targetOf(b).maxShield = 1000;
             targetOf(b).shield = 800;
             // The shield stands at 800 of 1000, so the shield wish fires and adds 100, raising it
             // to 900.
             targetOf(b).wish[1] = 20;
         },
         {0, 0, 0, 100, 1000, 900},
         kUntouched},
        {"only the target's wishes",
         [](Battle& b, ActionRecord&) {
             actorOf(b).hp = 500;
             // An actor at 50% with an HP wish gets nothing: only the target's wishes are checked.
             actorOf(b).wish[0] = 50;
         },
         kUntouched,
         {0, 0, 0, 0, 500, 0}},
        {"regeneration of both sides",
         [](Battle& b, ActionRecord&) {
             // Both sides regenerate in the same action. The actor's HP gains 101 and the target's
             // empty shield gains 25.
             actorOf(b).hp = targetOf(b).hp = 500;
             actorOf(b).hpRecoverPct = 40;
             actorOf(b).hpRecoverAdd = 4;
             shield(targetOf(b), 1000);
             targetOf(b).shield = 0;
             targetOf(b).shieldRecoverPct = 10;
             targetOf(b).shieldRecoverAdd = 3;
         },
         {0, 0, 0, 25, 500, 25},
         {0, 0, 101, 0, 601, 0}},
        {"a heal cut of 150 removes the heal",
         [](Battle& b, ActionRecord& a) {
             blow(a, 300, 0, 0);
             targetOf(b).mysteryGears = MYST_WOOD;
             // A cut of 150 removes WOOD's 100 entirely, with no negative heal. A cut of -10, in
             // the next case, raises it to 110.
             targetOf(b).hpHealCut = 150;
         },
         {300, 0, 0, 0, 700, 0},
         kUntouched},
        {"a heal cut of -10 raises it",
         [](Battle& b, ActionRecord& a) {
             blow(a, 300, 0, 0);
             targetOf(b).mysteryGears = MYST_WOOD;
             targetOf(b).hpHealCut = -10;
         },
         {300, 0, 110, 0, 810, 0},
         kUntouched},
        {"the shield heal cut",
         [](Battle& b, ActionRecord&) {
             shield(targetOf(b), 1000);
             targetOf(b).shield = 0;
             targetOf(b).shieldRecoverPct = 40;
             targetOf(b).shieldHealCut = 50;
         },
         {0, 0, 0, 50, 1000, 50},
         kUntouched},
        {"heals stop at the maxima",
         [](Battle& b, ActionRecord&) {
             // The tallies record 100 each, while hp and shield stay at their maxima of 1000 and
             // 100.
             actorOf(b).hp = 990;
             actorOf(b).hpRecoverAdd = 400;
             shield(actorOf(b), 100);
             actorOf(b).shieldRecoverAdd = 400;
         },
         kUntouched,
         {0, 0, 100, 100, 1000, 100}},
        {"an actor MING drinks 60% of the target's heals, 30% of its shield heal with DEVOUR",
         [](Battle& b, ActionRecord&) {
             // The target heals 100 HP through WOOD and 100 shield through regeneration, and keeps
             // both. The MING actor with DEVOUR gains 90 HP and 60 shield.
             actorOf(b).role = ROLE_MING;
             actorOf(b).mysteryGears = MYST_DEVOUR;
             actorOf(b).hp = 500;
             actorOf(b).maxShield = 1000;
             targetOf(b).mysteryGears = MYST_WOOD;
             targetOf(b).maxShield = 1000;
             targetOf(b).shieldRecoverPct = 40;
         },
         {0, 0, 100, 100, 1000, 100},
         {0, 0, 90, 60, 590, 60}},
        {"a target MING drinks from the actor",
         [](Battle& b, ActionRecord&) {
             // The actor's 40% regeneration gives it a 100 heal tally at full HP, and the MING
             // target gains 60.
             targetOf(b).role = ROLE_MING;
             targetOf(b).hp = 500;
             actorOf(b).hpRecoverPct = 40;
         },
         {0, 0, 60, 0, 560, 0},
         {0, 0, 100, 0, 1000, 0}},
        {"two MINGs: the target drinks from the actor's raised heal",
         [](Battle& b, ActionRecord&) {
             // With both sides MING, the target heals 136 and the actor 60.
             actorOf(b).role = targetOf(b).role = ROLE_MING;
             actorOf(b).hp = targetOf(b).hp = 500;
             targetOf(b).mysteryGears = MYST_WOOD;
         },
         {0, 0, 136, 0, 636, 0},
         {0, 0, 60, 0, 560, 0}},
    });
}

TEST(ApplyAction, LinRegeneratesAndCheatsDeathOnce) {
    // This returns a setup for a LIN target with the given HP and gear. It is static, so the
    // captureless case lambdas below can call it. By the expectations, 299 gains 1000/25 = 40, 300
    // gains 1000/50 = 20, and 900 with RIBBON gains 1000/20 = 50.
    static const auto lin = [](int hp, int gear = 0) {
        return [hp, gear](Battle& b, ActionRecord&) {
            targetOf(b).role = ROLE_LIN;
            targetOf(b).hp = hp;
            targetOf(b).mysteryGears = gear;
        };
    };
    runApplyCases({
        {"a twenty-fifth below 30%", lin(299), {0, 0, 0, 0, 339, 0}, kUntouched},
        {"a fiftieth from 30% on", lin(300), {0, 0, 0, 0, 320, 0}, kUntouched},
        {"a twentieth with RIBBON", lin(900, MYST_RIBBON), {0, 0, 0, 0, 950, 0}, kUntouched},
        {"never above Max HP", lin(990), {0, 0, 0, 0, 1000, 0}, kUntouched},
        {"the death save cancels the blow",
         [](Battle& b, ActionRecord& a) {
             // lin overwrites mysteryGears, so WOOD has to be set after calling it.
             lin(100)(b, a);
             blow(a, 0, 600, 0);
             // 600 magic would take the 100 shield and the 100 HP. Instead, nothing is tallied,
             // the shield stays at 100, and HP gains only the 40 of a LIN below 30%; roleState
             // becomes 1.
             shield(targetOf(b), 100);
             targetOf(b).mysteryGears = MYST_WOOD;
         },
         {0, 0, 0, 0, 140, 100},
         kUntouched,
         [](const Battle& b, const ActionRecord&) { EXPECT_EQ(b.side[1].roleState, 1); }},
        {"a spent death save",
         [](Battle& b, ActionRecord& a) {
             lin(100)(b, a);
             blow(a, 500, 0, 0);
             // roleState 1 marks the save as spent. The tally keeps the full 500 against 100 HP,
             // and HP ends at 0.
             targetOf(b).roleState = 1;
         },
         {500, 0, 0, 0, 0, 0},
         kUntouched},
        {"no death save while acting",
         [](Battle& b, ActionRecord& a) {
             // A LIN actor at 10 HP falls to 100 reflected magic with no save.
             actorOf(b).role = ROLE_LIN;
             actorOf(b).hp = 10;
             a.mr = 100;
         },
         kUntouched,
         {100, 0, 0, 0, 0, 0}},
    });
}

TEST(ApplyAction, EndOfActionStates) {
    // Each case gives the actor's speedCutPct and the target's roleState expected after an empty
    // action.
    struct Case {
        const char* name;
        std::function<void(Battle&)> setup;
        int actorCut, targetRoleState;
    } cases[] = {
        {"the actor's cut is capped at 80", [](Battle& b) { actorOf(b).speedCutPct = 95; }, 80, 0},
        {"a YI actor shakes off its cut",
         [](Battle& b) {
             actorOf(b).role = ROLE_YI;
             // YI clears its 30 cut to 0.
             actorOf(b).speedCutPct = 30;
         },
         0, 0},
        {"hitting MENG slows the actor",
         [](Battle& b) {
             targetOf(b).role = ROLE_MENG;
             // MENG's state goes from 5 to 6, and the actor's 95 cut ends at 82, above the plain
             // cap of 80.
             targetOf(b).roleState = 5;
             actorOf(b).speedCutPct = 95;
         },
         82, 6},
        {"more with TIARA",
         [](Battle& b) {
             targetOf(b).role = ROLE_MENG;
             // A YI actor that starts at 10 ends at 4 after hitting a MENG with TIARA, whose state
             // goes from 0 to 1.
             targetOf(b).mysteryGears = MYST_TIARA;
             actorOf(b).role = ROLE_YI;
             actorOf(b).speedCutPct = 10;
         },
         4, 1},
        {"RE speeds the actor up",
         [](Battle& b) {
             actorOf(b).auras = AURA_RE;
             // RE brings a cut of 85 down to 71.
             actorOf(b).speedCutPct = 85;
         },
         71, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int seed = 1;
        Battle battle = rawBattle(fighter(), fighter(), &seed);
        c.setup(battle);
        // The action is empty, so only the end-of-action rules change the two values.
        ActionRecord action{};
        applyAction(battle, 0, action);
        EXPECT_EQ(battle.side[0].speedCutPct, c.actorCut);
        EXPECT_EQ(battle.side[1].roleState, c.targetRoleState);
    }
}

// Debug output gives a DefRate line before each kind of damage, in the order magic, physical, then
// reflected magic. Each HP or shield line is followed by a final line per side with hp, HP damage
// and heal, shield, and shield damage and heal.
TEST(ApplyAction, DebugLines) {
    ScopedSetting<bool> on(debug, true);
    int seed = 1;
    BStat target = fighter();
    shield(target, 100);
    target.mdr = 20;
    Battle battle = rawBattle(fighter(), target, &seed);
    ActionRecord action{};
    blow(action, 50, 300, 0);
    action.mr = 10;
    // A heal already in the actor's tally before applyAction appears as hr=7 in side 0's line.
    action.side[0].hpHeal = 7;
    std::string out = captureStdout([&] { applyAction(battle, 0, action); });
    EXPECT_EQ(out,
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
              "MA-SLD: ma=300 sld=280\n"
              "MA-HP: ma=180 hd=160\n"
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
              "PA-HP: pa=50 hd=50\n"
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
              "MR-HP: ma=10 hd=10\n"
              "side=0 hp=1000 hd=10 hr=7 sld=0 sd=0 sr=0\n"
              "side=1 hp=1000 hd=210 hr=0 sld=100 sd=100 sr=0\n");
}

// Reflected magic and reflected physical each get a DefRate line. Only the physical, which passes
// the actor's shield, gets an HP line.
TEST(ApplyAction, ReflectionDebugLinesOnTheShield) {
    ScopedSetting<bool> on(debug, true);
    int seed = 1;
    BStat actor = fighter();
    shield(actor, 100);
    Battle battle = rawBattle(actor, fighter(), &seed);
    ActionRecord action{};
    action.mr = 50;
    action.pr = 100;
    // Neither reflection prints a shield line; PR breaks through: 150 - 50 = 100, back to 66.
    std::string out = captureStdout([&] { applyAction(battle, 0, action); });
    EXPECT_EQ(out,
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
              "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
              "PR-HP: pa=66 hd=66\n"
              "side=0 hp=1000 hd=66 hr=0 sld=100 sd=100 sr=0\n"
              "side=1 hp=1000 hd=0 hr=0 sld=0 sd=0 sr=0\n");
}

// The first line holds side 0's action count over the total of both counts, then the flags and
// side 0's blow, then its HP loss from the reflection, 40 + 50 = 90. After the arrow come the
// reflection and the target's loss, 100 + 30 = 130. The second line gives both sides' HP and
// shield.
TEST(RoundLine, ShowsTheActorsBlowAndTheTargetsReflection) {
    int seed = 1;
    Battle battle = rawBattle(fighter(), fighter(), &seed);
    battle.show = true;
    battle.actionCount[0] = 1;
    ActionRecord action{};
    action.critical = action.skill = true;
    blow(action, 100, 0, 30);
    action.mr = 50;
    action.pr = 40;
    EXPECT_EQ(captureStdout([&] { applyAction(battle, 0, action); }),
              "  1/1 CRT SKL P:100 A:30 H-90  ->  P:40 M:50 H-130\nHP:910 SLD:0  --  HP:870 SLD:0\n");
}

TEST(RoundLine, SideOneActingWithHeals) {
    int seed = 1;
    BStat first = fighter(), second = fighter();
    first.mysteryGears = MYST_WOOD;
    shield(second, 500);
    second.shield = 100;
    second.shieldRecoverPct = 40;
    second.hp = 500;
    second.hpRecoverPct = 20;
    Battle battle = rawBattle(first, second, &seed);
    battle.show = true;
    // With side 1 acting, the counts read 3/5: side 1's 3 over the total of 2 + 3. The arrow then
    // points left.
    battle.actionCount[0] = 2;
    battle.actionCount[1] = 3;
    ActionRecord action{};
    // Side 1's own tally carries the blow. Side 0 takes 150, and WOOD gives it back 100, ending at
    // 950.
    action.side[1].magical = 150;
    EXPECT_EQ(captureStdout([&] { applyAction(battle, 1, action); }),
              "  3/5 H-150 H+100  <-  M:150 H+50 S+50\nHP:950 SLD:0  --  HP:550 SLD:150\n");
}

}  // namespace
