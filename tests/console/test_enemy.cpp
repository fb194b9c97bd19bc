/*
 * Tests readEnemy, which reads one opponent from the rest of a command line: a configured NPC by
 * index, a configured PC by index or alias, or an NPC typed in full. SetUp fills npcEnemy and
 * pcEnemy, and startLine prepares the line so readEnemy starts at its text. Each case compares the
 * filled record with what prepared() makes from the same source, checks what was printed, and
 * checks which token is left for the caller. A refusal must leave the caller's record exactly as
 * it was.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/enemy.h"
#include "console/settings.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/tables.h"
#include "tests/support/capture.h"
#include "tests/support/fixtures.h"
#include "tests/support/globals_guard.h"

namespace {

// Every field but the alias is plain data up to the flags; the alias is compared as text.
void expectSameRecord(const BStat& a, const BStat& b) {
    // One memcmp covers every byte before hpWishUsed, so a plain field added before the flags is
    // compared with no change here; the flags are then compared one by one.
    EXPECT_EQ(std::memcmp(&a, &b, offsetof(BStat, hpWishUsed)), 0);
    EXPECT_EQ(a.hpWishUsed, b.hpWishUsed);
    EXPECT_EQ(a.shieldWishUsed, b.shieldWishUsed);
    EXPECT_EQ(a.firstHitDone, b.firstHitDone);
    EXPECT_STREQ(a.alias, b.alias);
}

// A record that no parse produces, to see that a failure leaves it alone.
BStat sentinel() {
    BStat s{};
    // Role 99 and Max HP 4242 appear in no opponent set up here, so a record still equal to a
    // fresh sentinel shows that readEnemy wrote nothing.
    s.role = 99;
    s.maxHp = 4242;
    s.alias = "untouched";
    return s;
}

// PCs given by statistics, each with its own HP so that the chosen one shows.
BStat pcStats[12];

Player statPc(int index, const char* alias) {
    // The record sits in a global array, so the fixedStat pointer given out below stays valid for
    // the whole test; calling again with the same index overwrites it, as SignedAliasCanBeFound
    // does for index 4.
    BStat& s = pcStats[index];
    s = BStat{};
    s.role = ROLE_MO;
    s.level = 10;
    // 1000 + index gives each PC its own HP, for example 1007 for index 7, so a match on the wrong
    // PC fails expectSameRecord.
    s.maxHp = s.hp = 1000 + index;
    s.alias = alias;
    Player p = moPlayer(10, 0, 0);
    p.alias = alias;
    p.fixedStat = &s;
    return p;
}

struct EnemyTest : ::testing::Test {
    GlobalsGuard guard;
    // firstToken splits this buffer in place, and as a member it outlives every read in a test;
    // snprintf cuts any text longer than 253 characters after the "t ".
    char line[256];

    void SetUp() override {
        // Only indexes 0 and 1 resolve; "NPC 2" is refused in RejectedOpponents.
        npcEnemy = {NonPlayer{NPC_MU, 10, 1, 0}, NonPlayer{NPC_SHOU2, 80, 0, 0}};
        // Aliases: "dup" twice, "12" (digits only), "+1" and "-1" only where a case adds them.
        const char* aliases[] = {"a0", "dup", "b2", "dup", "c4", "12", "", "seventh", "x8", "y9"};
        pcEnemy.clear();
        // Ten PCs sit at indexes 0 to 9; index 6 has an empty alias, and index 5 has the
        // digit-only alias "12", which "PC 12" can't reach.
        for (int i = 0; i < 10; ++i) pcEnemy.push_back(statPc(i, aliases[i]));
    }

    // Splits the line as the command loop does, the first token being the command word.
    void startLine(const char* text) {
        // firstToken takes the leading "t" as the command word, so readEnemy begins at the first
        // word of the text: "NPC 0" becomes "t NPC 0".
        std::snprintf(line, sizeof line, "t %s", text);
        firstToken(line);
    }
};

TEST_F(EnemyTest, AcceptedOpponents) {
    // Numbers are read leniently: "1x" reads as 1, "+1" as 1 and "007" as 7, and a PC token made
    // only of digits is taken as an index.
    struct Case {
        const char* line;
        int npcIndex;     // a configured NPC, or -1
        int pcIndex;      // a configured PC, or -1
        NonPlayer typed;  // otherwise: the NPC given in full
    } cases[] = {
        {"NPC 0", 0, -1, {}},
        {"NPC 1x", 1, -1, {}},
        {"NPC +1", 1, -1, {}},
        {"PC 0", -1, 0, {}},
        {"PC 007", -1, 7, {}},
        {"PC dup", -1, 1, {}},      // the first of two equal aliases
        {"PC seventh", -1, 7, {}},  // aliases are whole tokens
        {"PC 5", -1, 5, {}},
        {"MU_SHANG 100 2", -1, -1, {NPC_MU, 100, 2, 1}},
        {"MU_SHANG_BO 100 1", -1, -1, {NPC_MU, 100, 1, 3}},
        {"LIU 300 0", -1, -1, {NPC_LIU, 300, 0, 0x3fffffff}},
        {"LIU_012?01280320??32 30 0", -1, -1, {NPC_LIU, 30, 0, 0x27a004e4}},
        {"HAO2 1 4", -1, -1, {NPC_HAO2, 1, 4, 0}},
        {"ZHU 9000 1", -1, -1, {NPC_ZHU, 9000, 1, 0}},
        {"LIU 9000 0", -1, -1, {NPC_LIU, 9000, 0, 0x3fffffff}},
        {"DENG 7x +3", -1, -1, {NPC_DENG, 7, 3, 0}},
    };
    // Each accepted case must print nothing, fill the record as prepared() builds it, and use up
    // the line, so that nextToken returns null afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        startLine(c.line);
        BStat stat = sentinel();
        std::string out = captureStdout([&] { EXPECT_TRUE(readEnemy(stat)); });
        EXPECT_EQ(out, "");
        BStat expected = c.npcIndex >= 0  ? prepared(npcEnemy[c.npcIndex])
                         : c.pcIndex >= 0 ? prepared(pcEnemy[c.pcIndex])
                                          : prepared(c.typed);
        expectSameRecord(stat, expected);
        EXPECT_EQ(nextToken(), nullptr);
    }
}

TEST_F(EnemyTest, RejectedOpponents) {
    // Only a failed alias search prints anything. "+1" and "-1" are searched as aliases, although
    // "NPC +1" reads as an index, and alias matching is case-sensitive and needs the whole token.
    struct Case {
        const char* line;
        const char* out;
    } cases[] = {
        {"", ""},
        {"NPC", ""},
        {"NPC -1", ""},
        {"NPC 2", ""},
        {"NPC x", ""},
        {"PC", ""},
        {"PC 10", ""},
        {"PC 99999999999", ""},
        {"PC 12", ""},  // a digit-only alias is read as an index
        {"PC +1", "Cannot find PC with alias +1\n"},
        {"PC -1", "Cannot find PC with alias -1\n"},
        {"PC DUP", "Cannot find PC with alias DUP\n"},
        {"PC a0x", "Cannot find PC with alias a0x\n"},
        {"MU 100 5", ""},
        {"MU 100 -1", ""},
        {"MU 0 1", ""},
        {"ZHU 9001 1", ""},
        {"ZHU 2147483647 1", ""},
        {"MU 1000000000 0", ""},
        {"MU 99999999999 0", ""},  // beyond 32 bits
        {"LIU 9001 0", ""},
        {"MU 100", ""},
        {"MU", ""},
        {"MU x 1", ""},
        {"MU 100 y", ""},
        {"mu 100 1", ""},
        {"MU_SHANG_ 100 1", ""},
        {"MU_XYZ 100 1", ""},
        {"LIU_012 100 0", ""},
        {"npc 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        startLine(c.line);
        BStat stat = sentinel();
        std::string out = captureStdout([&] { EXPECT_FALSE(readEnemy(stat)); });
        EXPECT_EQ(out, c.out);
        expectSameRecord(stat, sentinel());
    }
}

TEST_F(EnemyTest, NoNpcConfigured) {
    // The index is checked against the list's current size, so index 0 fails once the list is
    // empty.
    npcEnemy.clear();
    startLine("NPC 0");
    BStat stat = sentinel();
    EXPECT_FALSE(readEnemy(stat));
}

TEST_F(EnemyTest, AliasSearchWithNoPcConfigured) {
    pcEnemy.clear();
    startLine("PC someone");
    BStat stat = sentinel();
    // A token that isn't only digits is searched as an alias even when no PC exists, so the
    // message still appears.
    EXPECT_EQ(captureStdout([&] { EXPECT_FALSE(readEnemy(stat)); }), "Cannot find PC with alias someone\n");
}

TEST_F(EnemyTest, SignedAliasCanBeFound) {
    // Giving PC 4 the alias "+1" lets the signed token that RejectedOpponents couldn't find be
    // matched as an alias.
    pcEnemy[4] = statPc(4, "+1");
    startLine("PC +1");
    BStat stat = sentinel();
    EXPECT_TRUE(readEnemy(stat));
    expectSameRecord(stat, prepared(pcEnemy[4]));
}

TEST_F(EnemyTest, OpponentsFollowOneAnother) {
    // Each call uses only its own tokens, so two opponents can follow one another on a line and
    // the remaining word stays for the caller.
    startLine("NPC 0 PC 1 rest");
    BStat first = sentinel();
    BStat second = sentinel();
    EXPECT_TRUE(readEnemy(first));
    EXPECT_TRUE(readEnemy(second));
    expectSameRecord(first, prepared(npcEnemy[0]));
    expectSameRecord(second, prepared(pcEnemy[1]));
    const char* rest = nextToken();
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "rest");

    // The second read finds "NPC" with no index after it and fails.
    startLine("NPC 0 NPC");
    EXPECT_TRUE(readEnemy(first));
    EXPECT_FALSE(readEnemy(second));
}

TEST_F(EnemyTest, SeparatorsAreBlanksTabsAndLineEnds) {
    // Tabs, carriage returns and newlines separate tokens the same way blanks do, including a
    // leading tab and a trailing CR-LF.
    startLine("\tMU_SHANG \r 100\t2\r\n");
    BStat stat = sentinel();
    EXPECT_TRUE(readEnemy(stat));
    expectSameRecord(stat, prepared(NonPlayer{NPC_MU, 100, 2, 1}));
}

TEST_F(EnemyTest, TypedNpcKeepsAnEmptyAlias) {
    startLine("ZHU 5 0");
    BStat stat = sentinel();
    EXPECT_TRUE(readEnemy(stat));
    // The sentinel starts with a non-empty alias, so this shows that a typed NPC overwrites it
    // with an empty alias.
    EXPECT_STREQ(stat.alias, "");
}

}  // namespace
