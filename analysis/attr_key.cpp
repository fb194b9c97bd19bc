/*
 * Computes a reflected CRC-64 over an AttrKey's raw 20-byte image, using a table built at compile
 * time, and derives both the container hash and the battle seed from that one CRC. Equality and
 * the final tie-break of the ranking compare the same raw bytes. The CRC register starts at all
 * ones and is returned without inversion.
 */
#include "analysis/attr_key.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "analysis/configuration.h"
#include "engine/tables.h"

namespace {

constexpr uint64_t kJonesReflected = 0x95AC9329AC4BC9B5ULL;

// Built at compile time, so that every worker may take a key's seed without any first-call race.
constexpr std::array<uint64_t, 256> makeCrcTable() {
    std::array<uint64_t, 256> table{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t v = i;
        // Reflected form: shift right, and fold in the polynomial when the bit shifted out was
        // set.
        for (int bit = 0; bit < 8; ++bit) v = (v >> 1) ^ ((v & 1) ? kJonesReflected : 0);
        table[i] = v;
    }
    return table;
}

constexpr std::array<uint64_t, 256> sCrcTable = makeCrcTable();

uint64_t keyCrc(const AttrKey& key) {
    // Starting from all ones, rather than zero, makes leading zero bytes still change the CRC.
    return crc64r(&key, sizeof key, ~0ULL);
}

}  // namespace

uint64_t crc64r(const void* data, size_t size, uint64_t crc) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // One byte per step: the register's low byte XOR the data byte picks the table entry.
    for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ sCrcTable[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

// size_t is 32 bits wide in the 32-bit program, which keeps the low half of the CRC there.
size_t AttrKeyHash::operator()(const AttrKey& key) const {
    return static_cast<size_t>(keyCrc(key));
}

bool AttrKeyEqual::operator()(const AttrKey& a, const AttrKey& b) const {
    // A byte comparison is exact here only because the static_asserts rule out padding bytes.
    return memcmp(&a, &b, sizeof(AttrKey)) == 0;
}

bool AttrPairComp::operator()(const AttrPair& a, const AttrPair& b) const {
    if (a.second.primary > b.second.primary) return true;
    if (a.second.primary < b.second.primary) return false;
    if (a.second.secondary > b.second.secondary) return true;
    if (a.second.secondary < b.second.secondary) return false;
    // Equal scores fall back to image order, so distinct keys never tie and the heap's ranking
    // does not depend on insertion order.
    return memcmp(&a.first, &b.first, sizeof(AttrKey)) < 0;
}

int attrKeySeed(const AttrKey& key) {
    // The mask leaves 0..2^30-1, and the +1 gives 1..2^30: never zero and never past int's range;
    // low bits all zero give seed 1.
    return static_cast<int>(keyCrc(key) & 0x3FFFFFFF) + 1;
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
    for (int i = 0; i < kAuraCount; ++i)
        if (auraMask & (1 << i)) printf(" %s", auraName[i]);
    printf("\n");
}
