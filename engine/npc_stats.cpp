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

int scaled(Scaled s, int level) {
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

    const int L = npc.level;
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

void prepareLiuStat(BStat& stat, int* seed) {
    const int code = stat.auras;
    const int L = stat.level;
    int auras = 0;

    // The draws come in this order, each only for an unknown field: 1, 9, 10, 2, 3, 4, 7, 8, 5, 6.
    const int attackType = liuFieldForBattle(code, LIU_ATTACK, seed);
    const int P = liuFieldForBattle(code, LIU_PATK, seed);
    const int M = liuFieldForBattle(code, LIU_MATK, seed);
    switch (attackType) {
        case 0:
            stat.patk = 3 * P * L;
            stat.matk = (M * L + 9) / 10;
            auras |= AURA_FEI;
            break;
        case 1:
            stat.matk = 3 * M * L;
            stat.patk = (P * L + 9) / 10;
            auras |= AURA_BO;
            break;
        default:
            stat.matk = 3 * M * L;
            stat.patk = (P * L + 9) / 10;
            auras |= AURA_FEI | AURA_BO;
            break;
    }

    const int breachProfile = liuFieldForBattle(code, LIU_BREACH, seed);
    stat.pbrcAdd = stat.mbrcAdd = 2 * L;
    switch (breachProfile) {
        case 0:
            stat.pbrcPct = stat.mbrcPct = 20;
            stat.skl = 4 * L;
            stat.crt = L;
            auras |= AURA_HONG;
            break;
        case 1:
            stat.pbrcPct = stat.mbrcPct = 20;
            stat.skl = L;
            stat.crt = 4 * L;
            auras |= AURA_HONG;
            break;
        default:
            stat.pbrcPct = stat.mbrcPct = 70;
            stat.skl = L;
            stat.crt = L;
            stat.crtBrcPct = 30;
            auras |= AURA_BI | AURA_MO;
            break;
    }

    const int speedProfile = liuFieldForBattle(code, LIU_SPEED, seed);
    switch (speedProfile) {
        case 0:
            stat.lifeSteal = 10;
            stat.speed = 6 * L;
            auras |= AURA_XIAO | AURA_RE | AURA_JU;
            break;
        case 1:
            stat.lifeSteal = 60;
            stat.speed = L;
            auras |= AURA_HOU;
            break;
        default:
            stat.lifeSteal = 10;
            stat.speed = L;
            stat.aatk = (stat.patk + 4) / 5 + (stat.matk + 4) / 5;
            break;
    }

    const int lifeProfile = liuFieldForBattle(code, LIU_LIFE, seed);
    const int H = liuFieldForBattle(code, LIU_HP, seed);
    const int S = liuFieldForBattle(code, LIU_SHIELD, seed);
    switch (lifeProfile) {
        case 0:
            stat.maxHp = H * L;
            stat.maxShield = S * L;
            stat.hpRecoverPct = stat.shieldRecoverPct = 10;
            auras |= AURA_DIAN;
            break;
        case 1:
            stat.maxHp = 3 * H * L;
            stat.maxShield = (S * L + 9) / 10;
            stat.hpRecoverPct = stat.shieldRecoverPct = 0;
            auras |= AURA_SHENG | AURA_REN;
            break;
        default:
            stat.maxShield = 6 * S * L;
            stat.maxHp = (H * L + 9) / 10;
            stat.hpRecoverPct = stat.shieldRecoverPct = 0;
            auras |= AURA_DUN | AURA_ZHI;
            break;
    }
    stat.hp = stat.maxHp;
    stat.shield = stat.maxShield;

    const int defenceProfile = liuFieldForBattle(code, LIU_DEFENCE, seed);
    switch (defenceProfile) {
        case 0:
            stat.pdef = 6 * L;
            stat.mdef = 2 * L;
            stat.reflect = 10;
            break;
        case 1:
            stat.pdef = 2 * L;
            stat.mdef = 6 * L;
            stat.reflect = 10;
            break;
        default:
            stat.pdef = stat.mdef = 2 * L;
            stat.reflect = 40;
            auras |= AURA_CI;
            break;
    }

    const int extraPair = liuFieldForBattle(code, LIU_AURAS, seed);
    switch (extraPair) {
        case 0:
            auras |= AURA_SHANG | AURA_SHEN;
            break;
        case 1:
            auras |= AURA_WU | AURA_DUNH;
            break;
        default:
            auras |= AURA_E | AURA_JUE;
            break;
    }
    stat.auras = auras;
}
