/*
 * Parses NPC name tokens and reads the NPC and gear records of the configuration. Each reader
 * takes its first token from buf after readRecordStart, fills a local record and checks every
 * field. It copies the record to the caller's only when all checks pass, so a refused record
 * leaves the caller's unchanged. Every failure hands the noted start to refuseRecord.
 */
#include "console/npc_gear_reader.h"

#include <cstring>

#include "console/tokens.h"
#include "engine/input.h"
#include "engine/liu_code.h"
#include "engine/tables.h"

bool getNpcRolePrefix(char* token, int& type, int& prefix) {
    type = -1;
    prefix = 0;
    char* rest = strchr(token, '_');
    // Cuts the token at its first "_" so that nameIndex sees the type alone; rest then points just
    // past the cut.
    if (rest != nullptr) *rest++ = '\0';
    type = nameIndex(token, npcName);
    if (type < 0) return false;
    if (type == NPC_LIU) {
        if (rest == nullptr) {
            prefix = kLiuUnknownCode;
            return true;
        }
        return parseLiuCode(rest, prefix);
    }
    while (rest != nullptr) {
        char* part = rest;
        rest = strchr(part, '_');
        if (rest != nullptr) *rest++ = '\0';
        int j = nameIndex(part, prefName);
        if (j < 0) return false;
        // Each known prefix sets its own bit: names at indexes 0 and 2 give 1 | 4 = 5. A repeated
        // name sets the same bit again and is not refused.
        prefix |= 1 << j;
    }
    return true;
}

bool readNonPlayer(ConfigSource& file, NonPlayer& npc) {
    size_t start;
    if (!readRecordStart(file, start)) return refuseRecord(file, start);
    NonPlayer read{};
    if (!getNpcRolePrefix(buf, read.type, read.prefix)) return refuseRecord(file, start);
    if (!readInt(file, read.level) || !readInt(file, read.prefixCount)) return refuseRecord(file, start);
    if (read.level <= 0 || read.level > kMaxLevel || read.prefixCount < 0 || read.prefixCount > 4)
        return refuseRecord(file, start);
    npc = read;
    return true;
}

bool readGear(ConfigSource& file, Gear& gear) {
    size_t start;
    if (!readRecordStart(file, start)) return refuseRecord(file, start);
    Gear read{};
    read.type = nameIndex(buf, gearName);
    if (read.type < 0) return refuseRecord(file, start);
    // NONE takes no further numbers and changes only the type of the caller's gear; its other
    // fields keep their old values.
    if (read.type == GEAR_NONE) {
        gear.type = GEAR_NONE;
        return true;
    }
    int flag;
    if (!readInt(file, read.level) || !readInt(file, read.pct[0]) || !readInt(file, read.pct[1]) ||
        !readInt(file, read.pct[2]) || !readInt(file, read.pct[3]) || !readInt(file, flag))
        return refuseRecord(file, start);
    if (read.level <= 0 || read.level > kMaxLevel || (flag != 0 && flag != 1))
        return refuseRecord(file, start);
    for (int pct : read.pct)
        if (pct < 50 || pct > 150) return refuseRecord(file, start);
    read.mystery = (flag == 1);
    gear = read;
    return true;
}
