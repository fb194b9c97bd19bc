#include "console/session.h"

#include <cstdio>
#include <new>

#include "analysis/pc_record.h"
#include "console/commands.h"
#include "console/config_reader.h"
#include "console/settings.h"
#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/tables.h"

int runSession(const char* configPath) {
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    setvbuf(stdout, nullptr, _IONBF, 0);
    initPrefTable();
    // Start-up has no command to go back to: memory that runs out while the configuration is read and
    // its records are prepared ends the program as a configuration error does.
    const std::new_handler commands = std::set_new_handler(configurationOutOfMemory);
    readConfig(configPath);

    preparePcBStat(myself, myStat);
    npcEnemyStat.resize(npcEnemy.size());
    for (size_t i = 0; i < npcEnemy.size(); ++i) prepareNpcBStat(npcEnemy[i], npcEnemyStat[i]);
    pcEnemyStat.resize(pcEnemy.size());
    for (size_t i = 0; i < pcEnemy.size(); ++i) preparePcBStat(pcEnemy[i], pcEnemyStat[i]);

    showState(myStat);
    printf("\n");
    printf("Version                : %s\n", formatVersion(version).c_str());
    wishAmuletText = formatWishAmulet(myself);
    // From here on each command answers for its own memory.
    std::set_new_handler(commands);

    return commandLoop();
}
