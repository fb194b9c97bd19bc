#!/usr/bin/env python3
"""Finds the battle arithmetic that leaves the int range.

Fights battles through the reference model (model.py) with every 32-bit int result and every
truncation of a double checked: a result outside -2147483648..2147483647, or a double that is NaN or
outside the int range, stops the battle, and the line of model.py that computed it is counted. The
program itself wraps such an int and truncates such a double to INT_MIN.

Usage:
  range_check.py FILE...                   the scenarios of scenario files (the format of model.py)
  range_check.py --stat [--count N] [--seed S]
        PC records given by their statistics, every number anywhere within the ranges the
        configuration reader accepts (most often at an end), against each other, against NPCs of
        every type at the highest level and against build-form PCs at the highest level
  range_check.py --build LEVEL [--count N] [--seed S]
        build-form PCs of the level, with everything at its largest but the role, attributes, gear
        and auras, against each other and against NPCs of the level

Prints, for each line of model.py where the range was left, how many battles left it there and the
first of them; then how many battles were fought and how many of them left the range.
"""

import argparse
import random
import sys
import traceback

import model
from model import AU, FIELDS, GEAR_SLOT, MY, WISH_MAX, chance

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1
MAX_LEVEL = 9000


class OutOfRange(Exception):
    pass


_wrap = model.w
_trunc = model.trunc


def checked_w(x):
    if x < INT_MIN or x > INT_MAX:
        raise OutOfRange("int %d" % x)
    return _wrap(x)


def checked_trunc(x):
    if x != x or not (-2147483649.0 < x < 2147483648.0):
        raise OutOfRange("double %r" % x)
    return _trunc(x)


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
STAT_MYSTERY = ["BLADE", "ASSBOW", "DAGGER", "WAND", "SHIELD", "CLAYMORE", "SPEAR", "BRACELET",
                "VULTURE", "RING", "DEVOUR", "WOOD", "CAPE", "TIARA", "RIBBON"]
GEARS_BY_SLOT = [[t for t in range(1, 26) if GEAR_SLOT[t] == s] for s in range(4)]


def stat_value(r, lo, hi):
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


def stat_line(r):
    v = {name: stat_value(r, lo, hi) for name, lo, hi in STAT_RANGES}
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
        mask |= AU[r.choice(list(AU))]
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


def build_line(r, level):
    """A build-form PC with every tier, point and percentage at its largest."""
    role = r.randint(20, 30)
    total = (level * 3 + 6) * 111 // 100
    attrs = [1] * 6
    main = r.sample(range(6), r.choice([1, 1, 2, 3]))
    share = (total - 6) // len(main)
    for i in main:
        attrs[i] += share
    auras = 0
    for a in r.sample(list(AU), 7):
        auras |= AU[a]
    gears = []
    for slot in range(4):
        gears += [r.choice(GEARS_BY_SLOT[slot]), level, 150, 150, 150, 150, 1]
    values = [role, level, 1000, 7, 11, 106800] + attrs + [auras] + gears
    values += list(WISH_MAX) + [80] * 6 + [10] * 12
    return "pc " + " ".join(str(x) for x in values) + " -"


def npc_line(r, level):
    """An NPC of any type: a LIU with its build code unknown (every battle draws it), a base type
    with none of its prefixes known."""
    t = r.randint(0, 10)
    return "npc %d %d %d %d" % (t, level, r.randint(0, 4), 0x3FFFFFFF if t == 10 else 0)


def scenario(r, index, first, second):
    lines = ["scenario s%d" % index, "reduce %d %d" % r.choice([(0, 1), (0, 1), (3, 10), (1, 1)]),
             "debug 0", "aura %d" % r.randint(0, 504 * 504 - 1), "seed %d" % r.randint(1, 2147483646),
             first, second, "end"]
    return "\n".join(lines) + "\n"


def generate_stat(count, seed):
    r = random.Random(seed)
    out = []
    for i in range(count):
        other = r.random()
        if other < 0.4:
            opponent = stat_line(r)
        elif other < 0.7:
            opponent = npc_line(r, MAX_LEVEL)
        else:
            opponent = build_line(r, MAX_LEVEL)
        sides = [stat_line(r), opponent]
        r.shuffle(sides)
        out.append(scenario(r, i, *sides))
    return "".join(out)


def generate_build(count, seed, level):
    r = random.Random(seed)
    out = []
    for i in range(count):
        opponent = build_line(r, level) if r.random() < 0.6 else npc_line(r, level)
        sides = [build_line(r, level), opponent]
        r.shuffle(sides)
        out.append(scenario(r, i, *sides))
    return "".join(out)


def model_line(tb):
    """The line of model.py, below the checks, where the range was left."""
    for frame in reversed(traceback.extract_tb(tb)):
        if frame.filename.endswith("model.py"):
            return "model.py:%d: %s" % (frame.lineno, frame.line)
    return "?"


def check(scenarios):
    model.w = checked_w
    model.trunc = checked_trunc
    places = {}
    left = 0
    for sc in scenarios:
        try:
            stats = [model.prepare_side(s) for s in sc.sides]
            cfg = model.Settings(sc.reduceA, sc.reduceB, False)
            model.calc_battle(stats[0], stats[1], False, sc.auraIndex, sc.seed, cfg)
        except OutOfRange as e:
            left += 1
            place = model_line(sys.exc_info()[2])
            count, first, value = places.get(place, (0, sc.name, str(e)))
            places[place] = (count + 1, first, value)
    model.w = _wrap
    model.trunc = _trunc
    for place, (count, first, value) in sorted(places.items(), key=lambda p: -p[1][0]):
        print("%7d  %s  (first: %s, %s)" % (count, place, first, value))
    print("%d battles, %d left the int range" % (len(scenarios), left))
    return left


def main(argv):
    parser = argparse.ArgumentParser(description="Battles that leave the int range.")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--stat", action="store_true")
    parser.add_argument("--build", type=int, metavar="LEVEL")
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv[1:])
    text = ""
    for name in args.files:
        with open(name) as f:
            text += f.read()
    if args.stat:
        text += generate_stat(args.count, args.seed)
    if args.build is not None:
        text += generate_build(args.count, args.seed, args.build)
    if not text:
        parser.error("no scenarios: give files, --stat or --build LEVEL")
    check(model.parse_scenarios(text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
