// Whether the configuration file is the file standard input reads: /dev/stdin on Linux where standard
// input comes from a file, or a file named and also given as standard input.
#pragma once

#include <cstdio>

// True when the open file and standard input are one regular file on disk.
bool isStandardInputFile(FILE* file);
