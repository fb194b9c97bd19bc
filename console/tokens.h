// The token reader of the configuration file. Tokens are runs of characters other than blank, tab,
// line feed, carriage return, vertical tab and form feed, read into the shared buffer `buf`; integers
// and decimals are read straight from the file as "%d" and "%lf" read them. The record readers note
// file positions with ftell and return to them with fseek, so the file is opened in binary mode.
#pragma once

#include <cstdio>

// Reads the next token into buf. False at the end of the file, and for a token longer than 9,999
// characters: that one does not fit the buffer, so the reader refuses it and every read after it.
bool readToken(FILE* file);

// Reads an integer as "%d": blanks skipped, an optional sign, then decimal digits up to the first
// character that cannot continue the number, which is left for the next read. False when no number
// starts here, when its digits go beyond the int range, at the end of the file, or after a refused
// token.
bool readInt(FILE* file, int& value);

// Reads a decimal number as "%lf". False as readInt.
bool readDouble(FILE* file, double& value);

// A token that starts a comment: its first two characters are "//".
inline bool isComment(const char* token) {
    return token[0] == '/' && token[1] == '/';
}

// Discards the rest of the current line, up to and including its line feed but at most 9,999
// characters, and leaves that text in buf. What a longer line holds beyond them is read on as tokens.
void skipRestOfLine(FILE* file);

// The start of a record, shared by every record reader: notes the file position in `start`, reads
// the first token, and while that token begins a comment discards the rest of its line, calls
// onCommentLine (if given) with that text in buf, moves `start` past the line and reads on. False at
// the end of the file.
bool readRecordStart(FILE* file, long& start, void (*onCommentLine)() = nullptr);

// A record refused: the file goes back to its start, so the caller reads its first token again.
inline bool refuseRecord(FILE* file, long start) {
    fseek(file, start, SEEK_SET);
    return false;
}

// True once a token too long for the buffer has been met.
bool tokenTooLong();

// Forgets a refused token, for the next file.
void resetTokenReader();

// Prints a failure message of the configuration reader. Once a token too long for the buffer has
// been met, every read fails and the messages of those failures would blame the wrong thing, so they
// are dropped and the reader reports the long token alone.
void configError(const char* format, ...) __attribute__((format(printf, 1, 2)));
