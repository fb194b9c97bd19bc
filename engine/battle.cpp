#include "engine/battle.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/prefixes.h"
#include "engine/rng.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace {

// A PC given directly by its statistics already carries every aura, gear and role factor.
bool isStatForm(const BStat& s) {
    return (s.auras & kStatFormBit) != 0;
}

// ---- Prefix combinations and LIU builds -----------------------------------------------------------

// A base-type NPC fights one of its prefix combinations; a LIU draws the unknown parts of its build.
// Consecutive battle numbers run through side 0's combinations fastest.
void resolveSide(BStat& s, int& auraIndex, bool firstSide, int* seed) {
    if (s.role >= NPC_MU && s.role <= NPC_SHOU) {
        const int key = s.auras;
        const int n = prefCount[key / 5][key % 5];
        s.auras = prefTable[key / 5][key % 5][auraIndex % n];
        if (firstSide) auraIndex /= n;
    } else if (s.role == NPC_LIU) {
        prepareLiuStat(s, seed);
    }
}

// ---- Set-up ---------------------------------------------------------------------------------------

// Each side loses the same share of both sides' skill and critical ratings.
struct Reduction {
    Stat skl;
    Stat crt;
};

Reduction mutualReduction(const BStat& a, const BStat& b) {
    Reduction r;
    r.skl = quotStat((a.skl + b.skl) * reduceRateA + reduceRateB / 2, reduceRateB);
    r.crt = quotStat((a.crt + b.crt) * reduceRateA + reduceRateB / 2, reduceRateB);
    return r;
}

// A rating cut down to nothing leaves no chance at all; what is left gives the chance anew.
void reduceRating(Stat& rating, Stat& chance, Stat cut) {
    if (cut >= rating) {
        rating = 0;
        chance = 0;
    } else {
        rating -= cut;
        chance = chancePct(rating);
    }
}

void reduceRatings(BStat& x, const Reduction& r) {
    reduceRating(x.skl, x.sklPct, r.skl);
    reduceRating(x.crt, x.crtPct, r.crt);
}

void applyStartGear(Battle& battle, int side) {
    BStat& x = battle.side[side];
    BStat& o = battle.side[1 - side];
    if (hasMystery(x, MYST_BLADE)) battle.bladeBonus[side] = (x.patk + x.patkAdd) / 2;
    if (hasMystery(x, MYST_SHIELD)) {
        o.hpHealCut += 40;
        o.shieldHealCut += 40;
    }
    if (hasMystery(x, MYST_CLAYMORE)) x.crtPct = 100;
}

// A statistics record holds its fields with their factors applied: the addition goes in beneath the
// factor, which is then applied again.
Stat addBeneath(Stat v, double factor, Stat addition) {
    return truncStat((revMul(v, factor) + addition) * factor);
}

// TIAO lifts a side that fights above its level; against an NPC the lift stops at 100 levels.
void liftByTiao(BStat& x, const BStat& o) {
    const int d = o.level - x.level;
    const bool capped = isNpcRole(o.role) && d > 100;
    const int attack = capped ? 2000 : 20 * d;
    const int breach = capped ? 200 : 2 * d;
    const bool statForm = isStatForm(x);
    x.patkAdd += attack;
    x.matkAdd += attack;
    if (statForm && hasAura(x, AURA_BI))
        x.pbrcAdd = addBeneath(x.pbrcAdd, 1.15, breach);
    else
        x.pbrcAdd += breach;
    if (statForm && hasAura(x, AURA_MO))
        x.mbrcAdd = addBeneath(x.mbrcAdd, 1.15, breach);
    else
        x.mbrcAdd += breach;
}

// A statistics record's defence addition sits beneath DIAN's 1.3 and MING's 0.3.
Stat addDefenceBeneath(const BStat& x, Stat v, Stat addition) {
    const bool dian = hasAura(x, AURA_DIAN);
    if (dian) v = revMul(v, 1.3);
    if (x.role == ROLE_MING)
        v = addBeneath(v, 0.3, addition);
    else
        v += addition;
    if (dian) v = truncStat(v * 1.3);
    return v;
}

// YA speeds up and hardens a side that fights below its level; against an NPC up to 100 levels.
void liftByYa(BStat& x, const BStat& o) {
    const int d = x.level - o.level;
    const int m = isNpcRole(o.role) && d > 100 ? 300 : 3 * d;
    if (!isStatForm(x)) {
        x.speedAdd += m;
        x.pdefAdd += m;
        x.mdefAdd += m;
        return;
    }
    if (hasAura(x, AURA_JU))
        x.speedAdd = addBeneath(x.speedAdd, 1.3, m);
    else
        x.speedAdd += m;
    x.pdefAdd = addDefenceBeneath(x, x.pdefAdd, m);
    x.mdefAdd = addDefenceBeneath(x, x.mdefAdd, m);
}

void cutHealsByAuras(BStat& x, BStat& o) {
    if (hasAura(x, AURA_XUE)) x.hpHealCut -= 10;
    if (hasAura(x, AURA_SHANG)) o.hpHealCut += 75;
    if (hasAura(x, AURA_SHEN)) o.shieldHealCut += 75;
}

void applyRoleAtStart(BStat& x, const BStat& o) {
    switch (x.role) {
        case ROLE_WEI:
            x.sklPct += 10;
            break;
        case ROLE_WU:
            x.patkPct += 30;
            x.matkPct += 30;
            x.speedCutPct -= 30;
            break;
        case ROLE_XIA:
            x.mbrcAdd += truncStat((o.pdef + o.pdefAdd) * 0.35);
            break;
        default:
            break;
    }
}

void applyAmuletPoints(BStat& x) {
    x.hpHealCut -= x.amulet[AMUL_REC];
    x.shieldHealCut -= x.amulet[AMUL_REC];
    x.speedCutPct -= x.amulet[AMUL_SPD];
    x.crtPct += x.amulet[AMUL_CRT];
    x.sklPct += x.amulet[AMUL_SKL];
    if (x.crtPct > 100) x.crtPct = 100;
    if (x.sklPct > 100) x.sklPct = 100;
}

struct Factors {
    double hp;
    double shield;
};

Stat scaled(Stat v, double factor) {
    return truncStat(v * factor);
}

// The gear, aura and role effects that a record from the configuration does not carry yet. Returns
// the factors of Max HP and Max Shield.
Factors scaleStatistics(BStat& x) {
    int hpPct = 0;
    int shieldPct = 0;
    if (hasMystery(x, MYST_CLOAK)) shieldPct = 50;
    if (hasMystery(x, MYST_THORN)) x.reflect += 30;
    if (hasAura(x, AURA_SHI)) {
        Stat v = truncStat((2 * x.level) * (1 + 0.05 * x.wish[2]));
        x.pdr += v;
        x.mdr += v;
    }
    if (hasAura(x, AURA_XIN)) {
        Stat v = truncStat((10 * x.level) * (1 + 0.05 * x.wish[3]));
        x.maxHp += v;
        x.maxShield += v;
    }
    if (hasAura(x, AURA_FENG)) {
        Stat v = truncStat((5 * x.level) * (1 + 0.05 * x.wish[4]));
        x.patkAdd += v;
        x.matkAdd += v;
    }
    if (hasAura(x, AURA_BI)) {
        x.pbrcPct = scaled(x.pbrcPct, 1.15);
        x.pbrcAdd = scaled(x.pbrcAdd, 1.15);
    }
    if (hasAura(x, AURA_MO)) {
        x.mbrcPct = scaled(x.mbrcPct, 1.15);
        x.mbrcAdd = scaled(x.mbrcAdd, 1.15);
    }
    if (hasAura(x, AURA_XUE)) x.lifeSteal += 10;
    if (hasAura(x, AURA_CI)) {
        x.reflect += 20;
        x.pdef += x.pdef / 10;
        x.mdef += x.mdef / 10;
    }
    if (hasAura(x, AURA_JU)) {
        x.speed = scaled(x.speed, 1.3);
        x.speedAdd = scaled(x.speedAdd, 1.3);
    }
    switch (x.role) {
        case ROLE_MO:
            shieldPct += 35;
            x.maxShield += truncStat(x.matk * 1.8);
            break;
        case ROLE_LIN:
            hpPct = 30;
            break;
        case ROLE_AI:
            x.lifeSteal += 15;
            break;
        case ROLE_MENG:
            shieldPct += hasMystery(x, MYST_TIARA) ? 45 : 30;
            break;
        case ROLE_YI:
            hpPct = 20;
            break;
        case ROLE_MING:
            hpPct = 90;
            x.pdef = scaled(x.pdef, 0.3);
            x.pdefAdd = scaled(x.pdefAdd, 0.3);
            x.mdef = scaled(x.mdef, 0.3);
            x.mdefAdd = scaled(x.mdefAdd, 0.3);
            break;
        case ROLE_WU:
            hpPct = 30;
            shieldPct += 30;
            x.pdef = scaled(x.pdef, 1.15);
            x.mdef = scaled(x.mdef, 1.15);
            break;
        case ROLE_XI:
            hpPct = 10;
            break;
        default:
            break;
    }
    if (hasAura(x, AURA_DIAN)) {
        x.pdef = scaled(x.pdef, 1.3);
        x.pdefAdd = scaled(x.pdefAdd, 1.3);
        x.mdef = scaled(x.mdef, 1.3);
        x.mdefAdd = scaled(x.mdefAdd, 1.3);
    }
    x.lifeSteal += x.amulet[AMUL_LCH];
    x.reflect += x.amulet[AMUL_RFL];
    Factors f;
    f.hp = 1 + (hpPct + x.amulet[AMUL_HP]) / 100.0;
    f.shield = 1 + (shieldPct + x.amulet[AMUL_SLD]) / 100.0;
    return f;
}

// XIA sharpens whichever it is better at: magic when it out-casts its opponent, else speed.
void applyXiaChoice(BStat& x, const BStat& o) {
    if (x.matk + x.matkAdd > o.matk + o.matkAdd) {
        x.matk = scaled(x.matk, 1.3);
        x.matkAdd = scaled(x.matkAdd, 1.3);
    } else {
        x.speed = scaled(x.speed, 1.3);
        x.speedAdd = scaled(x.speedAdd, 1.3);
    }
}

void startSide(BStat& x, const Factors& f) {
    x.hpWishUsed = false;
    x.shieldWishUsed = false;
    x.firstHitDone = false;
    x.maxHp = truncStat(f.hp * x.maxHp);
    x.hp = x.maxHp;
    x.maxShield = truncStat(f.shield * x.maxShield);
    x.shield = x.maxShield;
    x.timing = attackTiming(x);
}

// Side 0 is set up first: side 1's set-up sees side 0's final values, side 0's sees side 1's prepared ones.
void setUpSide(Battle& battle, int side, const Reduction& reduction) {
    BStat& x = battle.side[side];
    BStat& o = battle.side[1 - side];
    reduceRatings(x, reduction);
    x.patkPct = x.amulet[AMUL_PATK];
    x.matkPct = x.amulet[AMUL_MATK];
    applyStartGear(battle, side);
    if (hasAura(x, AURA_TIAO) && x.level < o.level) liftByTiao(x, o);
    if (hasAura(x, AURA_YA) && x.level > o.level) liftByYa(x, o);
    cutHealsByAuras(x, o);
    applyRoleAtStart(x, o);
    applyAmuletPoints(x);
    Factors factors{1, 1};
    if (!isStatForm(x)) factors = scaleStatistics(x);
    if (x.role == ROLE_XIA) applyXiaChoice(x, o);
    startSide(x, factors);
}

// YI is never healed less than in full; a raised heal stays.
void liftYiHealCut(BStat& x) {
    if (x.role == ROLE_YI && x.hpHealCut > 0) x.hpHealCut = 0;
}

void printHeader(const Battle& battle) {
    showRole(battle.side[0]);
    printf("  VS  ");
    showRole(battle.side[1]);
    printf("\nHP:%lld SLD:%lld  --  HP:%lld SLD:%lld\n", battle.side[0].hp, battle.side[0].shield,
           battle.side[1].hp, battle.side[1].shield);
}

// ---- Turn order and result ------------------------------------------------------------------------

// The side with the larger timing acts (side 1 only when strictly larger); it keeps the difference.
int pickActor(Battle& battle) {
    BStat& s0 = battle.side[0];
    BStat& s1 = battle.side[1];
    const int actor = s0.timing < s1.timing ? 1 : 0;
    BStat& a = battle.side[actor];
    BStat& t = battle.side[1 - actor];
    a.timing -= t.timing;
    t.timing = 0;
    return actor;
}

void printTiming(const Battle& battle) {
    const BStat& s0 = battle.side[0];
    const BStat& s1 = battle.side[1];
    printf("Timing: %lld(%lld*%lld%%=%lld) %lld(%lld*%lld%%=%lld)\n", s0.timing, s0.speed + s0.speedAdd,
           100 - s0.speedCutPct, attackTiming(s0), s1.timing, s1.speed + s1.speedAdd, 100 - s1.speedCutPct,
           attackTiming(s1));
}

double remainingShare(const BStat& s) {
    return static_cast<double>(s.hp + s.shield) / static_cast<double>(s.maxHp + s.maxShield);
}

// True when the last action decided the battle.
bool decided(const Battle& battle, BattleResult& result) {
    const bool down0 = battle.side[0].hp == 0;
    const bool down1 = battle.side[1].hp == 0;
    if (down0 && down1) {
        result = {2, 1.0};
    } else if (down0) {
        result = {1, remainingShare(battle.side[1])};
    } else if (down1) {
        result = {0, remainingShare(battle.side[0])};
    } else {
        return false;
    }
    return true;
}

BattleResult fight(Battle& battle) {
    int actor = pickActor(battle);
    int previous = 0;
    int run = 0;
    for (;;) {
        run = actor == previous ? run + 1 : 1;
        battle.actionCount[actor] += 1;
        if (debug) printTiming(battle);
        if (!runAction(battle, actor)) return {1, 1.0};
        BattleResult result;
        if (decided(battle, result)) return result;
        const int target = 1 - actor;
        BStat& t = battle.side[target];
        const Stat timing = attackTiming(t);
        t.timing = timing < 1 ? 1 : timing;
        if (battle.actionNumber == 100) {
            if (battle.show) printf("Over 100 rounds\n");
            return {2, 1.0};
        }
        battle.actionNumber += 1;
        int next = pickActor(battle);
        // REN strikes back after the third blow in a row.
        if (run == 3 && hasAura(t, AURA_REN)) {
            t.timing = 1;
            next = target;
        }
        previous = actor;
        actor = next;
    }
}

}  // namespace

void setUpBattle(Battle& battle, const BStat& first, const BStat& second, int auraIndex, int* seed, bool show,
                 bool interactive) {
    battle.side[0] = first;
    battle.side[1] = second;
    battle.seed = seed != nullptr ? seed : &rseedGlobal;
    battle.bladeBonus[0] = battle.bladeBonus[1] = 0;
    battle.actionCount[0] = battle.actionCount[1] = 0;
    battle.actionNumber = 1;
    battle.show = show;
    battle.interactive = interactive;
    resolveSide(battle.side[0], auraIndex, true, battle.seed);
    resolveSide(battle.side[1], auraIndex, false, battle.seed);
    const Reduction reduction = mutualReduction(battle.side[0], battle.side[1]);
    setUpSide(battle, 0, reduction);
    setUpSide(battle, 1, reduction);
    liftYiHealCut(battle.side[0]);
    liftYiHealCut(battle.side[1]);
}

BattleResult calcBattle(const BStat& first, const BStat& second, bool show, int auraIndex, int* seed,
                        bool interactive) {
    Battle battle;
    setUpBattle(battle, first, second, auraIndex, seed, show, interactive);
    if (show) printHeader(battle);
    return fight(battle);
}

Stat revMul(Stat a, double x) {
    Stat b = truncStat(a / x);
    while (truncStat(b * x) <= a) ++b;
    return b - 1;
}
