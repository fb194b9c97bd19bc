// Numbers written in decimal digits, in the three ways the program reads them: as "%d" reads an
// integer (a sign, leading digits, the rest left over, clamped to the int range), as a text of digits
// alone, and as digits alone that must not pass a bound.
#pragma once

#include <climits>
#include <cstddef>

inline bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// True when every character is a decimal digit (true for the empty text).
bool isNumber(const char* text);

// The number that the first `length` characters of text write, when all of them are digits and the
// number is at most `max` (0 or more). False for any other character or a larger number, and value is
// then unchanged; an empty text is 0.
bool digitsUpTo(const char* text, size_t length, int max, int& value);

// The integer a whole text starts with, as "%d" converts it (see scanInt); false when it starts with
// no number.
bool textInt(const char* text, int& value);

// A text of digits alone as a number, clamped to the int range as "%d" converts it; false for any other
// character and for an empty text.
bool digitsValue(const char* text, int& value);

// The integer that starts at character c, as "%d" converts it: an optional sign, then decimal digits;
// next() gives each following character. Values beyond the int range are clamped to it. On return c
// is the first character that does not continue the number; false when no digit follows the sign.
// The one conversion behind the configuration reader's integers and the command line's arguments.
template <class Next>
bool scanInt(int& c, Next next, int& value) {
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = next();
    }
    if (!isDigit(c)) return false;
    long long v = 0;
    for (; isDigit(c); c = next()) {
        v = v * 10 + (c - '0');
        if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;  // saturate; the range checks refuse it
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    value = static_cast<int>(v);
    return true;
}
