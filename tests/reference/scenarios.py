"""Random battle scenarios in the scenario-file format that battle_trace and model.py read.

Every scenario is drawn from one random.Random, so a seed and a count always give the same file.
Three mixes (MIXES):
- normal: every PC role and NPC type, LIU build codes with known, partly known and unknown fields,
  base-type NPCs with partly known prefixes, every gear type in its slot, PCs given by their
  statistics (with the auras whose factors the level rules must divide back), level gaps beyond 100,
  tiny and huge levels, mirror matches with equal speeds, reduction-rate variants and debug traces;
- strong: build-form PCs of levels 3000 to 9000 with everything at its largest but the role,
  attributes, gear and auras, against each other and against NPCs of their level;
- bounds: PCs given by their statistics, every number anywhere within the ranges the configuration
  reader accepts (most often at an end), against each other, against NPCs of every type at the
  highest level and against strong PCs of the highest level.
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
MAX_LEVEL = 9000
INT_MAX = 2**31 - 1

# The numbers of a STAT record and the ranges the configuration reader accepts: the physical attack,
# the magical attack, the absolute attack, the percentage of "M+", then the twenty statistics.
STAT_RANGES = [
    ("patk", 0, 30000000), ("ma", -100000000, 100000000), ("aatk", -400000, 400000), ("plus", 0, 30000),
    ("pbrcPct", -1000, 1000), ("pbrcAdd", -60000, 60000), ("mbrcPct", -2000, 2000),
    ("mbrcAdd", -80000, 80000), ("crtBrcPct", -800, 800), ("speed", -4000000, 4000000),
    ("pdef", -250000, 250000), ("pdr", -250000, INT_MAX), ("mdef", -300000, 300000),
    ("mdr", -250000, INT_MAX), ("maxHp", -200000000, 200000000), ("hpRecoverPct", -500, 500),
    ("hpRecoverAdd", -400000, 400000), ("maxShield", -500000000, 500000000),
    ("shieldRecoverPct", -500, 500), ("shieldRecoverAdd", -1000000, 1000000), ("crt", -50000, 50000),
    ("skl", -50000, 50000), ("reflect", -2000, 2000), ("lifeSteal", -4000, 4000),
]
# Reduction rates the settings accept, the largest among them.
BOUND_REDUCES = [(0, 1), (0, 1), (3, 10), (1, 1), (INT_MAX, INT_MAX), (1, INT_MAX)]

STAT_RANGE = {name: (lo, hi) for name, lo, hi in STAT_RANGES}
STAT_RANGE["matk"] = STAT_RANGE["matkAdd"] = STAT_RANGE["ma"]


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
        glevel = r.randint(1, 300) if x < 0.8 else (r.randint(300, 5000) if x < 0.98 else r.randint(1, 10**6))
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
        # Negative values, ratings of -99 and the ends of the ranges the reader accepts.
        for f in list(s):
            if f in STAT_RANGE and r.random() < 0.15:
                lo, hi = STAT_RANGE[f]
                s[f] = min(hi, max(lo, r.choice([-99, -1, 0, -r.randint(1, top), lo, hi, hi // 3])))
    if s["maxHp"] + s["maxShield"] <= 0:
        # The reader refuses a record whose Max HP and Max Shield add up to 0 or less.
        s["maxHp"], s["maxShield"] = val(0, top * 10), val(1, top * 10)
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


# ---------------------------------------------------------------------------------------------
# The strong and the bounds mixes

def bound_value(r, lo, hi):
    x = r.random()
    if x < 0.35:
        return hi
    if x < 0.45:
        return lo
    if x < 0.55:
        return 0
    if x < 0.8:
        return r.randint(0, min(hi, 1000))
    return r.randint(lo, hi)


def bound_stat_line(r):
    """A PC given by its statistics, each number within the reader's range. The reader refuses a
    record whose Max HP and Max Shield add up to 0 or less; such a pair is drawn again."""
    v = {name: bound_value(r, lo, hi) for name, lo, hi in STAT_RANGES}
    while v["maxHp"] + v["maxShield"] <= 0:
        v["maxHp"] = bound_value(r, *STAT_RANGE["maxHp"])
        v["maxShield"] = bound_value(r, *STAT_RANGE["maxShield"])
    s = dict((f, 0) for f in FIELDS)
    role = r.randint(20, 30)
    s["role"] = role
    s["level"] = -1 if r.random() < 0.5 else r.randint(1, MAX_LEVEL)
    for name, _, _ in STAT_RANGES[4:]:
        s[name] = v[name]
    s["patk"] = v["patk"]
    s["aatk"] = v["aatk"]
    form = r.random()
    ma = v["ma"]
    if form < 0.3:
        base = 12 * s["skl"] * (v["plus"] + 100)
        base = -(-base // 100) if base < 0 else base // 100
        s["matk"] = min(ma, base)
    elif form < 0.5 and ma >= 0:
        s["matk"] = ma - r.randint(0, ma)
    else:
        s["matk"] = ma
    s["matkAdd"] = ma - s["matk"]
    s["hp"] = s["maxHp"]
    s["shield"] = s["maxShield"]
    s["timing"] = s["speed"]
    s["sklPct"] = chance(s["skl"])
    s["crtPct"] = chance(s["crt"])
    mask = 0
    for _ in range(r.randint(0, 8)):
        mask |= AU[r.choice(ALL_AURAS)]
    s["auras"] = 0x20000000 | mask
    myst = 0
    for _ in range(r.randint(0, 4)):
        myst |= MY[r.choice(STAT_MYSTERY)]
    s["mysteryGears"] = myst
    s["roleState"] = 3 if role == 27 else (r.randint(0, 106800) if role == 28 else 0)
    wish = [m if r.random() < 0.7 else r.randint(0, m) for m in WISH_MAX]
    amulet = [(80 if i < 6 else 10) if r.random() < 0.7 else 0 for i in range(18)]
    values = [s[f] for f in FIELDS] + wish + amulet
    return "stat " + " ".join(str(x) for x in values) + " -"


def strong_pc_line(r, level):
    """A build-form PC with every tier, point and percentage at its largest."""
    role = r.randint(20, 30)
    total = (level * 3 + 6) * 111 // 100
    attrs = [1] * 6
    main = r.sample(range(6), r.choice([1, 1, 2, 3]))
    share = (total - 6) // len(main)
    for i in main:
        attrs[i] += share
    auras = 0
    for a in r.sample(ALL_AURAS, 7):
        auras |= AU[a]
    gears = []
    for slot in range(4):
        gears += [r.choice(GEARS_BY_SLOT[slot]), level, 150, 150, 150, 150, 1]
    values = [role, level, 1000, 7, 11, 106800] + attrs + [auras] + gears
    values += list(WISH_MAX) + [80] * 6 + [10] * 12
    return "pc " + " ".join(str(x) for x in values) + " -"


def unknown_npc_line(r, level):
    """An NPC of any type: a LIU with its build code unknown (every battle draws it), a base type
    with none of its prefixes known."""
    t = r.randint(0, 10)
    return "npc %d %d %d %d" % (t, level, r.randint(0, 4), 0x3FFFFFFF if t == 10 else 0)


def pair_scenario(r, index, first, second):
    lines = ["scenario s%d" % index, "reduce %d %d" % r.choice(BOUND_REDUCES),
             "debug %d" % (r.random() < 0.25), "aura %d" % r.randint(0, 504 * 504 - 1),
             "seed %d" % r.randint(1, 2147483646), first, second, "end"]
    return "\n".join(lines) + "\n"


def generate_strong(count, seed, low=3000, high=MAX_LEVEL):
    """Strong PCs of a level from low to high against strong PCs or NPCs of the same level or, one
    battle in four, of another level of the range."""
    r = random.Random(seed)
    out = []
    for i in range(count):
        level = r.randint(low, high)
        other = level if r.random() < 0.75 else r.randint(low, high)
        opponent = strong_pc_line(r, other) if r.random() < 0.6 else unknown_npc_line(r, other)
        sides = [strong_pc_line(r, level), opponent]
        r.shuffle(sides)
        out.append(pair_scenario(r, i, *sides))
    return "".join(out)


def generate_bounds(count, seed):
    r = random.Random(seed)
    out = []
    for i in range(count):
        other = r.random()
        if other < 0.4:
            opponent = bound_stat_line(r)
        elif other < 0.7:
            opponent = unknown_npc_line(r, MAX_LEVEL)
        else:
            opponent = strong_pc_line(r, MAX_LEVEL)
        sides = [bound_stat_line(r), opponent]
        r.shuffle(sides)
        out.append(pair_scenario(r, i, *sides))
    return "".join(out)


MIXES = {"normal": generate, "strong": generate_strong, "bounds": generate_bounds}
