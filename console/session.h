// One run of the program: start-up from the configuration file, then the command loop.
#pragma once

// Sets up the process, reads the configuration at path (null: "quelm.in"), prepares the battle
// records, prints the user's statistics and the version, and runs commands from standard input until
// "q" or the end of input. Returns the exit status: 0, or 1 when standard output could not be written.
// A configuration error ends the process with exit status -1.
int runSession(const char* configPath);
