/*
 * Checks stdout's error flag; when it is set, prints errno's reason on stderr, or EIO's when errno
 * is zero.
 */
#include "console/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool reportFailedOutput() {
    if (!ferror(stdout)) return false;
    const int error = errno;
    fprintf(stderr, "Cannot write standard output: %s\n", strerror(error != 0 ? error : EIO));
    return true;
}
