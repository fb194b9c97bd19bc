/*
 * Wall-clock seconds since a start time, from gettimeofday's microseconds.
 */
#include "analysis/elapsed_time.h"

double secondsSince(const timeval& begin) {
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec - begin.tv_sec) +
           static_cast<double>(now.tv_usec - begin.tv_usec) / 1000000.0;
}
