#include "engine/action.h"

#include <cstdio>
#include <cstring>

#include "engine/damage.h"
#include "engine/input.h"
#include "engine/number_text.h"
#include "engine/rng.h"
#include "engine/tables.h"

bool runAction(Battle& battle, int actor) {
    ActionRecord action;
    action.side[0] = action.side[1] = SideTally{};
    action.skill = action.critical = action.magicalCritical = action.e = false;
    action.minSkillType = MIN_SKILL_NONE;
    action.mr = action.pr = action.bP = action.bM = 0;
    if (battle.interactive) {
        if (!readOutcome(battle, actor, action)) return false;
    } else {
        drawOutcome(battle, actor, action);
    }
    composeDamage(battle, actor, action);
    composeReflection(battle, actor, action);
    applyAction(battle, actor, action);
    return true;
}

// ---- Outcome --------------------------------------------------------------------------------------

void drawOutcome(Battle& battle, int actor, ActionRecord& action) {
    BStat& x = battle.side[actor];
    const BStat& o = battle.side[1 - actor];
    int& seed = *battle.seed;
    // A chance of 0 or 100 still takes its draw: the number of draws decides every later event.
    action.skill = minstdStep(seed) % 100 < x.sklPct;
    action.critical = minstdStep(seed) % 100 < x.crtPct;
    if (hasMystery(x, MYST_BRACELET)) action.magicalCritical = minstdStep(seed) % 100 < 20;
    if (hasAura(x, AURA_E)) action.e = minstdStep(seed) % 100 == 0;
    if (x.role == ROLE_MIN && action.skill) action.minSkillType = minstdStep(seed) % 3 + 1;
    // The WAND makes MO's first action a skill.
    if (x.role == ROLE_MO && hasMystery(x, MYST_WAND) && x.roleState == 0) {
        x.roleState = 1;
        action.skill = true;
    }
    // XI strikes critically at every target below half of its total.
    if (x.role == ROLE_XI && o.hp + o.shield < (o.maxHp + o.maxShield) / 2) action.critical = true;
}

bool readOutcome(const Battle& battle, int actor, ActionRecord& action) {
    const bool isMin = battle.side[actor].role == ROLE_MIN;
    for (;;) {
        printf("%s SKL:1 CRT:2 MCRT:4 E:8 quit:q\n", actor == 0 ? "->" : "<-");
        // One token per action; the rest of the typed line stays for the command loop.
        if (scanf("%9999s", buf) != 1) return false;
        if (strcmp(buf, "q") == 0) return false;
        // A token that starts with a NUL byte is empty as text: it has no last character to look at.
        size_t length = strlen(buf);
        int type = MIN_SKILL_NONE;
        switch (length == 0 ? '\0' : buf[length - 1]) {
            case 'p':
                type = MIN_SKILL_PHYSICAL;
                break;
            case 'm':
                type = MIN_SKILL_MAGICAL;
                break;
            case 'a':
                type = MIN_SKILL_ABSOLUTE;
                break;
            default:
                break;
        }
        if (type != MIN_SKILL_NONE) buf[--length] = '\0';
        // The outcome bits: a number of digits alone, 15 at the most.
        int bits = 0;
        if (length == 0 || !digitsUpTo(buf, length, 15, bits)) {
            printf("Invalid input\n");
            continue;
        }
        if (isMin && (bits & 1) && type == MIN_SKILL_NONE) {
            printf("Should specify skill type for MIN\n");
            continue;
        }
        action.skill = (bits & 1) != 0;
        action.critical = (bits & 2) != 0;
        action.magicalCritical = (bits & 4) != 0;
        action.e = (bits & 8) != 0;
        action.minSkillType = isMin && action.skill ? type : MIN_SKILL_NONE;
        return true;
    }
}

// ---- Damage composition ---------------------------------------------------------------------------

static Stat minStat(Stat a, Stat b) {
    return a < b ? a : b;
}

static void addRoleAttack(BStat& x, BStat& o, SideTally& d, const ActionRecord& a) {
    switch (x.role) {
        case ROLE_AI: {
            // The DAGGER lets AI's stacks grow its every strike.
            const bool dagger = hasMystery(x, MYST_DAGGER);
            x.roleState += dagger ? 2 : 1;
            Stat k = dagger ? 3 * x.roleState + 20 : 20;
            d.absolute += k * 9 * (a.bP + a.bM) / 400;
            break;
        }
        case ROLE_MENG:
            x.roleState += 2;
            d.magical = a.bM + truncStat(x.maxShield * 0.03 * x.roleState);
            o.speedCutPct += 1;
            break;
        case ROLE_YI: {
            // YI strikes at the weaker of the two defences.
            Stat v = truncStat((a.bP + a.bM) * 1.4);
            if (o.pdef + o.pdefAdd > o.mdef + o.mdefAdd)
                d.magical = a.bM + v;
            else
                d.physical = a.bP + v;
            break;
        }
        case ROLE_WU:
            if (hasMystery(x, MYST_RING)) {
                Stat v = (x.roleState + 100) / 5;
                d.physical = a.bP + v;
                d.magical = a.bM + v;
            }
            break;
        case ROLE_XI:
            if (x.hp < x.maxHp / 2) d.physical = a.bP + x.maxHp - x.hp;
            break;
        case ROLE_MIN:
            // Acting ends the immunity MIN starts the battle with.
            if (x.roleState > 0) x.roleState = 0;
            break;
        default:
            break;
    }
}

static void addAuraAttack(const Battle& battle, const BStat& x, const BStat& o, SideTally& d,
                          const ActionRecord& a) {
    if (hasAura(x, AURA_XIAO)) d.absolute += truncStat(o.maxHp * 0.015) + truncStat(o.maxShield * 0.015);
    // WU wakes from the 16th action of the battle on, counting both sides.
    if (hasAura(x, AURA_WU) && battle.actionNumber > 15) d.absolute += truncStat((a.bP + a.bM) * 0.15);
    if (hasAura(x, AURA_FEI)) d.physical += truncStat(x.maxHp * 0.18);
}

static void addPiercingGear(const BStat& x, const BStat& o, SideTally& d) {
    if (hasMystery(x, MYST_ASSBOW)) d.physical += 3 * o.shield / 10;
    if (hasMystery(x, MYST_SPEAR)) d.magical += 3 * o.hp / 10;
}

static void strikeE(SideTally& d, const ActionRecord& a) {
    d.physical += 30 * a.bP;
    d.magical += 30 * a.bM;
}

static void strikeCritical(const Battle& battle, int actor, const BStat& x, const BStat& o, SideTally& d) {
    if (x.role == ROLE_MIN) {
        d.physical = 3 * d.physical;
        d.magical = d.magical + d.magical / 2;
        d.magical = d.magical + d.magical / 2;
        d.absolute = 3 * d.absolute;
    } else {
        d.physical = 2 * d.physical;
        d.magical = d.magical + d.magical / 2;
        d.absolute = 2 * d.absolute;
    }
    if (hasAura(x, AURA_JU)) {
        // JU hits harder the more the actor outpaces its target.
        Stat ex = attackTiming(x);
        if (ex < 1) ex = 1;
        Stat eo = attackTiming(o);
        if (eo < 1) eo = 1;
        d.absolute += 3 * eo < ex ? 12 * ex / 5 : 9 * ex / 5;
    }
    if (hasMystery(x, MYST_BLADE)) d.absolute += battle.bladeBonus[actor];
}

static void useSkill(BStat& x, BStat& o, SideTally& d, const ActionRecord& a) {
    switch (x.role) {
        case NPC_MU:
            d.physical += 3 * x.patk;
            d.hpHeal += x.maxHp / 10;
            break;
        case NPC_ZHU:
            d.magical += x.matk;
            o.speedCutPct += 20;
            break;
        case NPC_DENG:
            d.magical += 3 * x.shield / 10;
            d.shieldHeal += x.maxShield / 10;
            break;
        case NPC_SHOU:
            d.physical += x.maxHp / 5;
            d.hpHeal += 3 * x.maxHp / 10;
            break;
        case NPC_MU2:
        case NPC_YU2:
            d.physical += 5 * x.patk;
            break;
        case NPC_ZHU2:
            d.magical += 5 * x.matk;
            break;
        case NPC_DENG2:
            d.magical += 2 * x.maxShield / 5;
            break;
        case NPC_SHOU2:
        case NPC_HAO2:
        case NPC_LIU:
            d.physical += 2 * x.maxHp / 5;
            break;
        case ROLE_MO: {
            // The wider MO's magical lead, the stronger the spell, up to eight times.
            double f = 1;
            if (x.matk > o.matk) f = 1 + minStat(700, (x.matk - o.matk) / 10) / 100.0;
            Stat g = 3 * a.bM / 5 + x.maxShield / 25;
            d.magical += truncStat(f * g);
            if (hasMystery(x, MYST_WAND)) d.magical += truncStat(f * g * 0.6);
            break;
        }
        case ROLE_LIN: {
            Stat v = 3 * a.bP;
            d.physical += v;
            d.hpHeal += v;
            d.shieldHeal += v;
            break;
        }
        case ROLE_AI:
            d.absolute += truncStat((o.hp + o.shield) * 0.13 * x.roleState);
            x.roleState = 0;
            break;
        case ROLE_MENG:
            x.roleState += 7;
            d.magical += a.bM * x.roleState / 5;
            o.speedCutPct += x.roleState / 2;
            if (o.speedCutPct > 100) o.speedCutPct = 100;
            break;
        case ROLE_WEI:
            // Raises the guard; the WEI rule that follows strikes 1.4 times as hard with it.
            x.roleState = 1;
            break;
        case ROLE_YI: {
            Stat v = truncStat(0.15 * (o.shield > o.hp ? o.shield : o.hp));
            d.hpHeal += v;
            d.absolute += v;
            break;
        }
        case ROLE_MING: {
            Stat v = x.maxHp - x.hp;
            d.hpHeal += v;
            d.magical += v;
            break;
        }
        case ROLE_MIN:
            x.roleState = -a.minSkillType;
            break;
        case ROLE_WU:
            d.physical += x.roleState + 100;
            d.magical += x.roleState + 100;
            break;
        case ROLE_XI: {
            Stat lost = quotStat((x.maxHp - x.hp) * 100, x.maxHp);
            Stat v = truncStat((lost / 100.0 + 1) * (3 * a.bP));
            // Near death on either side the blow becomes absolute.
            if (x.hp + x.shield < (x.maxHp + x.maxShield) / 10 ||
                o.hp + o.shield < (o.maxHp + o.maxShield) / 10)
                d.absolute += v;
            else
                d.physical += v;
            break;
        }
        case ROLE_XIA: {
            Stat bonus = minStat(200, (o.mdef + o.mdefAdd) / 10);
            d.magical = truncStat((1 + bonus / 100.0) * (2 * a.bM) + d.magical);
            break;
        }
        default:
            break;
    }
}

// WEI adds a share of the target's total to every blow and turns most of its magic into guard.
static void weiRule(const BStat& x, const BStat& o, SideTally& d) {
    d.physical += 7 * (o.maxHp + o.maxShield) / 50;
    if (x.roleState != 0) d.physical = truncStat(d.physical * 1.4);
    d.magical = 3 * d.magical / 10;
}

// HOU unleashes the hits it has taken since its last action.
static void strikeHou(BStat& x, BStat& o, SideTally& d) {
    if (hasAura(x, AURA_HOU)) {
        double f = 1 + 0.24 * x.houStack;
        d.physical = truncStat(d.physical * f);
        d.magical = truncStat(d.magical * f);
        d.absolute = truncStat(d.absolute * f);
        x.houStack = 0;
    }
    if (hasAura(o, AURA_HOU)) o.houStack += 1;
}

void composeDamage(Battle& battle, int actor, ActionRecord& action) {
    BStat& x = battle.side[actor];
    BStat& o = battle.side[1 - actor];
    SideTally& d = action.side[actor];
    action.bP = x.patk + x.patkAdd;
    action.bM = x.matk + x.matkAdd;
    d.physical = action.bP;
    d.magical = action.bM;
    d.absolute = x.aatk;
    capSpeedCut(o);
    addRoleAttack(x, o, d, action);
    addAuraAttack(battle, x, o, d, action);
    addPiercingGear(x, o, d);
    if (action.e) strikeE(d, action);
    if (action.critical) strikeCritical(battle, actor, x, o, d);
    if (action.skill) useSkill(x, o, d, action);
    if (x.role == ROLE_WEI) weiRule(x, o, d);
    if (action.magicalCritical) d.magical = 2 * d.magical;
    strikeHou(x, o, d);
    d.physical = truncStat((x.patkPct * 0.01 + 1) * d.physical);
    d.magical = truncStat((x.matkPct * 0.01 + 1) * d.magical);
}

void composeReflection(Battle& battle, int actor, ActionRecord& action) {
    BStat& x = battle.side[actor];
    const BStat& o = battle.side[1 - actor];
    SideTally& d = action.side[actor];
    // DI lets only two fifths of the target's reflection through.
    Stat r = hasAura(x, AURA_DI) ? 2 * o.reflect / 5 : o.reflect;
    action.mr = truncStat((d.magical * 0.7 + d.physical + d.absolute) * (r / 100.0));
    action.pr = 0;
    // A shielded MO burns whoever strikes it.
    if (o.role == ROLE_MO) action.mr += truncStat((3 * o.maxShield / 25) * (o.matkPct * 0.01 + 1));
    if (x.role == ROLE_MING) d.magical += 2 * action.mr / 5;
    if (o.role == ROLE_MING) {
        action.pr = 2 * d.physical / 5;
        action.mr += 2 * d.magical / 5;
    }
    if (hasMystery(o, MYST_CAPE)) {
        // The CAPE turns half of the physical blow into magic.
        Stat h = d.physical / 2;
        d.physical -= h;
        d.magical += h;
    }
    if (hasAura(x, AURA_DIAN)) {
        d.physical = truncStat(d.physical * 0.7);
        d.magical = truncStat(d.magical * 0.7);
    }
    if (hasAura(o, AURA_DIAN)) {
        action.pr = truncStat(action.pr * 0.7);
        action.mr = truncStat(action.mr * 0.7);
    }
    if (hasAura(x, AURA_ZI)) {
        // ZI's first hit of the battle is its strongest; every later one is weaker.
        double f = 0.9;
        if (!x.firstHitDone) {
            x.firstHitDone = true;
            f = 1.5;
        }
        d.physical = truncStat(d.physical * f);
        d.magical = truncStat(d.magical * f);
        d.absolute = truncStat(d.absolute * f);
    }
}
