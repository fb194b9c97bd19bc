/*
 * Checks how formatWishAmulet writes a player's wish and amulet counts as text. The WISH line is
 * always printed with every count, zeros included. The AMULET line appears only when some amulet
 * count is nonzero, and it names just those counts, in table order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analysis/pc_record.h"
#include "engine/tables.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

// The wish line of a player without wish points: every count prints as zero.
const char kNoWish[] = "WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";

TEST(WishAmuletText, WishAlwaysAmuletOnlyWithPoints) {
    struct Case {
        const char* name;
        int wish[kWishCount];
        int amulet[kAmuletCount];
        const char* text;
    } cases[] = {
        {"nothing", {}, {}, kNoWish},
        {"wish points",
         {1, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 100},
         {},
         "WISH 1 0 0 0 0 200 0 0 0 0 0 0 0 100\n"},
        {"two amulet points",
         {},
         {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
         "WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "AMULET STR 10 CRT 3 ENDAMULET\n"},
        {"every amulet point",
         {},
         {80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7},
         "WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "AMULET STR 80 AGI 1 INT 2 VIT 3 SPR 4 MND 5 PATK 6 MATK 7 SPD 8 REC 9 HP 10 SLD 1 LCH 2 RFL 3 CRT "
         "4 "
         "SKL 5 PDEF 6 MDEF 7 ENDAMULET\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Value-initialised, so anything a case leaves out stays zero. For example, "two amulet
        // points" sets only slots 0 and 14 and so prints "STR 10 CRT 3".
        Player p{};
        for (int i = 0; i < kWishCount; ++i) p.wish[i] = static_cast<uint8_t>(c.wish[i]);
        for (int i = 0; i < kAmuletCount; ++i) p.amulet[i] = static_cast<uint8_t>(c.amulet[i]);
        EXPECT_EQ(formatWishAmulet(p), c.text);
    }
}

}  // namespace
