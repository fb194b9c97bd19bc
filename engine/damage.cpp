#include "engine/damage.h"

#include <cstdio>

#include "engine/display.h"
#include "engine/settings.h"
#include "engine/tables.h"

// t / 100 rounded toward minus infinity, also for a negative t.
static Stat floorDiv100(Stat t) {
    Stat q = t / 100;
    if (t % 100 < 0) --q;
    return q;
}

int defenceRate(const BStat& receiver, const BStat& dealer, bool magical, bool direct, bool critical) {
    Stat pct, add, def;
    int amulet;
    if (magical) {
        pct = dealer.mbrcPct;
        // BO pierces magic while its bearer is unhurt.
        if (hasAura(dealer, AURA_BO) && dealer.hp == dealer.maxHp) pct += 32;
        add = dealer.mbrcAdd;
        def = receiver.mdef + receiver.mdefAdd;
        amulet = receiver.amulet[AMUL_MDEF];
    } else {
        pct = dealer.pbrcPct;
        add = dealer.pbrcAdd;
        def = receiver.pdef + receiver.pdefAdd;
        amulet = receiver.amulet[AMUL_PDEF];
    }
    Stat hongA = -1;
    if (direct && hasAura(dealer, AURA_HONG)) {
        hongA = dealer.level / 2;
        if (pct < 40)
            pct = 40;
        else
            add += hongA;
    }
    double f = hasAura(receiver, AURA_DUNH) ? 0.65 : 1;
    Stat cb = direct && critical ? dealer.crtBrcPct : 0;
    Stat brc = truncStat(pct * f) + truncStat(cb * f);
    Stat t = floorDiv100((amulet + 100 - brc) * def) - add;
    int dr;
    if (t < 0) {
        dr = hasAura(receiver, AURA_ZHI) ? 0 : -30;
    } else {
        const Stat rate = t / 10;
        const int cap = hasAura(receiver, AURA_SHENG) ? 80 : 75;
        dr = rate > cap ? cap : static_cast<int>(rate);
    }
    if (debug)
        printf("DefRate: def=%lld(+%d%%) brc=%lld%%+%lld dr=%d dunh=%s zhi=%s hongA=%lld\n", def, amulet, brc,
               add, dr, hasAura(receiver, AURA_DUNH) ? "true" : "false",
               hasAura(receiver, AURA_ZHI) ? "true" : "false", hongA);
    return dr;
}

namespace {

// A receiver's shield during one action: what is left of the shield it had at the start, and whether
// it still stands in front of physical and absolute damage.
struct RunningShield {
    Stat left;
    bool up;
};

double shieldFactor(int dr) {
    return dr < 0 ? 1 - dr / 100.0 : 1 - dr / 200.0;
}
double hpFactor(int dr) {
    return 1 - dr / 100.0;
}

// Magical damage meets the shield once; what breaks through is divided back by the shield factor and
// loses the damage reduction again on the HP.
void magicalHit(Stat value, int dr, Stat mdr, RunningShield& shield, SideTally& receiver,
                const char* shieldLine, const char* hpLine) {
    if (shield.left > 0) {
        double k = shieldFactor(dr);
        Stat s = truncStat(value * k) - mdr;
        if (s < 0) s = 0;
        if (debug && shieldLine != nullptr && s != 0) printf(shieldLine, value, s);
        if (s > shield.left) {
            receiver.shieldDamage += shield.left;
            value = truncStat((s - shield.left) / k);
            shield.left = 0;
        } else {
            shield.left -= s;
            receiver.shieldDamage += s;
            shield.up = true;
            value = 0;
        }
    }
    Stat h = truncStat(value * hpFactor(dr)) - mdr;
    if (debug && value > 0) printf(hpLine, value, h);
    if (h > 0) receiver.hpDamage += h;
}

// A standing shield takes physical damage at 150% (125% with DUN).
void physicalHit(Stat value, int dr, Stat pdr, bool dun, RunningShield& shield, SideTally& receiver,
                 const char* shieldLine, const char* hpLine) {
    if (shield.up) {
        double g = dun ? 1.25 : 1.5;
        double k = shieldFactor(dr);
        Stat s = truncStat(value * g * k) - pdr;
        if (s < 0) s = 0;
        if (debug && shieldLine != nullptr && s != 0) printf(shieldLine, value, s);
        if (s > shield.left) {
            receiver.shieldDamage += shield.left;
            value = truncStat((s - shield.left) / k / g);
            shield.left = 0;
        } else {
            shield.left -= s;
            receiver.shieldDamage += s;
            value = 0;
        }
    }
    Stat h = truncStat(value * hpFactor(dr)) - pdr;
    if (debug && value > 0) printf(hpLine, value, h);
    if (h > 0) receiver.hpDamage += h;
}

// Absolute damage knows neither defence nor reduction.
void absoluteHit(Stat value, RunningShield& shield, SideTally& receiver) {
    if (shield.up) {
        Stat taken = value < shield.left ? value : shield.left;
        shield.left -= taken;
        receiver.shieldDamage += taken;
        receiver.hpDamage += value - taken;
    } else {
        receiver.hpDamage += value;
    }
}

// One part of the actor's blow as the target meets it: nothing against an immune MIN (immune to
// that kind by its skill, or to all while its start immunity lasts), a tenth against WEI's guard,
// and what JUE lets through.
inline Stat softenedPart(const BStat& o, Stat value, int kind, double jue) {
    if (o.role == ROLE_MIN && (o.roleState == -kind || o.roleState > 0)) value = 0;
    if (o.role == ROLE_WEI && o.roleState != 0) value = value / 10;
    if (hasAura(o, AURA_JUE)) value = truncStat(value * jue);
    return value;
}

// The actor's blow on the target: magic first, then the physical and the absolute part.
void strikeTarget(const BStat& x, const BStat& o, const SideTally& dx, bool critical, RunningShield& shield,
                  SideTally& dO) {
    if (dx.magical > 0) {
        int dr = defenceRate(o, x, true, true, critical);
        Stat m = softenedPart(o, dx.magical, MIN_SKILL_MAGICAL, 0.8);
        magicalHit(m, dr, o.mdr, shield, dO, "MA-SLD: ma=%lld sld=%lld\n", "MA-HP: ma=%lld hd=%lld\n");
    } else {
        shield.up = shield.left > 0;
    }
    if (dx.physical > 0) {
        int dr = defenceRate(o, x, false, true, critical);
        Stat p = softenedPart(o, dx.physical, MIN_SKILL_PHYSICAL, 0.8);
        physicalHit(p, dr, o.pdr, hasAura(o, AURA_DUN), shield, dO, "PA-SLD: pa=%lld sld=%lld\n",
                    "PA-HP: pa=%lld hd=%lld\n");
    }
    if (dx.absolute > 0) absoluteHit(softenedPart(o, dx.absolute, MIN_SKILL_ABSOLUTE, 0.7), shield, dO);
}

// One reflected part as the actor meets it: nothing for a MIN whose skill made it immune to that
// kind, and what JUE lets through.
inline Stat softenedReflection(const BStat& x, Stat value, int kind) {
    if (x.role == ROLE_MIN && x.roleState == -kind) value = 0;
    if (hasAura(x, AURA_JUE)) value = truncStat(value * 0.8);
    return value;
}

// What the target reflects lands on the actor, against the shield the actor had at the start.
void reflectOntoActor(const BStat& x, const BStat& o, const ActionRecord& action, RunningShield& shield,
                      SideTally& dx, SideTally& dO) {
    Stat mr = action.mr;
    if (mr > 0) {
        dO.magical = mr;
        int dr = defenceRate(x, o, true, false, false);
        mr = softenedReflection(x, mr, MIN_SKILL_MAGICAL);
        // An immune MIN sends back less than half.
        if (o.role == ROLE_MIN && o.roleState > 0) mr = truncStat(mr * 0.45);
        magicalHit(mr, dr, x.mdr, shield, dx, nullptr, "MR-HP: ma=%lld hd=%lld\n");
    } else {
        shield.up = shield.left > 0;
    }
    Stat pr = action.pr;
    if (pr > 0) {
        dO.physical = pr;
        int dr = defenceRate(x, o, false, false, false);
        pr = softenedReflection(x, pr, MIN_SKILL_PHYSICAL);
        physicalHit(pr, dr, x.pdr, hasAura(x, AURA_DUN), shield, dx, nullptr, "PR-HP: pa=%lld hd=%lld\n");
    }
}

// Life steal from the victim's HP and shield losses.
void stealLife(const BStat& thief, const SideTally& victim, SideTally& own) {
    const Stat l = thief.lifeSteal;
    own.hpHeal += victim.hpDamage * l / 100;
    own.shieldHeal += l * victim.shieldDamage / 125;
    if (hasMystery(thief, MYST_VULTURE)) own.hpHeal += l * victim.shieldDamage / 625;
}

// Each wish heals once per battle, the first time an action finds its side at 80% or less.
void healFromWishes(BStat& o, SideTally& dO) {
    if (!o.hpWishUsed && o.hp <= 4 * o.maxHp / 5) {
        o.hpWishUsed = true;
        dO.hpHeal += o.maxHp * o.wish[0] / 200;
    }
    if (!o.shieldWishUsed && o.shield <= 4 * o.maxShield / 5) {
        o.shieldWishUsed = true;
        dO.shieldHeal += o.maxShield * o.wish[1] / 200;
    }
}

void endOfActionStates(BStat& x, BStat& o) {
    if (o.role == ROLE_MIN && o.roleState > 0) o.roleState -= 1;
    capSpeedCut(x);
    // Every blow on MENG feeds its stacks and slows the striker.
    if (o.role == ROLE_MENG) {
        o.roleState += 1;
        x.speedCutPct += hasMystery(o, MYST_TIARA) ? 4 : 2;
    }
    if (hasAura(x, AURA_RE)) x.speedCutPct -= 9;
}

void regenerate(BStat& s, SideTally& d, int index) {
    if (s.role == ROLE_LIN) {
        // LIN recovers straight into its HP, faster when it is low.
        if (hasMystery(s, MYST_RIBBON))
            s.hp += s.maxHp / 20;
        else
            s.hp += s.hp < 3 * s.maxHp / 10 ? s.maxHp / 25 : s.maxHp / 50;
    }
    d.hpHeal += (s.hpRecoverAdd + s.hpRecoverPct * s.maxHp / 100) / 4;
    d.shieldHeal += (s.shieldRecoverAdd + s.shieldRecoverPct * s.maxShield / 100) / 4;
    if (hasAura(s, AURA_DI)) {
        // DI: no action takes more than 30% of either maximum.
        Stat hpCap = s.maxHp <= 3 ? 1 : 3 * s.maxHp / 10;
        Stat shieldCap = s.maxShield <= 3 ? 1 : 3 * s.maxShield / 10;
        if (d.hpDamage > hpCap) d.hpDamage = hpCap;
        if (d.shieldDamage > shieldCap) d.shieldDamage = shieldCap;
    }
    if (debug)
        printf("side=%d hp=%lld hd=%lld hr=%lld sld=%lld sd=%lld sr=%lld\n", index, s.hp, d.hpDamage,
               d.hpHeal, s.shield, d.shieldDamage, d.shieldHeal);
    // A falling side is not healed.
    if (s.hp <= d.hpDamage) {
        d.hpHeal = 0;
        d.shieldHeal = 0;
    }
}

// MING drinks a share of its opponent's healing.
void shareMingHeals(const BStat& x, const BStat& o, SideTally& dx, SideTally& dO) {
    if (x.role == ROLE_MING) {
        dx.hpHeal += truncStat(dO.hpHeal * 0.6);
        dx.shieldHeal += truncStat(dO.shieldHeal * 0.6);
        if (hasMystery(x, MYST_DEVOUR)) dx.hpHeal += truncStat(dO.shieldHeal * 0.3);
    }
    if (o.role == ROLE_MING) {
        dO.hpHeal += truncStat(dx.hpHeal * 0.6);
        dO.shieldHeal += truncStat(dx.shieldHeal * 0.6);
        if (hasMystery(o, MYST_DEVOUR)) dO.hpHeal += truncStat(dx.shieldHeal * 0.3);
    }
}

void finalUpdate(BStat& s, SideTally& d, bool isTarget) {
    d.hpHeal = truncStat(d.hpHeal * (1 - (s.hpHealCut < 100 ? s.hpHealCut : 100) / 100.0));
    d.shieldHeal = truncStat(d.shieldHeal * (1 - (s.shieldHealCut < 100 ? s.shieldHealCut : 100) / 100.0));
    // Once per battle a LIN shrugs off the blow that would fell it.
    if (isTarget && s.role == ROLE_LIN && s.roleState == 0 && d.hpDamage >= s.hp + d.hpHeal) {
        d.hpDamage = 0;
        d.shieldDamage = 0;
        s.roleState = 1;
    }
    Stat hp = s.hp - d.hpDamage + d.hpHeal;
    if (hp > s.maxHp) hp = s.maxHp;
    s.hp = hp < 0 ? 0 : hp;
    Stat shield = s.shield + d.shieldHeal - d.shieldDamage;
    s.shield = shield > s.maxShield ? s.maxShield : shield;
}

void printRoundLine(const Battle& battle, int actor, const ActionRecord& action) {
    printf("  %d/%d ", battle.actionCount[actor], battle.actionCount[0] + battle.actionCount[1]);
    for (int i = 0; i < 2; ++i) {
        const SideTally& d = action.side[i];
        if (i == 1) printf("  %s  ", actor == 0 ? "->" : "<-");
        showRound(i == actor && action.critical, i == actor && action.skill, d.physical, d.magical,
                  d.absolute, d.hpDamage, d.shieldDamage, d.hpHeal, d.shieldHeal);
    }
    printf("\nHP:%lld SLD:%lld  --  HP:%lld SLD:%lld\n", battle.side[0].hp, battle.side[0].shield,
           battle.side[1].hp, battle.side[1].shield);
}

}  // namespace

void applyAction(Battle& battle, int actor, ActionRecord& action) {
    BStat& x = battle.side[actor];
    BStat& o = battle.side[1 - actor];
    SideTally& dx = action.side[actor];
    SideTally& dO = action.side[1 - actor];
    RunningShield targetShield{o.shield, false};
    RunningShield actorShield{x.shield, false};
    strikeTarget(x, o, dx, action.critical, targetShield, dO);
    // WEI's guard lasts for one blow.
    if (o.role == ROLE_WEI) o.roleState = 0;
    stealLife(x, dO, dx);
    reflectOntoActor(x, o, action, actorShield, dx, dO);
    stealLife(o, dx, dO);
    if (hasMystery(o, MYST_WOOD)) dO.hpHeal += o.maxHp / 10;
    healFromWishes(o, dO);
    endOfActionStates(x, o);
    regenerate(battle.side[0], action.side[0], 0);
    regenerate(battle.side[1], action.side[1], 1);
    shareMingHeals(x, o, dx, dO);
    finalUpdate(battle.side[0], action.side[0], actor != 0);
    finalUpdate(battle.side[1], action.side[1], actor != 1);
    if (battle.show) printRoundLine(battle, actor, action);
}
