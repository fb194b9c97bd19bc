/*
 * Checks that the record printResultHead prints for an attribute key can be read back by
 * readPlayer. Each case sets up the user's PC in myself and the gear lists, prints the head,
 * removes the title line and reads the rest as a PC record. The record read back must carry the
 * user's role, level, power, aura slots, bonus and wish and amulet points, together with the key's
 * attributes, gear and aura mask. It must have no alias and must use up the whole text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analysis/pc_record.h"
#include "console/player_reader.h"
#include "engine/tables.h"
#include "tests/analysis/search_fixture.h"
#include "tests/console/config_text.h"
#include "tests/support/capture.h"

namespace {

// The record is there to be pasted into the configuration: read back as the user's PC record, it
// gives the user's own record with the key's attributes, gear and auras.
struct PasteBack : ::testing::Test {
    SearchGlobalsGuard guard;
};

TEST_F(PasteBack, TheRecordReadsBackAsTheBuild) {
    // Keys choose gear by index into each slot's list, so these entries add choices after whatever
    // the fixture already holds.
    gears[0].push_back(gearOf(GEAR_SWORD, 10, 50));
    Gear claymore = gearOf(GEAR_CLAYMORE, 150, 120, true);
    claymore.pct[3] = 150;
    gears[0].push_back(claymore);
    gears[1].push_back(gearOf(GEAR_RING, 3, 77));
    gears[3].push_back(gearOf(GEAR_RIBBON, 999, 150, true));

    struct Case {
        const char* name;
        int role, growth;
        const char* alias;
        int amuletStr;
        uint8_t gearIndex[4];
        int auraMask;
    } cases[] = {
        {"WU with growth and an alias", ROLE_WU, 40, "me", 10, {2, 1, 0, 1}, AURA_SHI | AURA_BO | AURA_DI},
        {"XIA without growth", ROLE_XIA, 0, "", 0, {1, 0, 0, 0}, 0},
        {"MO whose growth is not written", ROLE_MO, 7, "", 80, {0, 0, 0, 0}, AURA_XUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myself = userPc(10, 3);
        myself.role = c.role;
        myself.growth = c.growth;
        myself.alias = c.alias;
        myself.power = 12;
        myself.attrBonus = 5;
        myself.wish[2] = 60;
        myself.amulet[AMUL_STR] = static_cast<uint8_t>(c.amuletStr);
        myself.amulet[AMUL_SKL] = 2;
        // The text is rebuilt from myself in each case, after its points have been changed.
        wishAmuletText = formatWishAmulet(myself);

        AttrKey key{};
        const int attr[6] = {40, 1, 200, 25, 2, 1};
        for (int i = 0; i < 6; ++i) key.attr[i] = static_cast<int16_t>(attr[i]);
        memcpy(key.gearIndex, c.gearIndex, sizeof key.gearIndex);
        key.auraMask = c.auraMask;

        const std::string out = captureStdout([&] { printResultHead(key); });
        const std::string title = "Attribute Result:\n";
        ASSERT_EQ(out.compare(0, title.size(), title), 0) << out;
        // The head ends in a blank line; the title is removed before reading because it isn't part
        // of a PC record.
        ASSERT_EQ(out.substr(out.size() - 2), "\n\n") << out;

        TextFile file(out.substr(title.size()));
        Player back{};
        ASSERT_TRUE(readPlayer(file.get(), back)) << out;
        EXPECT_EQ(file.next(), "<end>");
        EXPECT_EQ(back.role, c.role);
        // The printed record carries no alias, even when myself has "me".
        EXPECT_STREQ(back.alias, "");
        // An MO record is printed without growth, so it reads back as 0; other roles keep their
        // growth, including 0 for XIA.
        EXPECT_EQ(back.growth, c.role == ROLE_MO ? 0 : c.growth);
        EXPECT_EQ(back.level, myself.level);
        EXPECT_EQ(back.power, 12);
        EXPECT_EQ(back.auraSlots, 3);
        EXPECT_EQ(back.attrBonus, 5);
        EXPECT_EQ(memcmp(back.wish, myself.wish, sizeof back.wish), 0);
        EXPECT_EQ(memcmp(back.amulet, myself.amulet, sizeof back.amulet), 0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(back.attr[i], attr[i]) << i;
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            const Gear& want = gears[slot][c.gearIndex[slot]];
            EXPECT_EQ(back.gear[slot].type, want.type);
            // An empty slot has no level, percentages or flag to compare.
            if (want.type == GEAR_NONE) continue;
            EXPECT_EQ(back.gear[slot].level, want.level);
            EXPECT_EQ(memcmp(back.gear[slot].pct, want.pct, sizeof want.pct), 0);
            EXPECT_EQ(back.gear[slot].mystery, want.mystery);
        }
        EXPECT_EQ(back.auraMask, c.auraMask);
    }
}

}  // namespace
