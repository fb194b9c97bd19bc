#include "engine/prefixes.h"

int main() {
    initPrefTable();
    return 0;
}
