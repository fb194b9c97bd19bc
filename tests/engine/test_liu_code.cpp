#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/liu_code.h"

namespace {

// Each field as the game writes it, stated here apart from the module's own table: where its
// group stands in the text, its first bit, and the numbers it accepts.
struct FieldCase {
    const char* name;
    int field;
    int offset;  // first character of its group
    int digits;
    int shift;
    int lo, hi;
    int unknown;  // the stored value of its all-"?" group
};

const FieldCase fieldCases[] = {
    {"attack type", LIU_ATTACK, 0, 1, 0, 0, 2, 3},
    {"breach profile", LIU_BREACH, 1, 1, 2, 0, 2, 3},
    {"speed profile", LIU_SPEED, 2, 1, 4, 0, 2, 3},
    {"HP and shield profile", LIU_LIFE, 3, 1, 6, 0, 2, 3},
    {"defence profile", LIU_DEFENCE, 4, 1, 8, 0, 2, 3},
    {"extra aura pair", LIU_AURAS, 5, 1, 10, 0, 2, 3},
    {"HP factor", LIU_HP, 6, 3, 12, 280, 320, 63},
    {"shield factor", LIU_SHIELD, 9, 3, 18, 280, 320, 63},
    {"physical attack factor", LIU_PATK, 12, 2, 24, 28, 32, 7},
    {"magical attack factor", LIU_MATK, 14, 2, 27, 28, 32, 7},
};

// The code 0: every field at its lowest number.
const char kLowest[] = "0000002802802828";

std::string withGroup(const FieldCase& c, const std::string& group) {
    std::string text = kLowest;
    text.replace(c.offset, c.digits, group);
    return text;
}

std::string format(int code) {
    char text[kLiuTextLength + 1];
    formatLiuCode(code, text);
    return text;
}

// Every number of every field, and its unknown group, parses into that field alone and prints back.
TEST(LiuCode, EveryValueOfEveryFieldRoundTrips) {
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.name);
        for (int number = c.lo; number <= c.hi; ++number) {
            const std::string text = withGroup(c, std::to_string(number));
            SCOPED_TRACE(text);
            int code = -1;
            ASSERT_TRUE(parseLiuCode(text.c_str(), code));
            EXPECT_EQ(code, (number - c.lo) << c.shift);
            EXPECT_EQ(liuFieldValue(code, c.field), number - c.lo);
            EXPECT_EQ(format(code), text);
        }
        const std::string unknown = withGroup(c, std::string(c.digits, '?'));
        SCOPED_TRACE(unknown);
        int code = -1;
        ASSERT_TRUE(parseLiuCode(unknown.c_str(), code));
        EXPECT_EQ(code, c.unknown << c.shift);
        EXPECT_EQ(format(code), unknown);
    }
}

TEST(LiuCode, NumbersJustOutsideAFieldAreRefused) {
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> groups = {std::to_string(c.hi + 1)};
        if (c.lo > 0) groups.push_back(std::to_string(c.lo - 1));
        if (c.digits > 1) groups.push_back("?" + std::to_string(c.lo).substr(1));  // "?" mixed with digits
        for (const std::string& group : groups) {
            if (static_cast<int>(group.size()) != c.digits) continue;
            const std::string text = withGroup(c, group);
            SCOPED_TRACE(text);
            int code = 12345;
            EXPECT_FALSE(parseLiuCode(text.c_str(), code));
            EXPECT_EQ(code, 12345);  // a refused text leaves the code alone
        }
    }
}

TEST(LiuCode, KnownTexts) {
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"012?01280320??32", 0x27a004e4}, {"????????????????", kLiuUnknownCode}, {"0000002802802828", 0},
        {"2222223203203232", 0x24a28aaa}, {"1020102852802830", 0x10005121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int code = -1;
        ASSERT_TRUE(parseLiuCode(c.text, code));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(format(c.code), c.text);
    }
    EXPECT_EQ(kLiuUnknownCode, 0x3fffffff);
}

TEST(LiuCode, TheTwoHighBitsAreNotPrinted) {
    EXPECT_EQ(format(0x27a004e4 | static_cast<int>(0xc0000000u)), "012?01280320??32");
    EXPECT_EQ(format(static_cast<int>(0xffffffffu)), "????????????????");
}

TEST(LiuCode, OnlySixteenCharactersOfDigitsAndQuestionMarks) {
    const char* refused[] = {"",
                             "000000280280282",
                             "00000028028028280",
                             "0000002802802828 ",
                             "a000002802802828",
                             "000000280_802828"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        int code = 7;
        EXPECT_FALSE(parseLiuCode(text, code));
        EXPECT_EQ(code, 7);
    }
}

// Random codes of valid field values, packed by hand, print and parse back to themselves.
TEST(LiuCode, RandomCodesRoundTrip) {
    unsigned state = 12345;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    };
    for (int round = 0; round < 2000; ++round) {
        int code = 0;
        for (const FieldCase& c : fieldCases) {
            const int known = c.hi - c.lo + 1;
            const int value = next(known + 1);  // one more: unknown
            code |= (value == known ? c.unknown : value) << c.shift;
        }
        const std::string text = format(code);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 16u);
        int back = -1;
        ASSERT_TRUE(parseLiuCode(text.c_str(), back));
        EXPECT_EQ(back, code);
    }
}

// A known field gives its number and leaves the state; an unknown one draws below its count of
// numbers with one step of the generator (from state 1 the step gives 48271).
TEST(LiuCode, ABattleDrawsOnlyUnknownFields) {
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.name);
        const int count = c.hi - c.lo + 1;
        int seed = 1;
        EXPECT_EQ(liuFieldForBattle(0, c.field, &seed), c.lo);
        EXPECT_EQ(liuFieldForBattle((c.hi - c.lo) << c.shift, c.field, &seed), c.hi);
        EXPECT_EQ(seed, 1);
        EXPECT_EQ(liuFieldForBattle(kLiuUnknownCode, c.field, &seed), c.lo + 48271 % count);
        EXPECT_EQ(seed, 48271);
    }
}

}  // namespace
