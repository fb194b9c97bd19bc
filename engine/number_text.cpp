/*
 * Reads decimal numbers from zero-terminated texts: scanTextInt feeds the characters to the shared
 * scanInt template, textInt keeps only its Fits outcome, and digitsValue first demands digits
 * alone.
 */
#include "engine/number_text.h"

#include <cstdint>

bool isNumber(const char* text) {
    for (; *text; ++text)
        if (!isDigit(*text)) return false;
    return true;
}

bool digitsUpTo(const char* text, size_t length, int max, int& value) {
    int64_t number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!isDigit(text[i])) return false;
        number = number * 10 + (text[i] - '0');
        // Stopping once number passes max keeps it under 10 × max + 10, within int64_t for any int
        // max.
        if (number > max) return false;
    }
    value = static_cast<int>(number);
    return true;
}

IntScan scanTextInt(const char* text, int& value) {
    int c = *text;
    const auto next = [&text] { return static_cast<int>(*++text); };
    return scanInt(c, next, value);
}

bool textInt(const char* text, int& value) {
    return scanTextInt(text, value) == IntScan::Fits;
}

bool digitsValue(const char* text, int& value) {
    return isNumber(text) && textInt(text, value);
}
