#!/usr/bin/env python3
"""A second model of the "al" evaluator, written on its own and sharing no code with the program:
the key's battle seed (CRC-64/Jones of its 20-byte image), the 95% interval, the table of win rates
per level against MU2 .. HAO2 with its stop rule, the three-state chain of every threshold level,
and the print-out. The battles are the reference model's (model.py).

`python3 level_model.py` prints, for each case of CASES, the exact output of the evaluator with its
print flag set; the C++ tests of the evaluator hold these texts.
"""

import math
import struct
import sys

import model as m

Z = 1.959964
Z2 = 3.841458881296
BATTLE_CAP = 100000000
KINDS = [m.NPC_NAMES.index(n) for n in ("MU2", "ZHU2", "DENG2", "SHOU2", "YU2", "HAO2")]


def _crc_table():
    table = []
    for i in range(256):
        v = i
        for _ in range(8):
            v = (v >> 1) ^ (0x95AC9329AC4BC9B5 if v & 1 else 0)
        table.append(v)
    return table


CRC_TABLE = _crc_table()


def crc64(data, crc=0xFFFFFFFFFFFFFFFF):
    for b in data:
        crc = (crc >> 8) ^ CRC_TABLE[(crc ^ b) & 0xFF]
    return crc


def key_image(attr, gear_index=(0, 0, 0, 0), aura_mask=0):
    """Six signed 16-bit attributes, four gear indexes and the aura set, low byte first."""
    return struct.pack("<6h4BI", *attr, *gear_index, aura_mask)


def key_seed(image):
    return (crc64(image) & 0x3FFFFFFF) + 1


def ci(k, n):
    """The 95% Wilson interval of k successes in n > 0 trials, each operation in the program's order."""
    p = k / n
    radicand = float(4 * n) * p * (1 - p) + Z2
    spread = Z * math.sqrt(radicand)
    centre = float(2 * n) * p + Z2
    denominator = (n + Z2) + (n + Z2)
    lo = 0.0 if k == 0 else (centre - spread) / denominator
    hi = 1.0 if k == n else (centre + spread) / denominator
    return lo, hi


class LevelSettings:
    def __init__(self, num_tests=1000, ci_test=0.0, start_level=0, reduce=(3, 10)):
        self.num_tests = num_tests
        self.ci_test = ci_test
        self.start_level = start_level
        self.battle = m.Settings(reduce[0], reduce[1], False)


def estimate(pc, npc, state, cfg):
    """One column: battles 1, 2, ... on the shared state. Returns (rate, weight, state)."""
    battles = wins = draws = 0
    while True:
        winner, _, state, _ = m.calc_battle(pc, npc, False, battles, state, cfg.battle)
        battles += 1
        if winner == 0:
            wins += 1
        elif winner == 2:
            draws += 1
        if cfg.ci_test == 0:
            if battles == cfg.num_tests:
                break
        else:
            lo, hi = ci(wins + draws // 2, battles)
            if cfg.ci_test > hi - lo or battles >= BATTLE_CAP:
                break
    decisive = battles - draws
    if decisive == 0:
        return 0.5, 0.0, state
    return wins / decisive, decisive / battles, state


def level_table(column, first, top):
    """Rows {level: [six rates, average]} from the first level up, and the last level. column(lv, j)
    gives the rate and the weight of kind j at level lv; the columns are asked for in order."""
    rows = {}
    last = top
    for lv in range(first, top + 1):
        rates = []
        total = 0.0
        weights = 0.0
        for j in range(6):
            rate, weight = column(lv, j)
            rates.append(rate)
            total += rate * weight
            weights += weight
        average = 0.5 if weights == 0 else total / weights
        rows[lv] = rates + [average]
        if average < 0.2:
            last = lv
            break
    return rows, last


def battle_columns(pc, bases, seed, cfg):
    """The columns of a build: every battle of the table in turn on the key's one state."""
    state = [seed]

    def column(lv, j):
        npc = m.prepare_npc(m.NonPlayer(KINDS[j], (lv + 300) * bases[j] // 300, 0, 0))
        rate, weight, state[0] = estimate(pc, npc, state[0], cfg)
        return rate, weight

    return column


def chain(p, t, e):
    """The transition probabilities, weighted costs and weighted payouts of threshold t."""
    P = [[0.0] * 3 for _ in range(3)]
    V = [[0.0] * 3 for _ in range(3)]
    Y = [[0.0] * 3 for _ in range(3)]
    for s in range(3):
        v = t - s
        for k in range(5):
            # The first k attempts fail (all four when k is 4), then attempt k + 1 succeeds.
            q = 1.0
            for i in range(min(k, 4)):
                q *= 1 - p(v - i)
            if k < 4:
                q *= p(v - k)
            d = 4 - s - k
            payouts = 0
            count = 0
            while d >= 1:
                payouts += (t + d) * (e + 50) + 400 * e
                count += 1
                d -= 3
            cost = 5 * (k + 1) + 10.25 * count
            n = -d
            P[s][n] += q
            V[s][n] += q * cost
            Y[s][n] += q * payouts
    return P, V, Y


def stationary(P):
    w0 = P[1][0] * P[2][1] + (P[2][0] * P[1][2] + P[1][0] * P[2][0])
    w1 = P[2][1] * P[0][2] + (P[2][0] * P[0][1] + P[2][1] * P[0][1])
    w2 = P[0][2] * P[1][0] + (P[0][1] * P[1][2] + P[1][2] * P[0][2])
    total = (w0 + w1) + w2
    return [w0 / total, w1 / total, w2 / total]


def profit(p, t, e):
    P, V, Y = chain(p, t, e)
    pi = stationary(P)
    cost = 0.0
    gain = 0.0
    for s in range(3):
        for n in range(3):
            cost += V[s][n] * pi[s]
    for s in range(3):
        for n in range(3):
            gain += Y[s][n] * pi[s]
    return gain * (100 / cost)


def best_threshold(rows, first, last, e):
    """(profit, threshold): the first threshold of the highest positive profit, or (0, 0)."""
    best = (0.0, 0)
    if last < first + 6:
        return best
    for t in range(first + 6, last + 1):
        value = profit(lambda x: rows[x][6], t, e)
        if value > best[0]:
            best = (value, t)
    return best


def printed(rows, first, last, best):
    out = [" " + "".join("%9s" % m.NPC_NAMES[k] for k in KINDS) + "    Average\n"]
    threshold = best[1]
    levels = range(threshold - 6, threshold + 1) if threshold > 0 else range(first, last + 1)
    for lv in levels:
        out.append("%02d:" % lv + "".join(" %7.3f%%" % (r * 100) for r in rows[lv]) + "\n")
    out.append("\n")
    if threshold > 0:
        out.append("Average Profit(100 AP): %.3f\nThreshold Level: %d\n" % best)
    else:
        out.append("No Profit\n")
    return "".join(out)


def evaluate(player, image, bases, rank, cfg):
    """The print-out, the score (profit, threshold) and the last level of the table of one build."""
    pc = m.prepare_pc(player)
    e = rank * rank
    top = 96 if e == 144 else 95
    rows, last = level_table(battle_columns(pc, bases, key_seed(image), cfg), cfg.start_level, top)
    best = best_threshold(rows, cfg.start_level, last, e)
    return printed(rows, cfg.start_level, last, best), best, last


def user(attr, level=60, power=300):
    """The user of the C++ cases: an MO with one aura slot, no gear, wish or amulet points."""
    p = m.Player()
    p.role = m.ROLE["MO"]
    p.level = level
    p.power = power
    p.auraSlots = 1
    p.attr = list(attr)
    p.gear = [m.Gear(0, 0, (100, 100, 100, 100)) for _ in range(4)]
    return p


# The cases of the C++ test: (name, attributes, base levels, rank number, settings).
CASES = [
    ("fixed count", (60, 40, 30, 30, 20, 6), (12, 11, 13, 8, 14, 1), 3, LevelSettings(20, 0.0, 0)),
    ("interval mode", (60, 40, 30, 30, 20, 6), (12, 11, 13, 8, 14, 1), 3, LevelSettings(1000, 0.3, 10)),
    ("from level 60", (60, 40, 30, 30, 20, 6), (11, 10, 12, 7, 13, 1), 3, LevelSettings(8, 0.0, 60)),
]


def main():
    m.init_pref_table()
    for name, attr, bases, rank, cfg in CASES:
        text, best, last = evaluate(user(attr), key_image(attr), bases, rank, cfg)
        head = "=== %s: profit %r, threshold %d, last level %d\n" % (name, best[0], best[1], last)
        sys.stdout.write(head + text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
