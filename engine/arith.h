// The two conversions that battle arithmetic needs, defined for every input. Statistics are 32-bit
// ints that wrap on overflow (the whole program is built with -fwrapv); a decimal factor is applied in
// double precision and the result truncated toward zero.
#pragma once

#include <climits>
#include <cstdint>

// trunc(x): a double truncated toward zero to an int. A value outside the int range, or NaN, gives
// INT_MIN, as the x86 conversion instruction does.
inline int trunc32(double x) {
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int>(x);
    return INT_MIN;
}

// a / b truncating toward zero, for a divisor that comes from data: 0 for a zero divisor, and the
// wrapped quotient INT_MIN for INT_MIN / -1.
inline int quot32(int a, int b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int>(0u - static_cast<uint32_t>(a));
    return a / b;
}

// The chance in percent of a skill or critical rating v: v x 100 / (v + 99). A rating of -99 has no
// chance at all.
inline int chancePct(int v) {
    return quot32(v * 100, v + 99);
}
