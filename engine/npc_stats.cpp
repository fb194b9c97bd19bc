#include "engine/npc_stats.h"

#include "engine/arith.h"
#include "engine/liu_code.h"
#include "engine/tables.h"

namespace {

// A statistic that grows with the level: level x mul / div + add, the product first.
struct Scaled {
    int mul, div, add;
};
constexpr Scaled perLevel(int mul, int div = 1) {
    return {mul, div, 0};
}
constexpr Scaled fixed(int value) {
    return {0, 1, value};
}

Stat scaled(Scaled s, Stat level) {
    return level * s.mul / s.div + s.add;
}

// The base types learn their auras only in battle, from their prefixes.
constexpr int kPrefixKey = -1;

struct NpcRow {
    Scaled maxHp, maxShield;
    int hpRecoverPct, shieldRecoverPct;
    Scaled patk, matk, speed;
    int pbrcPct;
    Scaled pbrcAdd;
    int mbrcPct;
    Scaled mbrcAdd;
    int crtBrcPct, lifeSteal;
    Scaled pdef, mdef;
    int reflect;
    int auras;
};

constexpr int kGuardAuras = AURA_SHANG | AURA_SHEN | AURA_DI;  // every fixed-aura type has these

// Types MU..HAO2. Skill and critical ratings come from sklRate and crtRate.
const NpcRow npcRows[10] = {
    // MU
    {perLevel(200), perLevel(30), 5, 0, perLevel(12), perLevel(2), perLevel(5, 2), 30, perLevel(1), 0,
     fixed(0), 10, 0, perLevel(5, 2), perLevel(3), 0, kPrefixKey},
    // ZHU
    {perLevel(50), fixed(0), 0, 0, perLevel(2), perLevel(8), perLevel(8), 0, fixed(0), 50, perLevel(1), 10,
     50, perLevel(1), perLevel(1), 0, kPrefixKey},
    // DENG
    {fixed(1), perLevel(500), 0, 5, fixed(1), fixed(1), perLevel(27, 10), 0, fixed(0), 30, perLevel(1), 0, 0,
     perLevel(1), perLevel(1), 0, kPrefixKey},
    // SHOU
    {perLevel(300), fixed(0), 5, 0, perLevel(33), fixed(1), perLevel(1), 20, perLevel(3), 0, fixed(0), 20, 0,
     perLevel(5), perLevel(3), 40, kPrefixKey},
    // MU2
    {perLevel(600), perLevel(600), 0, 0, perLevel(30), perLevel(30), perLevel(3), 50, perLevel(2), 50,
     perLevel(2), 0, 0, perLevel(5), perLevel(5), 0, kGuardAuras | AURA_REN | AURA_WU},
    // ZHU2
    {perLevel(10), perLevel(400), 0, 0, fixed(0), perLevel(40), perLevel(9), 0, fixed(0), 50, perLevel(3), 0,
     0, perLevel(4), perLevel(4), 0, kGuardAuras | AURA_XIAO | AURA_RE | AURA_WU},
    // DENG2
    {fixed(1), perLevel(900), 0, 0, fixed(1), fixed(1), perLevel(3), 0, fixed(0), 50, perLevel(3), 0, 0,
     perLevel(5), perLevel(5), 0, kGuardAuras | AURA_DUN | AURA_REN},
    // SHOU2
    {perLevel(600), fixed(0), 0, 0, perLevel(80), fixed(1), perLevel(1), 50, perLevel(3), 0, fixed(0), 30, 0,
     perLevel(8), perLevel(8), 30, kGuardAuras | AURA_CI | AURA_REN},
    // YU2
    {perLevel(400), fixed(0), 0, 0, perLevel(30), fixed(0), perLevel(8), 80, perLevel(2), 0, fixed(0), 0, 0,
     perLevel(4), perLevel(4), 0, kGuardAuras | AURA_XIAO | AURA_RE | AURA_WU},
    // HAO2
    {perLevel(900), fixed(0), 0, 0, perLevel(30), fixed(1), perLevel(1), 50, perLevel(2), 50, perLevel(2), 0,
     0, perLevel(6), perLevel(6), 80, kGuardAuras | AURA_SHENG | AURA_CI},
};

}  // namespace

void prepareNpcBStat(const NonPlayer& npc, BStat& stat) {
    clearForPreparation(stat);

    const Stat L = npc.level;
    stat.role = npc.type;
    stat.level = L;
    if (npc.type == NPC_LIU) {
        // Every statistic waits for the battle to decode the build.
        stat.auras = npc.prefix;
        return;
    }

    const NpcRow& row = npcRows[npc.type];
    stat.maxHp = scaled(row.maxHp, L);
    stat.maxShield = scaled(row.maxShield, L);
    stat.hpRecoverPct = row.hpRecoverPct;
    stat.shieldRecoverPct = row.shieldRecoverPct;
    stat.patk = scaled(row.patk, L);
    stat.matk = scaled(row.matk, L);
    stat.speed = scaled(row.speed, L);
    stat.pbrcPct = row.pbrcPct;
    stat.pbrcAdd = scaled(row.pbrcAdd, L);
    stat.mbrcPct = row.mbrcPct;
    stat.mbrcAdd = scaled(row.mbrcAdd, L);
    stat.skl = L * sklRate[2 * npc.type] / sklRate[2 * npc.type + 1];
    stat.crt = L * crtRate[2 * npc.type] / crtRate[2 * npc.type + 1];
    stat.crtBrcPct = row.crtBrcPct;
    stat.lifeSteal = row.lifeSteal;
    stat.pdef = scaled(row.pdef, L);
    stat.mdef = scaled(row.mdef, L);
    stat.reflect = row.reflect;
    stat.auras = row.auras == kPrefixKey ? npc.prefix * 5 + npc.prefixCount : row.auras;

    stat.hp = stat.maxHp;
    stat.shield = stat.maxShield;
    stat.timing = stat.speed;
    stat.sklPct = chancePct(stat.skl);
    stat.crtPct = chancePct(stat.crt);
}

namespace {

// Each part of a LIU's build sets its statistics and returns the auras it brings. A part draws its
// unknown fields in the order they are read here.

// The attack type with both attack factors: the chosen attack is three times its factor per level,
// the other a tenth of its own.
int decodeAttack(BStat& stat, int code, int* seed) {
    const Stat L = stat.level;
    const int attackType = liuFieldForBattle(code, LIU_ATTACK, seed);
    const Stat P = liuFieldForBattle(code, LIU_PATK, seed);
    const Stat M = liuFieldForBattle(code, LIU_MATK, seed);
    switch (attackType) {
        case 0:
            stat.patk = 3 * P * L;
            stat.matk = (M * L + 9) / 10;
            return AURA_FEI;
        case 1:
            stat.matk = 3 * M * L;
            stat.patk = (P * L + 9) / 10;
            return AURA_BO;
        default:
            stat.matk = 3 * M * L;
            stat.patk = (P * L + 9) / 10;
            return AURA_FEI | AURA_BO;
    }
}

int decodeBreach(BStat& stat, int code, int* seed) {
    const Stat L = stat.level;
    const int breachProfile = liuFieldForBattle(code, LIU_BREACH, seed);
    stat.pbrcAdd = stat.mbrcAdd = 2 * L;
    switch (breachProfile) {
        case 0:
            stat.pbrcPct = stat.mbrcPct = 20;
            stat.skl = 4 * L;
            stat.crt = L;
            return AURA_HONG;
        case 1:
            stat.pbrcPct = stat.mbrcPct = 20;
            stat.skl = L;
            stat.crt = 4 * L;
            return AURA_HONG;
        default:
            stat.pbrcPct = stat.mbrcPct = 70;
            stat.skl = L;
            stat.crt = L;
            stat.crtBrcPct = 30;
            return AURA_BI | AURA_MO;
    }
}

// The slow profile without auras strikes a fifth of both attacks as absolute damage, so the attack
// comes first.
int decodeSpeed(BStat& stat, int code, int* seed) {
    const Stat L = stat.level;
    const int speedProfile = liuFieldForBattle(code, LIU_SPEED, seed);
    switch (speedProfile) {
        case 0:
            stat.lifeSteal = 10;
            stat.speed = 6 * L;
            return AURA_XIAO | AURA_RE | AURA_JU;
        case 1:
            stat.lifeSteal = 60;
            stat.speed = L;
            return AURA_HOU;
        default:
            stat.lifeSteal = 10;
            stat.speed = L;
            stat.aatk = (stat.patk + 4) / 5 + (stat.matk + 4) / 5;
            return 0;
    }
}

// The HP and shield profile with both factors; the LIU starts the battle whole.
int decodeLife(BStat& stat, int code, int* seed) {
    const Stat L = stat.level;
    const int lifeProfile = liuFieldForBattle(code, LIU_LIFE, seed);
    const Stat H = liuFieldForBattle(code, LIU_HP, seed);
    const Stat S = liuFieldForBattle(code, LIU_SHIELD, seed);
    int auras;
    switch (lifeProfile) {
        case 0:
            stat.maxHp = H * L;
            stat.maxShield = S * L;
            stat.hpRecoverPct = stat.shieldRecoverPct = 10;
            auras = AURA_DIAN;
            break;
        case 1:
            stat.maxHp = 3 * H * L;
            stat.maxShield = (S * L + 9) / 10;
            stat.hpRecoverPct = stat.shieldRecoverPct = 0;
            auras = AURA_SHENG | AURA_REN;
            break;
        default:
            stat.maxShield = 6 * S * L;
            stat.maxHp = (H * L + 9) / 10;
            stat.hpRecoverPct = stat.shieldRecoverPct = 0;
            auras = AURA_DUN | AURA_ZHI;
            break;
    }
    stat.hp = stat.maxHp;
    stat.shield = stat.maxShield;
    return auras;
}

int decodeDefence(BStat& stat, int code, int* seed) {
    const Stat L = stat.level;
    const int defenceProfile = liuFieldForBattle(code, LIU_DEFENCE, seed);
    switch (defenceProfile) {
        case 0:
            stat.pdef = 6 * L;
            stat.mdef = 2 * L;
            stat.reflect = 10;
            return 0;
        case 1:
            stat.pdef = 2 * L;
            stat.mdef = 6 * L;
            stat.reflect = 10;
            return 0;
        default:
            stat.pdef = stat.mdef = 2 * L;
            stat.reflect = 40;
            return AURA_CI;
    }
}

int decodeExtraPair(int code, int* seed) {
    switch (liuFieldForBattle(code, LIU_AURAS, seed)) {
        case 0:
            return AURA_SHANG | AURA_SHEN;
        case 1:
            return AURA_WU | AURA_DUNH;
        default:
            return AURA_E | AURA_JUE;
    }
}

}  // namespace

void prepareLiuStat(BStat& stat, int* seed) {
    const int code = stat.auras;
    // The draws come in this order, each only for an unknown field: 1, 9, 10, 2, 3, 4, 7, 8, 5, 6.
    int auras = decodeAttack(stat, code, seed);
    auras |= decodeBreach(stat, code, seed);
    auras |= decodeSpeed(stat, code, seed);
    auras |= decodeLife(stat, code, seed);
    auras |= decodeDefence(stat, code, seed);
    auras |= decodeExtraPair(code, seed);
    stat.auras = auras;
}
