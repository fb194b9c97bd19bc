// Numbers as "%d" reads them, of digits alone, and of digits alone under a bound.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/number_text.h"

namespace {

// isNumber accepts the empty text and rejects signs, spaces and a decimal point. '/' and ':' are
// the characters just before '0' and just after '9', and "\xb9" is a byte above 0x7f, which is
// negative where char is signed.
TEST(NumberText, DigitsAlone) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {
        {"", true},    {"0", true},   {"0123456789", true}, {"12a", false}, {"a12", false},
        {"-1", false}, {"+1", false}, {" 1", false},        {"1 ", false},  {"1.5", false},
        {"/", false},  {":", false},  {"\xb9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumber(c.text), c.number);
    }
}

// Starting value at -7 shows whether the call wrote value, and every failing case must leave it
// untouched, so a failed read never stores a partial number. digitsUpTo reads exactly length
// characters, so "280xyz" read with length 3 gives 280.
TEST(NumberText, DigitsUpToABound) {
    struct Case {
        const char* name;
        const char* text;
        size_t length;
        int max;
        bool ok;
        int value;  // the value after the call, which starts at -7
    } cases[] = {
        {"the bound itself", "15", 2, 15, true, 15},
        {"one above the bound", "16", 2, 15, false, -7},
        {"leading zeros count for nothing", "0015", 4, 15, true, 15},
        {"a number far above the bound stops early", "99999999999999999999", 20, 15, false, -7},
        {"beyond the int range under the largest bound", "2147483648", 10, INT_MAX, false, -7},
        {"the int limit under the largest bound", "2147483647", 10, INT_MAX, true, INT_MAX},
        {"a letter", "1x", 2, 15, false, -7},
        {"a sign", "-1", 2, 15, false, -7},
        {"a question mark", "2?0", 3, 320, false, -7},
        {"only the given length is read", "280xyz", 3, 320, true, 280},
        {"the empty text is 0", "", 0, 15, true, 0},
        {"a bound of 0", "0", 1, 0, true, 0},
        {"above a bound of 0", "1", 1, 0, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int value = -7;
        EXPECT_EQ(digitsUpTo(c.text, c.length, c.max, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

// textInt accepts what %d would: a sign, leading zeros and trailing text. digitsValue needs the
// whole text to be digits. Neither accepts a number outside int, so 4294967297, which is 2^32 + 1,
// fails instead of wrapping to 1.
TEST(NumberText, AsPercentDReadsThem) {
    struct Case {
        const char* text;
        bool textOk;    // textInt
        bool digitsOk;  // digitsValue
        int value;      // after a call that succeeds; a failed call leaves -7
    } cases[] = {
        {"42", true, true, 42},
        {"0042", true, true, 42},
        {"-42", true, false, -42},
        {"+42", true, false, 42},
        {"42abc", true, false, 42},
        {"abc", false, false, -7},
        {"-", false, false, -7},
        {"", false, false, -7},
        {"2147483647", true, true, INT_MAX},
        {"000000000002147483647", true, true, INT_MAX},
        {"-2147483648", true, false, INT_MIN},
        {"-000000000002147483648", true, false, INT_MIN},
        {"2147483648", false, false, -7},
        {"4294967297", false, false, -7},
        {"99999999999999999999", false, false, -7},
        {"-2147483649", false, false, -7},
        {"-99999999999", false, false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = -7;
        EXPECT_EQ(textInt(c.text, value), c.textOk);
        EXPECT_EQ(value, c.textOk ? c.value : -7);
        value = -7;
        EXPECT_EQ(digitsValue(c.text, value), c.digitsOk);
        EXPECT_EQ(value, c.digitsOk ? c.value : -7);
    }
}

// A number beyond the int range is told apart from no number, by its side, whatever follows it.
TEST(NumberText, BeyondTheIntRange) {
    struct Case {
        const char* text;
        IntScan scan;
        int value;  // a scan that does not fit leaves -7
    } cases[] = {
        {"2147483647", IntScan::Fits, INT_MAX},
        {"-2147483648", IntScan::Fits, INT_MIN},
        {"2147483648", IntScan::TooLarge, -7},
        {"+2147483648", IntScan::TooLarge, -7},
        {"21474836470", IntScan::TooLarge, -7},
        {"4294967297x", IntScan::TooLarge, -7},
        {"4294967296", IntScan::TooLarge, -7},  // 2^32 does not wrap to 0
        {"-2147483649", IntScan::TooSmall, -7},
        {"-4294967296", IntScan::TooSmall, -7},
        {"-99999999999999999999999999999", IntScan::TooSmall, -7},
        {"x1", IntScan::NoNumber, -7},
        {"-", IntScan::NoNumber, -7},
        {"", IntScan::NoNumber, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = -7;
        EXPECT_EQ(scanTextInt(c.text, value), c.scan);
        EXPECT_EQ(value, c.value);
    }
}

}  // namespace
