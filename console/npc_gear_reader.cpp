#include "console/npc_gear_reader.h"

#include <cstring>

#include "console/tokens.h"
#include "engine/input.h"
#include "engine/tables.h"

namespace {

constexpr int kUnknownLiuBuild = 0x3fffffff;
constexpr int kLiuCodeLength = 16;

int indexOf(const char* name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (strcmp(name, names[i]) == 0) return i;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One group of a LIU build code: `width` characters, all "?" (unknown, stored as all ones) or a
// number lo..hi stored as its distance from lo. Mixed groups are refused.
bool liuGroup(const char* text, int width, int lo, int hi, int unknown, int& field) {
    int questions = 0, value = 0;
    for (int i = 0; i < width; ++i) {
        if (text[i] == '?') {
            ++questions;
        } else if (isDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
        } else {
            return false;
        }
    }
    if (questions == width) {
        field = unknown;
        return true;
    }
    if (questions != 0 || value < lo || value > hi) return false;
    field = value - lo;
    return true;
}

// The ten fields of a LIU build: six single characters 0..2, two groups 280..320 and two 28..32,
// packed low bits first in text order.
bool parseLiuBuild(const char* code, int& prefix) {
    if (strlen(code) != kLiuCodeLength) return false;
    struct Group {
        int width, lo, hi, unknown, bits;
    };
    static const Group groups[] = {
        {1, 0, 2, 3, 2}, {1, 0, 2, 3, 2},      {1, 0, 2, 3, 2},      {1, 0, 2, 3, 2},   {1, 0, 2, 3, 2},
        {1, 0, 2, 3, 2}, {3, 280, 320, 63, 6}, {3, 280, 320, 63, 6}, {2, 28, 32, 7, 3}, {2, 28, 32, 7, 3}};
    int packed = 0, shift = 0;
    for (const Group& g : groups) {
        int field;
        if (!liuGroup(code, g.width, g.lo, g.hi, g.unknown, field)) return false;
        packed |= field << shift;
        shift += g.bits;
        code += g.width;
    }
    prefix = packed;
    return true;
}

}  // namespace

bool getNpcRolePrefix(char* token, int& type, int& prefix) {
    type = -1;
    prefix = 0;
    char* rest = strchr(token, '_');
    if (rest != nullptr) *rest++ = '\0';
    type = indexOf(token, npcName, kNpcTypeCount);
    if (type < 0) return false;
    if (type == NPC_LIU) {
        if (rest == nullptr) {
            prefix = kUnknownLiuBuild;
            return true;
        }
        return parseLiuBuild(rest, prefix);
    }
    while (rest != nullptr) {
        char* part = rest;
        rest = strchr(part, '_');
        if (rest != nullptr) *rest++ = '\0';
        int j = indexOf(part, prefName, kPrefixCount);
        if (j < 0) return false;
        prefix |= 1 << j;
    }
    return true;
}

bool readNonPlayer(FILE* file, NonPlayer& npc) {
    long start;
    if (!readRecordStart(file, start)) return refuseRecord(file, start);
    NonPlayer read{};
    if (!getNpcRolePrefix(buf, read.type, read.prefix)) return refuseRecord(file, start);
    if (!readInt(file, read.level) || !readInt(file, read.prefixCount)) return refuseRecord(file, start);
    if (read.level <= 0 || read.prefixCount < 0 || read.prefixCount > 4) return refuseRecord(file, start);
    npc = read;
    return true;
}

bool readGear(FILE* file, Gear& gear) {
    long start;
    if (!readRecordStart(file, start)) return refuseRecord(file, start);
    Gear read{};
    read.type = indexOf(buf, gearName, kGearTypeCount);
    if (read.type < 0) return refuseRecord(file, start);
    if (read.type == GEAR_NONE) {
        gear.type = GEAR_NONE;
        return true;
    }
    int flag;
    if (!readInt(file, read.level) || !readInt(file, read.pct[0]) || !readInt(file, read.pct[1]) ||
        !readInt(file, read.pct[2]) || !readInt(file, read.pct[3]) || !readInt(file, flag))
        return refuseRecord(file, start);
    if (read.level <= 0 || (flag != 0 && flag != 1)) return refuseRecord(file, start);
    for (int pct : read.pct)
        if (pct < 50 || pct > 150) return refuseRecord(file, start);
    read.mystery = (flag == 1);
    gear = read;
    return true;
}
