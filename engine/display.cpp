/*
 * Prints what a battle shows on standard output: the statistics block of one record, a combatant's
 * name, and one side's items of a round line. showState builds its block from shownDefenceRate and
 * showAuraNames, and showRole builds the name from showPcLabel, showAuraNames and showLevel. Apart
 * from the block's own lines, nothing here ends with a line feed, so callers can put the pieces
 * together on one line.
 */
#include "engine/display.h"

#include <cstdio>

#include "engine/settings.h"
#include "engine/tables.h"

// Only the bare defence total counts here: no breach, amulet or aura, and the cap is 9999 rather
// than the 75 or 80 of defenceRate. For example, a total of 1234 shows 123, and 150000 shows 9999.
int shownDefenceRate(Stat total) {
    if (total < 0) return -30;
    const Stat rate = total / 10;
    return rate > 9999 ? 9999 : static_cast<int>(rate);
}

void showAuraNames(int auras, const char* separator) {
    for (int i = 0; i < kAuraCount; ++i)
        if (auras & (1 << i)) printf("%s%s", separator, auraName[i]);
}

void showState(const BStat& s) {
    printf("Role                   : %s\n", roleName(s.role));
    printf("Level                  : %lld\n", s.level);
    printf("Max HP                 : %lld\n", s.maxHp);
    printf("HP Recover             : %lld%%+%lld\n", s.hpRecoverPct, s.hpRecoverAdd);
    printf("Physical Attack        : %lld+%lld\n", s.patk, s.patkAdd);
    printf("Magical Attack         : %lld+%lld\n", s.matk, s.matkAdd);
    printf("Absolute Attack        : %lld\n", s.aatk);
    printf("Attack Speed           : %lld+%lld\n", s.speed, s.speedAdd);
    printf("Physical Breach        : %lld%%+%lld\n", s.pbrcPct, s.pbrcAdd);
    printf("Magical Breach         : %lld%%+%lld\n", s.mbrcPct, s.mbrcAdd);
    printf("Skill Rate             : %lld(%lld%%)\n", s.skl, s.sklPct);
    printf("Critical Rate          : %lld(%lld%%)\n", s.crt, s.crtPct);
    printf("Critical Breach        : %lld%%\n", s.crtBrcPct);
    printf("Life Steal             : %lld%%\n", s.lifeSteal);
    printf("Physical Defence       : %lld+%lld(%d%%)\n", s.pdef, s.pdefAdd,
           shownDefenceRate(s.pdef + s.pdefAdd));
    printf("Magical Defence        : %lld+%lld(%d%%)\n", s.mdef, s.mdefAdd,
           shownDefenceRate(s.mdef + s.mdefAdd));
    printf("Physical Damage Reduce : %lld\n", s.pdr);
    printf("Magical Damage Reduce  : %lld\n", s.mdr);
    printf("Max Shield             : %lld\n", s.maxShield);
    printf("Shield Recover         : %lld%%+%lld\n", s.shieldRecoverPct, s.shieldRecoverAdd);
    printf("Damage Reflection      : %lld%%\n", s.reflect);
    printf("Aura Skill Set         :");
    showAuraNames(s.auras, " ");
    printf("\n");
    printf("Aura Filter            :");
    // This is the global auraFilter, not a field of the record, so the line reads the same for
    // both sides.
    showAuraNames(auraFilter, " ");
    printf("\n");
    printf("Wish Points            :");
    for (int i = 0; i < kWishCount; ++i) printf(" %d", s.wish[i]);
    printf("\n");
    printf("Amulet Points          :");
    for (int i = 0; i < kAmuletCount; ++i)
        if (s.amulet[i] != 0) printf(" %s+%d%s", amulName[i], s.amulet[i], i >= AMUL_PATK ? "%" : "");
    printf("\n");
}

void showPcLabel(int role, const char* alias) {
    // pcName is indexed from kPcRoleBase, so role must be a PC role.
    printf("%s", pcName[role - kPcRoleBase]);
    if (alias[0] != '\0') printf("_%s", alias);
}

void showLevel(int level) {
    if (level == -1)
        printf(" Lv.?");
    else
        printf(" Lv.%d", level);
}

void showRole(const BStat& s) {
    if (!isNpcRole(s.role)) {
        showPcLabel(s.role, s.alias);
        showAuraNames(s.auras, "_");
    } else {
        // npcName, unlike pcName, is indexed by the role itself.
        printf("%s", npcName[s.role]);
        // Only the base types carry prefixes; each is named when the battle's combination holds its pair.
        if (s.role <= NPC_SHOU)
            for (int i = 0; i < kPrefixCount; ++i)
                if (s.auras & prefAura[i]) printf("_%s", prefName[i]);
    }
    showLevel(s.level);
}

void showRound(bool crit, bool skill, Stat physical, Stat magical, Stat absolute, Stat hpLoss,
               Stat shieldLoss, Stat hpGain, Stat shieldGain) {
    const char* sep = "";
    // sep starts empty and becomes a space after the first printed piece, so pieces are spaced
    // with none leading; for example, a critical hit with physical 50 and hpLoss 30 prints "CRT
    // P:50 H-30".
    auto flag = [&](bool on, const char* text) {
        if (!on) return;
        printf("%s%s", sep, text);
        sep = " ";
    };
    auto item = [&](Stat value, const char* format) {
        // Zero or negative values print nothing.
        if (value <= 0) return;
        printf(format, sep, value);
        sep = " ";
    };
    flag(crit, "CRT");
    flag(skill, "SKL");
    item(physical, "%sP:%lld");
    item(magical, "%sM:%lld");
    item(absolute, "%sA:%lld");
    // The print order is H-, H+, S-, S+, which differs from the parameter order.
    item(hpLoss, "%sH-%lld");
    item(hpGain, "%sH+%lld");
    item(shieldLoss, "%sS-%lld");
    item(shieldGain, "%sS+%lld");
}
