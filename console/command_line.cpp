#include "console/command_line.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
const char kSeparators[] = " \n\r\t";
char* cursor = nullptr;
}  // namespace

char* firstToken(char* line) { return strtok_r(line, kSeparators, &cursor); }

char* nextToken() {
    if (cursor == nullptr) return nullptr;
    return strtok_r(nullptr, kSeparators, &cursor);
}

bool parseIntArg(const char* token, int& value) {
    if (token == nullptr) return false;
    const char* p = token;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (*p < '0' || *p > '9') return false;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;  // saturate; the range checks refuse it
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    value = static_cast<int>(v);
    return true;
}

bool parseDoubleArg(const char* token, double& value) {
    if (token == nullptr) return false;
    char* end = nullptr;
    double v = strtod(token, &end);
    if (end == token) return false;
    value = v;
    return true;
}

bool isNumberDot(const char* text) {
    for (; *text; ++text)
        if ((*text < '0' || *text > '9') && *text != '.') return false;
    return true;
}
