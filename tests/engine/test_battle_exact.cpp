// Battles whose numbers go beyond the int range, at the levels and STAT numbers a configuration
// accepts: every damage, heal and statistic keeps its whole value and is printed whole.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "tests/engine/test_battle_fixtures.h"
#include "tests/support/capture.h"

namespace {

// A PC given by its statistics, of level 9000, with 1000 HP, speed 100 and nothing else. Set-up gives
// such a record none of the gains a built PC gets, so each field fights as it is set.
BStat statPc(int role) {
    BStat s{};
    s.role = role;
    s.level = 9000;
    s.hp = s.maxHp = 1000;
    s.speed = s.timing = 100;
    s.auras = kStatFormBit;
    return s;
}

void life(BStat& s, Stat maxHp, Stat maxShield) {
    s.hp = s.maxHp = maxHp;
    s.shield = s.maxShield = maxShield;
}

// Defence at the top of both ranges and reductions at the largest a record takes: the rate of 75%
// leaves a quarter of a blow, and no blow below 8,589,934,588 gets through.
void unhurt(BStat& s) {
    s.pdef = 250000;
    s.mdef = 300000;
    s.pdr = s.mdr = INT_MAX;
}

// What an interactive battle prints after its header, without its prompts.
std::string playedOut(const BStat& first, const BStat& second, const char* outcomes) {
    int seed = 1;
    const std::string trace =
        captureStdoutWithInput(outcomes, [&] { calcBattle(first, second, true, 0, &seed, true); });
    std::string kept;
    size_t at = trace.find('\n', trace.find('\n') + 1) + 1;  // the header's two lines
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        end = end == std::string::npos ? trace.size() : end + 1;
        const std::string line = trace.substr(at, end - at);
        if (line.find(" SKL:1 CRT:2 MCRT:4 E:8 quit:q") == std::string::npos) kept += line;
        at = end;
    }
    return kept;
}

// The last n lines of a text.
std::string lastLines(const std::string& text, int n) {
    size_t at = text.size();
    for (int i = 0; i <= n && at > 0; ++i) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) return text;
        if (i == n) return text.substr(at + 1);
    }
    return text;
}

struct ExactCase {
    const char* name;
    std::function<void(BStat& first, BStat& second)> setup;
    const char* outcomes;    // typed for each action in turn
    const char* lastAction;  // what the last action prints: its debug lines, round line and HP line
    bool debug;
};

// Each case drives one expression of an action beyond the int range; side 0 acts first.
TEST(ExactBattle, ValuesBeyondTheIntRange) {
    const ExactCase cases[] = {
        // ---- Regeneration and wishes ----
        {"HP regeneration",
         [](BStat&, BStat& o) {
             life(o, 200000000, 0);
             o.hpRecoverPct = 500;
         },
         "0",
         // 500% of 200,000,000 = 1,000,000,000, a quarter of it each action
         "  1/1   ->  H+250000000\nHP:1000 SLD:0  --  HP:200000000 SLD:0\n", false},
        {"shield regeneration",
         [](BStat&, BStat& o) {
             life(o, 1000, 450000000);
             o.shieldRecoverPct = 5;
         },
         "0",
         // 5% of 450,000,000 = 22,500,000, / 4 = 5,625,000
         "  1/1   ->  S+5625000\nHP:1000 SLD:0  --  HP:1000 SLD:450000000\n", false},
        {"the HP wish",
         [](BStat& x, BStat& o) {
             x.speed = 200;  // acts twice in a row
             x.matk = 50000000;
             life(o, 200000000, 0);
             o.wish[0] = 100;
         },
         "0 0",
         // at 150,000,000 of 200,000,000 HP: 200,000,000 x 100 / 200 = 100,000,000
         "  2/2 M:50000000  ->  H-50000000 H+100000000\nHP:1000 SLD:0  --  HP:200000000 SLD:0\n", false},
        {"the shield wish",
         [](BStat& x, BStat& o) {
             x.speed = 200;
             x.matk = 100000000;
             life(o, 1000, 500000000);
             o.wish[1] = 100;
         },
         "0 0",
         // at 400,000,000 of 500,000,000: 500,000,000 x 100 / 200 = 250,000,000, capped at the maximum
         "  2/2 M:100000000  ->  S-100000000 S+250000000\nHP:1000 SLD:0  --  HP:1000 SLD:500000000\n", false},

        // ---- Life steal ----
        {"the actor's life steal from HP",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             x.lifeSteal = 4000;
             life(o, 200000000, 0);
         },
         "0",
         // 100,000,000 x 4000 / 100 = 4,000,000,000
         "  1/1 M:100000000 H+4000000000  ->  H-100000000\nHP:1000 SLD:0  --  HP:100000000 SLD:0\n", false},
        {"the actor's life steal from the shield",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             x.lifeSteal = 4000;
             life(o, 1000, 500000000);
         },
         "0",
         // 4000 x 100,000,000 / 125 = 3,200,000,000
         "  1/1 M:100000000 S+3200000000  ->  S-100000000\nHP:1000 SLD:0  --  HP:1000 SLD:400000000\n",
         false},
        {"a negative life steal takes the shield below the int range",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             x.lifeSteal = -4000;
             life(o, 1000, 500000000);
         },
         "0",
         // -4000 x 100,000,000 / 125 = -3,200,000,000 onto a shield of 0
         "  1/1 M:100000000  ->  S-100000000\nHP:1000 SLD:-3200000000  --  HP:1000 SLD:400000000\n", false},
        {"VULTURE",
         [](BStat& x, BStat& o) {
             x.matk = 65000000;
             x.lifeSteal = 4000;
             x.mysteryGears = MYST_VULTURE;
             life(o, 1000, 500000000);
             o.mdr = 1515000000;  // the E blow takes the whole shield and no HP
         },
         "8",
         // 31 x 65,000,000 = 2,015,000,000, less 1,515,000,000: the shield's 500,000,000;
         // 4000 x 500,000,000 / 625 = 3,200,000,000 HP and / 125 = 16,000,000,000 shield
         "  1/1 M:2015000000 H+3200000000 S+16000000000  ->  S-500000000\nHP:1000 SLD:0  --  HP:1000 SLD:0\n",
         false},
        {"the actor's heals add up",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             x.lifeSteal = 4000;
             x.mysteryGears = MYST_VULTURE;
             life(o, 200000000, 50000000);
         },
         "0",
         // 50,000,000 HP x 4000 / 100 = 2,000,000,000, and 4000 x 50,000,000 shield / 625 = 320,000,000
         "  1/1 M:100000000 H+2320000000 S+1600000000  ->  H-50000000 S-50000000\n"
         "HP:1000 SLD:0  --  HP:150000000 SLD:0\n",
         false},
        {"the target's life steal from HP",
         [](BStat& x, BStat& o) {
             x.patk = 25000000;
             life(x, 200000000, 0);
             life(o, 200000000, 0);
             o.reflect = 400;
             o.lifeSteal = 4000;
         },
         "0",
         // 400% of 25,000,000 reflected; 100,000,000 x 4000 / 100 = 4,000,000,000
         "  1/1 P:25000000 H-100000000  ->  M:100000000 H-25000000 H+4000000000\n"
         "HP:100000000 SLD:0  --  HP:200000000 SLD:0\n",
         false},
        {"the target's life steal from the shield",
         [](BStat& x, BStat& o) {
             x.patk = 25000000;
             life(x, 1000, 500000000);
             life(o, 200000000, 0);
             o.reflect = 400;
             o.lifeSteal = 4000;
         },
         "0",
         // 4000 x 100,000,000 / 125 = 3,200,000,000
         "  1/1 P:25000000 S-100000000  ->  M:100000000 H-25000000 S+3200000000\n"
         "HP:1000 SLD:400000000  --  HP:175000000 SLD:0\n",
         false},

        // ---- Heals and the final update ----
        {"a raised HP heal",
         [](BStat& x, BStat& o) {
             x.matk = 50000000;
             x.lifeSteal = 4000;
             x.auras |= AURA_XUE;
             x.amulet[AMUL_REC] = 10;
             life(o, 200000000, 0);
         },
         "0",
         // 2,000,000,000 stolen, raised by XUE's and REC's 20%
         "  1/1 M:50000000 H+2400000000  ->  H-50000000\nHP:1000 SLD:0  --  HP:150000000 SLD:0\n", false},
        {"a raised shield heal",
         [](BStat& x, BStat& o) {
             x.matk = 65625000;
             x.lifeSteal = 4000;
             x.amulet[AMUL_REC] = 10;
             life(o, 1000, 500000000);
         },
         "0",
         // 4000 x 65,625,000 / 125 = 2,100,000,000, raised by REC's 10%
         "  1/1 M:65625000 S+2310000000  ->  S-65625000\nHP:1000 SLD:0  --  HP:1000 SLD:434375000\n", false},
        {"MING drinks a share of the target's heal",
         [](BStat& x, BStat& o) {
             x.role = ROLE_MING;
             x.patk = 25000000;
             x.lifeSteal = 3800;
             life(x, 200000000, 0);
             life(o, 200000000, 0);
             o.reflect = 20;
             o.lifeSteal = 2500;
         },
         "2",
         // 54,000,000 x 3800 / 100 = 2,052,000,000, and 60% of the target's 250,000,000
         "  1/1 CRT P:50000000 M:4000000 H-10000000 H+2202000000  ->  M:10000000 H-54000000 H+250000000\n"
         "HP:200000000 SLD:0  --  HP:200000000 SLD:0\n",
         false},
        {"LIN's death save weighs HP and heal together",
         [](BStat& x, BStat& o) {
             x.patk = 25000000;
             life(x, 200000000, 0);
             o.role = ROLE_LIN;
             life(o, 200000000, 0);
             o.reflect = 200;
             o.lifeSteal = 4000;
         },
         "0",
         // 25,000,000 is far below 204,000,000 HP + 2,000,000,000 heal: no death save
         "  1/1 P:25000000 H-50000000  ->  M:50000000 H-25000000 H+2000000000\n"
         "HP:150000000 SLD:0  --  HP:200000000 SLD:0\n",
         false},
        {"a heal beyond the HP left",
         [](BStat& x, BStat& o) {
             x.matk = 50000000;
             x.lifeSteal = 4000;
             life(x, 200000000, 0);
             life(o, 200000000, 0);
         },
         "0",
         // 200,000,000 + 2,000,000,000, capped at the maximum
         "  1/1 M:50000000 H+2000000000  ->  H-50000000\nHP:200000000 SLD:0  --  HP:150000000 SLD:0\n",
         false},
        {"a shield heal beyond the shield left",
         [](BStat& x, BStat& o) {
             x.matk = 62500000;
             x.lifeSteal = 4000;
             life(x, 1000, 500000000);
             life(o, 1000, 500000000);
         },
         "0",
         // 500,000,000 + 4000 x 62,500,000 / 125, capped at the maximum
         "  1/1 M:62500000 S+2000000000  ->  S-62500000\nHP:1000 SLD:500000000  --  HP:1000 SLD:437500000\n",
         false},

        // ---- Role rules ----
        {"AI's strike",
         [](BStat& x, BStat& o) {
             x.role = ROLE_AI;
             x.matk = 100000000;
             life(o, 200000000, 0);
         },
         "0",
         // 20 x 9 x 100,000,000 / 400 = 45,000,000
         "  1/1 M:100000000 A:45000000  ->  H-145000000\nHP:1000 SLD:0  --  HP:55000000 SLD:0\n", false},
        {"AI's skill",
         [](BStat& x, BStat& o) {
             x.role = ROLE_AI;
             x.mysteryGears = MYST_DAGGER;  // two stacks an action
             x.speed = 10000;
             life(o, 200000000, 500000000);
         },
         "0 0 0 0 0 0 0 0 0 0 0 1",
         // 700,000,000 x 0.13 x 24 stacks = 2,184,000,000
         "  12/12 SKL A:2184000000  ->  H-1684000000 S-500000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"MENG's strike",
         [](BStat& x, BStat& o) {
             x.role = ROLE_MENG;
             life(x, 1000, 500000000);
             x.speed = 10000;
             unhurt(o);
         },
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
         // 16 skills and 2 more stacks: 500,000,000 x 0.03 x 146 = 2,190,000,000
         "  17/17 SKL M:2190000000  ->  \nHP:1000 SLD:500000000  --  HP:1000 SLD:0\n", false},
        {"MENG's skill",
         [](BStat& x, BStat& o) {
             x.role = ROLE_MENG;
             x.matk = 100000000;
             x.speed = 10000;
             unhurt(o);
         },
         "1 1 1",
         // 100,000,000 + 100,000,000 x 27 stacks / 5 = 640,000,000
         "  3/3 SKL M:640000000  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"WEI's rule",
         [](BStat& x, BStat& o) {
             x.role = ROLE_WEI;
             life(o, 200000000, 500000000);
         },
         "0",
         // 7 x 700,000,000 / 50 = 98,000,000, at 150% on the shield
         "  1/1 P:98000000  ->  S-147000000\nHP:1000 SLD:0  --  HP:200000000 SLD:353000000\n", false},
        {"WEI keeps 3/10 of its magic",
         [](BStat& x, BStat& o) {
             x.role = ROLE_WEI;
             x.matk = 60000000;
             unhurt(o);
         },
         "8",
         // 3 x 31 x 60,000,000 / 10 = 558,000,000; 7 x 1000 / 50 = 140
         "  1/1 P:140 M:558000000  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"WEI's guard strikes 1.4 times as hard",
         [](BStat& x, BStat& o) {
             x.role = ROLE_WEI;
             x.patk = 30000000;
             unhurt(o);
         },
         "11",
         // (2 x 31 x 30,000,000 + 140) x 1.4 = 2,604,000,196
         "  1/1 CRT SKL P:2604000196  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"XI's lost share",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             o.role = ROLE_XI;
             o.patk = 1000000;
             life(o, 200000000, 0);
         },
         "0 1",
         // 100,000,000 x 100 / 200,000,000 = 50% lost: 1,000,000 + 1.5 x 3 x 1,000,000
         "  1/2 H-5500000  <-  SKL P:5500000\nHP:0 SLD:0  --  HP:100000000 SLD:0\n", false},
        {"XIA's skill",
         [](BStat& x, BStat& o) {
             x.role = ROLE_XIA;
             x.matk = 60000000;
             unhurt(o);
             o.matk = 60000000;  // XIA sharpens its speed, not its magic
         },
         "9",
         // E: 31 x 60,000,000 = 1,860,000,000; (1 + 200%) x 120,000,000 more
         "  1/1 SKL M:2220000000  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"MING's strike with the reflection",
         [](BStat& x, BStat& o) {
             x.role = ROLE_MING;
             x.patk = 30000000;
             x.matk = 100000000;
             unhurt(x);
             unhurt(o);
             o.reflect = 1500;
         },
         "0",
         // (70,000,000 + 30,000,000) x 15 = 1,500,000,000 reflected; M + 2 x that / 5
         "  1/1 P:30000000 M:700000000  ->  M:1500000000\nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"MING reflects physical damage",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             o.role = ROLE_MING;
             unhurt(o);
         },
         "10",
         // 2 x 31 x 30,000,000 = 1,860,000,000, 2/5 of it back
         "  1/1 CRT P:1860000000 H-744000000  ->  P:744000000\nHP:0 SLD:0  --  HP:1000 SLD:0\n", false},
        {"MING reflects magic",
         [](BStat& x, BStat& o) {
             x.matk = 40000000;
             o.role = ROLE_MING;
             unhurt(o);
         },
         "8",
         // 31 x 40,000,000 = 1,240,000,000, 2/5 of it back
         "  1/1 M:1240000000 H-496000000  ->  M:496000000\nHP:0 SLD:0  --  HP:1000 SLD:0\n", false},
        {"MO burns with its reflection",
         [](BStat& x, BStat& o) {
             x.matk = 100000000;
             o.role = ROLE_MO;
             life(o, 1000, 500000000);
             o.reflect = 2000;
         },
         "2",
         // 150,000,000 x 0.7 x 20 = 2,100,000,000 and 3 x 500,000,000 / 25 = 60,000,000
         "  1/1 CRT M:150000000 H-2160000000  ->  M:2160000000 S-150000000\n"
         "HP:0 SLD:0  --  HP:1000 SLD:350000000\n",
         false},

        // ---- The composition of a blow ----
        {"E", [](BStat& x, BStat&) { x.matk = 100000000; }, "8",
         // 100,000,000 + 30 x 100,000,000
         "  1/1 M:3100000000  ->  H-3100000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"MIN's critical",
         [](BStat& x, BStat&) {
             x.role = ROLE_MIN;
             x.patk = 30000000;
         },
         "10",
         // 3 x 31 x 30,000,000
         "  1/1 CRT P:2790000000  ->  H-2790000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"a critical doubles the blow",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             x.mysteryGears = MYST_ASSBOW;
             life(o, 1000, 500000000);
         },
         "10",
         // 2 x (31 x 30,000,000 + 3 x 500,000,000 / 10) = 2,160,000,000; at 150% it breaks the shield
         // and (3,240,000,000 - 500,000,000) / 1.5 goes on to HP
         "  1/1 CRT P:2160000000  ->  H-1826666666 S-500000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"a critical adds half the magic", [](BStat& x, BStat&) { x.matk = 60000000; }, "10",
         // 1,860,000,000 + 930,000,000
         "  1/1 CRT M:2790000000  ->  H-2790000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"a magical critical", [](BStat& x, BStat&) { x.matk = 40000000; }, "12",
         // 2 x 31 x 40,000,000
         "  1/1 M:2480000000  ->  H-2480000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"HOU",
         [](BStat&, BStat& o) {
             o.role = ROLE_MO;
             o.patk = 30000000;
             o.auras |= AURA_HOU;
         },
         "0 10",
         // one hit taken: 1.24 x 2 x 31 x 30,000,000 = 2,306,400,000
         "  1/2 H-2306400000  <-  CRT P:2306400000\nHP:0 SLD:0  --  HP:1000 SLD:0\n", false},
        {"amulet MATK",
         [](BStat& x, BStat&) {
             x.matk = 65000000;
             x.amulet[AMUL_MATK] = 10;
         },
         "8",
         // 110% of 31 x 65,000,000 = 2,216,500,000
         "  1/1 M:2216500000  ->  H-2216500000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"WU's 30% more attack",
         [](BStat& x, BStat&) {
             x.role = ROLE_WU;
             x.patk = 30000000;
         },
         "10",
         // 130% of 2 x 31 x 30,000,000
         "  1/1 CRT P:2418000000  ->  H-2418000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"the reflection",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             x.matk = 100000000;
             unhurt(o);
             o.reflect = 2000;
         },
         "2",
         // (150,000,000 x 0.7 + 60,000,000) x 2000% = 3,300,000,000
         "  1/1 CRT P:60000000 M:150000000 H-3300000000  ->  M:3300000000\nHP:0 SLD:0  --  HP:1000 SLD:0\n",
         false},
        {"CAPE",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             x.matk = 55000000;
             unhurt(o);
             o.mysteryGears = MYST_CAPE;
         },
         "8",
         // 31 x 55,000,000 + half of 31 x 30,000,000
         "  1/1 P:465000000 M:2170000000  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},
        {"ZI's first hit",
         [](BStat& x, BStat& o) {
             x.matk = 50000000;
             x.auras |= AURA_ZI;
             unhurt(o);
         },
         "8",
         // 1.5 x 31 x 50,000,000
         "  1/1 M:2325000000  ->  \nHP:1000 SLD:0  --  HP:1000 SLD:0\n", false},

        // ---- Damage onto the target ----
        {"magic onto the shield",
         [](BStat& x, BStat& o) {
             x.matk = 65000000;
             x.mbrcAdd = 10;  // the target's rate is -30%
             life(o, 200000000, 500000000);
         },
         "8",
         // 1.3 x 2,015,000,000 = 2,619,500,000 breaks the shield; 2,119,500,000 / 1.3 = 1,630,384,615
         // goes on, and 1.3 x that to HP
         "DefRate: def=0(+0%) brc=0%+10 dr=-30 dunh=false zhi=false hongA=-1\n"
         "MA-SLD: ma=2015000000 sld=2619500000\n"
         "MA-HP: ma=1630384615 hd=2119499999\n"
         "side=0 hp=1000 hd=0 hr=0 sld=0 sd=0 sr=0\n"
         "side=1 hp=200000000 hd=2119499999 hr=0 sld=500000000 sd=500000000 sr=0\n"
         "  1/1 M:2015000000  ->  H-2119499999 S-500000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n",
         true},
        {"magic onto HP",
         [](BStat& x, BStat& o) {
             x.matk = 65000000;
             x.mbrcAdd = 10;
             life(o, 200000000, 0);
         },
         "8",
         // 1.3 x 2,015,000,000
         "DefRate: def=0(+0%) brc=0%+10 dr=-30 dunh=false zhi=false hongA=-1\n"
         "MA-HP: ma=2015000000 hd=2619500000\n"
         "side=0 hp=1000 hd=0 hr=0 sld=0 sd=0 sr=0\n"
         "side=1 hp=200000000 hd=2619500000 hr=0 sld=0 sd=0 sr=0\n"
         "  1/1 M:2015000000  ->  H-2619500000\nHP:1000 SLD:0  --  HP:0 SLD:0\n",
         true},
        {"a physical blow onto the shield",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             life(o, 200000000, 500000000);
         },
         "10",
         // 1.5 x 1,860,000,000 = 2,790,000,000 breaks the shield; 2,290,000,000 / 1.5 goes on to HP
         "DefRate: def=0(+0%) brc=0%+0 dr=0 dunh=false zhi=false hongA=-1\n"
         "PA-SLD: pa=1860000000 sld=2790000000\n"
         "PA-HP: pa=1526666666 hd=1526666666\n"
         "side=0 hp=1000 hd=0 hr=0 sld=0 sd=0 sr=0\n"
         "side=1 hp=200000000 hd=1526666666 hr=0 sld=500000000 sd=500000000 sr=0\n"
         "  1/1 CRT P:1860000000  ->  H-1526666666 S-500000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n",
         true},
        {"a physical blow onto HP",
         [](BStat& x, BStat&) {
             x.patk = 30000000;
             x.pbrcAdd = 10;
         },
         "10",
         // 1.3 x 2 x 31 x 30,000,000
         "  1/1 CRT P:1860000000  ->  H-2418000000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
        {"the parts of a blow add up",
         [](BStat& x, BStat& o) {
             x.patk = 30000000;
             x.matk = 45000000;
             life(o, 200000000, 0);
         },
         "10",
         // 1.5 x 31 x 45,000,000 = 2,092,500,000 magical and 2 x 31 x 30,000,000 physical
         "  1/1 CRT P:1860000000 M:2092500000  ->  H-3952500000\nHP:1000 SLD:0  --  HP:0 SLD:0\n", false},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedSetting<bool> on(debug, c.debug);
        BStat first = statPc(ROLE_MO), second = statPc(ROLE_MIN);
        c.setup(first, second);
        const std::string trace = playedOut(first, second, c.outcomes);
        int lines = 0;
        for (const char* p = c.lastAction; *p != '\0'; ++p) lines += *p == '\n';
        EXPECT_EQ(lastLines(trace, lines), c.lastAction);
    }
}

// The reduction rate 2147483647/2147483647 is the rate 1/1 (the set-up's own test has its figures).
TEST(ExactBattle, ReductionAtTheLargestRates) {
    // A shown battle of two PCs with ratings of 100: no skill and no critical at either rate.
    BStat x = statPc(ROLE_MO), o = statPc(ROLE_MIN);
    x.skl = x.crt = o.skl = o.crt = 100;
    x.patk = o.patk = 100;
    std::string trace[2];
    const int rates[2] = {1, INT_MAX};
    for (int i = 0; i < 2; ++i) {
        ScopedSetting<int> a(reduceRateA, rates[i]), b(reduceRateB, rates[i]);
        int seed = 1;
        trace[i] = captureStdout([&] { calcBattle(x, o, true, 0, &seed, false); });
    }
    EXPECT_EQ(trace[1], trace[0]);
    EXPECT_EQ(trace[1].find("CRT"), std::string::npos);
    EXPECT_EQ(trace[1].find("SKL"), std::string::npos);
}

}  // namespace
