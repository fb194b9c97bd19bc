// The main thread's input buffer: command lines, configuration tokens and the tokens an interactive
// battle reads for each action.
#pragma once

constexpr int kBufSize = 10000;
extern char buf[kBufSize];
