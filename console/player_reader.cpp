#include "console/player_reader.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "console/command_line.h"
#include "console/npc_gear_reader.h"
#include "console/tokens.h"
#include "engine/arith.h"
#include "engine/input.h"
#include "engine/number_text.h"
#include "engine/tables.h"

Player* lastPc = nullptr;

namespace {

constexpr int kMaxGrowth = 106800;

// The largest weight. What a PC adds to a weighted sum is at most its weight times the largest PC
// weight setting (2^31 - 1) times the largest loss margin (2^31 + 1), and at most 2^31 - 1 PCs are
// summed: the sums stay below 1e280 x 2^93, within the finite range.
constexpr double kMaxWeight = 1e280;

// The numbers of a STAT-form record and their ranges. Each bound is at least what the field reaches
// for a build-form PC of the highest level after battle set-up (tests/tools/level_maxima works those
// figures out), so a STAT record copied from any PC loads; a number beyond its range is refused. A
// damage reduction only takes away from a blow, so it may be as large as the int range allows. Within
// the ranges every battle value fits a Stat (tests/reference/range_check.py checks it).
constexpr int kMaxStatPhysicalAttack = 30000000;  // digits alone: 0 or more
constexpr int kMaxStatMagicalAttack = 100000000;
constexpr int kMaxStatAbsoluteAttack = 400000;
// The percentage p of "M+p", digits alone: 0 or more.
constexpr int kMaxStatSplitPercent = 30000;

// The twenty statistics after the attacks, in the order a STAT record gives them.
struct StatField {
    Stat BStat::*field;
    int lowest;
    int highest;
};
// clang-format off
const StatField statFields[20] = {
    {&BStat::pbrcPct, -1000, 1000},                {&BStat::pbrcAdd, -60000, 60000},
    {&BStat::mbrcPct, -2000, 2000},                {&BStat::mbrcAdd, -80000, 80000},
    {&BStat::crtBrcPct, -800, 800},                {&BStat::speed, -4000000, 4000000},
    {&BStat::pdef, -250000, 250000},               {&BStat::pdr, -250000, INT_MAX},
    {&BStat::mdef, -300000, 300000},               {&BStat::mdr, -250000, INT_MAX},
    {&BStat::maxHp, -200000000, 200000000},        {&BStat::hpRecoverPct, -500, 500},
    {&BStat::hpRecoverAdd, -400000, 400000},       {&BStat::maxShield, -500000000, 500000000},
    {&BStat::shieldRecoverPct, -500, 500},         {&BStat::shieldRecoverAdd, -1000000, 1000000},
    {&BStat::crt, -50000, 50000},                  {&BStat::skl, -50000, 50000},
    {&BStat::reflect, -2000, 2000},                {&BStat::lifeSteal, -4000, 4000},
};
// clang-format on

bool withinBound(int v, int bound) {
    return v >= -bound && v <= bound;
}

// Gear whose mystery effect a STAT-form record may list beside its auras.
struct MysteryName {
    const char* name;
    int bit;
};
const MysteryName mysteryNames[] = {
    {"BLADE", MYST_BLADE}, {"ASSBOW", MYST_ASSBOW},     {"DAGGER", MYST_DAGGER},
    {"WAND", MYST_WAND},   {"SHIELD", MYST_SHIELD},     {"CLAYMORE", MYST_CLAYMORE},
    {"SPEAR", MYST_SPEAR}, {"BRACELET", MYST_BRACELET}, {"VULTURE", MYST_VULTURE},
    {"RING", MYST_RING},   {"DEVOUR", MYST_DEVOUR},     {"WOOD", MYST_WOOD},
    {"CAPE", MYST_CAPE},   {"TIARA", MYST_TIARA},       {"RIBBON", MYST_RIBBON}};

int mysteryBit(const char* name) {
    for (const MysteryName& m : mysteryNames)
        if (strcmp(name, m.name) == 0) return m.bit;
    return 0;
}

bool startsWith(const char* text, const char* prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// A comment line right after a STAT-form opponent may give its level: " level:" and a number from 1
// to the highest level. The comment token itself is not searched, so "//level: 40" gives nothing.
void applyLevelComment() {
    Player* pc = lastPc;
    lastPc = nullptr;
    if (pc == nullptr || pc->fixedStat == nullptr) return;
    const char* found = strstr(buf, " level:");
    if (found == nullptr) return;
    const char* p = found + strlen(" level:");
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    int level;
    if (!parseIntArg(p, level) || level < 1 || level > kMaxLevel) return;
    pc->level = level;
    const_cast<BStat*>(pc->fixedStat)->level = level;  // allocated writable by newFixedStat
}

bool readWish(ConfigSource& file, uint8_t wish[kWishCount]) {
    for (int i = 0; i < kWishCount; ++i) {
        int v;
        if (!readInt(file, v) || v < 0 || v > wishMax[i]) return false;
        wish[i] = static_cast<uint8_t>(v);
    }
    return true;
}

// The pairs after "AMULET" up to "ENDAMULET". A point kind may be given again only while it is 0.
bool readAmulet(ConfigSource& file, uint8_t amulet[kAmuletCount]) {
    for (;;) {
        if (!readToken(file)) return false;
        if (strcmp(buf, "ENDAMULET") == 0) return true;
        int i = nameIndex(buf, amulName);
        int v;
        if (i < 0 || !readInt(file, v)) return false;
        if (v < 0 || v > (i < 6 ? 80 : 10) || amulet[i] != 0) return false;
        amulet[i] = static_cast<uint8_t>(v);
    }
}

// The optional WISH and AMULET blocks; buf holds the token after them on success.
bool readWishAmulet(ConfigSource& file, uint8_t wish[kWishCount], uint8_t amulet[kAmuletCount]) {
    memset(wish, 0, kWishCount);
    memset(amulet, 0, kAmuletCount);
    if (strcmp(buf, "WISH") == 0 && (!readWish(file, wish) || !readToken(file))) return false;
    if (strcmp(buf, "AMULET") == 0 && (!readAmulet(file, amulet) || !readToken(file))) return false;
    return true;
}

// The build form, from the level token in buf on.
bool readBuild(ConfigSource& file, Player& pc) {
    if (!parseIntArg(buf, pc.level)) return false;
    if (!readInt(file, pc.power) || !readInt(file, pc.auraSlots) || !readInt(file, pc.attrBonus))
        return false;
    if (pc.level < 0 || pc.level > kMaxLevel || pc.power < 0 || pc.auraSlots < 1 || pc.auraSlots > 7 ||
        pc.attrBonus < 0 || pc.attrBonus > 11)
        return false;
    if (!readToken(file) || !readWishAmulet(file, pc.wish, pc.amulet)) return false;

    if (!digitsValue(buf, pc.attr[0])) return false;
    for (int i = 1; i < 6; ++i)
        if (!readInt(file, pc.attr[i])) return false;
    long long sum = 0;
    for (int a : pc.attr) {
        if (a < 1) return false;
        sum += a;
    }
    if (sum > attributeTotal(pc.level, pc.attrBonus)) return false;

    for (int slot = 0; slot < 4; ++slot) {
        if (!readGear(file, pc.gear[slot])) return false;
        if (pc.gear[slot].type != GEAR_NONE && gearSlot[pc.gear[slot].type] != slot) return false;
    }

    int n;
    if (!readInt(file, n) || n < 0 || n > pc.auraSlots) return false;
    pc.auraMask = 0;
    for (int i = 0; i < n; ++i) {
        if (!readToken(file)) return false;
        int a = nameIndex(buf, auraName);
        if (a < 0) return false;
        pc.auraMask |= 1 << a;
    }
    pc.fixedStat = nullptr;
    return true;
}

// The statistics form, after "STAT".
bool readStatistics(ConfigSource& file, Player& pc) {
    BStat* s = newFixedStat();
    pc.fixedStat = s;
    if (!readToken(file) || !readWishAmulet(file, s->wish, s->amulet)) return false;
    int patk;
    if (!digitsValue(buf, patk) || patk > kMaxStatPhysicalAttack) return false;
    s->patk = patk;

    int ma;
    if (!readInt(file, ma) || !withinBound(ma, kMaxStatMagicalAttack) || !readToken(file)) return false;
    bool split = false;  // "M+": the base follows from the skill rate
    int plus = 0;
    int aatk;
    if (startsWith(buf, "M+")) {
        if (!digitsValue(buf + 2, plus) || plus > kMaxStatSplitPercent || !readInt(file, aatk)) return false;
        split = true;
        s->matk = ma;
    } else if (startsWith(buf, "MA=")) {
        int added;
        if (!digitsValue(buf + 3, added) || !readInt(file, aatk) || ma < added) return false;
        s->matkAdd = added;
        s->matk = ma - added;
    } else if (buf[0] == 'M') {
        return false;
    } else {
        if (!digitsValue(buf, aatk)) return false;
        s->matk = ma;
        s->matkAdd = 0;
    }
    if (!withinBound(aatk, kMaxStatAbsoluteAttack)) return false;
    s->aatk = aatk;

    for (const StatField& f : statFields) {
        int v;
        if (!readInt(file, v) || v < f.lowest || v > f.highest) return false;
        s->*f.field = v;
    }
    // A PC with no HP and shield at all has no share of them left to win with.
    if (s->maxHp + s->maxShield <= 0) return false;

    int n;
    if (!readInt(file, n) || n < 0) return false;
    pc.auraMask = 0;
    s->auras = kStatFormBit;
    s->mysteryGears = 0;
    for (int i = 0; i < n; ++i) {
        if (!readToken(file)) return false;
        int a = nameIndex(buf, auraName);
        if (a >= 0) {
            pc.auraMask |= 1 << a;
            s->auras |= 1 << a;
        } else if (int bit = mysteryBit(buf)) {
            s->mysteryGears |= bit;
        } else {
            return false;
        }
    }

    pc.level = -1;
    s->role = pc.role;
    s->level = -1;
    s->alias = pc.alias;
    s->hp = s->maxHp;
    s->shield = s->maxShield;
    s->timing = s->speed;
    s->sklPct = chancePct(s->skl);  // a rating of -99 gives no chance rather than a division by zero
    s->crtPct = chancePct(s->crt);
    s->roleState = pc.role == ROLE_MIN ? 3 : pc.role == ROLE_WU ? pc.growth : 0;
    if (split) {
        const Stat base = 12 * s->skl * (plus + 100) / 100;
        s->matk = ma < base ? ma : base;
        s->matkAdd = ma - s->matk;
    }
    return true;
}

}  // namespace

bool readPlayer(ConfigSource& file, Player& pc) {
    size_t start;
    if (!readRecordStart(file, start, applyLevelComment)) return refuseRecord(file, start);

    pc.sides = 3;
    pc.weight = 1.0;
    if (strcmp(buf, "ATK") == 0 || strcmp(buf, "DEF") == 0) {
        pc.sides = buf[0] == 'A' ? 1 : 2;
        if (!readToken(file)) {
            configError("Error: EOF after \"%s\"\n", pc.sides == 1 ? "ATK" : "DEF");
            return refuseRecord(file, start);
        }
    }
    if (startsWith(buf, "W=") && isNumberDot(buf + 2)) {
        if (!parseDoubleArg(buf + 2, pc.weight) || pc.weight > kMaxWeight) {
            configError("Error: Invalid \"W=\" parameter: %s\n", buf + 2);
            return refuseRecord(file, start);
        }
        if (!readToken(file)) {
            configError("Error: EOF after \"W=\"\n");
            return refuseRecord(file, start);
        }
    }

    if (char* underscore = strchr(buf, '_')) {
        *underscore = '\0';
        pc.alias = keepText(underscore + 1);
    }
    int role = nameIndex(buf, pcName);
    if (role < 0) {
        // "ENDPC" closes a PC section: no record, and nothing to complain about.
        if (strcmp(buf, "ENDPC") != 0) configError("Error: Unknown PC role name: %s\n", buf);
        return refuseRecord(file, start);
    }
    pc.role = kPcRoleBase + role;
    if (!readToken(file)) {
        configError("Error: EOF after PC role name\n");
        return refuseRecord(file, start);
    }

    pc.growth = 0;
    if (startsWith(buf, "G=")) {
        if (!digitsValue(buf + 2, pc.growth) || pc.growth > kMaxGrowth) {
            configError("Error: Invalid \"G=\" parameter: %s\n", buf + 2);
            return refuseRecord(file, start);
        }
        if (!readToken(file)) {
            configError("Error: EOF after \"G=\"\n");
            return refuseRecord(file, start);
        }
    }

    bool read = strcmp(buf, "STAT") == 0 ? readStatistics(file, pc) : readBuild(file, pc);
    if (!read) return refuseRecord(file, start);
    return true;
}
