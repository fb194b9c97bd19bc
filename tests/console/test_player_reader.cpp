/*
 * Tests readPlayer, which reads one PC record in either of two forms. The build form gives level,
 * power, aura slots, bonus, points, attributes, gear and auras; the STAT form gives attacks,
 * twenty fixed statistics and names, which fill a BStat reached through fixedStat. Build and Stats
 * put a record together from replaceable parts and end it with a NEXT token. readText runs the
 * reader once and keeps its output and the next token, and runCases checks the result, the message
 * and where the file was left. The range tests work out top-level figures with topBuild and
 * afterSetUp and test the STAT bounds around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/player_reader.h"
#include "console/settings.h"
#include "engine/tables.h"
#include "tests/console/config_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// A normal-form record, every part replaceable: by default MO level 10, power 0, one aura slot, no
// attribute bonus (36 points), six attributes of 6, no gear and no aura.
struct Build {
    std::string head = "MO";
    std::string numbers = "10 0 1 0";  // level, power, aura slots, attribute bonus
    std::string points;                // WISH and AMULET blocks
    std::string attrs = "6 6 6 6 6 6";
    std::string gear = "NONE NONE NONE NONE";
    std::string auras = "0";

    // Each setter assigns through the comma operator and returns the builder, so calls can be
    // chained; an empty points part only leaves an extra blank between fields.
    Build& withHead(const std::string& s) { return head = s, *this; }
    Build& withNumbers(const std::string& s) { return numbers = s, *this; }
    Build& withPoints(const std::string& s) { return points = s, *this; }
    Build& withAttrs(const std::string& s) { return attrs = s, *this; }
    Build& withGear(const std::string& s) { return gear = s, *this; }
    Build& withAuras(const std::string& s) { return auras = s, *this; }
    std::string text() const {
        // The trailing NEXT token shows whether the reader stopped right after the record.
        return head + " " + numbers + " " + points + " " + attrs + " " + gear + " " + auras + "\nNEXT";
    }
};

// A STAT-form record: by default MO, physical attack 100, magical attack 1000, absolute attack 50, the
// twenty statistics 101..120 in their order and no aura.
struct Stats {
    std::string head = "MO";
    std::string points;
    std::string attacks = "100 1000 50";  // physical, magical, then the absolute attack (or M+/MA= and it)
    std::string twenty = "101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120";
    std::string names = "0";

    Stats& withHead(const std::string& s) { return head = s, *this; }
    Stats& withPoints(const std::string& s) { return points = s, *this; }
    Stats& withAttacks(const std::string& s) { return attacks = s, *this; }
    Stats& withTwenty(const std::string& s) { return twenty = s, *this; }
    Stats& withNames(const std::string& s) { return names = s, *this; }
    std::string text() const {
        // STAT comes after the head, so a STAT record's head can still carry a side, weight, alias
        // and growth.
        return head + " STAT " + points + " " + attacks + " " + twenty + " " + names + "\nNEXT";
    }
};

struct Read {
    bool ok;
    std::string out;
    Player pc;
    std::string next;  // the token read after the call
};

Read readText(const std::string& text) {
    TextFile f(text);
    Read r{false, "", Player{}, ""};
    // Output is captured around the single call, and the next token is read afterwards from the
    // same file.
    r.out = captureStdout([&] { r.ok = readPlayer(f.get(), r.pc); });
    r.next = f.next();
    return r;
}

void runCases(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        Read r = readText(c.text);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, c.out);
        if (c.ok) {
            EXPECT_EQ(r.next, "NEXT");
        } else {
            // Refused: the caller reads the record's first token again; comment lines stay read.
            TextFile f(c.text);
            size_t start;
            // buf holds the token readRecordStart has just read, so reading a fresh file gives the
            // first token a refused record must leave; if no record starts at all, "<end>" is
            // expected.
            EXPECT_EQ(r.next, readRecordStart(f.get(), start) ? std::string(buf) : "<end>");
        }
    }
}

TEST(PcRecord, SideWeightRoleAliasGrowth) {
    // The head can carry, in this order, a side word, a weight, the role with an alias after "_",
    // and a growth.
    Read r = readText(Build().withHead("DEF W=2.5 WEI_tank G=100").text());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pc.sides, 2);
    EXPECT_EQ(r.pc.weight, 2.5);
    EXPECT_EQ(r.pc.role, ROLE_WEI);
    EXPECT_STREQ(r.pc.alias, "tank");
    EXPECT_EQ(r.pc.growth, 100);
    EXPECT_EQ(r.pc.fixedStat, nullptr);

    // Without a side word, sides is 3; ATK gives 1 and DEF 2. The weight defaults to 1.0, and a
    // second dot ends it, so "W=1.2.3" reads 1.2. Only the first "_" splits the role from the
    // alias, giving "a_b" for "MO_a_b" and an empty alias for "MO_". 106800 is the largest growth
    // accepted.
    struct Head {
        const char* head;
        int sides;
        double weight;
        int role;
        const char* alias;
        int growth;
    } heads[] = {
        {"MO", 3, 1.0, ROLE_MO, "", 0},
        {"ATK XIA", 1, 1.0, ROLE_XIA, "", 0},
        {"W=0 LIN", 3, 0.0, ROLE_LIN, "", 0},
        {"W=1.2.3 AI", 3, 1.2, ROLE_AI, "", 0},
        {"W=7 MO_", 3, 7.0, ROLE_MO, "", 0},
        {"MO_a_b", 3, 1.0, ROLE_MO, "a_b", 0},
        {"MING G=106800", 3, 1.0, ROLE_MING, "", 106800},
        {"WU G=0", 3, 1.0, ROLE_WU, "", 0},
    };
    for (const Head& h : heads) {
        SCOPED_TRACE(h.head);
        Read q = readText(Build().withHead(h.head).text());
        ASSERT_TRUE(q.ok);
        EXPECT_EQ(q.out, "");
        EXPECT_EQ(q.pc.sides, h.sides);
        EXPECT_EQ(q.pc.weight, h.weight);
        EXPECT_EQ(q.pc.role, h.role);
        EXPECT_STREQ(q.pc.alias, h.alias);
        EXPECT_EQ(q.pc.growth, h.growth);
    }
}

TEST(PcRecord, HeadFailuresAndTheirMessages) {
    // Dropping the first two characters removes the role "MO", so each case writes its own head in
    // front of the shared rest.
    std::string b = Build().text().substr(2);  // everything after the role token
    // "." and an empty value get the weight's message, while "-1" and "1e3" are reported as role
    // names, as are a second side word, a second weight and a comment in the head. Only the role
    // before "_" is named. ENDPC, a second growth and a missing body are refused silently, and
    // text that ends after a head token names that token.
    runCases({
        {"W=." + b, false, "Error: Invalid \"W=\" parameter: .\n"},
        {"W= MO" + b, false, "Error: Invalid \"W=\" parameter: \n"},
        {"W=-1 MO" + b, false, "Error: Unknown PC role name: W=-1\n"},
        {"W=1e3 MO" + b, false, "Error: Unknown PC role name: W=1e3\n"},
        {"ATK DEF MO" + b, false, "Error: Unknown PC role name: DEF\n"},
        {"ATK //x MO" + b, false, "Error: Unknown PC role name: //x\n"},
        {"W=1 W=2 MO" + b, false, "Error: Unknown PC role name: W=2\n"},
        {"mo" + b, false, "Error: Unknown PC role name: mo\n"},
        {"XY_my_alias" + b, false, "Error: Unknown PC role name: XY\n"},
        {"ENDPC MO" + b, false, ""},
        {"MO G=106801" + b, false, "Error: Invalid \"G=\" parameter: 106801\n"},
        {"MO G=99999999999" + b, false, "Error: Invalid \"G=\" parameter: 99999999999\n"},
        {"MO G=12a" + b, false, "Error: Invalid \"G=\" parameter: 12a\n"},
        {"MO G=-1" + b, false, "Error: Invalid \"G=\" parameter: -1\n"},
        {"MO G=" + b, false, "Error: Invalid \"G=\" parameter: \n"},
        {"MO G=1 G=2" + b, false, ""},  // the second is the level token, which must begin with a number
        {"ATK", false, "Error: EOF after \"ATK\"\n"},
        {"DEF\n", false, "Error: EOF after \"DEF\"\n"},
        {"ATK W=2", false, "Error: EOF after \"W=\"\n"},
        {"MO_x", false, "Error: EOF after PC role name\n"},
        {"MO G=5 ", false, "Error: EOF after \"G=\"\n"},
        {"MO STAT", false, ""},
        {"MO 10 0 1", false, ""},
        {"", false, ""},
        {"// nothing but a comment\n", false, ""},
    });
}

// Attributes are checked against a total of (3 × level + 6) × (100 + bonus) / 100 in integer
// division: level 10 gives 36, and with bonus 11, 36 × 111 / 100 = 39; level 0 gives 6 with either
// bonus, since 6 × 111 / 100 = 6.
TEST(PcRecord, BuildFailuresAreSilent) {
    // Each attribute must be at least 1. Aura slots run from 1 to 7 and the bonus from 0 to 11. A
    // level may carry trailing text, as in "10abc", but must start with a digit. Gear must sit in
    // its own slot and all four slots are needed; comment lines may fall between gear tokens but
    // not between attributes.
    runCases({
        {Build().withNumbers("0 0 1 0").withAttrs("1 1 1 1 1 1").text(), true, ""},
        {Build().withNumbers("0 0 1 11").withAttrs("1 1 1 1 1 1").text(), true, ""},
        {Build().withNumbers("0 0 1 0").withAttrs("1 1 1 1 1 2").text(), false, ""},
        {Build().withNumbers("10 0 1 0").withAttrs("6 6 6 6 6 7").text(), false, ""},  // 37 of 36
        {Build().withNumbers("10 0 1 11").withAttrs("6 6 6 6 6 9").text(), true, ""},  // 39 of 39
        {Build().withNumbers("10 0 1 11").withAttrs("6 6 6 6 6 10").text(), false, ""},
        {Build().withNumbers("10abc 0 1 0").text(), true, ""},
        {Build().withNumbers("x10 0 1 0").text(), false, ""},
        {Build().withNumbers("-1 0 1 0").text(), false, ""},
        {Build().withNumbers("10 -1 1 0").text(), false, ""},
        {Build().withNumbers("10 0 0 0").text(), false, ""},
        {Build().withNumbers("10 0 8 0").text(), false, ""},
        {Build().withNumbers("10 0 7 0").text(), true, ""},
        {Build().withNumbers("10 0 1 12").text(), false, ""},
        {Build().withNumbers("10 0 1 -1").text(), false, ""},
        {Build().withAttrs("0 12 6 6 6 6").text(), false, ""},
        {Build().withAttrs("6 6 6 6 6 0").text(), false, ""},
        {Build().withAttrs("+6 6 6 6 6 6").text(), false, ""},  // the first attribute is digits only
        {Build().withAttrs("6 6 6 6 6 -6").text(), false, ""},
        {Build().withAttrs("6 6 6 // no\n6 6 6").text(), false, ""},
        {Build().withAttrs("2147483647 2147483647 2147483647 2147483647 2147483647 2147483647").text(), false,
         ""},
        {Build().withGear("GLOVES 1 100 100 100 100 0 NONE NONE NONE").text(), false, ""},
        {Build().withGear("NONE SWORD 1 100 100 100 100 0 NONE NONE").text(), false, ""},
        {Build().withGear("NONE NONE NONE").text(), false, ""},
        {Build().withGear("NONE NONE NONE // last slot\r\n NONE").text(), true, ""},
        {Build().withGear("// a\n NONE // b\n NONE // c\n NONE // d\n NONE").text(), true, ""},
        {Build().withAuras("2 SHI XIN").text(), false, ""},
        {Build().withAuras("-1").text(), false, ""},
        {Build().withAuras("1 NOPE").text(), false, ""},
        {Build().withAuras("1").text().substr(0, Build().withAuras("1").text().size() - 5), false, ""},
        {Build().withAuras("x").text(), false, ""},
    });
}

// Levels run from 0 to the highest level; the attribute total at the highest level and the largest
// attribute bonus is (3 * 9000 + 6) * 111 / 100 = 29976.
TEST(PcRecord, LevelsUpToTheHighest) {
    static_assert(kMaxLevel == 9000, "the cases below are written for 9000");
    // 4996 × 6 = 29976 reaches the top total exactly, and one more point is refused. 9001 fails
    // even with trailing text, and a side, weight and alias before it don't change that.
    runCases({
        {Build().withNumbers("9000 0 1 0").text(), true, ""},
        {Build().withNumbers("9001 0 1 0").text(), false, ""},
        {Build().withNumbers("20000 0 1 11").text(), false, ""},
        {Build().withNumbers("2147483647 0 1 0").text(), false, ""},
        {Build().withNumbers("99999999999 0 1 0").text(), false, ""},  // beyond 32 bits
        {Build().withNumbers("9001x 0 1 0").text(), false, ""},
        {Build().withNumbers("9000 0 1 11").withAttrs("4996 4996 4996 4996 4996 4996").text(), true, ""},
        {Build().withNumbers("9000 0 1 11").withAttrs("4996 4996 4996 4996 4996 4997").text(), false, ""},
        {"ATK W=2 LIN_x " + Build().withNumbers("9001 0 1 0").text().substr(3), false, ""},
        {Build().withGear("SWORD 9000 100 100 100 100 0 NONE NONE NONE").text(), true, ""},
        {Build().withGear("SWORD 9001 100 100 100 100 0 NONE NONE NONE").text(), false, ""},
    });
    Read r = readText(Build().withNumbers("9000 0 1 0").text());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pc.level, 9000);
}

TEST(PcRecord, WishAndAmuletPoints) {
    std::string wish = "WISH 1 2 3 4 5 200 7 8 9 10 11 12 13 100";
    // Within AMULET a name may repeat when its earlier value is 0, and the later value wins: PATK
    // 0 then PATK 3 leaves 3.
    Read r = readText(Build().withPoints(wish + " AMULET STR 80 MDEF 10 PATK 0 PATK 3 ENDAMULET").text());
    ASSERT_TRUE(r.ok);
    const int wantWish[kWishCount] = {1, 2, 3, 4, 5, 200, 7, 8, 9, 10, 11, 12, 13, 100};
    for (int i = 0; i < kWishCount; ++i) EXPECT_EQ(r.pc.wish[i], wantWish[i]) << i;
    for (int i = 0; i < kAmuletCount; ++i) {
        int want = i == AMUL_STR ? 80 : i == AMUL_MDEF ? 10 : i == AMUL_PATK ? 3 : 0;
        EXPECT_EQ(r.pc.amulet[i], want) << amulName[i];
    }

    // The first wish value stops at 100 and the sixth at 200; STR takes up to 80 and HP up to 10.
    // Names are upper case, each name needs its number, and WISH may not follow AMULET. The last
    // case ends inside the block.
    runCases({
        {Build().withPoints("WISH 101 0 0 0 0 0 0 0 0 0 0 0 0 0").text(), false, ""},
        {Build().withPoints("WISH 0 0 0 0 0 201 0 0 0 0 0 0 0 0").text(), false, ""},
        {Build().withPoints("WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 -1").text(), false, ""},
        {Build().withPoints("WISH 0 0 0").text(), false, ""},
        {Build().withPoints("AMULET STR 0 STR 5 ENDAMULET").text(), true, ""},
        {Build().withPoints("AMULET STR 5 STR 5 ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET STR 81 ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET HP 10 ENDAMULET").text(), true, ""},
        {Build().withPoints("AMULET HP 11 ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET STR -1 ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET str 1 ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET ENDAMULET").text(), true, ""},
        {Build().withPoints("AMULET STR ENDAMULET").text(), false, ""},
        {Build().withPoints("AMULET STR 1 ENDAMULET WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 0").text(), false, ""},
        {"MO 10 0 1 0 AMULET STR 1", false, ""},
    });
}

TEST(PcRecord, GearsByTheirSlotsAndRepeatedAuras) {
    // Three aura slots allow three names; SHI given twice still sets a single bit, so the mask is
    // DI | SHI.
    Read r = readText(Build()
                          .withNumbers("10 0 3 0")
                          .withGear("SWORD 3 50 60 70 80 1 GLOVES 4 100 100 100 100 0 "
                                    "PLATE 5 150 150 150 150 0 SCARF 6 90 91 92 93 1")
                          .withAuras("3 DI SHI SHI")
                          .text());
    ASSERT_TRUE(r.ok);
    // Gear levels 3 to 6 follow slot order, so a gear read into the wrong slot shows up.
    const int types[4] = {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(r.pc.gear[s].type, types[s]);
        EXPECT_EQ(r.pc.gear[s].level, s + 3);
    }
    EXPECT_TRUE(r.pc.gear[0].mystery);
    EXPECT_EQ(r.pc.gear[3].pct[2], 92);
    EXPECT_EQ(r.pc.auraMask, static_cast<int>(AURA_DI | AURA_SHI));
    EXPECT_EQ(r.pc.level, 10);
    EXPECT_EQ(r.pc.auraSlots, 3);
    EXPECT_EQ(r.pc.attr[5], 6);
}

TEST(PcRecord, StatFormFillsItsOwnStatistics) {
    // The wish and amulet points go only to the statistics record. The names after the count can
    // be auras or gear: SHANG sets the aura mask and CLAYMORE sets a bit in mysteryGears.
    Read r = readText(Stats()
                          .withHead("ATK W=0.5 MIN_stat G=7")
                          .withPoints("WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 9 AMULET CRT 4 ENDAMULET")
                          .withNames("2 SHANG CLAYMORE")
                          .text());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.next, "NEXT");
    const Player& pc = r.pc;
    EXPECT_EQ(pc.sides, 1);
    EXPECT_EQ(pc.weight, 0.5);
    EXPECT_EQ(pc.role, ROLE_MIN);
    EXPECT_STREQ(pc.alias, "stat");
    EXPECT_EQ(pc.growth, 7);
    EXPECT_EQ(pc.level, -1);
    EXPECT_EQ(pc.auraMask, static_cast<int>(AURA_SHANG));
    EXPECT_EQ(pc.wish[13], 0);  // the points belong to the statistics
    EXPECT_EQ(pc.amulet[AMUL_CRT], 0);
    ASSERT_NE(pc.fixedStat, nullptr);
    const BStat& s = *pc.fixedStat;
    EXPECT_EQ(s.role, ROLE_MIN);
    EXPECT_EQ(s.level, -1);
    EXPECT_STREQ(s.alias, "stat");
    EXPECT_EQ(s.patk, 100);
    EXPECT_EQ(s.matk, 1000);
    EXPECT_EQ(s.matkAdd, 0);
    EXPECT_EQ(s.aatk, 50);
    // Pointers to the twenty statistics in the order they're written; with values 101 to 120, each
    // field must hold 101 plus its position.
    const Stat* fields[20] = {&s.pbrcPct,
                              &s.pbrcAdd,
                              &s.mbrcPct,
                              &s.mbrcAdd,
                              &s.crtBrcPct,
                              &s.speed,
                              &s.pdef,
                              &s.pdr,
                              &s.mdef,
                              &s.mdr,
                              &s.maxHp,
                              &s.hpRecoverPct,
                              &s.hpRecoverAdd,
                              &s.maxShield,
                              &s.shieldRecoverPct,
                              &s.shieldRecoverAdd,
                              &s.crt,
                              &s.skl,
                              &s.reflect,
                              &s.lifeSteal};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(*fields[i], 101 + i) << i;
    // Current HP and shield start at their maxima, and timing starts at the speed.
    EXPECT_EQ(s.hp, 111);
    EXPECT_EQ(s.shield, 114);
    EXPECT_EQ(s.timing, 106);
    // The chances come from the rates: 118 × 100 / 217 = 54 and 117 × 100 / 216 = 54.
    EXPECT_EQ(s.sklPct, 118 * 100 / (118 + 99));
    EXPECT_EQ(s.crtPct, 117 * 100 / (117 + 99));
    EXPECT_EQ(s.auras, 0x20000000 | static_cast<int>(AURA_SHANG));
    EXPECT_EQ(s.mysteryGears, 0x20);
    // MIN keeps a role state of 3 whatever its growth, as the next test also shows.
    EXPECT_EQ(s.roleState, 3);
    EXPECT_EQ(s.wish[13], 9);
    EXPECT_EQ(s.amulet[AMUL_CRT], 4);
    // Every other added or percentage field, and the stack count, starts at 0.
    for (int v : {s.patkAdd, s.speedAdd, s.pdefAdd, s.mdefAdd, s.patkPct, s.matkPct, s.speedCutPct,
                  s.hpHealCut, s.shieldHealCut, s.houStack})
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(s.hpWishUsed || s.shieldWishUsed || s.firstHitDone);
}

TEST(PcRecord, StatFormRoleStateAndChances) {
    // WU takes its growth as its role state, MIN takes 3, and the other roles here take 0. The
    // rates give MO 99 × 100 / 198 = 50 and MIN 1 × 100 / 100 = 1; LIN gives -98 × 100 / 1 = -9800
    // and -100 × 100 / -1 = 10000; for XI, -99 + 99 is 0.
    struct Case {
        const char* head;
        const char* skl;  // Critical Rate then Skill Rate, the 17th and 18th statistics
        int roleState, crtPct, sklPct;
    } cases[] = {
        {"WU G=321", "1 0", 321, 1, 0},       {"MO G=321", "0 99", 0, 0, 50}, {"MIN", "99 1", 3, 50, 1},
        {"XI", "-99 -99", 0, 0, 0},  // no chance rather than a division by 0
        {"LIN", "-98 -100", 0, -9800, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        // Max HP 1 is the eleventh value, so the record passes the HP-and-shield check and only
        // the two rates vary.
        std::string twenty = std::string("0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 ") + c.skl + " 0 0";
        Read r = readText(Stats().withHead(c.head).withTwenty(twenty).text());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.pc.fixedStat->roleState, c.roleState);
        EXPECT_EQ(r.pc.fixedStat->crtPct, c.crtPct);
        EXPECT_EQ(r.pc.fixedStat->sklPct, c.sklPct);
    }
}

TEST(PcRecord, StatFormMagicalAttackSplits) {
    // Skill Rate 50 is the 18th statistic.
    const std::string skill50 = "0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 50 0 0";
    // With M+p, the base 12 × skill rate × (100 + p) / 100 is compared with the magical attack.
    // When the base is lower, matk takes the base and the rest moves to matkAdd (1000 against 720
    // leaves 280); when it's equal or higher, nothing moves (500 and 720). MA=n moves n itself and
    // is refused above the magical attack. A negative absolute attack is refused right after the
    // magical attack, but is accepted after M+ in StatAttacksWithinTheirRanges.
    struct Case {
        const char* attacks;
        bool ok;
        int matk, matkAdd, aatk;
    } cases[] = {
        {"100 1000 M+20 7", true, 720, 280, 7},  // 12 x 50 x 120 / 100 = 720
        {"100 500 M+20 7", true, 500, 0, 7},
        {"100 720 M+20 7", true, 720, 0, 7},
        {"100 1000 M+0 7", true, 600, 400, 7},
        {"100 1000 MA=300 7", true, 700, 300, 7},
        {"100 1000 MA=1000 7", true, 0, 1000, 7},
        {"100 1000 MA=1001 7", false, 0, 0, 0},
        {"100 1000 8", true, 1000, 0, 8},
        {"100 -5 8", true, -5, 0, 8},
        {"100 1000 M+ 7", false, 0, 0, 0},
        {"100 1000 M+x 7", false, 0, 0, 0},
        {"100 1000 M+-1 7", false, 0, 0, 0},
        {"100 1000 MA= 7", false, 0, 0, 0},
        {"100 1000 MA=3x 7", false, 0, 0, 0},
        {"100 1000 M 7", false, 0, 0, 0},
        {"100 1000 MX=3 7", false, 0, 0, 0},
        {"100 1000 -8", false, 0, 0, 0},
        {"100 1000 8x", false, 0, 0, 0},
        {"-100 1000 8", false, 0, 0, 0},
        {"1x 1000 8", false, 0, 0, 0},
        {"100 x 8", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attacks);
        Read r = readText(Stats().withAttacks(c.attacks).withTwenty(skill50).text());
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, "");
        if (!c.ok) continue;
        EXPECT_EQ(r.pc.fixedStat->patk, 100);
        EXPECT_EQ(r.pc.fixedStat->matk, c.matk);
        EXPECT_EQ(r.pc.fixedStat->matkAdd, c.matkAdd);
        EXPECT_EQ(r.pc.fixedStat->aatk, c.aatk);
    }
}

TEST(PcRecord, StatFormNamesAndFailures) {
    // The name count must match the names that follow. THORN, CLOAK and SWORD are refused as names
    // while other gear names are taken, the statistics need all twenty numbers, and the wish and
    // amulet limits apply in this form too.
    runCases({
        {Stats().withNames("3 SHANG SHANG RIBBON").text(), true, ""},
        {Stats().withNames("2 THORN SHI").text(), false, ""},
        {Stats().withNames("1 CLOAK").text(), false, ""},
        {Stats().withNames("1 SWORD").text(), false, ""},
        {Stats().withNames("-1").text(), false, ""},
        {Stats().withNames("9 SHI").text(), false, ""},
        {Stats().withTwenty("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 x").text(), false, ""},
        {Stats().withTwenty("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19").text(), false, ""},
        {Stats().withPoints("WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 101").text(), false, ""},
        {Stats().withPoints("AMULET SPD 11 ENDAMULET").text(), false, ""},
        {"MO STAT 100 1000", false, ""},
    });

    Read r =
        readText(Stats()
                     .withNames("16 BLADE ASSBOW DAGGER WAND SHIELD CLAYMORE SPEAR BRACELET VULTURE RING "
                                "DEVOUR WOOD CAPE TIARA RIBBON DI")
                     .text());
    ASSERT_TRUE(r.ok);
    // The fifteen gear names set fifteen bits, 0x1e7ff, and DI goes to the aura masks of both the
    // statistics and the player.
    EXPECT_EQ(r.pc.fixedStat->mysteryGears, 0x1e7ff);
    EXPECT_EQ(r.pc.fixedStat->auras, 0x20000000 | static_cast<int>(AURA_DI));
    EXPECT_EQ(r.pc.auraMask, static_cast<int>(AURA_DI));
}

// Max HP and Max Shield, among the twenty statistics.
constexpr int kStatMaxHp = 10;
// Zero-based positions, that is the eleventh and fourteenth values, matching the field list in
// StatFormFillsItsOwnStatistics.
constexpr int kStatMaxShield = 13;

// The twenty statistics of a STAT record: all 0 but Max HP and Max Shield, and the one at `index` (if
// any) set to `value`.
std::string twentyOf(const std::string& maxHp, const std::string& maxShield, int index = -1,
                     const std::string& value = "") {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) text += " ";
        // The chosen index wins over the two fixed positions, so twentyOf("1", "0", 10, "7") puts
        // 7 at Max HP.
        text += i == index ? value : i == kStatMaxHp ? maxHp : i == kStatMaxShield ? maxShield : "0";
    }
    return text;
}

// The twenty statistics with one of them given: Max HP 1 and the rest 0, but that Max HP or Max
// Shield is given its largest value beside the other, so that their total stays above 0 where it can.
std::string twentyWith(int index, const std::string& value) {
    // With index 10, Max Shield is 500000000 beside the tested Max HP, so even a Max HP of
    // -200000000 leaves a total of 300000000; with index 13, Max HP is 200000000.
    return twentyOf(index == kStatMaxShield ? "200000000" : "1", index == kStatMaxHp ? "500000000" : "0", index,
                    value);
}

// Each of the twenty statistics of a STAT record has a range that holds what a build-form PC of the
// highest level reaches after battle set-up: the figure below, worked out by hand from the gear table
// for the build beside it; one past either end of the range refuses the record.
TEST(PcRecord, StatStatisticsWithinTheirRanges) {
    GlobalsGuard guard;
    reduceRateA = 0;
    const int kCiDian = AURA_CI | AURA_DIAN;
    // Each attribute row adds up to 29976, the highest total: for example 29971 + 5 × 1, or 28552
    // + 1420 + 4 × 1.
    struct Case {
        const char* name;
        // Pointers to members let one loop read the same field from the top build and from the
        // parsed record.
        Stat BStat::*field;
        Stat BStat::*added;  // what a build-form PC adds to the field, shown after its "+"
        long long lowest, highest;
        int figure;
        int role;
        int attr[6];
        int gear[4];
        int auras;
    } cases[] = {
        // clang-format off
        {"Physical Breach %", &BStat::pbrcPct, nullptr, -1000, 1000, 816,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_BLADE, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF}, AURA_BI},
        {"Physical Breach", &BStat::pbrcAdd, nullptr, -60000, 60000, 57961,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_RING, GEAR_PLATE, GEAR_SCARF}, AURA_BI},
        {"Magical Breach %", &BStat::mbrcPct, nullptr, -2000, 2000, 1584,
         ROLE_MO, {28552, 1, 1420, 1, 1, 1}, {GEAR_STAFF, GEAR_BRACELET, GEAR_PLATE, GEAR_SCARF}, AURA_MO},
        {"Magical Breach", &BStat::mbrcAdd, nullptr, -80000, 80000, 73486,
         ROLE_MO, {1, 1, 29971, 1, 1, 1}, {GEAR_SPEAR, GEAR_RING, GEAR_PLATE, GEAR_SCARF}, AURA_MO},
        {"Critical Breach", &BStat::crtBrcPct, nullptr, -800, 800, 690,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_BLADE, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF}, 0},
        {"Attack Speed", &BStat::speed, &BStat::speedAdd, -4000000, 4000000, 3449894,
         ROLE_MO, {1, 29971, 1, 1, 1, 1}, {GEAR_DAGGER, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF}, AURA_JU},
        {"Physical Defence", &BStat::pdef, &BStat::pdefAdd, -250000, 250000, 233035,
         ROLE_WU, {1, 1, 1, 29971, 1, 1}, {GEAR_SHIELD, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF}, kCiDian},
        {"Physical Damage Reduce", &BStat::pdr, nullptr, -250000, 2147483647, 202500,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_WOOD, GEAR_SCARF}, AURA_SHI},
        {"Magical Defence", &BStat::mdef, &BStat::mdefAdd, -300000, 300000, 250585,
         ROLE_WU, {1, 1, 1, 1, 1, 29971}, {GEAR_SHIELD, GEAR_BRACELET, GEAR_PLATE, GEAR_SCARF}, kCiDian},
        {"Magical Damage Reduce", &BStat::mdr, nullptr, -250000, 2147483647, 202500,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_WOOD, GEAR_SCARF}, AURA_SHI},
        {"Max HP", &BStat::maxHp, nullptr, -200000000, 200000000, 160373610,
         ROLE_MING, {1, 1, 1, 29971, 1, 1}, {GEAR_SWORD, GEAR_DEVOUR, GEAR_WOOD, GEAR_SCARF}, AURA_XIN},
        {"HP Recover %", &BStat::hpRecoverPct, nullptr, -500, 500, 5,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF}, 0},
        {"HP Recover", &BStat::hpRecoverAdd, nullptr, -400000, 400000, 337500,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_WOOD, GEAR_RIBBON}, 0},
        {"Max Shield", &BStat::maxShield, nullptr, -500000000, 500000000, 450452703,
         ROLE_MENG, {1, 1, 1, 1, 29971, 1}, {GEAR_SWORD, GEAR_BRACELET, GEAR_CLOAK, GEAR_TIARA}, AURA_XIN},
        {"Shield Recover %", &BStat::shieldRecoverPct, nullptr, -500, 500, 455,
         ROLE_MO, {29552, 1, 420, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_RIBBON}, 0},
        {"Shield Recover", &BStat::shieldRecoverAdd, nullptr, -1000000, 1000000, 810000,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_GLOVES, GEAR_CLOAK, GEAR_SCARF}, 0},
        {"Critical Rate", &BStat::crt, nullptr, -50000, 50000, 43856,
         ROLE_MO, {1, 29971, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_RING, GEAR_PLATE, GEAR_SCARF}, 0},
        {"Skill Rate", &BStat::skl, nullptr, -50000, 50000, 40851,
         ROLE_MO, {1, 1, 29971, 1, 1, 1}, {GEAR_SWORD, GEAR_RING, GEAR_PLATE, GEAR_SCARF}, 0},
        {"Damage Reflection", &BStat::reflect, nullptr, -2000, 2000, 1875,
         ROLE_MO, {29971, 1, 1, 1, 1, 1}, {GEAR_SHIELD, GEAR_GLOVES, GEAR_THORN, GEAR_SCARF}, AURA_CI},
        {"Life Steal", &BStat::lifeSteal, nullptr, -4000, 4000, 3653,
         ROLE_AI, {29971, 1, 1, 1, 1, 1}, {GEAR_SWORD, GEAR_VULTURE, GEAR_PLATE, GEAR_SCARF}, AURA_XUE},
        // clang-format on
    };
    // Cases follow the order of the twenty statistics, so i is also the position that twentyWith
    // replaces.
    for (int i = 0; i < 20; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // topBuild makes a highest-level build-form PC and afterSetUp gives its statistics, which
        // must match the figure before the bounds are tested.
        const BStat top = afterSetUp(topBuild(c.role, kMaxLevel, c.attr, c.gear, c.auras));
        EXPECT_EQ(top.*c.field + (c.added != nullptr ? top.*c.added : 0), c.figure);
        for (long long v :
             {c.lowest - 1, c.lowest, static_cast<long long>(c.figure), c.highest, c.highest + 1}) {
            SCOPED_TRACE(v);
            Read r = readText(Stats().withTwenty(twentyWith(i, std::to_string(v))).text());
            const bool inside = v >= c.lowest && v <= c.highest;
            // Max Shield at its lowest leaves no HP and shield at all beside the largest Max HP.
            const bool whole = !(i == kStatMaxShield && v + 200000000 <= 0);
            EXPECT_EQ(r.ok, inside && whole);
            EXPECT_EQ(r.out, "");
            if (inside && whole) {
                EXPECT_EQ(r.pc.fixedStat->*c.field, v);
                EXPECT_EQ(r.next, "NEXT");
            } else {
                EXPECT_EQ(r.next, "MO");  // back at the record start
            }
        }
    }
}

// A PC whose Max HP and Max Shield add up to 0 or less would win with a share of nothing: refused.
TEST(PcRecord, StatMaxHpAndShieldAboveNothingTogether) {
    // The cases straddle a total of 0: 5 and -5 add up to 0 and are refused, while 5 and -4 add up
    // to 1 and pass; the last two pair ends of the two ranges.
    struct Case {
        const char* maxHp;
        const char* maxShield;
        bool ok;
    } cases[] = {
        {"1", "0", true},
        {"0", "0", false},
        {"5", "-5", false},
        {"5", "-4", true},
        {"-100", "101", true},
        {"-100", "100", false},
        {"200000000", "-200000000", false},
        {"-200000000", "500000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHp << " " << c.maxShield);
        Read r = readText(Stats().withTwenty(twentyOf(c.maxHp, c.maxShield)).text());
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.next, c.ok ? "NEXT" : "MO");
    }
}

// The attacks in front of the twenty statistics: the physical attack 0..30000000 (digits alone), the
// magical and the absolute attack within -100000000..100000000 and -400000..400000, and the
// percentage of "M+" 0..30000 (digits alone). A build-form PC of the highest level reaches a physical
// attack of 29159381, a magical attack of 98546785 (271000 of it bonus) on a skill rate of 30051, and
// an absolute attack of 300510.
TEST(PcRecord, StatAttacksWithinTheirRanges) {
    GlobalsGuard guard;
    reduceRateA = 0;
    const int strength[6] = {29971, 1, 1, 1, 1, 1};
    const int intelligence[6] = {1, 1, 29971, 1, 1, 1};
    const int agility[6] = {1, 29971, 1, 1, 1, 1};
    const int claymore[4] = {GEAR_CLAYMORE, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF};
    const int wand[4] = {GEAR_WAND, GEAR_BRACELET, GEAR_PLATE, GEAR_SCARF};
    const int sword[4] = {GEAR_SWORD, GEAR_GLOVES, GEAR_PLATE, GEAR_SCARF};
    // The three top builds confirm the figures in the comment above, each inside the range tested
    // against it.
    const BStat physical = afterSetUp(topBuild(ROLE_MO, kMaxLevel, strength, claymore, AURA_FENG));
    EXPECT_EQ(physical.patk + physical.patkAdd, 29159381);
    const BStat magical = afterSetUp(topBuild(ROLE_MO, kMaxLevel, intelligence, wand, AURA_FENG));
    EXPECT_EQ(magical.matk + magical.matkAdd, 98546785);
    EXPECT_EQ(magical.matkAdd, 271000);
    EXPECT_EQ(magical.skl, 30051);
    EXPECT_EQ(afterSetUp(topBuild(ROLE_MO, kMaxLevel, agility, sword, 0)).aatk, 300510);

    // 12 × 30051 = 360612. 360612 × 27252 / 100 = 98273982, leaving 272803, and 360612 × 27253 /
    // 100 = 98277588, leaving 269197. With skill rate 50000 and M+30000, the base 180600000
    // exceeds 100000000 and nothing moves. At -50000 the base -180600000 is lower, so matk takes
    // it and matkAdd gets 280600000, even though matk is then below its own bound.
    struct Case {
        const char* attacks;
        const char* skl;  // the Skill Rate, 18th statistic
        bool ok;
        int patk, matk, matkAdd, aatk;
    } cases[] = {
        {"29159381 0 0", "0", true, 29159381, 0, 0, 0},
        {"30000000 0 0", "0", true, 30000000, 0, 0, 0},
        {"30000001 0 0", "0", false, 0, 0, 0, 0},
        {"0 100000000 0", "0", true, 0, 100000000, 0, 0},
        {"0 100000001 0", "0", false, 0, 0, 0, 0},
        {"0 -100000000 0", "0", true, 0, -100000000, 0, 0},
        {"0 -100000001 0", "0", false, 0, 0, 0, 0},
        {"0 0 400000", "0", true, 0, 0, 0, 400000},
        {"0 0 400001", "0", false, 0, 0, 0, 0},
        {"0 0 M+0 -400000", "0", true, 0, 0, 0, -400000},
        {"0 0 M+0 -400001", "0", false, 0, 0, 0, 0},
        {"0 0 MA=0 400000", "0", true, 0, 0, 0, 400000},
        {"0 0 MA=0 400001", "0", false, 0, 0, 0, 0},
        {"0 100000000 MA=100000000 0", "0", true, 0, 0, 100000000, 0},
        {"0 100000001 MA=100000001 0", "0", false, 0, 0, 0, 0},
        // The base of "M+": 12 x skill rate x (100 + p) / 100, worked out beyond the int range. The
        // highest level's magical attack gets the base 98275785 from p = 27153 at the closest.
        {"0 98546785 M+27152 0", "30051", true, 0, 98273982, 272803, 0},
        {"0 98546785 M+27153 0", "30051", true, 0, 98277588, 269197, 0},
        {"0 100000000 M+30000 0", "50000", true, 0, 100000000, 0, 0},
        {"0 100000000 M+30000 0", "-50000", true, 0, -180600000, 280600000, 0},
        {"0 -100000000 M+30000 0", "-50000", true, 0, -180600000, 80600000, 0},
        {"0 100000000 M+0 0", "50000", true, 0, 600000, 99400000, 0},
        {"0 0 M+30001 0", "0", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacks) + ", skill rate " + c.skl);
        // Skill Rate is position 17 for twentyWith, which keeps Max HP 1, so the HP check decides
        // none of these cases.
        Read r = readText(Stats().withAttacks(c.attacks).withTwenty(twentyWith(17, c.skl)).text());
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, "");
        if (!c.ok) {
            EXPECT_EQ(r.next, "MO");
            continue;
        }
        EXPECT_EQ(r.pc.fixedStat->patk, c.patk);
        EXPECT_EQ(r.pc.fixedStat->matk, c.matk);
        EXPECT_EQ(r.pc.fixedStat->matkAdd, c.matkAdd);
        EXPECT_EQ(r.pc.fixedStat->aatk, c.aatk);
    }
}

// A weight is at most 10^280 (a 1 and 280 zeros); a larger one is refused with the weight's message.
TEST(PcRecord, WeightsUpToTheLargest) {
    const std::string b = Build().text().substr(2);
    const std::string top = "1" + std::string(280, '0');
    const std::string above = "1" + std::string(13, '0') + "1" + std::string(266, '0');  // 10^280 + 10^266
    // 10^305 and 10^400 are refused too; 10^400 is also beyond the largest double, about 1.8 ×
    // 10^308.
    const std::string issue = "1" + std::string(305, '0');
    const std::string huge = "1" + std::string(400, '0');
    const std::string invalid = "Error: Invalid \"W=\" parameter: ";
    // Each message repeats the weight's text as it was written.
    runCases({
        {"W=" + top + " MO" + b, true, ""},
        {"W=" + top + ".4 MO" + b, true, ""},  // read as 10^280 itself
        {"W=0." + top + " MO" + b, true, ""},
        {"W=" + above + " MO" + b, false, invalid + above + "\n"},
        {"W=" + top + "0 MO" + b, false, invalid + top + "0\n"},
        {"W=" + issue + " MO" + b, false, invalid + issue + "\n"},
        {"W=" + huge + " MO" + b, false, invalid + huge + "\n"},
    });
    Read r = readText("W=" + top + " MO" + b);
    ASSERT_TRUE(r.ok);
    // The largest weight is stored as the double 1e280.
    EXPECT_EQ(r.pc.weight, 1e280);
}

// The level comment reaches the record stored last, through the next record read.
TEST(PcRecord, LevelCommentAfterAStatRecord) {
    // The comment must start with "// " and contain "level:" in lower case; blanks and a sign may
    // come before the number, and text may follow it. Only the first comment line before the next
    // record counts, a level of 0 or above 9000 is ignored, and a build-form PC keeps its own
    // level of 10.
    struct Case {
        const char* comments;
        bool statRecord;
        int level;
    } cases[] = {
        {"// Lv level: 35\n", true, 35},
        {"// level:\t 7 more\r\n", true, 7},
        {"// level:+8\n", true, 8},
        {"// Lv level: 35\n// Lv level: 36\n", true, 35},
        {"// nothing\n// Lv level: 36\n", true, -1},
        {"//level: 40\n", true, -1},
        {"// level: 0\n", true, -1},
        {"// level: -5\n", true, -1},
        {"// level: 9000\n", true, 9000},
        {"// level: 9001\n", true, -1},
        {"// level: 2147483647\n", true, -1},
        {"// level: 99999999999\n", true, -1},  // beyond 32 bits
        {"// level:x\n", true, -1},
        {"// level:\n// 40\n", true, -1},
        {"// Level: 40\n", true, -1},
        {"// Lv level: 35\n", false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        Read stored = readText(c.statRecord ? Stats().text() : Build().text());
        ASSERT_TRUE(stored.ok);
        // lastPc points at the stored record; reading the next record applies its leading level
        // comment to it and clears the pointer in every case.
        lastPc = &stored.pc;
        Read r = readText(std::string(c.comments) + Build().text());
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(lastPc, nullptr);
        EXPECT_EQ(stored.pc.level, c.level);
        if (c.statRecord) {
            EXPECT_EQ(stored.pc.fixedStat->level, c.level);
        }
    }
    // The pointer is cleared so that no later test sees a pointer to the records that lived in
    // this loop.
    lastPc = nullptr;
}

}  // namespace
