// The command loop: the menu, one command line at a time, the dispatch to every command's handler,
// and the handlers of the setting commands.
#pragma once

#include "engine/records.h"

// Runs commands from standard input until "q" or the end of input, or until standard output cannot be
// written. Returns the exit status: 0, or 1 when output was lost.
int commandLoop();

// The version line's number: 506 is 0.5.0.6.
std::string formatVersion(int version);
