#include "console/tokens.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/input.h"
#include "engine/number_text.h"

namespace {

bool refused = false;
bool unreadable = false;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A read error ends the file as its end does; the readers' failures that follow would blame the file's
// text, so their messages are dropped and the reader reports the read error alone.
int next(ConfigSource& file) {
    const int c = file.get();
    if (c == EOF && file.failed()) unreadable = true;
    return c;
}

int skipBlanks(ConfigSource& file) {
    int c;
    do c = next(file);
    while (c != EOF && isBlank(c));
    return c;
}

}  // namespace

// The character that ends a token or a number is given back for the next read, so that a comment's
// line still ends at its own line feed.
bool readToken(ConfigSource& file) {
    if (refused) return false;
    int c = skipBlanks(file);
    if (c == EOF) return false;
    int length = 0;
    while (c != EOF && !isBlank(c)) {
        if (length == kBufSize - 1) {
            refused = true;
            buf[0] = '\0';
            return false;
        }
        buf[length++] = static_cast<char>(c);
        c = next(file);
    }
    buf[length] = '\0';
    file.putBack(c);
    return true;
}

bool readInt(ConfigSource& file, int& value) {
    if (refused) return false;
    int c = skipBlanks(file);
    const auto more = [&file] { return next(file); };
    const bool read = scanInt(c, more, value) == IntScan::Fits;
    file.putBack(c);
    return read;
}

// A number never runs past white space or a NUL byte, so sscanf on the text up to there, with the
// blank that ends it, takes what fscanf takes from the file: both are the C library's one conversion.
bool readDouble(ConfigSource& file, double& value) {
    if (refused) return false;
    int c = skipBlanks(file);
    if (c == EOF) return false;
    const size_t start = file.tell() - 1;
    std::string text;
    while (c != EOF && c != '\0' && !isBlank(c)) {
        text += static_cast<char>(c);
        c = next(file);
    }
    if (isBlank(c)) text += static_cast<char>(c);
    double read;
    int taken = 0;
    if (sscanf(text.c_str(), "%lf%n", &read, &taken) != 1) {
        file.seek(start);
        return false;
    }
    file.seek(start + taken);
    value = read;
    return true;
}

void skipRestOfLine(ConfigSource& file) {
    int length = 0;
    while (length < kBufSize - 1) {
        int c = next(file);
        if (c == EOF) break;
        buf[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buf[length] = '\0';
}

bool readRecordStart(ConfigSource& file, size_t& start, void (*onCommentLine)()) {
    start = file.tell();
    if (!readToken(file)) return false;
    while (isComment(buf)) {
        skipRestOfLine(file);
        start = file.tell();
        if (onCommentLine != nullptr) onCommentLine();
        if (!readToken(file)) return false;
    }
    return true;
}

bool tokenTooLong() {
    return refused;
}

void resetTokenReader() {
    refused = false;
    unreadable = false;
}

void configError(const char* format, ...) {
    if (refused || unreadable) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}
