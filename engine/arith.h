// The conversions that battle arithmetic needs, defined for every input. A battle's numbers are Stats,
// 64-bit integers that hold every value a battle at any accepted level and statistic reaches; a
// decimal factor is applied in double precision and the result truncated toward zero.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/records.h"

// Every integer of smaller magnitude converts to a double exactly.
constexpr Stat kDoubleExact = 1LL << 53;

// trunc(x): a double truncated toward zero. Battles stay far inside the 64-bit range; beyond it, or
// for NaN, the value is LLONG_MIN, so that the conversion is defined for any double.
inline Stat truncStat(double x) {
#if INTPTR_MAX == INT32_MAX
    // Most values fit an int, whose conversion is one instruction on 32-bit x86.
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int>(x);
#endif
    if (x > -9223372036854775808.0 && x < 9223372036854775808.0) return static_cast<Stat>(x);
    return LLONG_MIN;
}

// a / b truncating toward zero, for a divisor that comes from data: 0 for a zero divisor.
inline Stat quotStat(Stat a, Stat b) {
    if (b == 0) return 0;
#if INTPTR_MAX == INT32_MAX
    // A 32-bit division is several times faster, and nearly every quotient of a battle fits one.
    if (a == static_cast<int32_t>(a) && b == static_cast<int32_t>(b) && b != -1)
        return static_cast<int32_t>(a) / static_cast<int32_t>(b);
#else
    // Faster than an integer division. Below 2^53 the double quotient truncates to the integer one:
    // it is off by less than 1/|b| from a / b, so it never reaches the next whole number.
    if (a > -kDoubleExact && a < kDoubleExact) return static_cast<Stat>(static_cast<double>(a) / b);
#endif
    if (b == -1) return static_cast<Stat>(0ull - static_cast<unsigned long long>(a));
    return a / b;
}

// The chance in percent of a skill or critical rating v: v x 100 / (v + 99). A rating of -99 has no
// chance at all.
inline Stat chancePct(Stat v) {
    return quotStat(v * 100, v + 99);
}
