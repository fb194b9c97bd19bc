// The program: one session on the configuration named by the first argument, or on "quelm.in".
#include "console/session.h"

int main(int argc, char** argv) {
    return runSession(argc > 1 ? argv[1] : nullptr);
}
