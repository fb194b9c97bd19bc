// Wall-clock time spent by a calculation, for the progress line and the "Time used" report.
#pragma once

#include <sys/time.h>

// Seconds, with microseconds, since the time of day `begin`.
double secondsSince(const timeval& begin);
