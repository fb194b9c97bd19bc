// A candidate build of the user's PC, its score, and the hash, order and battle seed that the search
// takes from the key's 20-byte image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Hashed, compared and turned into a battle seed as its raw bytes, multi-byte fields low byte first.
struct AttrKey {
    int16_t attr[6];       // STR AGI INT VIT SPR MND
    uint8_t gearIndex[4];  // per slot, an index into gears[slot]
    int32_t auraMask;

    // Prints the key's attribute, gear and aura lines in configuration syntax; written with the rest
    // of the result record (pc_record.cpp).
    void print() const;
};
static_assert(sizeof(AttrKey) == 20, "AttrKey is a 20-byte image without padding");
static_assert(offsetof(AttrKey, gearIndex) == 12 && offsetof(AttrKey, auraMask) == 16, "AttrKey layout");

// {-1, 0} marks a build that is queued but not evaluated yet.
struct AttrScore {
    double primary = -1.0;   // weighted win rate, or profit per 100 AP
    double secondary = 0.0;  // weighted loss margin, or threshold level
};

using AttrPair = std::pair<AttrKey, AttrScore>;

// Reflected table-driven CRC-64 (the Jones polynomial); no final inversion.
uint64_t crc64r(const void* data, size_t size, uint64_t crc);

// Container hash: the CRC of the key's image (the low 32 bits in the 32-bit program).
struct AttrKeyHash {
    size_t operator()(const AttrKey& key) const;
};

struct AttrKeyEqual {
    bool operator()(const AttrKey& a, const AttrKey& b) const;
};

// True when a ranks before b: greater primary, then greater secondary, then the smaller image.
struct AttrPairComp {
    bool operator()(const AttrPair& a, const AttrPair& b) const;
};

// The key's battle seed: the low 30 bits of its CRC plus 1.
int attrKeySeed(const AttrKey& key);
