// The token reader of the configuration file. Tokens are runs of characters other than blank, tab,
// line feed, carriage return, vertical tab and form feed, read into the shared buffer `buf`; integers
// and decimals are read as "%d" and "%lf" read them from a file. The record readers note positions in
// the file and return to them, so the file is opened in binary mode and its positions count bytes.
#pragma once

#include <cstddef>

#include "console/config_source.h"

// Reads the next token into buf. False at the end of the file, and for a token longer than 9,999
// characters: that one does not fit the buffer, so the reader refuses it and every read after it.
bool readToken(ConfigSource& file);

// Reads an integer as "%d": blanks skipped, an optional sign, then decimal digits up to the first
// character that cannot continue the number, which is left for the next read. False when no number
// starts here, when its digits go beyond the int range, at the end of the file, or after a refused
// token.
bool readInt(ConfigSource& file, int& value);

// Reads a decimal number as "%lf" reads it from a file: the same characters taken and the same value,
// hexadecimal numbers, "inf" and "nan" included. False as readInt.
bool readDouble(ConfigSource& file, double& value);

// A token that starts a comment: its first two characters are "//".
inline bool isComment(const char* token) {
    return token[0] == '/' && token[1] == '/';
}

// Discards the rest of the current line, up to and including its line feed but at most 9,999
// characters, and leaves that text in buf. What a longer line holds beyond them is read on as tokens.
void skipRestOfLine(ConfigSource& file);

// The start of a record, shared by every record reader: notes the position in `start`, reads
// the first token, and while that token begins a comment discards the rest of its line, calls
// onCommentLine (if given) with that text in buf, moves `start` past the line and reads on. False at
// the end of the file.
bool readRecordStart(ConfigSource& file, size_t& start, void (*onCommentLine)() = nullptr);

// A record refused: the file goes back to its start, so the caller reads its first token again.
inline bool refuseRecord(ConfigSource& file, size_t start) {
    file.seek(start);
    return false;
}

// True once a token too long for the buffer has been met.
bool tokenTooLong();

// Forgets a refused token and a read error, for the next file.
void resetTokenReader();

// Prints a failure message of the configuration reader. Once a token too long for the buffer has
// been met, every read fails and the messages of those failures would blame the wrong thing, so they
// are dropped and the reader reports the long token alone; after a read error likewise.
void configError(const char* format, ...) __attribute__((format(printf, 1, 2)));
