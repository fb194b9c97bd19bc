// Test helpers: what a piece of code prints on standard output.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// Runs body and returns everything it wrote to standard output.
std::string captureStdout(const std::function<void()>& body);

// Runs body with the text as standard input and returns what it wrote to standard output.
std::string captureStdoutWithInput(const std::string& input, const std::function<void()>& body);

// Runs body with standard output sent to /dev/null. Header-only, for the benchmarks too.
template <class F>
void quietly(F body) {
    fflush(stdout);
    int saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    body();
    fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
}
