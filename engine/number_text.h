// Numbers written in decimal digits, in the three ways the program reads them: as "%d" reads an
// integer (a sign, leading digits, the rest left over; refused beyond the int range), as a text of
// digits alone, and as digits alone that must not pass a bound.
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

// How a number written as "%d" reads it came out: no number at all, an int, or digits beyond the int
// range on the negative or the positive side. A number beyond the range is refused wherever the
// program reads one, with the message of a value out of that place's range.
enum class IntScan { NoNumber, Fits, TooSmall, TooLarge };

// The integer a whole text starts with, as "%d" converts it (see scanInt); false when it starts with
// no number or with one beyond the int range.
bool textInt(const char* text, int& value);

// The same, telling a number beyond the int range apart from no number.
IntScan scanTextInt(const char* text, int& value);

// A text of digits alone as a number; false for any other character, for an empty text and for a
// number beyond the int range.
bool digitsValue(const char* text, int& value);

// The integer that starts at character c, as "%d" converts it: an optional sign, then decimal digits;
// next() gives each following character. On return c is the first character that does not continue
// the number, also when the number does not fit; value is set only for an int. The one conversion
// behind the configuration reader's integers and the command line's arguments.
template <class Next>
IntScan scanInt(int& c, Next next, int& value) {
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = next();
    }
    if (!isDigit(c)) return IntScan::NoNumber;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long v = 0;
    bool beyond = false;
    for (; isDigit(c); c = next()) {
        v = v * 10 + (c - '0');
        if (v > limit) {
            beyond = true;
            v = limit;  // the rest of the digits are read on, so that they end the number
        }
    }
    if (beyond) return negative ? IntScan::TooSmall : IntScan::TooLarge;
    value = static_cast<int>(negative ? -v : v);
    return IntScan::Fits;
}
