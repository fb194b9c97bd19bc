// Prints, for every scenario of a scenario file, the statistics of both prepared sides, the full trace
// of their battle and its result, so that the output can be compared with the reference model
// (tests/reference/model.py), which reads the same file.
//
// A scenario file holds blocks of lines:
//   scenario NAME
//   reduce A B            skill/critical reduction rate
//   debug 0|1
//   aura INDEX            auraIndex of the battle
//   seed STATE            generator state at the call
//   two combatant lines, the first one attacks:
//     pc ROLE LEVEL POWER AURASLOTS ATTRBONUS GROWTH ATTR*6 AURAMASK
//        (TYPE LEVEL PCT*4 MYSTERY)*4 WISH*14 AMULET*18 ALIAS
//     stat FIELD*44 WISH*14 AMULET*18 ALIAS     (a PC given by its battle statistics)
//     npc TYPE LEVEL PREFIXCOUNT PREFIX
//   end
// An alias of "-" is empty; lines starting with "#" are comments.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "engine/display.h"
#include "engine/npc_stats.h"
#include "engine/pc_stats.h"
#include "engine/prefixes.h"
#include "engine/records.h"
#include "engine/settings.h"

namespace {

// Only one of player and npc is used; isNpc chooses which.
struct Side {
    Player player{};
    NonPlayer npc{};
    bool isNpc = false;
};

// These defaults apply anew to each block, because a scenario line resets the record.
struct Scenario {
    std::string name;
    int reduceA = 3;
    int reduceB = 10;
    bool debug = false;
    int auraIndex = 0;
    int seed = 1;
    std::vector<Side> sides;
};

// Exits with 2, the same status as the usage error, so a bad file never yields partial output that
// looks complete.
[[noreturn]] void fail(const std::string& line) {
    fprintf(stderr, "battle_trace: bad scenario line: %s\n", line.c_str());
    exit(2);
}

// Reads exactly count integers and fails on a missing or non-numeric one; tokens after them stay
// in the stream for readAlias.
std::vector<long long> readNumbers(std::istringstream& in, size_t count, const std::string& line) {
    std::vector<long long> values(count);
    for (auto& v : values)
        if (!(in >> v)) fail(line);
    return values;
}

std::string readAlias(std::istringstream& in, const std::string& line) {
    std::string alias;
    if (!(in >> alias)) fail(line);
    return alias == "-" ? std::string() : alias;
}

// v holds the 44 fields in the order of the pointer list below, then 14 wishes at 44 to 57 and 18
// amulets at 58 to 75; wishes and amulets are narrowed to uint8_t.
void fillStat(BStat& s, const std::vector<long long>& v) {
    Stat* fields[44] = {&s.role,
                        &s.level,
                        &s.hp,
                        &s.maxHp,
                        &s.hpRecoverPct,
                        &s.hpRecoverAdd,
                        &s.hpHealCut,
                        &s.patk,
                        &s.patkAdd,
                        &s.patkPct,
                        &s.matk,
                        &s.matkAdd,
                        &s.matkPct,
                        &s.aatk,
                        &s.speed,
                        &s.speedAdd,
                        &s.speedCutPct,
                        &s.timing,
                        &s.pbrcPct,
                        &s.pbrcAdd,
                        &s.mbrcPct,
                        &s.mbrcAdd,
                        &s.skl,
                        &s.sklPct,
                        &s.crt,
                        &s.crtPct,
                        &s.crtBrcPct,
                        &s.lifeSteal,
                        &s.pdef,
                        &s.pdefAdd,
                        &s.mdef,
                        &s.mdefAdd,
                        &s.pdr,
                        &s.mdr,
                        &s.shield,
                        &s.maxShield,
                        &s.shieldRecoverPct,
                        &s.shieldRecoverAdd,
                        &s.shieldHealCut,
                        &s.reflect,
                        &s.auras,
                        &s.mysteryGears,
                        &s.roleState,
                        &s.houStack};
    for (int i = 0; i < 44; ++i) *fields[i] = v[i];
    for (int i = 0; i < 14; ++i) s.wish[i] = static_cast<uint8_t>(v[44 + i]);
    for (int i = 0; i < 18; ++i) s.amulet[i] = static_cast<uint8_t>(v[58 + i]);
}

std::vector<Scenario> readScenarios(const char* path) {
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "battle_trace: cannot open %s\n", path);
        exit(2);
    }
    std::vector<Scenario> list;
    Scenario cur;
    std::string line;
    // A blank line fails the read of key and is skipped like a comment.
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        if (key == "scenario") {
            // Resetting here also empties sides; a second block without its own scenario line
            // would add to the previous sides and fail at end with four.
            cur = Scenario();
            in >> cur.name;
        } else if (key == "reduce") {
            if (!(in >> cur.reduceA >> cur.reduceB)) fail(line);
        } else if (key == "debug") {
            int d;
            if (!(in >> d)) fail(line);
            cur.debug = d != 0;
        } else if (key == "aura") {
            if (!(in >> cur.auraIndex)) fail(line);
        } else if (key == "seed") {
            if (!(in >> cur.seed)) fail(line);
        } else if (key == "pc") {
            // The 73 numbers are 13 scalars (6 fields, 6 attributes and the aura mask), 4 gears of
            // 7 numbers starting at 13 + 7g, then wishes at 41 to 54 and amulets at 55 to 72.
            std::vector<long long> v = readNumbers(in, 13 + 28 + 32, line);
            Side side;
            Player& p = side.player;
            p.role = static_cast<int>(v[0]);
            p.level = static_cast<int>(v[1]);
            p.power = static_cast<int>(v[2]);
            p.auraSlots = static_cast<int>(v[3]);
            p.attrBonus = static_cast<int>(v[4]);
            p.growth = static_cast<int>(v[5]);
            for (int i = 0; i < 6; ++i) p.attr[i] = static_cast<int>(v[6 + i]);
            p.auraMask = static_cast<int>(v[12]);
            for (int g = 0; g < 4; ++g) {
                const long long* gv = &v[13 + 7 * g];
                p.gear[g].type = static_cast<int>(gv[0]);
                p.gear[g].level = static_cast<int>(gv[1]);
                for (int k = 0; k < 4; ++k) p.gear[g].pct[k] = static_cast<int>(gv[2 + k]);
                p.gear[g].mystery = gv[6] != 0;
            }
            for (int i = 0; i < 14; ++i) p.wish[i] = static_cast<uint8_t>(v[41 + i]);
            for (int i = 0; i < 18; ++i) p.amulet[i] = static_cast<uint8_t>(v[55 + i]);
            // Sides and weight are not read from the line but fixed, so every scenario's combatant
            // takes both sides at weight 1.
            p.sides = 3;
            p.weight = 1.0;
            p.alias = keepText(readAlias(in, line));
            p.fixedStat = nullptr;
            cur.sides.push_back(side);
        } else if (key == "stat") {
            // 44 fields plus 14 wishes plus 18 amulets makes 76 numbers before the alias.
            std::vector<long long> v = readNumbers(in, 44 + 14 + 18, line);
            BStat* stat = newFixedStat();
            fillStat(*stat, v);
            stat->alias = keepText(readAlias(in, line));
            Side side;
            Player& p = side.player;
            p.role = stat->role;
            p.level = stat->level;
            p.auraMask = stat->auras & ~0x20000000;
            p.sides = 3;
            p.weight = 1.0;
            p.alias = stat->alias;
            p.fixedStat = stat;
            cur.sides.push_back(side);
        } else if (key == "npc") {
            std::vector<long long> v = readNumbers(in, 4, line);
            Side side;
            side.isNpc = true;
            side.npc.type = static_cast<int>(v[0]);
            side.npc.level = static_cast<int>(v[1]);
            side.npc.prefixCount = static_cast<int>(v[2]);
            side.npc.prefix = static_cast<int>(v[3]);
            cur.sides.push_back(side);
        } else if (key == "end") {
            // Each block must end with exactly two combatants; the first one attacks.
            if (cur.sides.size() != 2) fail(line);
            list.push_back(cur);
        } else {
            fail(line);
        }
    }
    // A block that reaches the end of the file without an end line is dropped.
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: battle_trace SCENARIO_FILE\n");
        return 2;
    }
    // The output is fully buffered in 64 KiB, since the traces are long.
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    // Builds the prefix tables once, before any side is prepared.
    initPrefTable();
    for (const Scenario& sc : readScenarios(argv[1])) {
        // Set for each scenario, so one block's reduction and debug settings never carry into the
        // next.
        reduceRateA = sc.reduceA;
        reduceRateB = sc.reduceB;
        debug = sc.debug;
        printf("=== %s\n", sc.name.c_str());
        // Zeroed records, so nothing left over from a previous scenario reaches the preparation.
        BStat stats[2] = {};
        for (int i = 0; i < 2; ++i) {
            if (sc.sides[i].isNpc)
                prepareNpcBStat(sc.sides[i].npc, stats[i]);
            else
                preparePcBStat(sc.sides[i].player, stats[i]);
            showState(stats[i]);
        }
        int seed = sc.seed;
        // The battle advances the generator state through the pointer, and the final state is
        // printed for comparison.
        BattleResult r = calcBattle(stats[0], stats[1], true, sc.auraIndex, &seed, false);
        // %.17g prints enough digits to tell apart any two different doubles, so the comparison is
        // exact.
        printf("result winner=%d remaining=%.17g seed=%d\n", r.winner, r.remaining, seed);
        // The same battle again, silent: printing must not change it, nor may the first battle have
        // touched the records it was given.
        debug = false;
        seed = sc.seed;
        r = calcBattle(stats[0], stats[1], false, sc.auraIndex, &seed, false);
        printf("silent winner=%d remaining=%.17g seed=%d\n", r.winner, r.remaining, seed);
    }
    return 0;
}
