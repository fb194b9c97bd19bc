// The game's vocabulary: name tables whose indexes are the codes stored in every record, and the
// constant tables. Everything here is read-only and safe to read from any thread.
#pragma once

#include <cstdint>

constexpr int kPcRoleCount = 11;   // role codes 20..30
constexpr int kNpcTypeCount = 11;  // role codes 0..10
constexpr int kAuraCount = 29;     // aura bits 0..28
constexpr int kPrefixCount = 9;    // NPC prefix bits 0..8
constexpr int kGearTypeCount = 26;
constexpr int kAmuletCount = 18;
constexpr int kWishCount = 14;

// The highest level of any PC, NPC or gear. The game's own levels run to a few hundred; at 9000 the
// attribute total of the largest attribute bonus, (3 * 9000 + 6) * 111 / 100 = 29976, still fits a
// build's 16-bit attribute in a search key, and every statistic that grows with the level stays well
// inside 32 bits.
constexpr int kMaxLevel = 9000;

// Role codes: below 20 an NPC type (index into npcName), 20 and above a PC role (20 + index into pcName).
constexpr int kPcRoleBase = 20;

// The codes are laid out by hand, several to a line, in the order the game lists them.
// clang-format off
enum PcRole : int {
    ROLE_MO = 20, ROLE_LIN, ROLE_AI, ROLE_MENG, ROLE_WEI, ROLE_YI, ROLE_MING, ROLE_MIN, ROLE_WU, ROLE_XI, ROLE_XIA
};

enum NpcType : int { NPC_MU = 0, NPC_ZHU, NPC_DENG, NPC_SHOU, NPC_MU2, NPC_ZHU2, NPC_DENG2, NPC_SHOU2, NPC_YU2, NPC_HAO2, NPC_LIU };

// Aura bits; the aura MO and the role MO share a name, so do the aura WU and the role WU.
enum AuraBit : uint32_t {
    AURA_SHI = 1u << 0, AURA_XIN = 1u << 1, AURA_FENG = 1u << 2, AURA_TIAO = 1u << 3, AURA_YA = 1u << 4,
    AURA_BI = 1u << 5, AURA_MO = 1u << 6, AURA_DUN = 1u << 7, AURA_XUE = 1u << 8, AURA_XIAO = 1u << 9,
    AURA_SHENG = 1u << 10, AURA_E = 1u << 11, AURA_SHANG = 1u << 12, AURA_SHEN = 1u << 13, AURA_CI = 1u << 14,
    AURA_REN = 1u << 15, AURA_RE = 1u << 16, AURA_DIAN = 1u << 17, AURA_WU = 1u << 18, AURA_ZHI = 1u << 19,
    AURA_FEI = 1u << 20, AURA_BO = 1u << 21, AURA_JU = 1u << 22, AURA_HONG = 1u << 23, AURA_JUE = 1u << 24,
    AURA_HOU = 1u << 25, AURA_DUNH = 1u << 26, AURA_ZI = 1u << 27, AURA_DI = 1u << 28,
};

// Marks, in a BStat's aura field, the record of a PC given directly by its statistics.
constexpr int kStatFormBit = 0x20000000;

// Gear types by index into gearName.
enum GearType : int {
    GEAR_NONE = 0, GEAR_SWORD, GEAR_BOW, GEAR_STAFF, GEAR_BLADE, GEAR_ASSBOW, GEAR_DAGGER, GEAR_WAND, GEAR_SHIELD,
    GEAR_CLAYMORE, GEAR_SPEAR, GEAR_GLOVES, GEAR_BRACELET, GEAR_VULTURE, GEAR_RING, GEAR_DEVOUR, GEAR_PLATE,
    GEAR_LEATHER, GEAR_CLOTH, GEAR_CLOAK, GEAR_THORN, GEAR_WOOD, GEAR_CAPE, GEAR_SCARF, GEAR_TIARA, GEAR_RIBBON
};

// Mystery-gear bits of a BStat's mysteryGears.
enum MysteryBit : int {
    MYST_BLADE = 0x1, MYST_ASSBOW = 0x2, MYST_DAGGER = 0x4, MYST_WAND = 0x8, MYST_SHIELD = 0x10,
    MYST_CLAYMORE = 0x20, MYST_SPEAR = 0x40, MYST_BRACELET = 0x80, MYST_VULTURE = 0x100, MYST_RING = 0x200,
    MYST_DEVOUR = 0x400, MYST_CLOAK = 0x800, MYST_THORN = 0x1000, MYST_WOOD = 0x2000, MYST_CAPE = 0x4000,
    MYST_TIARA = 0x8000, MYST_RIBBON = 0x10000
};

// Amulet point indexes: the first six are attribute points, the others battle percentages.
enum AmuletIndex : int {
    AMUL_STR = 0, AMUL_AGI, AMUL_INT, AMUL_VIT, AMUL_SPR, AMUL_MND, AMUL_PATK, AMUL_MATK, AMUL_SPD, AMUL_REC,
    AMUL_HP, AMUL_SLD, AMUL_LCH, AMUL_RFL, AMUL_CRT, AMUL_SKL, AMUL_PDEF, AMUL_MDEF
};
// clang-format on

extern const char* const pcName[kPcRoleCount];
extern const char* const npcName[kNpcTypeCount];
extern const char* const auraName[kAuraCount];
extern const int auraCost[kAuraCount];
extern const char* const prefName[kPrefixCount];
extern const int prefAura[kPrefixCount];
extern const char* const gearName[kGearTypeCount];
extern const int gearSlot[kGearTypeCount];     // -1 for NONE, which fits every slot
extern const int gearMystery[kGearTypeCount];  // 0 for the types without a mystery effect
extern const char* const amulName[kAmuletCount];
extern const int sklRate[20];  // (numerator, denominator) per NPC type 0..9
extern const int crtRate[20];
extern const int wishMax[kWishCount];
extern const int version;

// The index of a name in a name table, or -1 when the table does not hold it; names compare exactly,
// case and all.
int nameIndex(const char* name, const char* const* names, int count);
template <int N>
int nameIndex(const char* name, const char* const (&names)[N]) {
    return nameIndex(name, names, N);
}

// What a set of auras costs from the aura points: the sum of its auras' costs.
int auraSetCost(int auraMask);

inline bool isNpcRole(int role) {
    return role < kPcRoleBase;
}

// The name of a role code: the PC role name, or the NPC type name.
inline const char* roleName(int role) {
    return isNpcRole(role) ? npcName[role] : pcName[role - kPcRoleBase];
}
