/*
 * These tests check the configuration reader, which reads the budget, then the user's PC record,
 * then a run of sections until END or the text's end. Each test runs `loadText` on an in-memory
 * text. It returns whether the text was accepted and everything printed meanwhile. The tests then
 * inspect the globals the reader fills: settings, user, enemies, gear candidates and attribute
 * limits. Most tests are tables run by `runCases`, which compares the result and the exact output
 * for each case. Each load starts from the initial values, so cases do not leak into one another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/config_reader.h"
#include "console/player_reader.h"
#include "console/settings.h"
#include "engine/tables.h"
#include "tests/console/config_text.h"
#include "tests/support/process.h"

namespace {

// A gear record's tokens, and a PC record in STAT form; the STAT form is accepted inside PC
// sections but refused for the user's own PC.
const std::string kSword = "SWORD 1 100 100 100 100 0";
const std::string kGloves = "GLOVES 1 100 100 100 100 0";
const std::string kStatPc = "XI STAT 100 200 300 0 0 0 0 0 0 0 0 0 0 1000 0 0 0 0 0 10 10 0 0 0\n";

// The values `resetConfig` restores, which a text with no setting sections also leaves in place;
// `debug` is included although no keyword in these texts sets it.
void expectInitialSettings() {
    EXPECT_EQ(numThreads, 4);
    EXPECT_EQ(numTests, 1000);
    EXPECT_EQ(ciTest, 0);
    EXPECT_EQ(startLevel, 0);
    EXPECT_EQ(reduceRateA, 3);
    EXPECT_EQ(reduceRateB, 10);
    EXPECT_EQ(pcWeightA, 1);
    EXPECT_EQ(pcWeightB, 1);
    EXPECT_EQ(attrSeedMax, 1000000);
    EXPECT_EQ(defMode, 0);
    EXPECT_FALSE(verbose);
    EXPECT_FALSE(debug);
    EXPECT_EQ(auraFilter, static_cast<int>(AURA_DI));
}

// The trace is cut to 300 characters because some texts carry 10000-character tokens.
void runCases(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text.size() > 300 ? c.text.substr(0, 300) : c.text);
        Loaded r = loadText(c.text);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(Config, TheBudgetAndTheUsersPcAreAWholeConfiguration) {
    Loaded r = loadText("100\nMO_me 12 34 2 5 7 7 7 7 7 9 " + kSword + " NONE NONE NONE 1 SHI");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(auraMax, 100);
    EXPECT_EQ(myself.role, ROLE_MO);
    EXPECT_STREQ(myself.alias, "me");
    EXPECT_EQ(myself.power, 34);
    EXPECT_EQ(myself.auraMask, static_cast<int>(AURA_SHI));
    // 12 is the record's first number: (36 + 6) x 105 / 100 = 4410 / 100 = 44, with integer
    // division.
    EXPECT_EQ(totalAttr, (12 * 3 + 6) * 105 / 100);  // 44
    // 39 is totalAttr 44 less 5, as the default cap 95 is 100 less 5 in MaxAttrRules.
    for (int cap : maxAttr) EXPECT_EQ(cap, 39);
    // Every one of the four slots starts with exactly one candidate, the worn item, so a NONE slot
    // still holds one GEAR_NONE entry.
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_EQ(gears[slot].size(), 1u);
        EXPECT_EQ(gears[slot][0].type, slot == 0 ? GEAR_SWORD : GEAR_NONE);
    }
    EXPECT_TRUE(npcEnemy.empty());
    EXPECT_TRUE(pcEnemy.empty());
    EXPECT_EQ(pcAtkCount, 0);
    EXPECT_EQ(pcDefCount, 0);
    // Settings keep their initial values.
    expectInitialSettings();
}

TEST(Config, ResetPutsEverySettingBackToItsInitialValue) {
    ASSERT_TRUE(loadText(withUser("THREADS 8 TESTS 5 CITEST 1 STARTLEVEL 3 REDUCERATE 1 2 PCWEIGHT 2 3 "
                                  "SEEDMAX 7 AURAFILTER BO DEFENDER 2 VERBOSE 1\n"))
                    .ok);
    EXPECT_EQ(numThreads, 8);
    // AURAFILTER adds its auras to DI rather than replacing it.
    EXPECT_EQ(auraFilter, static_cast<int>(AURA_DI | AURA_BO));
    // No keyword here sets debug, so it is set directly to prove that the reset clears it too.
    debug = true;
    resetConfig();
    expectInitialSettings();
}

// Once the user's record is read, END stops reading, so even a control byte and an unknown name
// after it are accepted. The budget must be a plain number from 0 to 400; a comment before it, a
// negative value or one beyond 32 bits is refused. The passive skills' cost must fit the budget:
// BI and SHI take 20 and FEI BO JU HONG take 400, one more than the refused budgets.
TEST(Config, BeginningAndEnd) {
    const std::string user = kUserPc;
    runCases({
        {withUser("END and then \x01 anything at all NPC MUX"), true, ""},
        {withUser("2024 NPC"), true, ""},
        {withUser("0"), true, ""},
        {withUser("THREADS 2 END"), true, ""},
        {"0\nMO 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 1 SHI", true, ""},
        {"// budget\n100\n" + user, false, "Error reading aura data\n"},
        {"401\n" + user, false, "Error reading aura data\n"},
        {"-1\n" + user, false, "Error reading aura data\n"},
        {"4294967396\n" + user, false, "Error reading aura data\n"},
        {"x\n" + user, false, "Error reading aura data\n"},
        {"", false, "Error reading aura data\n"},
        {"400\n" + user, true, ""},
        {"20\nMO 10 0 2 0 6 6 6 6 6 6 NONE NONE NONE NONE 2 BI SHI", true, ""},
        {"19\nMO 10 0 2 0 6 6 6 6 6 6 NONE NONE NONE NONE 2 BI SHI", false,
         "Error: Player's passive skill cost larger than aura\n"},
        {"400\nMO 10 0 7 0 6 6 6 6 6 6 NONE NONE NONE NONE 4 FEI BO JU HONG", true, ""},
        {"399\nMO 10 0 7 0 6 6 6 6 6 6 NONE NONE NONE NONE 4 FEI BO JU HONG", false,
         "Error: Player's passive skill cost larger than aura\n"},
        {"100\n", false, "Error reading user player data\n"},
        {"100\nMO 10 0 0 0 6 6 6 6 6 6 NONE NONE NONE NONE 0", false, "Error reading user player data\n"},
        {"100\nXX_me 10", false, "Error: Unknown PC role name: XX\nError reading user player data\n"},
        {"100\nENDPC", false, "Error reading user player data\n"},
        {"100\nMO", false, "Error: EOF after PC role name\nError reading user player data\n"},
        {"100\n" + kStatPc, false, "Error: Cannot use STAT mode for player's PC\n"},
    });
}

// Some Windows editors save a UTF-8 file with its byte-order mark: one mark as the file's first three
// bytes is skipped. Anywhere else, a second one too, those bytes are read as any others.
TEST(Config, AByteOrderMarkBeginningTheFileIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string example = readFile(std::string(QUELM_SOURCE_DIR) + "/examples/quelm.in");
    ASSERT_FALSE(example.empty());
    runCases({
        {bom + withUser("NPC MU 10 1 ENDNPC\n"), true, ""},
        {bom + "0\n" + kUserPc, true, ""},
        {bom, false, "Error reading aura data\n"},
        {bom + "// budget\n100\n" + kUserPc, false, "Error reading aura data\n"},
        {bom + bom + withUser(""), false, "Error reading aura data\n"},
        {"\xEF\xBB" + withUser(""), false, "Error reading aura data\n"},
        {"\xEF\xBB 100\n" + std::string(kUserPc), false, "Error reading aura data\n"},
        {" " + bom + withUser(""), false, "Error reading aura data\n"},
        {"\n" + bom + withUser(""), false, "Error reading aura data\n"},
        {"100\n" + bom + kUserPc, false,
         "Error: Unknown PC role name: \xEF\xBB\xBFMO\nError reading user player data\n"},
        {withUser("NPC\n" + bom + "MU 10 1\nENDNPC\n"), false, "Error reading NPC enemy data\n"},
        {withUser(bom + "END"), false,
         "Invalid section name \"\xEF\xBB\xBF"
         "END\" in config file\n"},
        {withUser("// a comment " + bom + "\n"), true, ""},
    });

    Loaded plain = loadText(example);
    ASSERT_TRUE(plain.ok) << plain.out;
    Loaded marked = loadText(bom + example);
    EXPECT_TRUE(marked.ok);
    EXPECT_EQ(marked.out, "");
    // These counts are the example file's own budget and records, showing that the marked text was
    // read in full.
    EXPECT_EQ(auraMax, 160);
    EXPECT_EQ(npcEnemy.size(), 5u);
    EXPECT_EQ(pcEnemy.size(), 3u);
}

TEST(Config, NpcSections) {
    // Empty sections are allowed, and several NPC sections add to one list. Settings may sit
    // between sections, and a comment runs to its line's end, including a CRLF.
    Loaded r =
        loadText(withUser("NPC ENDNPC NPC MU 1 0 // one\n // two\r\nLIU 30 0 // last\nENDNPC "
                          "THREADS 5 NPC ZHU_BO 7 1 ENDNPC"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(npcEnemy.size(), 3u);
    EXPECT_EQ(npcEnemy[0].type, NPC_MU);
    EXPECT_EQ(npcEnemy[1].type, NPC_LIU);
    // A record with no suffix gets this all-ones prefix, where ZHU_BO gets prefix 2 with a count
    // of 1.
    EXPECT_EQ(npcEnemy[1].prefix, 0x3fffffff);
    EXPECT_EQ(npcEnemy[2].type, NPC_ZHU);
    EXPECT_EQ(npcEnemy[2].prefix, 2);
    EXPECT_EQ(npcEnemy[2].prefixCount, 1);
    EXPECT_EQ(numThreads, 5);

    const std::string error = "Error reading NPC enemy data\n";
    // Refused are a missing ENDNPC, a first number of 0, a second number of 5, empty or doubled
    // underscores, and an unknown name. A comment between the name and its numbers is refused, and
    // so is the wrong closing keyword. The last two names differ only by a final character, and
    // only the longer one is accepted.
    runCases({
        {withUser("NPC MU 1 0"), false, error},
        {withUser("NPC"), false, error},
        {withUser("NPC MU 0 1 ENDNPC"), false, error},
        {withUser("NPC MU 10 5 ENDNPC"), false, error},
        {withUser("NPC MU_ 10 0 ENDNPC"), false, error},
        {withUser("NPC MU__SHANG 10 0 ENDNPC"), false, error},
        {withUser("NPC MUX 10 0 ENDNPC"), false, error},
        {withUser("NPC MU // no\n 10 0 ENDNPC"), false, error},
        {withUser("NPC MU 1 0 ENDPC"), false, error},
        {withUser("NPC LIU_012?01280320??3 30 0 ENDNPC"), false, error},
        {withUser("NPC LIU_012?01280320??32 30 0 ENDNPC"), true, ""},
    });
}

TEST(Config, PcSections) {
    const std::string build = " 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n";
    // An empty section, an ATK record, a DEF record in STAT form with its level comment, and an
    // unmarked record weighted by W=3.
    Loaded r = loadText(withUser("PC ENDPC PC ATK MO_a" + build + " DEF " + kStatPc +
                                 "// Lv level: 35\n ENDPC PC W=3 LIN_c" + build + "ENDPC"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(pcEnemy.size(), 3u);
    EXPECT_STREQ(pcEnemy[0].alias, "a");
    EXPECT_EQ(pcEnemy[0].sides, 1);
    EXPECT_EQ(pcEnemy[1].role, ROLE_XI);
    // ATK gives sides 1 and DEF gives sides 2.
    EXPECT_EQ(pcEnemy[1].sides, 2);
    EXPECT_EQ(pcEnemy[1].level, 35);
    EXPECT_EQ(pcEnemy[1].fixedStat->level, 35);
    EXPECT_EQ(pcEnemy[2].weight, 3.0);
    // The unmarked record counts toward both totals, so one ATK, one DEF and one unmarked record
    // give 2 and 2.
    EXPECT_EQ(pcAtkCount, 2);
    EXPECT_EQ(pcDefCount, 2);
    // The record a level comment would update is forgotten once reading ends.
    EXPECT_EQ(lastPc, nullptr);

    const std::string error = "Error reading PC enemy data\n";
    // Refused are a missing ENDPC, the user's form (budget first), an unknown role, a third number
    // of 9, and gloves worn in the first slot. A closing keyword read as a role, a G= value of
    // 106801, and ATK at the text's end are refused too.
    runCases({
        {withUser("PC"), false, error},
        {withUser("PC " + std::string(kUserPc)), false, error},
        {withUser("PC XX 10 ENDPC"), false, "Error: Unknown PC role name: XX\n" + error},
        {withUser("PC MO 10 0 9 0 6 6 6 6 6 6 NONE NONE NONE NONE 0 ENDPC"), false, error},
        {withUser("PC MO 10 0 1 0 6 6 6 6 6 6 GLOVES 1 100 100 100 100 0 NONE NONE NONE 0 ENDPC"), false,
         error},
        {withUser("PC ENDNPC"), false, "Error: Unknown PC role name: ENDNPC\n" + error},
        {withUser("PC MO G=106801 ENDPC"), false, "Error: Invalid \"G=\" parameter: 106801\n" + error},
        {withUser("PC ATK"), false, "Error: EOF after \"ATK\"\n" + error},
    });
}

// Only the first comment after a record sets its level. A comment after ENDPC, one at a section's
// start, or a level of 0 leaves the STAT record at -1.
TEST(Config, LevelCommentsReachOnlyTheRecordBeforeThemInTheirSection) {
    struct Case {
        std::string section;
        int level;
    } cases[] = {
        {"PC " + kStatPc + "// a level: 35\n// b level: 36\nENDPC", 35},
        {"PC " + kStatPc + "ENDPC // a level: 35\n", -1},  // the section loop's comments set nothing
        {"PC " + kStatPc + "ENDPC PC // a level: 35\nENDPC", -1},
        {"PC " + kStatPc + "// level: 0\nENDPC", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Loaded r = loadText(withUser(c.section));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(pcEnemy.size(), 1u);
        EXPECT_EQ(pcEnemy[0].level, c.level);
        EXPECT_EQ(pcEnemy[0].fixedStat->level, c.level);
    }

    // Each record's own comment, however often the list grows.
    std::string section = "PC ";
    // Forty appends make the vector reallocate several times, so each level must still reach the
    // record just read rather than an old address.
    for (int i = 1; i <= 40; ++i) section += kStatPc + "// Lv level: " + std::to_string(i) + "\n";
    Loaded r = loadText(withUser(section + "ENDPC"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(pcEnemy.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(pcEnemy[i].level, i + 1);

    // A level comment before the user's record has nothing to set.
    r = loadText("100\n// level: 5\n" + std::string(kUserPc));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(myself.level, 10);
}

TEST(Config, GearSections) {
    // Extra candidates go to the slot their type belongs to: BOW joins SWORD in slot 0, GLOVES
    // goes to slot 1 and TIARA to slot 3, leaving slot 2 with only its worn item.
    Loaded r =
        loadText("100\nMO 10 0 1 0 6 6 6 6 6 6 " + kSword + " NONE NONE NONE 0\n" + "GEAR ENDGEAR GEAR " +
                 kGloves + " // spare\n BOW 2 60 70 80 90 1 ENDGEAR GEAR TIARA 3 100 100 100 100 0 ENDGEAR");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(gears[0].size(), 2u);
    EXPECT_EQ(gears[0][0].type, GEAR_SWORD);
    EXPECT_EQ(gears[0][1].type, GEAR_BOW);
    // The last four numbers before the flag are the percentages, and the trailing 1 sets mystery.
    EXPECT_EQ(gears[0][1].pct[3], 90);
    EXPECT_TRUE(gears[0][1].mystery);
    ASSERT_EQ(gears[1].size(), 2u);
    EXPECT_EQ(gears[1][1].type, GEAR_GLOVES);
    EXPECT_EQ(gears[2].size(), 1u);
    ASSERT_EQ(gears[3].size(), 2u);
    EXPECT_EQ(gears[3][1].type, GEAR_TIARA);

    const std::string error = "Error reading extra gear data\n";
    std::string many;
    // Slot 1 already holds the user's NONE entry, so 254 gloves make 255 candidates, which is
    // accepted; one more, even in a later section, is refused. 254 gloves plus a sword is accepted
    // because the limit counts each slot on its own.
    for (int i = 0; i < 254; ++i) many += kGloves + "\n";
    runCases({
        {withUser("GEAR NONE ENDGEAR"), false, error},
        {withUser("GEAR " + kSword + " NONE ENDGEAR"), false, error},
        {withUser("GEAR " + kSword), false, error},
        {withUser("GEAR SWORD 1 49 100 100 100 0 ENDGEAR"), false, error},
        {withUser("GEAR " + kSword + " ENDNPC"), false, error},
        {withUser("GEAR " + many + "ENDGEAR"), true, ""},
        {withUser("GEAR " + many + kGloves + " ENDGEAR"), false, "Too many candidate gears\n"},
        {withUser("GEAR " + many + "ENDGEAR GEAR " + kGloves + " ENDGEAR"), false,
         "Too many candidate gears\n"},
        {withUser("GEAR " + many + kSword + " ENDGEAR"), true, ""},
    });
}

TEST(Config, SettingsAndTheirBounds) {
    struct Case {
        const char* text;
        bool ok;
        std::function<bool()> check;  // when accepted
    } cases[] = {
        {"THREADS 1", true, [] { return numThreads == 1; }},
        {"THREADS 64", true, [] { return numThreads == 64; }},
        {"THREADS 0", false, nullptr},
        {"THREADS 65", false, nullptr},
        {"THREADS 4294967297", false, nullptr},
        {"THREADS x", false, nullptr},
        {"THREADS", false, nullptr},
        {"THREADS 2 THREADS 8", true, [] { return numThreads == 8; }},
        {"THREADS 7x", false, nullptr},  // the x that follows is then an invalid section name
        {"TESTS 1", true, [] { return numTests == 1; }},
        {"TESTS 100000000", true, [] { return numTests == 100000000; }},
        {"TESTS 100000001", false, nullptr},
        {"TESTS 0", false, nullptr},
        {"CITEST 100", true, [] { return ciTest == 1.0; }},
        {"CITEST 0.5", true, [] { return ciTest == 0.005; }},
        {"CITEST 5e-1", true, [] { return ciTest == 0.005; }},
        {"CITEST 0", true, [] { return ciTest == 0; }},
        {"CITEST 100.5", false, nullptr},
        {"CITEST -1", false, nullptr},
        {"CITEST nan", false, nullptr},
        {"CITEST inf", false, nullptr},
        {"CITEST x", false, nullptr},
        {"CITEST", false, nullptr},
        {"STARTLEVEL 0", true, [] { return startLevel == 0; }},
        {"STARTLEVEL 88", true, [] { return startLevel == 88; }},
        {"STARTLEVEL 89", false, nullptr},
        {"STARTLEVEL -1", false, nullptr},
        {"REDUCERATE 0 1", true, [] { return reduceRateA == 0 && reduceRateB == 1; }},
        {"REDUCERATE 7 7", true, [] { return reduceRateA == 7 && reduceRateB == 7; }},
        {"REDUCERATE 2 1", false, nullptr},
        {"REDUCERATE 0 0", false, nullptr},
        {"REDUCERATE -1 5", false, nullptr},
        {"REDUCERATE 1", false, nullptr},
        {"PCWEIGHT 5 1", true, [] { return pcWeightA == 5 && pcWeightB == 1; }},
        {"PCWEIGHT 1 9", true, [] { return pcWeightA == 1 && pcWeightB == 9; }},
        {"PCWEIGHT 0 1", false, nullptr},
        {"PCWEIGHT 1 0", false, nullptr},
        {"PCWEIGHT 1", false, nullptr},
        {"SEEDMAX 1", true, [] { return attrSeedMax == 1; }},
        {"SEEDMAX 100000000", true, [] { return attrSeedMax == 100000000; }},
        {"SEEDMAX 0", false, nullptr},
        {"SEEDMAX 100000001", false, nullptr},
        {"DEFENDER 0", true, [] { return defMode == 0; }},
        {"DEFENDER 2", true, [] { return defMode == 2; }},
        {"DEFENDER 3", false, nullptr},
        {"DEFENDER -1", false, nullptr},
        {"VERBOSE 1", true, [] { return verbose; }},
        {"VERBOSE 1 VERBOSE 0", true, [] { return !verbose; }},
        {"VERBOSE 2", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Loaded r = loadText(withUser(c.text));
        EXPECT_EQ(r.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(c.check());
        } else if (std::string(c.text) == "THREADS 7x") {
            EXPECT_EQ(r.out, "Invalid section name \"x\" in config file\n");
        } else {
            // The keyword is the text before the first space; for example, "THREADS 0" must print
            // "Error reading THREADS setting".
            std::string keyword(c.text, strcspn(c.text, " "));
            EXPECT_EQ(r.out, "Error reading " + keyword + " setting\n");
        }
    }
}

TEST(Config, MaxAttrRules) {
    // totalAttr = (30 x 3 + 6) x 105 / 100 = 100; the user's STR is 30.
    const std::string user = "100\nMO 30 0 1 5 30 10 10 10 10 10 NONE NONE NONE NONE 0\n";
    struct Case {
        const char* values;
        bool ok;
        int caps[6];
    } cases[] = {
        {"0 0 0 0 0 0", true, {95, 95, 95, 95, 95, 95}},
        {"96 0 0 0 0 0", true, {95, 95, 95, 95, 95, 95}},
        {"1000 0 0 0 0 0", true, {95, 95, 95, 95, 95, 95}},
        {"95 94 0 0 0 0", true, {95, 94, 95, 95, 95, 95}},
        {"30 20 20 10 10 10", true, {30, 20, 20, 10, 10, 10}},
        {"30 20 19 10 10 10", false, {}},
        {"29 0 0 0 0 0", false, {}},
        {"0 9 0 0 0 0", false, {}},
        {"-1 0 0 0 0 0", false, {}},
        {"0 0 0 0 0", false, {}},
        {"0 0 x 0 0 0", false, {}},
        {"2147483647 0 0 0 0 0", true, {95, 95, 95, 95, 95, 95}},
        {"99999999999 0 0 0 0 0", false, {}},  // beyond the int range: no number, not "no cap"
        {"0 0 0 0 0 4294967297", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        Loaded r = loadText(user + "MAXATTR " + c.values);
        // Every case starts from the same user record, so totalAttr must be the same 100 each
        // time.
        ASSERT_EQ(totalAttr, 100);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, c.ok ? "" : "Error reading MAXATTR setting\n");
        if (c.ok) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(maxAttr[i], c.caps[i]) << i;
        }
    }
    // The last setting counts.
    Loaded r = loadText(user + "MAXATTR 30 20 20 10 10 10 MAXATTR 0 0 0 0 0 0");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(maxAttr[0], 95);
}

TEST(Config, AuraFilterAddsToDi) {
    const int di = AURA_DI, shi = AURA_SHI, xin = AURA_XIN;
    struct Case {
        const char* text;
        bool ok;
        int filter;
    } cases[] = {
        {"AURAFILTER SHI_XIN", true, di | shi | xin},
        {"AURAFILTER _SHI__XIN_", true, di | shi | xin},
        {"AURAFILTER DI", true, di},
        {"AURAFILTER ___", true, di},
        {"AURAFILTER SHI AURAFILTER XIN", true, di | shi | xin},
        {"AURAFILTER SHI_XYZ", false, 0},
        {"AURAFILTER shi", false, 0},
        {"AURAFILTER", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Loaded r = loadText(withUser(c.text));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.out, c.ok ? "" : "Error reading AURAFILTER setting\n");
        if (c.ok) {
            EXPECT_EQ(auraFilter, c.filter);
        }
    }
}

TEST(Config, SectionNamesAndComments) {
    // Lowercase names, numbers, a closing keyword outside its section and a NUL byte are all
    // invalid names, the NUL giving an empty name in the message. A comment line runs nothing it
    // contains.
    runCases({
        {withUser("12ab"), false, "Invalid section name \"12ab\" in config file\n"},
        {withUser("npc"), false, "Invalid section name \"npc\" in config file\n"},
        {withUser("/x"), false, "Invalid section name \"/x\" in config file\n"},
        {withUser("ENDNPC"), false, "Invalid section name \"ENDNPC\" in config file\n"},
        {withUser("-5"), false, "Invalid section name \"-5\" in config file\n"},
        {withUser("// THREADS 9\r\nTHREADS 2\r\n//\r\n// END\n"), true, ""},
        {withUser("//x y z\nnpc"), false, "Invalid section name \"npc\" in config file\n"},
        {withUser(std::string("\0", 1)), false, "Invalid section name \"\" in config file\n"},
    });
    // The commented THREADS 9 is skipped, so only THREADS 2 takes effect.
    Loaded r = loadText(withUser("// THREADS 9\r\nTHREADS 2\r\n"));
    EXPECT_EQ(numThreads, 2);
}

TEST(Config, ATokenTooLongForTheBufferIsRefusedAlone) {
    const std::string longToken(10000, 'N');
    const std::string message = "Error: token longer than 9999 characters in config file\n";
    // 9999 characters fit, as the last case shows, while 10000 are refused with this single line,
    // without the section's own error line. After END, even a token this long is not read.
    runCases({
        {withUser(longToken), false, message},
        {withUser("NPC " + longToken), false, message},
        {withUser("NPC MU 1 0 " + longToken + " ENDNPC"), false, message},
        {withUser("PC ATK " + longToken), false, message},
        {withUser("GEAR " + longToken), false, message},
        {withUser("AURAFILTER " + longToken), false, message},
        {withUser("END " + longToken), true, ""},
        {withUser(std::string(10000, '7')), false, message},
        {"100\n" + longToken, false, message},
        {"100\nMO " + longToken, false, message},
        {withUser(std::string(9999, 'N')), false,
         "Invalid section name \"" + std::string(9999, 'N') + "\" in config file\n"},
    });
}

TEST(Config, ReadingTwiceStartsAfresh) {
    ASSERT_TRUE(loadText(withUser("THREADS 9 NPC MU 1 0 ENDNPC AURAFILTER SHI")).ok);
    // An empty tail after the user's record shows that settings, NPCs, gear candidates and the
    // aura filter from the previous load are all gone.
    Loaded r = loadText(withUser(""));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(numThreads, 4);
    EXPECT_TRUE(npcEnemy.empty());
    EXPECT_EQ(gears[0].size(), 1u);
    EXPECT_EQ(auraFilter, static_cast<int>(AURA_DI));
}

}  // namespace
