/*
 * Turns a configured PC into battle statistics. preparePcBStat either copies a shared STAT-form
 * record or clears the BStat, then derives base HP, attacks, speed and shield from attributes plus
 * amulet points times power-tier factors, and adds wish points. Each of the four gear pieces then
 * goes through applyGear, which looks up the type's four Effect entries in gearEffects and sizes
 * each by gear level and percentage through amount. Percent effects take shares of the pre-gear
 * values in a fixed array, and role growth, chance percentages, full HP and shield and the
 * starting timing come last.
 */
#include "engine/pc_stats.h"

#include "engine/arith.h"
#include "engine/tables.h"

namespace {

// The base values that percent effects of gear scale.
enum Base { BASE_HP, BASE_PATK, BASE_MATK, BASE_SPEED, BASE_SHIELD, kBaseCount };

// Where each base's percent bonus lands.
constexpr Stat BStat::*baseTotal[kBaseCount] = {&BStat::maxHp, &BStat::patk, &BStat::matk, &BStat::speed,
                                                &BStat::maxShield};

// Flat HP and shield additions of gear go straight into the totals.
constexpr Stat BStat::*flatHp = &BStat::maxHp;
constexpr Stat BStat::*flatShield = &BStat::maxShield;

// The two DEVOUR kinds ignore form, k and c: applyGear works them out from the fixed level factors
// 0.08 and 0.07.
enum EffectKind {
    EFFECT_NONE,
    EFFECT_FLAT,        // trunc(q x A) added to a field
    EFFECT_PERCENT,     // r = trunc(q x A) percent of a base
    EFFECT_DEVOUR_STR,  // HP by STR
    EFFECT_DEVOUR_HP,   // HP percent from a small amount
};

enum AmountForm {
    AMOUNT_TIMES,  // k x L, an integer product
    AMOUNT_OVER,   // L / k + c in double
    AMOUNT_SCALE,  // f x L in double
};

// base is read only for EFFECT_PERCENT, where percentOver points field at baseTotal of the same
// base, so each percent bonus lands on the total of the value it scales.
struct Effect {
    EffectKind kind;
    AmountForm form;
    int k;
    double c;  // the addend of AMOUNT_OVER, the factor of AMOUNT_SCALE
    Stat BStat::*field;
    Base base;
};

constexpr Effect times(int k, Stat BStat::*field) {
    return {EFFECT_FLAT, AMOUNT_TIMES, k, 0, field, BASE_HP};
}
constexpr Effect over(int k, double c, Stat BStat::*field) {
    return {EFFECT_FLAT, AMOUNT_OVER, k, c, field, BASE_HP};
}
constexpr Effect scale(double f, Stat BStat::*field) {
    return {EFFECT_FLAT, AMOUNT_SCALE, 0, f, field, BASE_HP};
}
constexpr Effect percentOver(int k, double c, Base base) {
    return {EFFECT_PERCENT, AMOUNT_OVER, k, c, baseTotal[base], base};
}
// Both DEVOUR entries take flatHp as field and so add to maxHp; nothing has no field and is never
// dereferenced, because applyGear does nothing for EFFECT_NONE.
constexpr Effect devourStr = {EFFECT_DEVOUR_STR, AMOUNT_TIMES, 0, 0, flatHp, BASE_HP};
constexpr Effect devourHp = {EFFECT_DEVOUR_HP, AMOUNT_TIMES, 0, 0, flatHp, BASE_HP};
constexpr Effect nothing = {EFFECT_NONE, AMOUNT_TIMES, 0, 0, nullptr, BASE_HP};

// What each gear type does with its four percentages, in their order.
constexpr Effect gearEffects[kGearTypeCount][4] = {
    /* NONE     */ {nothing, nothing, nothing, nothing},
    /* SWORD    */
    {times(10, &BStat::patkAdd), times(10, &BStat::matkAdd), times(1, &BStat::pbrcAdd),
     over(15, 10, &BStat::lifeSteal)},
    /* BOW      */
    {times(10, &BStat::patkAdd), times(10, &BStat::matkAdd), times(2, &BStat::speedAdd),
     over(15, 10, &BStat::lifeSteal)},
    /* STAFF    */
    {times(10, &BStat::patkAdd), times(10, &BStat::matkAdd), over(20, 5, &BStat::mbrcPct),
     over(15, 10, &BStat::lifeSteal)},
    /* BLADE    */
    {percentOver(5, 20, BASE_PATK), percentOver(5, 20, BASE_SPEED), over(20, 10, &BStat::crtBrcPct),
     over(20, 10, &BStat::pbrcPct)},
    /* ASSBOW   */
    {percentOver(5, 30, BASE_PATK), over(20, 10, &BStat::crtBrcPct), over(20, 10, &BStat::pbrcPct),
     times(1, &BStat::pbrcAdd)},
    /* DAGGER   */
    {percentOver(5, 0, BASE_PATK), percentOver(5, 0, BASE_MATK), times(4, &BStat::speedAdd),
     percentOver(5, 25, BASE_SPEED)},
    /* WAND: three magical bonuses, each truncated on its own */
    {percentOver(5, 0, BASE_MATK), percentOver(5, 0, BASE_MATK), percentOver(5, 0, BASE_MATK),
     over(20, 0, &BStat::mbrcPct)},
    /* SHIELD   */
    {over(15, 10, &BStat::lifeSteal), over(15, 0, &BStat::reflect), times(1, &BStat::pdefAdd),
     times(1, &BStat::mdefAdd)},
    /* CLAYMORE */
    {times(20, &BStat::patkAdd), times(20, &BStat::patkAdd), percentOver(5, 30, BASE_PATK),
     over(20, 1, &BStat::crtBrcPct)},
    /* SPEAR    */
    {percentOver(5, 50, BASE_PATK), over(20, 10, &BStat::pbrcPct), times(2, &BStat::mbrcAdd),
     over(15, 10, &BStat::lifeSteal)},
    /* GLOVES   */
    {times(10, &BStat::patkAdd), times(10, &BStat::matkAdd), times(2, &BStat::speedAdd), times(10, flatHp)},
    /* BRACELET */
    {percentOver(5, 1, BASE_MATK), over(20, 1, &BStat::mbrcPct), times(20, flatShield),
     times(1, &BStat::mdefAdd)},
    /* VULTURE  */
    {over(15, 1, &BStat::lifeSteal), over(15, 1, &BStat::lifeSteal), over(15, 1, &BStat::lifeSteal),
     times(2, &BStat::speedAdd)},
    /* RING     */
    {scale(0.5, &BStat::pbrcAdd), scale(0.5, &BStat::mbrcAdd), scale(0.8, &BStat::crt),
     scale(0.8, &BStat::skl)},
    /* DEVOUR   */ {scale(0.5, &BStat::mbrcAdd), scale(0.8, &BStat::skl), devourStr, devourHp},
    /* PLATE    */
    {times(20, flatHp), times(1, &BStat::pdefAdd), times(1, &BStat::mdefAdd),
     times(10, &BStat::hpRecoverAdd)},
    /* LEATHER  */
    {times(25, flatHp), times(2, &BStat::pdr), times(2, &BStat::mdr), times(6, &BStat::hpRecoverAdd)},
    /* CLOTH    */
    {times(25, flatHp), times(2, &BStat::pdr), times(2, &BStat::mdr), times(6, &BStat::hpRecoverAdd)},
    /* CLOAK    */
    {times(10, flatHp), times(60, &BStat::shieldRecoverAdd), percentOver(5, 25, BASE_SHIELD),
     times(50, flatShield)},
    /* THORN    */
    {percentOver(5, 20, BASE_HP), times(1, &BStat::pdefAdd), times(1, &BStat::mdefAdd),
     over(15, 10, &BStat::reflect)},
    /* WOOD     */
    {percentOver(5, 50, BASE_HP), times(5, &BStat::pdr), times(5, &BStat::mdr),
     times(20, &BStat::hpRecoverAdd)},
    /* CAPE     */
    {percentOver(5, 50, BASE_SHIELD), times(100, flatShield), times(1, &BStat::mdefAdd),
     times(5, &BStat::mdr)},
    /* SCARF    */
    {times(10, flatHp), times(2, &BStat::pdr), times(2, &BStat::mdr), times(4, &BStat::hpRecoverAdd)},
    /* TIARA    */
    {times(5, flatHp), percentOver(5, 0, BASE_SHIELD), times(20, flatShield), times(2, &BStat::pdr)},
    /* RIBBON   */
    {times(10, flatHp), times(10, flatShield), times(5, &BStat::hpRecoverAdd),
     over(30, 0, &BStat::shieldRecoverPct)},
};

// AMOUNT_TIMES multiplies in int before converting, AMOUNT_OVER divides in double and AMOUNT_SCALE
// falls through to c × level; over(15, 10, ...) at level 60 gives 60 / 15 + 10 = 14, and
// scale(0.5, ...) at level 100 gives 50.
double amount(const Effect& e, int level) {
    switch (e.form) {
        case AMOUNT_TIMES:
            return e.k * level;
        case AMOUNT_OVER:
            return level / static_cast<double>(e.k) + e.c;
        case AMOUNT_SCALE:
            break;
    }
    return e.c * level;
}

// The share of a base: r percent of it, the percent first turned into a fraction.
Stat percentOf(double base, Stat r) {
    return truncStat(base * (r / 100.0));
}

// Reads only the fixed base array and str and only adds into stat, so the four pieces give the
// same totals in any order; a type at or below GEAR_NONE or at kGearTypeCount and beyond adds
// nothing and sets no mystery bit.
void applyGear(const Gear& gear, const double (&base)[kBaseCount], Stat str, BStat& stat) {
    if (gear.type <= GEAR_NONE || gear.type >= kGearTypeCount) return;
    const int L = gear.level;
    for (int k = 0; k < 4; ++k) {
        const Effect& e = gearEffects[gear.type][k];
        // A percentage of 50..150 becomes a factor q of 0.5..1.5; pct 150 on times(10, patkAdd) at
        // level 100 adds trunc(1.5 × 1000) = 1500.
        const double q = gear.pct[k] / 100.0;
        switch (e.kind) {
            case EFFECT_NONE:
                break;
            case EFFECT_FLAT:
                stat.*e.field += truncStat(q * amount(e, L));
                break;
            case EFFECT_PERCENT:
                // Two truncations, first the percent r, then the share: claymore's percentOver(5,
                // 30, BASE_PATK) at level 100 and pct 100 gives r = trunc(100 / 5 + 30) = 50, so a
                // P0 of 2300 adds 1150 patk.
                stat.*e.field += percentOf(base[e.base], truncStat(q * amount(e, L)));
                break;
            case EFFECT_DEVOUR_STR:
                // trunc(0.08 × L) comes first, is scaled by q and truncated again, and the result
                // multiplies STR; where 0.08 × L truncates to 8 and pct is 150, each STR point
                // adds 12 HP.
                stat.*e.field += truncStat(q * truncStat(0.08 * L)) * str;
                break;
            case EFFECT_DEVOUR_HP:
                stat.*e.field += percentOf(base[BASE_HP], truncStat(q * truncStat(0.07 * L)));
                break;
        }
    }
    if (gear.mystery) stat.mysteryGears |= gearMystery[gear.type];
}

}  // namespace

void preparePcBStat(const Player& player, BStat& stat) {
    // A STAT-form record overwrites the whole BStat, including the percent fields, flags and alias
    // that clearForPreparation would keep.
    if (player.fixedStat != nullptr) {
        stat = *player.fixedStat;
        return;
    }

    clearForPreparation(stat);

    const uint8_t* wish = player.wish;
    const Stat STR = player.attr[0] + player.amulet[AMUL_STR];
    const Stat AGI = player.attr[1] + player.amulet[AMUL_AGI];
    const Stat INT = player.attr[2] + player.amulet[AMUL_INT];
    const Stat VIT = player.attr[3] + player.amulet[AMUL_VIT];
    const Stat SPR = player.attr[4] + player.amulet[AMUL_SPR];
    const Stat MND = player.attr[5] + player.amulet[AMUL_MND];
    const Stat VM = VIT + MND;
    const int P = player.power;
    stat.role = player.role;
    stat.level = player.level;

    // Power unlocks higher yields per attribute point, most of them only with enough points.
    int hpFactor = 35;
    // These tiers add up: power 800 with VM 1000 gives 35 + 7 + 10 + 17 = 69 HP per point, while
    // power 600 with VM 400 stops at 42.
    if (P >= 300 && VM >= 200) hpFactor += 7;
    if (P >= 600 && VM >= 500) hpFactor += 10;
    if (P >= 800 && VM >= 1000) hpFactor += 17;
    const Stat H0 = VM * hpFactor;

    // The STR tiers at 200 and 500 replace the factor and only the last one adds to it: power 700
    // with STR 800 gives 23 + 10 = 33, power 200 with STR 100 stays at 13.
    int patkFactor = P < 50 ? 10 : 13;
    if (P >= 200 && STR >= 200) patkFactor = 17;
    if (P >= 500 && STR >= 500) patkFactor = 23;
    if (P >= 700 && STR >= 800) patkFactor += 10;
    const Stat P0 = STR * patkFactor;

    int matkFactor = 10;
    if (P >= 200 && INT >= 200) matkFactor += 4;
    if (P >= 500 && INT >= 500) matkFactor += 6;
    if (P >= 700 && INT >= 800) matkFactor += 10;
    const Stat M0 = INT * matkFactor;

    int shieldFactor = 65;
    if (P >= 300 && SPR >= 200) shieldFactor += 13;
    if (P >= 600 && SPR >= 500) shieldFactor += 21;
    if (P >= 800 && SPR >= 1000) shieldFactor += 32;
    const Stat Z0 = SPR * shieldFactor;

    const Stat S0 = 3 * AGI;

    // Both recovery percentages reach 5 when power and the attribute are each at least 500, e.g.
    // STR 500 at power 500 gives 2 + 3.
    stat.hpRecoverPct = (P >= 200 && STR >= 200 ? 2 : 0) + (P >= 500 && STR >= 500 ? 3 : 0);
    stat.patkAdd = 5 * wish[5];
    stat.matkAdd = 5 * wish[6];
    // Power 1000 unlocks AGI bonuses together: AGI 1005 gives aatk 10050, speedAdd wish[9] + 502
    // and crt 1105.
    stat.aatk = P >= 1000 ? 10 * AGI : 0;
    stat.speedAdd = wish[9] + (P >= 1000 ? AGI / 2 : 0);
    stat.pbrcPct = P >= 900 && STR >= 1500 ? 20 : 0;
    stat.pbrcAdd = wish[10] + (P >= 100 ? STR : 0);
    stat.mbrcPct = P >= 900 && INT >= 1500 ? 20 : 0;
    stat.mbrcAdd = wish[11] + (P >= 100 ? INT : 0);
    stat.skl = INT;
    stat.crt = AGI + (P >= 1000 ? AGI / 10 : 0);

    // Spirit backs both defences with half its points.
    const Stat h = SPR / 2;
    // With h = SPR / 2 in integer division, VIT 800, MND 700 and SPR 300 at power 900 make VM 1500
    // and reach this tier: pdef 3500, mdef 3100.
    if (P >= 900 && VM >= 1500) {
        stat.pdef = 4 * VIT + 2 * h;
        stat.mdef = 4 * MND + 2 * h;
    } else if (P >= 400) {
        stat.pdef = 2 * VIT + 2 * h;
        stat.mdef = 2 * MND + 2 * h;
    } else {
        stat.pdef = VIT + h;
        stat.mdef = MND + h;
    }
    stat.pdefAdd = wish[12];
    stat.mdefAdd = wish[13];
    stat.shieldRecoverPct = (P >= 200 && INT >= 200 ? 2 : 0) + (P >= 500 && INT >= 500 ? 3 : 0);
    stat.auras = player.auraMask;
    // roleState starts at 3 for ROLE_MIN, at the player's growth for ROLE_WU and at 0 for every
    // other role.
    stat.roleState = player.role == ROLE_MIN ? 3 : player.role == ROLE_WU ? player.growth : 0;
    for (int i = 0; i < kWishCount; ++i) stat.wish[i] = wish[i];
    for (int i = 0; i < kAmuletCount; ++i) stat.amulet[i] = player.amulet[i];

    // Gear adds to these totals; its percent effects scale the values before gear.
    stat.maxHp = H0 + 12 * wish[7];
    stat.patk = P0;
    stat.matk = M0;
    stat.speed = S0;
    stat.maxShield = Z0 + 20 * wish[8];
    // base holds the pre-gear values in the order of enum Base, which baseTotal and the Effect
    // entries index by; percent effects never compound with each other or with flat gear.
    const double base[kBaseCount] = {static_cast<double>(H0), static_cast<double>(P0),
                                     static_cast<double>(M0), static_cast<double>(S0),
                                     static_cast<double>(Z0)};
    for (const Gear& gear : player.gear) applyGear(gear, base, STR, stat);

    if (player.role == ROLE_XI) stat.maxHp += player.growth;
    if (player.role == ROLE_XIA) stat.maxShield += player.growth;
    stat.sklPct = chancePct(stat.skl);
    stat.crtPct = chancePct(stat.crt);
    // The combatant starts whole, and its first timing counts gear and wish speed bonuses along
    // with the scaled base speed.
    stat.hp = stat.maxHp;
    stat.shield = stat.maxShield;
    stat.timing = stat.speedAdd + stat.speed;
    stat.alias = player.alias;
}
