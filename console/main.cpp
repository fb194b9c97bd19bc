#include <cstdio>

#include "console/config_reader.h"
#include "engine/prefixes.h"

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    initPrefTable();
    readConfig(argc > 1 ? argv[1] : nullptr);
    return 0;
}
