// Tells whether a toolchain builds (and a machine runs) a program of quelm's kind.
#include <pthread.h>

#include <cstdio>

int main() {
    std::printf("%s", "");
    return 0;
}
