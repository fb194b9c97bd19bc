// The main thread's input buffer: command lines, configuration tokens and the tokens an interactive
// battle reads for each action.
#pragma once

constexpr int kBufSize = 10000;
extern char buf[kBufSize];

// True when every character is a decimal digit (true for the empty text).
inline bool isNumber(const char* text) {
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}
