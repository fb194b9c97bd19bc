#include "console/tokens.h"

#include <cstdarg>

#include "engine/input.h"
#include "engine/number_text.h"

namespace {

bool refused = false;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int skipBlanks(FILE* file) {
    int c;
    do c = getc(file);
    while (c != EOF && isBlank(c));
    return c;
}

// Leaves the character that ended a token or a number for the next read, so that a comment's line
// still ends at its own line feed.
void putBack(int c, FILE* file) {
    if (c != EOF) ungetc(c, file);
}

}  // namespace

bool readToken(FILE* file) {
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
        c = getc(file);
    }
    buf[length] = '\0';
    putBack(c, file);
    return true;
}

bool readInt(FILE* file, int& value) {
    if (refused) return false;
    int c = skipBlanks(file);
    const auto next = [file] { return getc(file); };
    const bool read = scanInt(c, next, value) == IntScan::Fits;
    putBack(c, file);
    return read;
}

bool readDouble(FILE* file, double& value) {
    if (refused) return false;
    return fscanf(file, "%lf", &value) == 1;
}

void skipRestOfLine(FILE* file) {
    int length = 0;
    while (length < kBufSize - 1) {
        int c = getc(file);
        if (c == EOF) break;
        buf[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buf[length] = '\0';
}

bool readRecordStart(FILE* file, long& start, void (*onCommentLine)()) {
    start = ftell(file);
    if (!readToken(file)) return false;
    while (isComment(buf)) {
        skipRestOfLine(file);
        start = ftell(file);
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
}

void configError(const char* format, ...) {
    if (refused) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}
