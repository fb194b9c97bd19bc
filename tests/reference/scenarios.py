"""Random battle scenarios in the scenario-file format that battle_trace and model.py read.

Every scenario is drawn from one random.Random, so a seed and a count always give the same file.
The mix covers every PC role and NPC type, LIU build codes with known, partly known and unknown
fields, base-type NPCs with partly known prefixes, every gear type in its slot, PCs given by their
statistics (with the auras whose factors the level rules must divide back), level gaps beyond 100,
tiny and huge levels, mirror matches with equal speeds, reduction-rate variants and debug traces.
"""

import random

from model import AU, FIELDS, GEAR_SLOT, MY, WISH_MAX, chance

# Auras a PC record is likely to carry; the level-rule auras are weighted up so that they meet level
# gaps often.
LEVEL_AURAS = ["TIAO", "YA"]
FACTOR_AURAS = ["BI", "MO", "JU", "DIAN"]
ALL_AURAS = list(AU)
# Mystery gear names that a record given by its statistics may list.
STAT_MYSTERY = ["BLADE", "ASSBOW", "DAGGER", "WAND", "SHIELD", "CLAYMORE", "SPEAR", "BRACELET",
                "VULTURE", "RING", "DEVOUR", "WOOD", "CAPE", "TIARA", "RIBBON"]
GEARS_BY_SLOT = [[t for t in range(1, 26) if GEAR_SLOT[t] == s] for s in range(4)]
ALIASES = ["-", "-", "-", "bob", "a_b", "x", "tank"]
POWERS = [0, 49, 50, 99, 100, 199, 200, 299, 300, 399, 400, 499, 500, 600, 700, 800, 900, 999, 1000, 5000]


def pick_level(r, pc):
    """A level: mostly ordinary, sometimes tiny or huge."""
    x = r.random()
    if x < 0.08:
        return r.randint(0 if pc else 1, 3)
    if x < 0.70:
        return r.randint(1, 300)
    if x < 0.92:
        return r.randint(300, 3000)
    if x < 0.98:
        return r.randint(3000, 100000)
    return r.randint(100000, 20000000)


def pick_auras(r, count, bias=()):
    mask = 0
    for _ in range(count):
        if bias and r.random() < 0.4:
            mask |= AU[r.choice(bias)]
        else:
            mask |= AU[r.choice(ALL_AURAS)]
    return mask


def points(r, maxima, density):
    return [r.randint(0, m) if r.random() < density else 0 for m in maxima]


def wish_points(r):
    return points(r, WISH_MAX, r.choice([0, 0.2, 0.5, 1.0]))


def amulet_points(r):
    return points(r, [80] * 6 + [10] * 12, r.choice([0, 0.2, 0.5, 1.0]))


def split_attributes(r, total):
    """Six attributes, each at least 1, summing to at most total (total is at least 6)."""
    use = r.randint(6, total) if r.random() < 0.7 else total
    cuts = sorted(r.randint(0, use - 6) for _ in range(5))
    parts = [b - a for a, b in zip([0] + cuts, cuts + [use - 6])]
    attrs = [p + 1 for p in parts]
    r.shuffle(attrs)
    return attrs


def pc_line(r, level):
    role = r.randint(20, 30)
    power = r.choice(POWERS) if r.random() < 0.6 else r.randint(0, 1200)
    slots = r.randint(1, 7)
    bonus = r.randint(0, 11)
    growth = r.randint(0, 106800) if r.random() < 0.7 else 0
    total = (level * 3 + 6) * (bonus + 100) // 100
    attrs = split_attributes(r, total)
    auras = pick_auras(r, r.randint(0, slots), LEVEL_AURAS + FACTOR_AURAS)
    gears = []
    for slot in range(4):
        if r.random() < 0.2:
            gears += [0, 0, 0, 0, 0, 0, 0] if r.random() < 0.8 else [0, 50, 120, 120, 120, 120, 1]
            continue
        if r.random() < 0.01:
            # No reader makes these, but a type outside the table must add nothing.
            gears += [r.choice([26, 99, -1]), r.randint(1, 300), 100, 100, 100, 100, 1]
            continue
        gtype = r.choice(GEARS_BY_SLOT[slot])
        x = r.random()
        glevel = r.randint(1, 300) if x < 0.8 else (r.randint(300, 5000) if x < 0.98 else r.randint(1, 10**9))
        gears += [gtype, glevel] + [r.randint(50, 150) for _ in range(4)] + [r.randint(0, 1)]
    values = [role, level, power, slots, bonus, growth] + attrs + [auras] + gears
    values += wish_points(r) + amulet_points(r)
    return "pc " + " ".join(str(v) for v in values) + " " + r.choice(ALIASES)


def stat_line(r, level):
    role = r.randint(20, 30)
    s = {}
    big = r.random() < 0.1
    top = 2000000 if big else 20000

    def val(lo, hi):
        return r.randint(lo, hi)

    s["role"] = role
    s["level"] = -1 if r.random() < 0.3 else level
    s["patk"] = val(0, top)
    ma = val(0, top)
    split = r.random()
    if split < 0.3:
        s["matkAdd"] = val(0, ma)
        s["matk"] = ma - s["matkAdd"]
    else:
        s["matk"], s["matkAdd"] = ma, 0
    s["aatk"] = val(0, top // 4)
    for f, hi in (("pbrcPct", 100), ("pbrcAdd", top // 4), ("mbrcPct", 100), ("mbrcAdd", top // 4),
                  ("crtBrcPct", 60), ("speed", top // 4), ("pdef", top // 2), ("pdr", top // 20),
                  ("mdef", top // 2), ("mdr", top // 20), ("maxHp", top * 10), ("hpRecoverPct", 10),
                  ("hpRecoverAdd", top // 10), ("maxShield", top * 10), ("shieldRecoverPct", 10),
                  ("shieldRecoverAdd", top // 10), ("crt", top // 10), ("skl", top // 10),
                  ("reflect", 80), ("lifeSteal", 80)):
        s[f] = val(0, hi)
    if r.random() < 0.2:
        # Not what the configuration reader makes, but it runs the level rules' divisions on
        # values other than 0.
        for f in ("speedAdd", "pdefAdd", "mdefAdd"):
            s[f] = val(0, 3000) if r.random() < 0.9 else r.choice([700000000, 2147483647, -5])
    if r.random() < 0.05:
        # The reader checks none of these numbers: negative values and ratings of -99 get through.
        for f in list(s):
            if f not in ("role", "level") and r.random() < 0.15:
                s[f] = r.choice([-99, -1, 0, -r.randint(1, top), 2147483647, 2000000000, 700000000])
    s["hp"] = s["maxHp"]
    s["shield"] = s["maxShield"]
    s["timing"] = s["speed"]
    s["sklPct"] = chance(s["skl"])
    s["crtPct"] = chance(s["crt"])
    s["auras"] = 0x20000000 | pick_auras(r, r.randint(0, 7), LEVEL_AURAS * 2 + FACTOR_AURAS)
    myst = 0
    for _ in range(r.randint(0, 3)):
        myst |= MY[r.choice(STAT_MYSTERY)]
    s["mysteryGears"] = myst
    s["roleState"] = 3 if role == 27 else (r.randint(0, 106800) if role == 28 else 0)
    values = [s.get(f, 0) for f in FIELDS] + wish_points(r) + amulet_points(r)
    return "stat " + " ".join(str(v) for v in values) + " " + r.choice(ALIASES)


def liu_code(r):
    x = r.random()
    fields = [(0, 2, 2), (2, 2, 2), (4, 2, 2), (6, 2, 2), (8, 2, 2), (10, 2, 2), (12, 6, 40), (18, 6, 40),
              (24, 3, 4), (27, 3, 4)]
    if x < 0.3:
        return 0x3FFFFFFF
    code = 0
    unknown = 0.0 if x < 0.6 else 0.5
    for shift, bits, top in fields:
        v = (1 << bits) - 1 if r.random() < unknown else r.randint(0, top)
        code |= v << shift
    return code


def npc_line(r, level):
    t = r.randint(0, 10)
    count = r.randint(0, 4)
    if t == 10:
        prefix = liu_code(r)
    elif r.random() < 0.85:
        known = r.randint(0, count)
        bits = r.sample(range(9), known)
        prefix = sum(1 << b for b in bits)
    else:
        prefix = r.randint(0, 511)
    return "npc %d %d %d %d" % (t, max(1, level), count, prefix)


def side_line(r, kind, level):
    if kind == "pc":
        return pc_line(r, level)
    if kind == "stat":
        return stat_line(r, level)
    return npc_line(r, level)


def scenario(r, index):
    kinds = [r.choices(["pc", "stat", "npc"], [5, 2, 3])[0] for _ in range(2)]
    level0 = pick_level(r, kinds[0] != "npc")
    x = r.random()
    if x < 0.4:
        level1 = level0
    elif x < 0.6:
        level1 = max(0, level0 + r.randint(-level0 // 5 - 1, level0 // 5 + 1))
    elif x < 0.8:
        level1 = max(0, level0 + r.randint(-300, 300))
    else:
        level1 = pick_level(r, kinds[1] != "npc")
    lines = ["scenario s%d" % index]
    reduce = (3, 10) if r.random() < 0.7 else r.choice([(0, 1), (1, 2), (5, 7), (10, 10), (1, 100), (7, 3)])
    lines.append("reduce %d %d" % reduce)
    lines.append("debug %d" % (1 if r.random() < 0.3 else 0))
    lines.append("aura %d" % (r.randint(0, 504 * 504 - 1) if r.random() < 0.7 else r.randint(0, 20)))
    lines.append("seed %d" % r.randint(1, 2147483646))
    first = side_line(r, kinds[0], level0)
    if r.random() < 0.12:
        second = first  # a mirror match: equal speeds
    else:
        second = side_line(r, kinds[1], level1)
    lines += [first, second, "end"]
    return "\n".join(lines) + "\n"


def generate(count, seed):
    r = random.Random(seed)
    return "".join(scenario(r, i) for i in range(count))

