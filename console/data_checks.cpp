/*
 * Checks that run before the batch commands. Each one prints why the configured data cannot serve
 * and returns false, so callers just return.
 */
#include "console/data_checks.h"

#include <cstdio>

#include "analysis/configuration.h"
#include "analysis/settings.h"

bool haveNpcData() {
    if (!npcEnemy.empty()) return true;
    printf("No NPC data in config file\n");
    return false;
}

bool havePcData() {
    if (!pcEnemy.empty()) return true;
    printf("No PC data in config file\n");
    return false;
}

bool havePcDataForDefMode() {
    if (!havePcData()) return false;
    // In OFF mode the user attacks and needs defending PCs, ON is the reverse, and MIXED needs any
    // PC.
    if (defMode == 0 && pcDefCount == 0) {
        printf("No defence PC data in config file\n");
        return false;
    }
    if (defMode == 1 && pcAtkCount == 0) {
        printf("No attack PC data in config file\n");
        return false;
    }
    return true;
}
