// Numbers beyond the int range (below -2147483648 or above 2147483647) wherever a number is read:
// refused with the message that a value out of that place's range gets, or ignored where such a
// value is ignored. Numbers that fit read as their values, the int limits included.
#include <gtest/gtest.h>

#include <string>

#include "console/commands.h"
#include "console/settings.h"
#include "tests/console/config_text.h"
#include "tests/support/capture.h"
#include "tests/support/globals_guard.h"

namespace {

// Twenty distinct values from 101 to 120, so each statistic lands in a known slot; the cases
// replace one of them at a time.
const std::string kTwenty = "101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120";

// One PC opponent in the STAT form, its attacks and twenty statistics replaceable.
std::string statPc(const std::string& attacks, const std::string& twenty = kTwenty) {
    // The trailing 0 is the count of names after the statistics; statPc("100 1000 50") gives
    // "PC\nMO STAT 100 1000 50 101 ... 120 0\nENDPC\n".
    return "PC\nMO STAT " + attacks + " " + twenty + " 0\nENDPC\n";
}

// One PC opponent in the normal form: level, power, aura slots, attribute bonus, then the rest.
std::string buildPc(const std::string& numbers,
                    const std::string& rest = "6 6 6 6 6 6 NONE NONE NONE NONE 0") {
    // The default rest gives six attributes of 6, four empty gear slots and an aura count of 0, so
    // callers change only what they test.
    return "PC\nMO " + numbers + " " + rest + "\nENDPC\n";
}

TEST(LargeNumbers, RefusedInTheConfiguration) {
    GlobalsGuard guard;
    // One message serves every place in a record of the same kind, so these strings are shared by
    // many cases.
    const std::string npcData = "Error reading NPC enemy data\n";
    const std::string pcData = "Error reading PC enemy data\n";
    const std::string gearData = "Error reading extra gear data\n";
    // Most values are 2^32 plus a small number: 4294967297 is 2^32 + 1 and 4294967396 is 2^32 +
    // 100, so a reader that kept only the low 32 bits would see 1 or 100, which are accepted
    // values, and -4294967297 would become -1. 2147483648 and -2147483649 lie just past the int
    // limits.
    struct Case {
        const char* name;
        std::string text;  // the whole configuration
        std::string out;
    } cases[] = {
        {"aura budget", std::string("4294967297\n") + kUserPc, "Error reading aura data\n"},
        {"user's power", "100\nMO 10 4294967296 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n",
         "Error reading user player data\n"},
        {"THREADS", withUser("THREADS 4294967297"), "Error reading THREADS setting\n"},
        {"TESTS", withUser("TESTS 4294967396"), "Error reading TESTS setting\n"},
        {"STARTLEVEL", withUser("STARTLEVEL 4294967296"), "Error reading STARTLEVEL setting\n"},
        {"REDUCERATE first", withUser("REDUCERATE 4294967297 4294967306"),
         "Error reading REDUCERATE setting\n"},
        {"REDUCERATE second", withUser("REDUCERATE 1 2147483648"), "Error reading REDUCERATE setting\n"},
        {"PCWEIGHT first", withUser("PCWEIGHT 4294967297 1"), "Error reading PCWEIGHT setting\n"},
        {"PCWEIGHT second", withUser("PCWEIGHT 1 2147483648"), "Error reading PCWEIGHT setting\n"},
        {"PCWEIGHT below", withUser("PCWEIGHT -2147483649 1"), "Error reading PCWEIGHT setting\n"},
        {"MAXATTR", withUser("MAXATTR 0 0 0 0 0 4294967297"), "Error reading MAXATTR setting\n"},
        {"SEEDMAX", withUser("SEEDMAX 4294967297"), "Error reading SEEDMAX setting\n"},
        {"DEFENDER", withUser("DEFENDER 4294967297"), "Error reading DEFENDER setting\n"},
        {"VERBOSE", withUser("VERBOSE 4294967297"), "Error reading VERBOSE setting\n"},
        {"NPC level", withUser("NPC MU 4294967297 0 ENDNPC"), npcData},
        {"NPC prefix count", withUser("NPC MU 10 4294967296 ENDNPC"), npcData},
        {"gear level", withUser("GEAR STAFF 4294967297 100 100 100 100 0 ENDGEAR"), gearData},
        {"gear percentage", withUser("GEAR STAFF 10 100 4294967396 100 100 0 ENDGEAR"), gearData},
        {"gear mystery flag", withUser("GEAR STAFF 10 100 100 100 100 4294967297 ENDGEAR"), gearData},
        {"PC level", withUser(buildPc("4294967297 0 1 0")), pcData},
        {"PC power", withUser(buildPc("10 4294967297 1 0")), pcData},
        {"PC power below", withUser(buildPc("10 -4294967297 1 0")), pcData},
        {"PC aura slots", withUser(buildPc("10 0 4294967297 0")), pcData},
        {"PC attribute bonus", withUser(buildPc("10 0 1 4294967297")), pcData},
        {"PC wish point",
         withUser(buildPc("10 0 1 0",
                          "WISH 4294967296 0 0 0 0 0 0 0 0 0 0 0 0 0 6 6 6 6 6 6 "
                          "NONE NONE NONE NONE 0")),
         pcData},
        {"PC amulet point",
         withUser(buildPc("10 0 1 0",
                          "AMULET STR 4294967297 ENDAMULET 6 6 6 6 6 6 "
                          "NONE NONE NONE NONE 0")),
         pcData},
        {"PC first attribute", withUser(buildPc("10 0 1 0", "4294967297 6 6 6 6 6 NONE NONE NONE NONE 0")),
         pcData},
        {"PC last attribute", withUser(buildPc("10 0 1 0", "6 6 6 6 6 4294967297 NONE NONE NONE NONE 0")),
         pcData},
        {"PC gear",
         withUser(buildPc("10 0 1 0", "6 6 6 6 6 6 STAFF 10 100 100 100 4294967297 0 NONE NONE NONE 0")),
         pcData},
        {"PC aura count", withUser(buildPc("10 0 1 0", "6 6 6 6 6 6 NONE NONE NONE NONE 4294967297")),
         pcData},
        {"PC growth", withUser("PC\nMO G=4294967297 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\nENDPC\n"),
         "Error: Invalid \"G=\" parameter: 4294967297\n" + pcData},
        {"STAT physical attack", withUser(statPc("4294967297 1000 50")), pcData},
        {"STAT magical attack", withUser(statPc("100 4294967297 50")), pcData},
        {"STAT absolute attack", withUser(statPc("100 1000 4294967297")), pcData},
        {"STAT M+", withUser(statPc("100 1000 M+4294967297 50")), pcData},
        {"STAT absolute attack after M+", withUser(statPc("100 1000 M+20 4294967297")), pcData},
        {"STAT MA=", withUser(statPc("100 1000 MA=4294967297 50")), pcData},
        {"STAT absolute attack after MA=", withUser(statPc("100 1000 MA=300 4294967297")), pcData},
        // The twenty statistics are taken as given within their bounds, and only as ints.
        {"STAT first statistic",
         withUser(statPc("100 1000 50",
                         "4294967297 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 "
                         "117 118 119 120")),
         pcData},
        {"STAT Max HP",
         withUser(statPc("100 1000 50",
                         "101 102 103 104 105 106 107 108 109 110 4294967297 112 113 "
                         "114 115 116 117 118 119 120")),
         pcData},
        {"STAT last statistic below",
         withUser(statPc("100 1000 50",
                         "101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 "
                         "119 -2147483649")),
         pcData},
        {"STAT name count", withUser("PC\nMO STAT 100 1000 50 " + kTwenty + " 4294967297\nENDPC\n"), pcData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // loadText reads the whole configuration. A refused number must make the load fail and
        // print exactly the expected text, such as the two lines of "PC growth", where the G=
        // message comes before the PC data message.
        Loaded r = loadText(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, c.out);
    }
}

// The same places with the int limits themselves, and with leading zeros, read as their values.
TEST(LargeNumbers, TheIntLimitsFitInTheConfiguration) {
    GlobalsGuard guard;
    // MAXATTR reads the int maximum but expects maxAttr[0] to hold totalAttr - 5, so the value is
    // accepted and then lowered. Leading zeros, as in 0002147483647 and -0004000, read as the
    // plain number.
    struct Case {
        const char* name;
        std::string text;
        // A lambda with no captures converts to this plain function pointer; it checks the globals
        // after each load.
        bool (*holds)();
    } cases[] = {
        {"PCWEIGHT", withUser("PCWEIGHT 2147483647 0002147483647"),
         [] { return pcWeightA == 2147483647 && pcWeightB == 2147483647; }},
        {"REDUCERATE", withUser("REDUCERATE 0 2147483647"),
         [] { return reduceRateA == 0 && reduceRateB == 2147483647; }},
        {"MAXATTR", withUser("MAXATTR 2147483647 0 0 0 0 0"), [] { return maxAttr[0] == totalAttr - 5; }},
        {"PC power", withUser(buildPc("10 2147483647 1 0")), [] { return pcEnemy[0].power == 2147483647; }},
        // A STAT record's numbers stop at bounds of their own, well inside the int range.
        {"STAT statistics",
         withUser(statPc("30000000 -100000000 400000",
                         "-1000 102 103 104 105 106 107 108 109 110 200000000 2 113 114 115 116 117 118 119 "
                         "-0004000")),
         [] {
             // Each value checked here is an end of its statistic's range: physical attack
             // 30000000, magical -100000000, absolute 400000, Physical Breach % -1000, Max HP
             // 200000000 and Life Steal -4000.
             const BStat& s = *pcEnemy[0].fixedStat;
             return s.patk == 30000000 && s.matk == -100000000 && s.aatk == 400000 && s.pbrcPct == -1000 &&
                    s.maxHp == 200000000 && s.lifeSteal == -4000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r = loadText(c.text);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(c.holds());
    }
}

// A level comment whose level is out of range is ignored, and so is one beyond the int range: the
// STAT-form PC keeps no level.
TEST(LargeNumbers, ALevelCommentBeyondTheIntRangeIsIgnored) {
    GlobalsGuard guard;
    // None of these fits an int. The first three are 2^32 away from 1, 0 and 1, so a reader that
    // wrapped them would see small numbers; the last one has twenty digits.
    for (const char* level : {"4294967297", "4294967296", "-4294967295", "99999999999999999999"}) {
        SCOPED_TRACE(level);
        Loaded r = loadText(
            withUser("PC\nMO STAT 100 1000 50 " + kTwenty + " 0\n// Lv level: " + level + "\nENDPC\n"));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.out, "");
        // -1 is the level a STAT-form PC keeps when no level comment applies, and the player and
        // its statistics record must both keep it.
        EXPECT_EQ(pcEnemy[0].level, -1);
        EXPECT_EQ(pcEnemy[0].fixedStat->level, -1);
    }
    // Leading zeros still read as 9000, the highest level, so a value inside the range is taken.
    Loaded r = loadText(withUser("PC\nMO STAT 100 1000 50 " + kTwenty + " 0\n// Lv level: 0009000\nENDPC\n"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pcEnemy[0].level, 9000);
}

// A refused command prints its message between two menus that show the settings unchanged.
TEST(LargeNumbers, RefusedByTheCommands) {
    GlobalsGuard guard;
    resetConfig();
    // One NPC is configured, so "NPC 0" in the vt case is valid and the refusal comes from the
    // typed MU after it.
    npcEnemy = {NonPlayer{NPC_MU, 10, 1, 0}};
    // The menu printed for empty input. Each refused command must print it, then its message, then
    // the menu again, so a setting changed by a refused command would show in the second menu.
    const std::string menu = captureStdoutWithInput("", commandLoop);
    struct Case {
        const char* line;
        const char* out;
    } cases[] = {
        {"threads 4294967297", "Too many threads\n"},  // above 64
        {"threads -4294967297", "Invalid parameter\n"},
        {"tests 4294967396", "Invalid parameter\n"},
        {"startlevel 4294967296", "Invalid parameter\n"},
        {"reducerate 4294967297 4294967306", "Invalid parameter\n"},
        {"reducerate 1 2147483648", "Invalid parameter\n"},
        {"pcweight 4294967297 1", "Invalid parameter\n"},
        {"pcweight 1 4294967297", "Invalid parameter\n"},
        {"pcweight -2147483649 1", "Invalid parameter\n"},
        {"seedmax 4294967297", "Invalid parameter\n"},
        {"defender 4294967296", "Invalid parameter\n"},
        {"verbose 4294967297", "Invalid parameter\n"},
        {"al C 4294967297 1 1 1 1 1", "Invalid parameters\n"},
        {"t NPC 4294967296", "Invalid enemy format\n"},
        {"t NPC -4294967296", "Invalid enemy format\n"},
        {"t PC 4294967296", "Invalid enemy format\n"},  // digits alone: an index, never an alias
        {"t MU 4294967297 1", "Invalid enemy format\n"},
        {"t MU 10 4294967297", "Invalid enemy format\n"},
        {"vt NPC 0 MU 10 4294967297", "Invalid enemy format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Settings are reset before each line, so every case is compared with the same menu.
        resetSettings();
        EXPECT_EQ(captureStdoutWithInput(std::string(c.line) + "\n", commandLoop), menu + c.out + menu);
    }
}

// The int limits are accepted where the settings accept any positive number.
TEST(LargeNumbers, TheIntLimitsFitInTheCommands) {
    GlobalsGuard guard;
    resetSettings();
    // The output isn't checked; only the stored settings are. The int maximum reads the same with
    // or without leading zeros.
    captureStdoutWithInput("reducerate 2147483647 2147483647\npcweight 2147483647 0002147483647\n",
                           commandLoop);
    EXPECT_EQ(reduceRateA, 2147483647);
    EXPECT_EQ(reduceRateB, 2147483647);
    EXPECT_EQ(pcWeightA, 2147483647);
    EXPECT_EQ(pcWeightB, 2147483647);
}

}  // namespace
