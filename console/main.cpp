// Start-up: the tables, the configuration, the prepared records, the user's statistics, then the
// command loop.
#include <cstdio>

#include "analysis/pc_record.h"
#include "console/commands.h"
#include "console/config_reader.h"
#include "console/settings.h"
#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"

int main(int argc, char** argv) {
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    setvbuf(stdout, nullptr, _IONBF, 0);
    initPrefTable();
    readConfig(argc > 1 ? argv[1] : nullptr);

    preparePcBStat(myself, myStat);
    npcEnemyStat.resize(npcEnemy.size());
    for (size_t i = 0; i < npcEnemy.size(); ++i) prepareNpcBStat(npcEnemy[i], npcEnemyStat[i]);
    pcEnemyStat.resize(pcEnemy.size());
    for (size_t i = 0; i < pcEnemy.size(); ++i) preparePcBStat(pcEnemy[i], pcEnemyStat[i]);

    showState(myStat);
    printf("\n");
    printf("Version                : %s\n", formatVersion(version).c_str());
    wishAmuletText = formatWishAmulet(myself);

    commandLoop();
    return 0;
}
