#!/usr/bin/env python3
"""Checks the range of every number a battle computes.

Fights battles through the reference model (model.py), whose arithmetic is exact, with every integer
of the battle checked: the numbers of the records and each result computed from them (every sum,
product and quotient, intermediate ones too), every truncated double and every double quotient. Two
ranges can be checked:

- 64 (the default): a 64-bit signed integer must hold every integer and every truncated double, and
  no double may be NaN or infinite; a battle that breaks this stops and is counted. An integer of
  2^53 or more in magnitude converted to a double (which then rounds it) is reported apart, without
  stopping the battle. The largest magnitude seen is printed.
- 32: where battles leave the int range, the figures of the 32-bit arithmetic of earlier versions
  (which took the life-steal products in 64 bits); a battle stops at its first value outside
  -2147483648..2147483647.

Usage:
  range_check.py [--width 32|64] FILE...        the scenarios of scenario files (model.py's format)
  range_check.py [--width 32|64] --stat [--count N] [--seed S]
        PC records given by their statistics, every number anywhere within the ranges the
        configuration reader accepts (most often at an end), against each other, against NPCs of
        every type at the highest level and against build-form PCs at the highest level
  range_check.py [--width 32|64] --build LEVEL [--count N] [--seed S]
        build-form PCs of the level, with everything at its largest but the role, attributes, gear
        and auras, against each other and against NPCs of the level
  range_check.py [--width 32|64] --normal [--count N] [--seed S]
        the normal mix of compare.py

Prints, for each line of model.py where the range was left, how many battles left it there and the
first of them; then how many battles were fought and how many of them left the range.
"""

import argparse
import linecache
import sys

import model
import scenarios
from model import FIELDS

# Fields of a record that are bit sets or codes, not numbers of the battle.
BIT_FIELDS = {"role", "auras", "mysteryGears"}
EXACT_DOUBLE = 2**53


class OutOfRange(Exception):
    pass


class Check:
    """The range being checked and what the battles met."""

    lo = -(2**63)
    hi = 2**63 - 1
    scenario = ""
    largest = (0, "", "")  # magnitude, place, scenario
    rounded = {}  # place: (count, first scenario, value) of integers at 2^53 or more made doubles


def model_place(frame):
    """The line of model.py that the frame, or the nearest of its callers, is at."""
    while frame is not None:
        if frame.f_code.co_filename.endswith("model.py"):
            line = linecache.getline(frame.f_code.co_filename, frame.f_lineno).strip()
            return "model.py:%d: %s" % (frame.f_lineno, line)
        frame = frame.f_back
    return "?"


def value(x):
    """A result of the battle: checked, and kept as a Value so that what is computed from it is too."""
    if x < Check.lo or x > Check.hi:
        raise OutOfRange("int %d" % x)
    m = -x if x < 0 else x
    if m > Check.largest[0]:
        Check.largest = (m, model_place(sys._getframe(1)), Check.scenario)
    return Value(x)


def as_double(x):
    """An integer made a double, as the battle does it."""
    if x <= -EXACT_DOUBLE or x >= EXACT_DOUBLE:
        place = model_place(sys._getframe(1))
        count, first, v = Check.rounded.get(place, (0, Check.scenario, x))
        Check.rounded[place] = (count + 1, first, v)
    return float(int(x))


def _binary(name):
    op = getattr(int, name)
    fop = getattr(float, name)

    def f(self, other):
        if isinstance(other, float):
            return fop(as_double(self), other)
        if isinstance(other, int):
            if name in ("__truediv__", "__rtruediv__"):
                return fop(as_double(self), as_double(other))
            return value(op(int(self), int(other)))
        return NotImplemented

    return f


class Value(int):
    """An integer of the battle, checked at every operation."""

    __slots__ = ()

    def __neg__(self):
        return value(-int(self))

    def __pos__(self):
        return self

    def __abs__(self):
        return value(abs(int(self)))

    def __float__(self):
        return as_double(self)


for _name in ("__add__", "__radd__", "__sub__", "__rsub__", "__mul__", "__rmul__", "__floordiv__",
              "__rfloordiv__", "__mod__", "__rmod__", "__truediv__", "__rtruediv__"):
    setattr(Value, _name, _binary(_name))


def checked_tdiv(a, b):
    """The model's quotient; one of two plain ints (the generator's draws, the prefix combination)
    is no number of the battle and stays plain."""
    if not isinstance(a, Value) and not isinstance(b, Value):
        return model_tdiv(a, b)
    if b == 0:
        return 0
    q = abs(int(a)) // abs(int(b))
    return value(-q if (a < 0) != (b < 0) else q)


def checked_trunc(x):
    if x != x or x in (float("inf"), -float("inf")):
        raise OutOfRange("double %r" % x)
    return value(int(x))


def checked_fdiv(a, b):
    q = model_fdiv(as_double(a), as_double(b))
    if q != q or q in (float("inf"), -float("inf")):
        raise OutOfRange("remaining %r" % q)
    return q


def steal32(side, hd, sd):
    """Life steal as the 32-bit arithmetic took it: 64-bit products, int heals."""
    L = int(side.lifeSteal)
    hd, sd = int(hd), int(sd)
    heal = model_tdiv(hd * L, 100)
    if side.myst("VULTURE"):
        heal = value(heal) + model_tdiv(L * sd, 625)
    return value(heal), value(model_tdiv(L * sd, 125))


model_tdiv = model.tdiv
model_trunc = model.trunc
model_fdiv = model.fdiv
model_steal = model.steal


def checked_record(kind, rec):
    """The record with its numbers made Values."""
    if kind == "npc":
        rec.level = Value(rec.level)
        return
    if kind == "stat":
        st = rec.fixedStat
        for f in FIELDS:
            if f not in BIT_FIELDS:
                setattr(st, f, Value(getattr(st, f)))
        st.wish = [Value(x) for x in st.wish]
        st.amulet = [Value(x) for x in st.amulet]
        return
    for f in ("level", "power", "growth"):
        setattr(rec, f, Value(getattr(rec, f)))
    rec.attr = [Value(x) for x in rec.attr]
    rec.wish = [Value(x) for x in rec.wish]
    rec.amulet = [Value(x) for x in rec.amulet]
    for g in rec.gear:
        g.level = Value(g.level)
        g.pct = [Value(x) for x in g.pct]


def check(parsed, width):
    Check.lo, Check.hi = (-(2**31), 2**31 - 1) if width == 32 else (-(2**63), 2**63 - 1)
    Check.largest = (0, "", "")
    Check.rounded = {}
    model.tdiv = checked_tdiv
    model.trunc = checked_trunc
    model.fdiv = checked_fdiv
    if width == 32:
        model.steal = steal32
    places = {}
    left = 0
    try:
        for sc in parsed:
            Check.scenario = sc.name
            for kind, rec in sc.sides:
                checked_record(kind, rec)
            try:
                stats = [model.prepare_side(s) for s in sc.sides]
                cfg = model.Settings(Value(sc.reduceA), Value(sc.reduceB), False)
                model.calc_battle(stats[0], stats[1], False, sc.auraIndex, sc.seed, cfg)
            except OutOfRange as e:
                left += 1
                tb = e.__traceback__
                while tb.tb_next is not None:
                    tb = tb.tb_next
                place = model_place(tb.tb_frame)
                count, first, v = places.get(place, (0, sc.name, str(e)))
                places[place] = (count + 1, first, v)
    finally:
        model.tdiv = model_tdiv
        model.trunc = model_trunc
        model.fdiv = model_fdiv
        model.steal = model_steal
    for place, (count, first, v) in sorted(places.items(), key=lambda p: -p[1][0]):
        print("%7d  %s  (first: %s, %s)" % (count, place, first, v))
    print("%d battles, %d left the %s range" % (len(parsed), left, "int" if width == 32 else "64-bit"))
    magnitude, place, first = Check.largest
    print("largest magnitude: %d  %s  (first: %s)" % (magnitude, place, first))
    if width == 64:
        if not Check.rounded:
            print("every integer made a double is below 2^53 in magnitude")
        for place, (count, first, v) in sorted(Check.rounded.items(), key=lambda p: -p[1][0]):
            print("%7d  integer of 2^53 or more made a double: %s  (first: %s, %d)" % (count, place, first, v))
    return left


def main(argv):
    parser = argparse.ArgumentParser(description="The range of the numbers of battles.")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--width", type=int, choices=(32, 64), default=64)
    parser.add_argument("--stat", action="store_true")
    parser.add_argument("--build", type=int, metavar="LEVEL")
    parser.add_argument("--normal", action="store_true")
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv[1:])
    text = ""
    for name in args.files:
        with open(name) as f:
            text += f.read()
    if args.stat:
        text += scenarios.generate_bounds(args.count, args.seed)
    if args.build is not None:
        text += scenarios.generate_strong(args.count, args.seed, args.build, args.build)
    if args.normal:
        text += scenarios.generate(args.count, args.seed)
    if not text:
        parser.error("no scenarios: give files, --stat, --build LEVEL or --normal")
    left = check(model.parse_scenarios(text), args.width)
    return 1 if left and args.width == 64 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
