/*
 * Tests the console's NPC and gear record readers on text held by TextFile. readNonPlayer and
 * readGear must return whether the record was accepted, fill every field when it was, print
 * nothing, and leave the file where the caller reads next. That is after the record on success, or
 * back at the record's first token on refusal, with any comment lines before it already read.
 * getNpcRolePrefix is also tested on its own, on a name token it edits in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/npc_gear_reader.h"
#include "console/settings.h"
#include "engine/tables.h"
#include "tests/console/config_text.h"

namespace {

struct NpcCase {
    const char* text;
    bool ok;
    NonPlayer want;    // when accepted
    const char* next;  // the token the caller reads next: after the record, or the refused record's first
};

// Prefix names combine as a bit set, so order and repeats don't matter: SHANG gives 0x1, and
// SHANG_BO and BO_SHANG both give 0x3. A number with trailing characters, as in "3x", gives its
// digits and leaves the rest as the next token. Levels run from 1 to 9000 and prefix counts from 0
// to 4, and a comment inside a record refuses it.
const NpcCase npcCases[] = {
    {"MU 10 0 NEXT", true, {NPC_MU, 10, 0, 0}, "NEXT"},
    {"MU_SHANG_BO 10 2 NEXT", true, {NPC_MU, 10, 2, 0x3}, "NEXT"},
    {"MU_BO_SHANG 10 2 NEXT", true, {NPC_MU, 10, 2, 0x3}, "NEXT"},
    {"MU_SHANG_SHANG 10 1 NEXT", true, {NPC_MU, 10, 1, 0x1}, "NEXT"},
    {"MU_SHANG_BO 10 1 NEXT", true, {NPC_MU, 10, 1, 0x3}, "NEXT"},  // the count need not match the names
    {"HAO2_JUE_CI 88 4 NEXT", true, {NPC_HAO2, 88, 4, 0x180}, "NEXT"},
    {"SHOU2 1 0", true, {NPC_SHOU2, 1, 0, 0}, "<end>"},
    {"ZHU 5 3x", true, {NPC_ZHU, 5, 3, 0}, "x"},
    {"LIU 30 0 NEXT", true, {NPC_LIU, 30, 0, 0x3fffffff}, "NEXT"},
    {"LIU_012?01280320??32 30 0 NEXT", true, {NPC_LIU, 30, 0, 0x27a004e4}, "NEXT"},
    {"// before\r\n// and again\nDENG 3 1 NEXT", true, {NPC_DENG, 3, 1, 0}, "NEXT"},
    {"MU 9000 0 NEXT", true, {NPC_MU, 9000, 0, 0}, "NEXT"},
    {"LIU 9000 0 NEXT", true, {NPC_LIU, 9000, 0, 0x3fffffff}, "NEXT"},
    {"MU 9001 0 NEXT", false, {}, "MU"},
    {"MU_SHANG 2147483647 1 NEXT", false, {}, "MU_SHANG"},
    {"MU 99999999999 0 NEXT", false, {}, "MU"},  // beyond 32 bits
    {"MU 0 1 NEXT", false, {}, "MU"},
    {"MU -3 1 NEXT", false, {}, "MU"},
    {"MU 10 5 NEXT", false, {}, "MU"},
    {"MU 10 -1 NEXT", false, {}, "MU"},
    {"MU_ 10 0 NEXT", false, {}, "MU_"},
    {"MU__SHANG 10 0 NEXT", false, {}, "MU__SHANG"},
    {"MU_SHANG_ 10 0 NEXT", false, {}, "MU_SHANG_"},
    {"MU_XYZ 10 0 NEXT", false, {}, "MU_XYZ"},
    {"MUX 10 0 NEXT", false, {}, "MUX"},
    {"mu 10 0 NEXT", false, {}, "mu"},
    {"LIU_SHANG 10 0 NEXT", false, {}, "LIU_SHANG"},
    {"MU 10 NEXT", false, {}, "MU"},
    {"MU 10", false, {}, "MU"},
    {"MU", false, {}, "MU"},
    {"MU x 0", false, {}, "MU"},
    {"MU // comment\n10 0", false, {}, "MU"},
    {"// stays read\nMUX 10 0", false, {}, "MUX"},
    {"// only comments\n", false, {}, "<end>"},
    {"ENDNPC", false, {}, "ENDNPC"},
    {"", false, {}, "<end>"},
};

TEST(NpcRecord, Cases) {
    for (const NpcCase& c : npcCases) {
        SCOPED_TRACE(c.text);
        TextFile f(c.text);
        // Every field starts at -5, a value no accepted case expects, so a field the reader
        // doesn't set fails the comparison.
        NonPlayer npc{-5, -5, -5, -5};
        std::string out = captureStdout([&] { EXPECT_EQ(readNonPlayer(f.get(), npc), c.ok); });
        EXPECT_EQ(out, "");
        if (c.ok) {
            EXPECT_EQ(npc.type, c.want.type);
            EXPECT_EQ(npc.level, c.want.level);
            EXPECT_EQ(npc.prefixCount, c.want.prefixCount);
            EXPECT_EQ(npc.prefix, c.want.prefix);
        }
        // TextFile::next gives "<end>" once the text is used up, as in the cases that end with the
        // record or hold only comments.
        EXPECT_EQ(f.next(), c.next);
    }
}

TEST(NpcName, LiuBuildCodes) {
    // The code after "LIU_" must be exactly sixteen characters; sixteen "?" give 0x3fffffff, the
    // same prefix a bare LIU gets in the NpcRecord cases.
    struct Case {
        const char* code;
        bool ok;
        int prefix;
    } cases[] = {
        {"012?01280320??32", true, 0x27a004e4},
        {"????????????????", true, 0x3fffffff},
        {"0000002802802828", true, 0},
        {"2222223203203232", true, 0x24a28aaa},
        {"1020102852802830", true, 0x10005121},
        {"012?01280320??3", false, 0},    // 15 characters
        {"012?01280320??321", false, 0},  // 17
        {"", false, 0},
        {"_012?01280320??32", false, 0},  // a second "_" belongs to the code
        {"312?01280320??32", false, 0},   // 3 among the first six
        {"012?0x280320??32", false, 0},
        {"0120012?03202832", false, 0},  // 2?0
        {"0120012793202832", false, 0},  // 279
        {"0120013213202832", false, 0},  // 321
        {"0120012803203328", false, 0},  // 33
        {"0120012803202728", false, 0},  // 27
        {"0120012803202?28", false, 0},  // ?2 mixes
        {"012001280320-128", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // getNpcRolePrefix needs a writable char pointer and may cut the token, so it gets a
        // std::string copy instead of the literal.
        std::string token = std::string("LIU_") + c.code;
        // Both outputs start at 99, so a success must overwrite them; they aren't checked on
        // refusal.
        int type = 99, prefix = 99;
        EXPECT_EQ(getNpcRolePrefix(&token[0], type, prefix), c.ok);
        if (c.ok) {
            EXPECT_EQ(type, NPC_LIU);
            EXPECT_EQ(prefix, c.prefix);
        }
    }
}

TEST(NpcName, StartsFromNoTypeAndNoPrefix) {
    char unknown[] = "XYZ_SHANG";
    int type = 7, prefix = 7;
    // Even a refused name resets type to -1 and prefix to 0, so the 7s set before the call are
    // gone.
    EXPECT_FALSE(getNpcRolePrefix(unknown, type, prefix));
    EXPECT_EQ(type, -1);
    EXPECT_EQ(prefix, 0);

    // Nine prefix names follow MU2, and together they give 0x1ff, which is nine bits.
    char every[] = "MU2_SHANG_BO_FEI_HOU_JU_HONG_DIAN_CI_JUE";
    EXPECT_TRUE(getNpcRolePrefix(every, type, prefix));
    EXPECT_EQ(type, NPC_MU2);
    EXPECT_EQ(prefix, 0x1ff);
    EXPECT_STREQ(every, "MU2");  // cut at the "_"s it examined
}

struct GearCase {
    const char* text;
    bool ok;
    Gear want;
    const char* next;
};

// The four percentages must lie between 50 and 150 (49 and 151 are refused), the level between 1
// and 9000, and the last flag must be 0 or 1; a missing field or a lower-case type name refuses
// the record.
const GearCase gearCases[] = {
    {"SWORD 10 100 101 102 103 0 NEXT", true, {GEAR_SWORD, 10, {100, 101, 102, 103}, false}, "NEXT"},
    {"RIBBON 1 50 150 50 150 1 NEXT", true, {GEAR_RIBBON, 1, {50, 150, 50, 150}, true}, "NEXT"},
    {"// spare\nCAPE 200 80 80 80 80 1", true, {GEAR_CAPE, 200, {80, 80, 80, 80}, true}, "<end>"},
    {"SWORD 10 49 100 100 100 0 NEXT", false, {}, "SWORD"},
    {"SWORD 10 100 100 100 151 0 NEXT", false, {}, "SWORD"},
    {"SWORD 9000 100 100 100 100 0 NEXT", true, {GEAR_SWORD, 9000, {100, 100, 100, 100}, false}, "NEXT"},
    {"SWORD 9001 100 100 100 100 0 NEXT", false, {}, "SWORD"},
    {"STAFF 2147483647 100 100 100 100 0 NEXT", false, {}, "STAFF"},
    {"STAFF 99999999999 100 100 100 100 0 NEXT", false, {}, "STAFF"},  // beyond 32 bits
    {"SWORD 0 100 100 100 100 0 NEXT", false, {}, "SWORD"},
    {"SWORD 10 100 100 100 100 2 NEXT", false, {}, "SWORD"},
    {"SWORD 10 100 100 100 100 -1 NEXT", false, {}, "SWORD"},
    {"SWORD 10 100 100 100 100", false, {}, "SWORD"},
    {"SWORD 10 100 x 100 100 0", false, {}, "SWORD"},
    {"sword 10 100 100 100 100 0", false, {}, "sword"},
    {"ENDGEAR", false, {}, "ENDGEAR"},
    {"// c\n", false, {}, "<end>"},
};

TEST(GearRecord, Cases) {
    for (const GearCase& c : gearCases) {
        SCOPED_TRACE(c.text);
        TextFile f(c.text);
        Gear gear{};
        std::string out = captureStdout([&] { EXPECT_EQ(readGear(f.get(), gear), c.ok); });
        EXPECT_EQ(out, "");
        if (c.ok) {
            EXPECT_EQ(gear.type, c.want.type);
            EXPECT_EQ(gear.level, c.want.level);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(gear.pct[i], c.want.pct[i]);
            EXPECT_EQ(gear.mystery, c.want.mystery);
        }
        EXPECT_EQ(f.next(), c.next);
    }
}

TEST(GearRecord, NoneStandsAlone) {
    TextFile f("NONE 5 NONE");
    // Every field starts set, so any change seen after reading NONE can only come from that token.
    Gear gear{GEAR_SWORD, 7, {60, 70, 80, 90}, true};
    ASSERT_TRUE(readGear(f.get(), gear));
    EXPECT_EQ(gear.type, GEAR_NONE);
    EXPECT_EQ(gear.level, 7);  // nothing else read or set
    EXPECT_EQ(f.next(), "5");
}

}  // namespace
