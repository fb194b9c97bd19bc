/*
 * Renders a search result as the user's PC record in configuration syntax. formatWishAmulet turns
 * a player's wish and amulet points into text. printResultHead writes the role line from myself,
 * the prepared wishAmuletText, and then the key's own lines.
 */
#include "analysis/pc_record.h"

#include <cstdio>

#include "analysis/configuration.h"
#include "engine/display.h"
#include "engine/tables.h"

std::string formatWishAmulet(const Player& player) {
    char part[32];
    std::string text = "WISH";
    for (uint8_t w : player.wish) {
        // Each wish point is printed as an unsigned number preceded by a space, so the line reads
        // "WISH a b c ...".
        snprintf(part, sizeof part, " %u", static_cast<unsigned>(w));
        text += part;
    }
    text += "\n";
    bool anyAmulet = false;
    // The AMULET block is written only when at least one point is nonzero, and the zero entries
    // are skipped inside it.
    for (uint8_t a : player.amulet) anyAmulet = anyAmulet || a != 0;
    if (anyAmulet) {
        text += "AMULET";
        for (int i = 0; i < kAmuletCount; ++i) {
            if (player.amulet[i] == 0) continue;
            snprintf(part, sizeof part, " %s %d", amulName[i], player.amulet[i]);
            text += part;
        }
        text += " ENDAMULET\n";
    }
    return text;
}

void AttrKey::print() const {
    for (int i = 0; i < 6; ++i) printf("%d ", attr[i]);
    printf("\n");
    for (int slot = 0; slot < 4; ++slot) {
        const Gear& g = gears[slot][gearIndex[slot]];
        printf("%s", gearName[g.type]);
        if (g.type != GEAR_NONE)
            printf(" %d %d %d %d %d %d", g.level, g.pct[0], g.pct[1], g.pct[2], g.pct[3], g.mystery ? 1 : 0);
        printf("\n");
    }
    int count = 0;
    for (int i = 0; i < kAuraCount; ++i)
        if (auraMask & (1 << i)) ++count;
    printf("%d", count);
    showAuraNames(auraMask, " ");
    printf("\n");
}

void printResultHead(const AttrKey& key) {
    printf("Attribute Result:\n");
    // The record is pasted back as the user's own, which takes no alias.
    showPcLabel(myself.role, "");
    // Growth is printed only for the roles from WU to XIA, and only when it is positive.
    if (myself.role >= ROLE_WU && myself.role <= ROLE_XIA && myself.growth > 0)
        printf(" G=%d", myself.growth);
    // Level, power, aura slots and attribute bonus, in that order, as the configuration reads
    // them.
    printf(" %d %d %d %d\n", myself.level, myself.power, myself.auraSlots, myself.attrBonus);
    printf("%s", wishAmuletText.c_str());
    key.print();
    printf("\n");
}
