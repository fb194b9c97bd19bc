/*
 * Keeps one strtok_r cursor that firstToken and nextToken share, so tokens come from the line last
 * passed to firstToken. The parsers turn those tokens into numbers.
 */
#include "console/command_line.h"

#include <cstdlib>
#include <cstring>

#include "engine/number_text.h"

namespace {
const char kSeparators[] = " \n\r\t";
char* cursor = nullptr;
}  // namespace

char* firstToken(char* line) {
    return strtok_r(line, kSeparators, &cursor);
}

char* nextToken() {
    // The cursor is null before any line is split; returning null keeps strtok_r from getting no
    // string and no state.
    if (cursor == nullptr) return nullptr;
    return strtok_r(nullptr, kSeparators, &cursor);
}

bool parseIntArg(const char* token, int& value) {
    return token != nullptr && textInt(token, value);
}

bool parseDoubleArg(const char* token, double& value) {
    if (token == nullptr) return false;
    char* end = nullptr;
    double v = strtod(token, &end);
    // strtod leaves end at the token when no number begins it: "x1" fails, while "1x" gives 1.
    if (end == token) return false;
    value = v;
    return true;
}

bool isNumberDot(const char* text) {
    for (; *text; ++text)
        if (!isDigit(*text) && *text != '.') return false;
    return true;
}
