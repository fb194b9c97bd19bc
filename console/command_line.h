// The command line being executed, split into tokens at blanks, tabs, carriage returns and line feeds.
// The command loop starts the split; commands and the opponent parser take the following tokens.
#pragma once

// Starts splitting the line (in place) and returns its first token, or null when it has none.
char* firstToken(char* line);

// The next token of the current line, or null at its end.
char* nextToken();

// An integer argument as "%d" reads it: an optional sign and leading digits, the rest of the token
// ignored (8x is 8). False when the token does not begin with a number, or begins with one beyond the
// int range.
bool parseIntArg(const char* token, int& value);

// A decimal argument as "%lf" reads it, trailing characters ignored. False when there is no number.
bool parseDoubleArg(const char* token, double& value);

// True when every character is a decimal digit or "." (true for the empty text).
bool isNumberDot(const char* text);
