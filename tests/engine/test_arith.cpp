#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/arith.h"

namespace {

// A decimal factor's product truncates toward zero to the whole 64-bit value; what no battle reaches,
// beyond the 64-bit range or NaN, still gives one defined value.
TEST(Arith, TruncatesTowardZeroOverTheWhole64BitRange) {
    struct Case {
        double x;
        Stat expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2147483647.9, 2147483647},
        {2147483648.0, 2147483648LL},
        {-2147483649.5, -2147483649LL},
        {4000000000.7, 4000000000LL},
        {-123456789012.5, -123456789012LL},
        {9007199254740992.0, 9007199254740992LL},
        {9223372036854774784.0, 9223372036854774784LL},  // the largest double below 2^63
        {9223372036854775808.0, LLONG_MIN},
        {-9223372036854775808.0, LLONG_MIN},
        {1e300, LLONG_MIN},
        {-1e300, LLONG_MIN},
        {std::numeric_limits<double>::infinity(), LLONG_MIN},
        {std::numeric_limits<double>::quiet_NaN(), LLONG_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(truncStat(c.x), c.expected);
    }
}

// A quotient of data truncates toward zero, exactly on either side of 2^53, where the quick way over a
// double ends; a zero divisor gives 0.
TEST(Arith, QuotientsOfDataTruncateTowardZero) {
    struct Case {
        Stat a, b, expected;
    } cases[] = {
        {7, 2, 3},
        {-7, 2, -3},
        {7, -2, -3},
        {-7, -2, 3},
        {5, 0, 0},
        {0, 5, 0},
        {5, 7, 0},
        {-5, 7, 0},
        {4000000000LL, 3, 1333333333},
        {9007199254740991LL, 3, 3002399751580330LL},  // 2^53 - 1
        {9007199254740991LL, 9007199254740990LL, 1},
        {9007199254740990LL, 9007199254740991LL, 0},
        {9007199254740993LL, 2, 4503599627370496LL},  // 2^53 + 1
        {-9007199254740993LL, 9007199254740993LL, -1},
        {LLONG_MAX, 1LL << 62, 1},
        {LLONG_MAX, -1, -LLONG_MAX},
        {LLONG_MIN, -1, LLONG_MIN},  // the one quotient beyond the range wraps
        {9900, 100 + 99, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(quotStat(c.a, c.b), c.expected);
    }
}

// The chance of a rating, also for ratings whose product with 100 leaves the int range.
TEST(Arith, ChanceOfARating) {
    EXPECT_EQ(chancePct(0), 0);
    EXPECT_EQ(chancePct(1), 1);
    EXPECT_EQ(chancePct(99), 50);
    EXPECT_EQ(chancePct(-99), 0);
    EXPECT_EQ(chancePct(-98), -9800);
    EXPECT_EQ(chancePct(50000000), 99);
}

}  // namespace
