// The configuration file: the aura budget, the user's PC, then sections (NPC ... ENDNPC, PC ... ENDPC,
// GEAR ... ENDGEAR), settings and "//" comments in any order, up to the end of the file, "END" or a
// token of digits alone.
#pragma once

#include <cstdio>

// Reads the configuration file at path (null: "quelm.in") into the configuration globals and the
// settings. The path may name a pipe, a FIFO or a terminal as well as a file: the same bytes read the
// same. Where it names standard input's own file, the commands then begin after the file. On any error
// it prints the error and ends the process with exit status -1.
void readConfig(const char* path);

// Ends the process as a configuration error does, with one line saying that the configuration does not
// fit in memory. Needs no memory of its own, so an allocation that failed can call it.
[[noreturn]] void configurationOutOfMemory();

// Reads a whole configuration from an open file, from where the file stands; a UTF-8 byte-order mark
// there is skipped, and a pipe, a FIFO or a terminal is read to its end. On an error it prints the
// message line(s) and returns false, the globals then partly filled; a read error refuses the file,
// called `name` in its message, whatever was read before it.
bool loadConfig(FILE* file, const char* name);

// Puts the settings and the configuration globals back to their values before any configuration.
void resetConfig();
