// The main thread's input buffer: command lines, configuration tokens and the tokens an interactive
// battle reads for each action.
#pragma once

// The tokens read into the buffer are told apart as numbers with these checks.
#include "engine/number_text.h"

constexpr int kBufSize = 10000;
extern char buf[kBufSize];
