/*
 * Checks the attribute key that the search files its builds under: the CRC-64 it hashes with, the
 * 20-byte image that the hash and equality read, the seed each key derives for its battles, the
 * order of scored keys in the search's heap, and the printed form of a key and of the result
 * heading. exampleKey and keyWithStr give fixed keys, and the expected bytes, hashes and orders
 * are worked out from them. The printing tests capture standard output and start from the guard's
 * gear lists, which hold one NONE per slot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "analysis/attr_key.h"
#include "analysis/pc_record.h"
#include "tests/analysis/search_fixture.h"
#include "tests/support/capture.h"

namespace {

// Six distinct attributes, gear index s in slot s, and the lowest and highest aura bits, so every
// field shows up in the byte image.
AttrKey exampleKey() {
    AttrKey key{};
    const int16_t attrs[6] = {100, 200, 300, 400, 500, 600};
    for (int i = 0; i < 6; ++i) key.attr[i] = attrs[i];
    for (int s = 0; s < 4; ++s) key.gearIndex[s] = static_cast<uint8_t>(s);
    key.auraMask = AURA_SHI | AURA_DI;
    return key;
}

// Only the first attribute is set, so 1 and 256 give the byte images 01 00 and 00 01, and their
// memcmp order is the reverse of their value order.
AttrKey keyWithStr(int str) {
    AttrKey key{};
    key.attr[0] = static_cast<int16_t>(str);
    return key;
}

TEST(Crc64r, CatalogueCheckValue) {
    const char digits[] = "123456789";
    EXPECT_EQ(crc64r(digits, 9, ~0ULL), 0xCAA717168609F281ULL);
}

// A zero length must leave the running value untouched.
TEST(Crc64r, NoBytesReturnTheInitialValue) {
    const char byte = 'x';
    EXPECT_EQ(crc64r(&byte, 0, 0x0123456789ABCDEFULL), 0x0123456789ABCDEFULL);
}

// Feeding the first four digits, then the last five with the first result as the start value, must
// give the one-call result.
TEST(Crc64r, RunsOnAcrossCalls) {
    const char digits[] = "123456789";
    EXPECT_EQ(crc64r(digits + 4, 5, crc64r(digits, 4, ~0ULL)), 0xCAA717168609F281ULL);
}

TEST(AttrKey, ByteImageLowByteFirst) {
    const AttrKey key = exampleKey();
    // Each int16 attribute takes two bytes, low byte first: 100 is 0x0064 and is stored as 64 00.
    // Bytes 12 to 15 are the four gear indexes, and bytes 16 to 19 hold the mask SHI | DI =
    // 0x10000001, stored as 01 00 00 10.
    const unsigned char expected[20] = {0x64, 0x00, 0xC8, 0x00, 0x2C, 0x01, 0x90, 0x01, 0xF4, 0x01,
                                        0x58, 0x02, 0x00, 0x01, 0x02, 0x03, 0x01, 0x00, 0x00, 0x10};
    EXPECT_EQ(memcmp(&key, expected, 20), 0);
}

TEST(AttrKey, HashAndSeedOfTheExample) {
    const AttrKey key = exampleKey();
    EXPECT_EQ(crc64r(&key, sizeof key, ~0ULL), 0x746B92AD09312E7AULL);
    // The seed is the low 30 bits of the CRC plus one: 0x09312E7A is 154218106, so the seed is
    // 154218107.
    EXPECT_EQ(attrKeySeed(key), 154218107);
    // The 32-bit program keeps the low half of the CRC as its hash.
    const size_t expectedHash =
        sizeof(size_t) == 8 ? static_cast<size_t>(0x746B92AD09312E7AULL) : static_cast<size_t>(0x09312E7AULL);
    EXPECT_EQ(AttrKeyHash()(key), expectedHash);
}

TEST(AttrKey, SeedStaysInItsRange) {
    AttrKey key{};
    for (int i = 0; i < 5000; ++i) {
        // Each pass changes one attribute and the mask, so the CRC takes many values; every seed
        // must lie in 1..2^30 and equal the masked CRC plus one.
        key.attr[i % 6] = static_cast<int16_t>(i * 37);
        key.auraMask = i * 7919;
        int seed = attrKeySeed(key);
        ASSERT_GE(seed, 1);
        ASSERT_LE(seed, 1073741824);
        uint64_t crc = crc64r(&key, sizeof key, ~0ULL);
        ASSERT_EQ(seed, static_cast<int>(crc & 0x3FFFFFFF) + 1);
    }
}

TEST(AttrKey, EqualityIsByteEquality) {
    const AttrKey a = exampleKey();
    AttrKeyEqual equal;
    EXPECT_TRUE(equal(a, exampleKey()));
    // Flipping the top bit of any one of the 20 bytes must break equality, so equality reads every
    // byte of the key.
    for (int byte = 0; byte < 20; ++byte) {
        AttrKey b = a;
        reinterpret_cast<unsigned char*>(&b)[byte] ^= 0x80;
        EXPECT_FALSE(equal(a, b)) << byte;
    }
}

// comp(a, b) is true when a ranks ahead of b: higher primary first, then higher secondary, then
// the smaller byte image by memcmp, which puts str 256 (00 01) ahead of str 1. Equal pairs rank
// neither way. The unevaluated default of -1 ranks behind 0. -0.0 ties with 0.0, so the bytes
// decide.
TEST(AttrPairComp, RanksByPrimarySecondaryThenBytes) {
    struct Case {
        const char* name;
        AttrPair a, b;
        bool aFirst, bFirst;
    };
    const AttrKey one = keyWithStr(1), big = keyWithStr(256);
    const Case cases[] = {
        {"greater primary", {one, {0.6, 0}}, {big, {0.5, 9}}, true, false},
        {"greater secondary", {one, {0.5, 2}}, {big, {0.5, 1}}, true, false},
        {"256 before 1 on equal scores", {big, {0.5, 1}}, {one, {0.5, 1}}, true, false},
        {"equal pairs", {one, {0.5, 1}}, {one, {0.5, 1}}, false, false},
        {"unevaluated after zero", {one, {0, -5}}, {big, AttrScore()}, true, false},
        {"negative zero equals zero", {big, {-0.0, 0}}, {one, {0.0, 0}}, true, false},
    };
    AttrPairComp comp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comp(c.a, c.b), c.aFirst);
        EXPECT_EQ(comp(c.b, c.a), c.bFirst);
    }
}

TEST(AttrPairComp, HeapRootIsTheWorstKept) {
    // With this comparator the queue's top is the lowest-ranked pair, the 0.2 one, so a pop drops
    // the worst key kept; the 0.7 one comes next.
    std::priority_queue<AttrPair, std::vector<AttrPair>, AttrPairComp> heap;
    heap.push({keyWithStr(3), {0.7, 0}});
    heap.push({keyWithStr(1), {0.2, 0}});
    heap.push({keyWithStr(2), {0.9, 0}});
    EXPECT_EQ(heap.top().first.attr[0], 1);
    heap.pop();
    EXPECT_EQ(heap.top().first.attr[0], 3);
}

TEST(AttrScore, DefaultMarksUnevaluated) {
    AttrScore score;
    EXPECT_EQ(score.primary, -1.0);
    EXPECT_EQ(score.secondary, 0.0);
}

struct PrintKey : ::testing::Test {
    SearchGlobalsGuard guard;
};

// Each gear line gives the type name, the level, the four percentages, then 1 or 0 for mystery. A
// slot at index 0 prints the guard's NONE. The attribute line ends with a space, and the aura line
// is the count followed by the names in bit order.
TEST_F(PrintKey, ConfigurationSyntax) {
    Gear claymore = gearOf(GEAR_CLAYMORE, 150);
    claymore.pct[0] = 50;
    claymore.pct[3] = 150;
    claymore.mystery = true;
    gears[0].push_back(gearOf(GEAR_SWORD));
    gears[0].push_back(claymore);
    // Candidate 200 of slot 2: the index is read unsigned.
    while (gears[2].size() < 200) gears[2].push_back(gearOf(GEAR_PLATE, 1));
    // Index 200 lands on this cloak: the guard's NONE and 199 plates fill indexes 0 to 199.
    gears[2].push_back(gearOf(GEAR_CLOAK, 7));
    AttrKey key = exampleKey();
    key.gearIndex[0] = 2;
    key.gearIndex[1] = 0;
    key.gearIndex[2] = 200;
    key.gearIndex[3] = 0;
    key.auraMask = AURA_SHI | AURA_YA | AURA_DI;
    const std::string out = captureStdout([&] { key.print(); });
    EXPECT_EQ(out,
              "100 200 300 400 500 600 \n"
              "CLAYMORE 150 50 100 100 150 1\n"
              "NONE\n"
              "CLOAK 7 100 100 100 100 0\n"
              "NONE\n"
              "3 SHI YA DI\n");
}

// An all-zero key prints every attribute as 0, NONE for each slot from the guard's lists, and an
// aura count of 0 with no names.
TEST_F(PrintKey, NoAuras) {
    AttrKey key{};
    const std::string out = captureStdout([&] { key.print(); });
    EXPECT_EQ(out, "0 0 0 0 0 0 \nNONE\nNONE\nNONE\nNONE\n0\n");
}

// The head line gives the role name, then G=growth only for WU, XI and XIA with nonzero growth,
// then level, power and attribute bonus. The wish and amulet text is copied as it stands, followed
// by the key and a blank line.
TEST_F(PrintKey, ResultHeadWithGrowthOnlyForWuXiXia) {
    struct Case {
        int role, growth;
        const char* line;
    };
    const Case cases[] = {
        {ROLE_WU, 5, "WU G=5 100 3 2 4\n"},   {ROLE_XI, 1, "XI G=1 100 3 2 4\n"},
        {ROLE_XIA, 9, "XIA G=9 100 3 2 4\n"}, {ROLE_XIA, 0, "XIA 100 3 2 4\n"},
        {ROLE_MO, 5, "MO 100 3 2 4\n"},       {ROLE_MIN, 7, "MIN 100 3 2 4\n"},
    };
    wishAmuletText = "WISH 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nAMULET STR 10 CRT 3 ENDAMULET\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        myself = userPc(10, 2);
        myself.role = c.role;
        myself.growth = c.growth;
        myself.power = 3;
        myself.attrBonus = 4;
        AttrKey key{};
        key.attr[0] = 7;
        const std::string out = captureStdout([&] { printResultHead(key); });
        EXPECT_EQ(out, std::string("Attribute Result:\n") + c.line + wishAmuletText +
                           "7 0 0 0 0 0 \nNONE\nNONE\nNONE\nNONE\n0\n\n");
    }
}

}  // namespace
