#!/usr/bin/env python3
"""Writes a configuration for measuring rank under memory limits to standard output: the example's
user, 100 NPCs and 1,000 PCs (or as many as the argument says) of mixed roles, sides and builds, all
drawn from a fixed generator. The test itself writes a larger, plainer one (test_memory_limit.cpp):
    make_config.py > config
    (ulimit -v 10000 && quelm config) < input"""
import random
import sys

PCS = int(sys.argv[1]) if len(sys.argv) > 1 else 1000

ROLES = ["MO", "LIN", "AI", "MENG", "WEI", "YI", "MING", "MIN", "WU", "XI", "XIA"]
NPCS = ["MU", "ZHU", "DENG", "SHOU", "MU2", "ZHU2", "DENG2", "SHOU2", "YU2", "HAO2", "LIU"]
PREFIXES = ["SHANG", "BO", "FEI", "HOU", "JU", "HONG", "DIAN", "CI", "JUE"]
WEAPONS = ["SWORD", "BOW", "STAFF", "BLADE", "ASSBOW", "DAGGER", "WAND", "SHIELD", "CLAYMORE", "SPEAR"]
HANDS = ["GLOVES", "BRACELET", "VULTURE", "RING", "DEVOUR"]
BODIES = ["PLATE", "LEATHER", "CLOTH", "CLOAK", "THORN", "WOOD", "CAPE"]
HEADS = ["SCARF", "TIARA", "RIBBON"]
AURAS = ["SHI", "XIN", "FENG", "TIAO", "YA", "BI", "MO", "DUN", "XUE", "XIAO", "SHENG", "E",
         "SHANG", "SHEN", "CI", "REN", "RE", "DIAN", "WU", "ZHI"]

rng = random.Random(33)
out = []
out.append("""160
// The example's user against 100 NPCs and 1,000 PCs: rank builds about a million pairs.
// Written by make_config.py.
MO 120 500 3 5
WISH 10 10 0 0 0 20 20 20 20 10 10 10 10 10
AMULET INT 20 MATK 5 CRT 3 ENDAMULET
20 40 180 50 40 40
STAFF 120 100 110 90 100 1
BRACELET 100 100 100 100 100 0
NONE
SCARF 80 100 100 100 100 0
2 SHI MO
""")


def pct():
    return rng.randint(80, 120)


def gear(names):
    if rng.random() < 0.2:
        return "NONE"
    return "%s %d %d %d %d %d %d" % (rng.choice(names), rng.randint(60, 140), pct(), pct(), pct(), pct(),
                                     1 if rng.random() < 0.3 else 0)


out.append("NPC")
for i in range(100):
    kind = NPCS[i % len(NPCS)]
    if kind in ("MU", "ZHU", "DENG", "SHOU"):
        known = rng.sample(PREFIXES, rng.randint(0, 2))
        name = "_".join([kind] + known)
        out.append("%s %d %d" % (name, rng.randint(80, 140), rng.randint(len(known), 4)))
    else:
        out.append("%s %d 0" % (kind, rng.randint(20, 60)))
out.append("ENDNPC")

out.append("PC")
for i in range(PCS):
    role = ROLES[i % len(ROLES)]
    level = rng.randint(90, 130)
    bonus = rng.randint(0, 10)
    slots = rng.randint(1, 4)
    total = (level * 3 + 6) * (bonus + 100) // 100
    attrs = [1] * 6
    for _ in range(total - 6):
        attrs[rng.randrange(6)] += 1
    side = rng.choice(["", "", "ATK ", "DEF "])
    weight = rng.choice(["", "W=1.5 ", "W=2 "])
    out.append("%s%s%s_p%d %d %d %d %d" % (side, weight, role, i, level, rng.randint(200, 600), slots, bonus))
    out.append(" ".join(str(a) for a in attrs))
    for names in (WEAPONS, HANDS, BODIES, HEADS):
        out.append(gear(names))
    auras = rng.sample(AURAS, rng.randint(0, slots))
    out.append(" ".join([str(len(auras))] + auras))
out.append("ENDPC")
out.append("")
out.append("END")
print("\n".join(out))
