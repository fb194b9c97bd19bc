#include "tests/support/capture.h"

#include <unistd.h>

#include <cstdio>

namespace {
std::string readAll(FILE* file) {
    std::string text;
    rewind(file);
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    return text;
}
}  // namespace

std::string captureStdout(const std::function<void()>& body) {
    fflush(stdout);
    FILE* out = tmpfile();
    int saved = dup(fileno(stdout));
    dup2(fileno(out), fileno(stdout));
    body();
    fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string text = readAll(out);
    fclose(out);
    return text;
}

std::string captureStdoutWithInput(const std::string& input, const std::function<void()>& body) {
    FILE* in = tmpfile();
    fwrite(input.data(), 1, input.size(), in);
    rewind(in);
    int savedIn = dup(fileno(stdin));
    // fflush drops what stdin has buffered and forgets its offset; a bare fseek to 0 would only move
    // inside a buffer still holding an earlier input.
    fflush(stdin);
    dup2(fileno(in), fileno(stdin));
    fseek(stdin, 0, SEEK_SET);
    clearerr(stdin);
    std::string text = captureStdout(body);
    fflush(stdin);  // leaves nothing of this input in the buffer
    dup2(savedIn, fileno(stdin));
    close(savedIn);
    clearerr(stdin);
    fclose(in);
    return text;
}
