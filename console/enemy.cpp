#include "console/enemy.h"

#include <cstdio>
#include <cstring>

#include "analysis/configuration.h"
#include "console/command_line.h"
#include "console/npc_gear_reader.h"
#include "engine/input.h"
#include "engine/npc_stats.h"
#include "engine/number_text.h"
#include "engine/pc_stats.h"
#include "engine/tables.h"

namespace {

// "NPC <n>": a configured NPC by its place in the file.
bool readNpcByIndex(BStat& stat) {
    int n;
    if (!parseIntArg(nextToken(), n)) return false;
    if (n < 0 || n >= static_cast<int>(npcEnemy.size())) return false;
    prepareNpcBStat(npcEnemy[n], stat);
    return true;
}

// "PC <n>" or "PC <alias>". A token of digits alone is always an index, so a PC whose alias is all
// digits can be named only by its place; digits beyond the int range name no PC.
bool readPc(BStat& stat) {
    const char* token = nextToken();
    if (token == nullptr) return false;
    if (isNumber(token)) {
        int n;
        if (!textInt(token, n) || n >= static_cast<int>(pcEnemy.size())) return false;
        preparePcBStat(pcEnemy[n], stat);
        return true;
    }
    for (const Player& pc : pcEnemy) {
        if (strcmp(pc.alias, token) == 0) {
            preparePcBStat(pc, stat);
            return true;
        }
    }
    printf("Cannot find PC with alias %s\n", token);
    return false;
}

// "<NPCType> <Level> <PrefixCount>": an NPC that need not be configured.
bool readNpcInFull(char* nameToken, BStat& stat) {
    NonPlayer npc{};
    if (!getNpcRolePrefix(nameToken, npc.type, npc.prefix)) return false;
    if (!parseIntArg(nextToken(), npc.level) || npc.level < 1 || npc.level > kMaxLevel) return false;
    if (!parseIntArg(nextToken(), npc.prefixCount) || npc.prefixCount < 0 || npc.prefixCount > 4)
        return false;
    prepareNpcBStat(npc, stat);
    return true;
}

}  // namespace

bool readEnemy(BStat& stat) {
    char* token = nextToken();
    if (token == nullptr) return false;
    // Prepared into a fresh record, as at start-up, so a failure leaves the caller's record alone.
    BStat fresh{};
    bool ok;
    if (strcmp(token, "NPC") == 0) {
        ok = readNpcByIndex(fresh);
    } else if (strcmp(token, "PC") == 0) {
        ok = readPc(fresh);
    } else {
        ok = readNpcInFull(token, fresh);
    }
    if (ok) stat = fresh;
    return ok;
}
