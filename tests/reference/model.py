#!/usr/bin/env python3
"""A second, independent model of the battle engine, written straight from the game's rules.

It prepares PC and NPC statistics, fights a battle with the same trace output as the program and
prints, for every scenario of a scenario file, exactly what tests/reference/battle_trace prints, so
that the two can be compared line by line.

Usage: python3 model.py SCENARIO_FILE   (prints the full trace of every scenario in the file)

Battle arithmetic is exact: every statistic, damage and heal is the value its formula has in
unbounded integers (Python's own), each integer quotient truncated toward zero (0 for a zero
divisor); each double expression is evaluated operation by operation in the written order, never
regrouped, with an integer operand converted to the nearest double, and the result truncated toward
zero to an integer of any size. Only the generator keeps its 32-bit state arithmetic; aura sets,
prefix keys and LIU build codes are bit fields.
"""

import sys


def tdiv(a, b):
    """a / b truncating toward zero, 0 for a zero divisor."""
    if b == 0:
        return 0
    q = abs(a) // abs(b)
    return -q if (a < 0) != (b < 0) else q


def tmod(a, b):
    """a % b with the sign of the dividend, 0 for a zero divisor."""
    if b == 0:
        return 0
    return a - b * tdiv(a, b)


def trunc(x):
    """A double truncated toward zero; a NaN or an infinity has no integer and stops the model."""
    if x != x or x in (float("inf"), -float("inf")):
        raise ArithmeticError("no integer for the double %r" % x)
    return int(x)


def chance(v):
    """A rating's chance in percent, v x 100 / (v + 99)."""
    return tdiv(v * 100, v + 99)


def fdiv(a, b):
    """An IEEE double quotient (x86 SSE: 0/0 gives the negative default NaN)."""
    a = float(a)
    b = float(b)
    if b == 0.0:
        if a != a or a == 0.0:
            return -float("nan")
        neg = (a < 0) != (str(b)[0] == "-")
        return -float("inf") if neg else float("inf")
    return a / b


def fmt_g17(x):
    if x != x:
        return "-nan"  # glibc prints the sign of the default NaN
    if x == float("inf"):
        return "inf"
    if x == -float("inf"):
        return "-inf"
    return "%.17g" % x


# ---------------------------------------------------------------------------------------------
# Tables

PC_NAMES = ["MO", "LIN", "AI", "MENG", "WEI", "YI", "MING", "MIN", "WU", "XI", "XIA"]
NPC_NAMES = ["MU", "ZHU", "DENG", "SHOU", "MU2", "ZHU2", "DENG2", "SHOU2", "YU2", "HAO2", "LIU"]
AURA_NAMES = ["SHI", "XIN", "FENG", "TIAO", "YA", "BI", "MO", "DUN", "XUE", "XIAO", "SHENG", "E",
              "SHANG", "SHEN", "CI", "REN", "RE", "DIAN", "WU", "ZHI", "FEI", "BO", "JU", "HONG",
              "JUE", "HOU", "DUNH", "ZI", "DI"]
AU = {name: 1 << i for i, name in enumerate(AURA_NAMES)}
PREF_NAMES = ["SHANG", "BO", "FEI", "HOU", "JU", "HONG", "DIAN", "CI", "JUE"]
PREF_AURA = [0x3000, 0x200040, 0x100020, 0x2008000, 0x410000, 0x800200, 0x20400, 0x4100, 0x1000080]
GEAR_NAMES = ["NONE", "SWORD", "BOW", "STAFF", "BLADE", "ASSBOW", "DAGGER", "WAND", "SHIELD",
              "CLAYMORE", "SPEAR", "GLOVES", "BRACELET", "VULTURE", "RING", "DEVOUR", "PLATE",
              "LEATHER", "CLOTH", "CLOAK", "THORN", "WOOD", "CAPE", "SCARF", "TIARA", "RIBBON"]
GEAR_SLOT = [-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3]
_MYST_TYPES = ["BLADE", "ASSBOW", "DAGGER", "WAND", "SHIELD", "CLAYMORE", "SPEAR", "BRACELET",
               "VULTURE", "RING", "DEVOUR", "CLOAK", "THORN", "WOOD", "CAPE", "TIARA", "RIBBON"]
MY = {name: 1 << i for i, name in enumerate(_MYST_TYPES)}
GEAR_MYSTERY = [MY.get(name, 0) for name in GEAR_NAMES]
AMUL_NAMES = ["STR", "AGI", "INT", "VIT", "SPR", "MND", "PATK", "MATK", "SPD", "REC", "HP", "SLD",
              "LCH", "RFL", "CRT", "SKL", "PDEF", "MDEF"]
AM = {name: i for i, name in enumerate(AMUL_NAMES)}
SKL_RATE = [(1, 1), (3, 1), (8, 1), (1, 1), (2, 1), (5, 2), (8, 1), (1, 1), (1, 1), (1, 1)]
CRT_RATE = [(1, 1), (1, 1), (0, 1), (3, 1), (2, 1), (2, 1), (0, 1), (3, 1), (4, 1), (0, 1)]
WISH_MAX = [100] * 5 + [200] * 4 + [100] * 5
STAT_FORM = 0x20000000
AURA_FILTER = AU["DI"]  # the default filter; the driver never changes it

ROLE = {name: 20 + i for i, name in enumerate(PC_NAMES)}
MU, ZHU, DENG, SHOU, MU2, ZHU2, DENG2, SHOU2, YU2, HAO2, LIU = range(11)

FIELDS = ["role", "level", "hp", "maxHp", "hpRecoverPct", "hpRecoverAdd", "hpHealCut", "patk",
          "patkAdd", "patkPct", "matk", "matkAdd", "matkPct", "aatk", "speed", "speedAdd",
          "speedCutPct", "timing", "pbrcPct", "pbrcAdd", "mbrcPct", "mbrcAdd", "skl", "sklPct",
          "crt", "crtPct", "crtBrcPct", "lifeSteal", "pdef", "pdefAdd", "mdef", "mdefAdd", "pdr",
          "mdr", "shield", "maxShield", "shieldRecoverPct", "shieldRecoverAdd", "shieldHealCut",
          "reflect", "auras", "mysteryGears", "roleState", "houStack"]
assert len(FIELDS) == 44


class BStat:
    __slots__ = FIELDS + ["wish", "amulet", "hpWishUsed", "shieldWishUsed", "firstHitDone", "alias"]

    def __init__(self):
        for f in FIELDS:
            setattr(self, f, 0)
        self.wish = [0] * 14
        self.amulet = [0] * 18
        self.hpWishUsed = False
        self.shieldWishUsed = False
        self.firstHitDone = False
        self.alias = ""

    def copy(self):
        c = BStat()
        for f in FIELDS:
            setattr(c, f, getattr(self, f))
        c.wish = list(self.wish)
        c.amulet = list(self.amulet)
        c.hpWishUsed = self.hpWishUsed
        c.shieldWishUsed = self.shieldWishUsed
        c.firstHitDone = self.firstHitDone
        c.alias = self.alias
        return c

    def has(self, aura):
        return (self.auras & AU[aura]) != 0

    def myst(self, gear):
        return (self.mysteryGears & MY[gear]) != 0


class Gear:
    def __init__(self, type_=0, level=0, pct=(0, 0, 0, 0), mystery=False):
        self.type = type_
        self.level = level
        self.pct = list(pct)
        self.mystery = mystery


class Player:
    def __init__(self):
        self.role = 20
        self.level = 0
        self.power = 0
        self.auraSlots = 1
        self.attrBonus = 0
        self.growth = 0
        self.attr = [1] * 6
        self.auraMask = 0
        self.gear = [Gear() for _ in range(4)]
        self.wish = [0] * 14
        self.amulet = [0] * 18
        self.alias = ""
        self.fixedStat = None


class NonPlayer:
    def __init__(self, type_=0, level=1, prefixCount=0, prefix=0):
        self.type = type_
        self.level = level
        self.prefixCount = prefixCount
        self.prefix = prefix


# ---------------------------------------------------------------------------------------------
# Generator and prefix combinations


def wrap32(x):
    """An integer wrapped to signed 32 bits: the generator's state arithmetic."""
    return ((x + 2**31) & 0xFFFFFFFF) - 2**31


def minstd_step(s):
    """One step of the minimal-standard generator in Schrage's form; returns the new state (the state
    is never negative)."""
    q, r = divmod(s, 44488)
    t = wrap32(wrap32(48271 * r) - wrap32(3399 * q))
    if t < 0:
        t = wrap32(t + 2147483647)
    return t


class Rng:
    def __init__(self, state):
        self.state = state

    def draw(self):
        self.state = minstd_step(self.state)
        return self.state


PREF_COUNT = [[0] * 5 for _ in range(512)]
PREF_TABLE = [[[] for _ in range(5)] for _ in range(512)]


def init_pref_table():
    for mask in range(512):
        m = bin(mask).count("1")
        a = 0
        for i in range(9):
            if mask & (1 << i):
                a |= PREF_AURA[i]
        if m <= 4:
            for s in range(mask + 1):
                if s & mask == s:
                    PREF_TABLE[s][m].append(a)
        if m >= 1:
            for j in range(min(m, 5)):
                PREF_TABLE[mask][j] = [a]
    for s in range(512):
        for n in range(5):
            PREF_COUNT[s][n] = len(PREF_TABLE[s][n])


init_pref_table()

# ---------------------------------------------------------------------------------------------
# PC statistics

# Gear effects by type: for each percentage one effect. ("flat", amount, field) adds trunc(q x A)
# to a field; ("pct", amount, base) adds a percent of a base value to that base's bonus; "devour2"
# and "devour3" are DEVOUR's two special effects. Amounts are functions of the gear level: an int
# result is an integer product, a float one a double expression.
_I = lambda k: (lambda L: k * L)  # noqa: E731  integer product kL
_D = lambda d, c: (lambda L: float(L) / d + c)  # noqa: E731  L/d + c in double
_F = lambda k: (lambda L: k * L)  # noqa: E731  k x L in double (k a double)


def _fl(a, f):
    return ("flat", a, f)


def _pc(a, b):
    return ("pct", a, b)


GEAR_EFFECTS = {
    "SWORD": [_fl(_I(10), "patkAdd"), _fl(_I(10), "matkAdd"), _fl(_I(1), "pbrcAdd"), _fl(_D(15, 10), "lifeSteal")],
    "BOW": [_fl(_I(10), "patkAdd"), _fl(_I(10), "matkAdd"), _fl(_I(2), "speedAdd"), _fl(_D(15, 10), "lifeSteal")],
    "STAFF": [_fl(_I(10), "patkAdd"), _fl(_I(10), "matkAdd"), _fl(_D(20, 5), "mbrcPct"), _fl(_D(15, 10), "lifeSteal")],
    "BLADE": [_pc(_D(5, 20), "P0"), _pc(_D(5, 20), "S0"), _fl(_D(20, 10), "crtBrcPct"), _fl(_D(20, 10), "pbrcPct")],
    "ASSBOW": [_pc(_D(5, 30), "P0"), _fl(_D(20, 10), "crtBrcPct"), _fl(_D(20, 10), "pbrcPct"), _fl(_I(1), "pbrcAdd")],
    "DAGGER": [_pc(_D(5, 0), "P0"), _pc(_D(5, 0), "M0"), _fl(_I(4), "speedAdd"), _pc(_D(5, 25), "S0")],
    "WAND": [_pc(_D(5, 0), "M0"), _pc(_D(5, 0), "M0"), _pc(_D(5, 0), "M0"), _fl(_D(20, 0), "mbrcPct")],
    "SHIELD": [_fl(_D(15, 10), "lifeSteal"), _fl(_D(15, 0), "reflect"), _fl(_I(1), "pdefAdd"), _fl(_I(1), "mdefAdd")],
    "CLAYMORE": [_fl(_I(20), "patkAdd"), _fl(_I(20), "patkAdd"), _pc(_D(5, 30), "P0"), _fl(_D(20, 1), "crtBrcPct")],
    "SPEAR": [_pc(_D(5, 50), "P0"), _fl(_D(20, 10), "pbrcPct"), _fl(_I(2), "mbrcAdd"), _fl(_D(15, 10), "lifeSteal")],
    "GLOVES": [_fl(_I(10), "patkAdd"), _fl(_I(10), "matkAdd"), _fl(_I(2), "speedAdd"), _fl(_I(10), "HF")],
    "BRACELET": [_pc(_D(5, 1), "M0"), _fl(_D(20, 1), "mbrcPct"), _fl(_I(20), "ZF"), _fl(_I(1), "mdefAdd")],
    "VULTURE": [_fl(_D(15, 1), "lifeSteal"), _fl(_D(15, 1), "lifeSteal"), _fl(_D(15, 1), "lifeSteal"), _fl(_I(2), "speedAdd")],
    "RING": [_fl(_F(0.5), "pbrcAdd"), _fl(_F(0.5), "mbrcAdd"), _fl(_F(0.8), "crt"), _fl(_F(0.8), "skl")],
    "DEVOUR": [_fl(_F(0.5), "mbrcAdd"), _fl(_F(0.8), "skl"), ("devour2",), ("devour3",)],
    "PLATE": [_fl(_I(20), "HF"), _fl(_I(1), "pdefAdd"), _fl(_I(1), "mdefAdd"), _fl(_I(10), "hpRecoverAdd")],
    "LEATHER": [_fl(_I(25), "HF"), _fl(_I(2), "pdr"), _fl(_I(2), "mdr"), _fl(_I(6), "hpRecoverAdd")],
    "CLOTH": [_fl(_I(25), "HF"), _fl(_I(2), "pdr"), _fl(_I(2), "mdr"), _fl(_I(6), "hpRecoverAdd")],
    "CLOAK": [_fl(_I(10), "HF"), _fl(_I(60), "shieldRecoverAdd"), _pc(_D(5, 25), "Z0"), _fl(_I(50), "ZF")],
    "THORN": [_pc(_D(5, 20), "H0"), _fl(_I(1), "pdefAdd"), _fl(_I(1), "mdefAdd"), _fl(_D(15, 10), "reflect")],
    "WOOD": [_pc(_D(5, 50), "H0"), _fl(_I(5), "pdr"), _fl(_I(5), "mdr"), _fl(_I(20), "hpRecoverAdd")],
    "CAPE": [_pc(_D(5, 50), "Z0"), _fl(_I(100), "ZF"), _fl(_I(1), "mdefAdd"), _fl(_I(5), "mdr")],
    "SCARF": [_fl(_I(10), "HF"), _fl(_I(2), "pdr"), _fl(_I(2), "mdr"), _fl(_I(4), "hpRecoverAdd")],
    "TIARA": [_fl(_I(5), "HF"), _pc(_D(5, 0), "Z0"), _fl(_I(20), "ZF"), _fl(_I(2), "pdr")],
    "RIBBON": [_fl(_I(10), "HF"), _fl(_I(10), "ZF"), _fl(_I(5), "hpRecoverAdd"), _fl(_D(30, 0), "shieldRecoverPct")],
}


def prepare_pc(player):
    if player.fixedStat is not None:
        return player.fixedStat.copy()
    st = BStat()
    am = player.amulet
    STR = player.attr[0] + am[0]
    AGI = player.attr[1] + am[1]
    INT = player.attr[2] + am[2]
    VIT = player.attr[3] + am[3]
    SPR = player.attr[4] + am[4]
    MND = player.attr[5] + am[5]
    VM = VIT + MND
    P = player.power
    wish = player.wish
    st.role = player.role
    st.level = player.level

    f = 35
    if P >= 300 and VM >= 200:
        f += 7
    if P >= 600 and VM >= 500:
        f += 10
    if P >= 800 and VM >= 1000:
        f += 17
    H0 = VM * f
    st.hpRecoverPct = (2 if (P >= 200 and STR >= 200) else 0) + (3 if (P >= 500 and STR >= 500) else 0)
    if P < 50:
        f = 10
    else:
        f = 13
    if P >= 200 and STR >= 200:
        f = 17
    if P >= 500 and STR >= 500:
        f = 23
    if P >= 700 and STR >= 800:
        f += 10
    P0 = STR * f
    st.patkAdd = 5 * wish[5]
    f = 10
    if P >= 200 and INT >= 200:
        f += 4
    if P >= 500 and INT >= 500:
        f += 6
    if P >= 700 and INT >= 800:
        f += 10
    M0 = INT * f
    st.matkAdd = 5 * wish[6]
    st.aatk = 10 * AGI if P >= 1000 else 0
    S0 = 3 * AGI
    st.speedAdd = wish[9] + (tdiv(AGI, 2) if P >= 1000 else 0)
    st.pbrcPct = 20 if (P >= 900 and STR >= 1500) else 0
    st.pbrcAdd = wish[10] + (STR if P >= 100 else 0)
    st.mbrcPct = 20 if (P >= 900 and INT >= 1500) else 0
    st.mbrcAdd = wish[11] + (INT if P >= 100 else 0)
    st.skl = INT
    st.crt = AGI + (tdiv(AGI, 10) if P >= 1000 else 0)
    h = tdiv(SPR, 2)

    def defence(X):
        if P >= 900 and VM >= 1500:
            return 4 * X + 2 * h
        if P >= 400:
            return 2 * X + 2 * h
        return X + h

    st.pdef = defence(VIT)
    st.mdef = defence(MND)
    st.pdefAdd = wish[12]
    st.mdefAdd = wish[13]
    f = 65
    if P >= 300 and SPR >= 200:
        f += 13
    if P >= 600 and SPR >= 500:
        f += 21
    if P >= 800 and SPR >= 1000:
        f += 32
    Z0 = SPR * f
    st.shieldRecoverPct = (2 if (P >= 200 and INT >= 200) else 0) + (3 if (P >= 500 and INT >= 500) else 0)
    st.auras = player.auraMask
    st.mysteryGears = 0
    st.roleState = 3 if player.role == ROLE["MIN"] else (player.growth if player.role == ROLE["WU"] else 0)
    st.houStack = 0
    st.wish = list(player.wish)
    st.amulet = list(player.amulet)

    sums = {"HF": 12 * wish[7], "ZF": 20 * wish[8]}
    bonus = {"H0": 0, "P0": 0, "M0": 0, "S0": 0, "Z0": 0}
    base = {"H0": H0, "P0": P0, "M0": M0, "S0": S0, "Z0": Z0}
    for g in player.gear:
        if g.type <= 0 or g.type > 25:
            continue
        L = g.level
        for k, eff in enumerate(GEAR_EFFECTS[GEAR_NAMES[g.type]]):
            q = g.pct[k] / 100.0
            if eff[0] == "flat":
                add = trunc(q * float(eff[1](L)))
                if eff[2] in sums:
                    sums[eff[2]] += add
                else:
                    setattr(st, eff[2], getattr(st, eff[2]) + add)
            elif eff[0] == "pct":
                r = trunc(q * float(eff[1](L)))
                bonus[eff[2]] += trunc(float(base[eff[2]]) * (r / 100.0))
            elif eff[0] == "devour2":
                a = trunc(0.08 * L)
                b = trunc(q * a)
                sums["HF"] += b * STR
            else:  # devour3
                a = trunc(0.07 * L)
                r = trunc(q * a)
                bonus["H0"] += trunc(float(H0) * (r / 100.0))
        if g.mystery:
            st.mysteryGears |= GEAR_MYSTERY[g.type]

    st.maxHp = H0 + sums["HF"] + bonus["H0"]
    if player.role == ROLE["XI"]:
        st.maxHp += player.growth
    st.patk = P0 + bonus["P0"]
    st.matk = M0 + bonus["M0"]
    st.speed = S0 + bonus["S0"]
    st.sklPct = chance(st.skl)
    st.crtPct = chance(st.crt)
    st.maxShield = Z0 + bonus["Z0"] + sums["ZF"]
    if player.role == ROLE["XIA"]:
        st.maxShield += player.growth
    st.hp = st.maxHp
    st.shield = st.maxShield
    st.speedCutPct = 0
    st.timing = st.speedAdd + st.speed
    st.alias = player.alias
    return st


# ---------------------------------------------------------------------------------------------
# NPC statistics

# Per type MU..HAO2: maxHp, maxShield, hpRecoverPct, shieldRecoverPct, patk, matk, speed, pbrcPct,
# pbrcAdd, mbrcPct, mbrcAdd, crtBrcPct, lifeSteal, pdef, mdef, reflect as functions of the level.
def _npc_rows():
    def k(n):
        return lambda L: n * L

    def kd(n, d):
        return lambda L: tdiv(n * L, d)

    def c(v):
        return lambda L: v

    cols = ["maxHp", "maxShield", "hpRecoverPct", "shieldRecoverPct", "patk", "matk", "speed",
            "pbrcPct", "pbrcAdd", "mbrcPct", "mbrcAdd", "crtBrcPct", "lifeSteal", "pdef", "mdef",
            "reflect"]
    rows = [
        # MU
        [k(200), k(30), c(5), c(0), k(12), k(2), kd(5, 2), c(30), k(1), c(0), c(0), c(10), c(0), kd(5, 2), k(3), c(0)],
        # ZHU
        [k(50), c(0), c(0), c(0), k(2), k(8), k(8), c(0), c(0), c(50), k(1), c(10), c(50), k(1), k(1), c(0)],
        # DENG
        [c(1), k(500), c(0), c(5), c(1), c(1), kd(27, 10), c(0), c(0), c(30), k(1), c(0), c(0), k(1), k(1), c(0)],
        # SHOU
        [k(300), c(0), c(5), c(0), k(33), c(1), k(1), c(20), k(3), c(0), c(0), c(20), c(0), k(5), k(3), c(40)],
        # MU2
        [k(600), k(600), c(0), c(0), k(30), k(30), k(3), c(50), k(2), c(50), k(2), c(0), c(0), k(5), k(5), c(0)],
        # ZHU2
        [k(10), k(400), c(0), c(0), c(0), k(40), k(9), c(0), c(0), c(50), k(3), c(0), c(0), k(4), k(4), c(0)],
        # DENG2
        [c(1), k(900), c(0), c(0), c(1), c(1), k(3), c(0), c(0), c(50), k(3), c(0), c(0), k(5), k(5), c(0)],
        # SHOU2
        [k(600), c(0), c(0), c(0), k(80), c(1), k(1), c(50), k(3), c(0), c(0), c(30), c(0), k(8), k(8), c(30)],
        # YU2
        [k(400), c(0), c(0), c(0), k(30), c(0), k(8), c(80), k(2), c(0), c(0), c(0), c(0), k(4), k(4), c(0)],
        # HAO2
        [k(900), c(0), c(0), c(0), k(30), c(1), k(1), c(50), k(2), c(50), k(2), c(0), c(0), k(6), k(6), c(80)],
    ]
    return cols, rows


NPC_COLS, NPC_ROWS = _npc_rows()
NPC_FIXED_AURAS = {MU2: 0x1004b000, ZHU2: 0x10053200, DENG2: 0x1000b080, SHOU2: 0x1000f000,
                   YU2: 0x10053200, HAO2: 0x10007400}


def prepare_npc(npc, st=None):
    if st is None:
        st = BStat()
    L = npc.level
    t = npc.type
    for f in NPC_COLS:
        setattr(st, f, 0)
    st.skl = 0
    st.crt = 0
    if t == LIU:
        st.auras = npc.prefix
    else:
        for f, fn in zip(NPC_COLS, NPC_ROWS[t]):
            setattr(st, f, fn(L))
        n, d = SKL_RATE[t]
        st.skl = tdiv(L * n, d)
        n, d = CRT_RATE[t]
        st.crt = tdiv(L * n, d)
        if t <= SHOU:
            st.auras = npc.prefix * 5 + npc.prefixCount
        else:
            st.auras = NPC_FIXED_AURAS[t]
    st.role = t
    st.level = L
    st.hp = st.maxHp
    st.shield = st.maxShield
    st.timing = st.speed
    st.sklPct = chance(st.skl)
    st.crtPct = chance(st.crt)
    for f in ["hpRecoverAdd", "hpHealCut", "patkAdd", "matkAdd", "aatk", "speedAdd", "speedCutPct",
              "pdefAdd", "mdefAdd", "pdr", "mdr", "shieldRecoverAdd", "shieldHealCut", "mysteryGears",
              "roleState", "houStack"]:
        setattr(st, f, 0)
    st.wish = [0] * 14
    st.amulet = [0] * 18
    return st


def prepare_liu(st, rng):
    L = st.level
    code = st.auras
    st.auras = 0

    def field(shift, bits):
        return (code >> shift) & ((1 << bits) - 1)

    def known(shift, bits, n):
        v = field(shift, bits)
        if v == (1 << bits) - 1:
            v = tmod(rng.draw(), n)
        return v

    f1 = known(0, 2, 3)
    P = known(24, 3, 5) + 28
    M = known(27, 3, 5) + 28
    if f1 == 0:
        st.patk = 3 * P * L
        st.matk = tdiv(M * L + 9, 10)
        st.auras |= AU["FEI"]
    else:
        st.matk = 3 * M * L
        st.patk = tdiv(P * L + 9, 10)
        st.auras |= AU["BO"] if f1 == 1 else (AU["FEI"] | AU["BO"])
    f2 = known(2, 2, 3)
    st.pbrcAdd = st.mbrcAdd = 2 * L
    if f2 == 0:
        st.pbrcPct = st.mbrcPct = 20
        st.skl = 4 * L
        st.crt = L
        st.auras |= AU["HONG"]
    elif f2 == 1:
        st.pbrcPct = st.mbrcPct = 20
        st.skl = L
        st.crt = 4 * L
        st.auras |= AU["HONG"]
    else:
        st.pbrcPct = st.mbrcPct = 70
        st.skl = L
        st.crt = L
        st.crtBrcPct = 30
        st.auras |= AU["BI"] | AU["MO"]
    f3 = known(4, 2, 3)
    if f3 == 0:
        st.lifeSteal = 10
        st.speed = 6 * L
        st.auras |= AU["XIAO"] | AU["RE"] | AU["JU"]
    elif f3 == 1:
        st.lifeSteal = 60
        st.speed = L
        st.auras |= AU["HOU"]
    else:
        st.lifeSteal = 10
        st.speed = L
        st.aatk = tdiv(st.patk + 4, 5) + tdiv(st.matk + 4, 5)
    f4 = known(6, 2, 3)
    H = known(12, 6, 41) + 280
    S = known(18, 6, 41) + 280
    if f4 == 0:
        st.maxHp = H * L
        st.maxShield = S * L
        st.hpRecoverPct = st.shieldRecoverPct = 10
        st.auras |= AU["DIAN"]
    elif f4 == 1:
        st.maxHp = 3 * H * L
        st.maxShield = tdiv(S * L + 9, 10)
        st.hpRecoverPct = st.shieldRecoverPct = 0
        st.auras |= AU["SHENG"] | AU["REN"]
    else:
        st.maxShield = 6 * S * L
        st.maxHp = tdiv(H * L + 9, 10)
        st.hpRecoverPct = st.shieldRecoverPct = 0
        st.auras |= AU["DUN"] | AU["ZHI"]
    st.hp = st.maxHp
    st.shield = st.maxShield
    f5 = known(8, 2, 3)
    if f5 == 0:
        st.pdef = 6 * L
        st.mdef = 2 * L
        st.reflect = 10
    elif f5 == 1:
        st.pdef = 2 * L
        st.mdef = 6 * L
        st.reflect = 10
    else:
        st.pdef = st.mdef = 2 * L
        st.reflect = 40
        st.auras |= AU["CI"]
    f6 = known(10, 2, 3)
    st.auras |= [AU["SHANG"] | AU["SHEN"], AU["WU"] | AU["DUNH"], AU["E"] | AU["JUE"]][f6]


# ---------------------------------------------------------------------------------------------
# Displays


def show_state(st, out):
    def aura_list(mask):
        return "".join(" " + AURA_NAMES[i] for i in range(29) if mask & (1 << i))

    def dr(x):
        if x < 0:
            return -30
        return min(tdiv(x, 10), 9999)

    out.append("Role                   : %s\n" % role_name(st.role))
    out.append("Level                  : %d\n" % st.level)
    out.append("Max HP                 : %d\n" % st.maxHp)
    out.append("HP Recover             : %d%%+%d\n" % (st.hpRecoverPct, st.hpRecoverAdd))
    out.append("Physical Attack        : %d+%d\n" % (st.patk, st.patkAdd))
    out.append("Magical Attack         : %d+%d\n" % (st.matk, st.matkAdd))
    out.append("Absolute Attack        : %d\n" % st.aatk)
    out.append("Attack Speed           : %d+%d\n" % (st.speed, st.speedAdd))
    out.append("Physical Breach        : %d%%+%d\n" % (st.pbrcPct, st.pbrcAdd))
    out.append("Magical Breach         : %d%%+%d\n" % (st.mbrcPct, st.mbrcAdd))
    out.append("Skill Rate             : %d(%d%%)\n" % (st.skl, st.sklPct))
    out.append("Critical Rate          : %d(%d%%)\n" % (st.crt, st.crtPct))
    out.append("Critical Breach        : %d%%\n" % st.crtBrcPct)
    out.append("Life Steal             : %d%%\n" % st.lifeSteal)
    out.append("Physical Defence       : %d+%d(%d%%)\n" % (st.pdef, st.pdefAdd, dr(st.pdef + st.pdefAdd)))
    out.append("Magical Defence        : %d+%d(%d%%)\n" % (st.mdef, st.mdefAdd, dr(st.mdef + st.mdefAdd)))
    out.append("Physical Damage Reduce : %d\n" % st.pdr)
    out.append("Magical Damage Reduce  : %d\n" % st.mdr)
    out.append("Max Shield             : %d\n" % st.maxShield)
    out.append("Shield Recover         : %d%%+%d\n" % (st.shieldRecoverPct, st.shieldRecoverAdd))
    out.append("Damage Reflection      : %d%%\n" % st.reflect)
    out.append("Aura Skill Set         :%s\n" % aura_list(st.auras))
    out.append("Aura Filter            :%s\n" % aura_list(AURA_FILTER))
    out.append("Wish Points            :%s\n" % "".join(" %d" % v for v in st.wish))
    out.append("Amulet Points          :%s\n" % "".join(
        " %s+%d%s" % (AMUL_NAMES[i], st.amulet[i], "%" if i >= 6 else "") for i in range(18) if st.amulet[i]))


def role_name(role):
    return PC_NAMES[role - 20] if role >= 20 else NPC_NAMES[role]


def show_role(st):
    if st.role >= 20:
        s = PC_NAMES[st.role - 20]
        if st.alias:
            s += "_" + st.alias
        for i in range(29):
            if st.auras & (1 << i):
                s += "_" + AURA_NAMES[i]
    else:
        s = NPC_NAMES[st.role]
        if st.role <= SHOU:
            for i in range(9):
                if st.auras & PREF_AURA[i]:
                    s += "_" + PREF_NAMES[i]
    return s + (" Lv.?" if st.level == -1 else " Lv.%d" % st.level)


def show_round(crit, skill, p, m, a, hpLoss, shieldLoss, hpGain, shieldGain):
    items = []
    if crit:
        items.append("CRT")
    if skill:
        items.append("SKL")
    for v, fmt in ((p, "P:%d"), (m, "M:%d"), (a, "A:%d"), (hpLoss, "H-%d"), (hpGain, "H+%d"),
                   (shieldLoss, "S-%d"), (shieldGain, "S+%d")):
        if v > 0:
            items.append(fmt % v)
    return " ".join(items)


# ---------------------------------------------------------------------------------------------
# Battle


class Settings:
    def __init__(self, reduceA=3, reduceB=10, debug=False):
        self.reduceRateA = reduceA
        self.reduceRateB = reduceB
        self.debug = debug


# Counts of rare rule paths, for checking what a scenario mix reaches (compare.py --coverage).
COVERAGE = None


def _c(key):
    if COVERAGE is not None:
        COVERAGE[key] = COVERAGE.get(key, 0) + 1


def rev_mul(a, x):
    """The largest multiplier b whose truncated product trunc(b x x) does not exceed a: counted up
    from trunc(a / x) as long as the product stays at most a."""
    b = trunc(a / x)
    while trunc(b * x) <= a:
        b += 1
    return b - 1


def eff_speed(st):
    """The side's timer refill: its attack speed after its cut."""
    return trunc((1 - st.speedCutPct / 100.0) * (st.speed + st.speedAdd))


def is_npc(st):
    return st.role < 20


def is_stat(st):
    return (st.auras & STAT_FORM) != 0


def set_up_side(X, O, Rs, Rc):
    """Turns X's prepared statistics into battle statistics against O; returns X's blade bonus."""
    # a. mutual skill and critical reduction
    if Rs >= X.skl:
        X.skl = 0
        X.sklPct = 0
    else:
        X.skl -= Rs
        X.sklPct = chance(X.skl)
    if Rc >= X.crt:
        X.crt = 0
        X.crtPct = 0
    else:
        X.crt -= Rc
        X.crtPct = chance(X.crt)
    # b.
    X.patkPct = X.amulet[AM["PATK"]]
    X.matkPct = X.amulet[AM["MATK"]]
    # c.
    blade = tdiv(X.patk + X.patkAdd, 2) if X.myst("BLADE") else 0
    # d.
    if X.myst("SHIELD"):
        O.hpHealCut += 40
        O.shieldHealCut += 40
    # e.
    if X.myst("CLAYMORE"):
        X.crtPct = 100
    stat = is_stat(X)
    # f. TIAO
    if X.has("TIAO") and X.level < O.level:
        d = O.level - X.level
        if is_npc(O) and d > 100:
            _c("TIAO capped against an NPC")
            a, b = 2000, 200
        else:
            a, b = 20 * d, 2 * d
        X.patkAdd += a
        X.matkAdd += a
        if stat and X.has("BI"):
            _c("TIAO on a STAT record with BI")
            X.pbrcAdd = trunc((rev_mul(X.pbrcAdd, 1.15) + b) * 1.15)
        else:
            X.pbrcAdd += b
        if stat and X.has("MO"):
            X.mbrcAdd = trunc((rev_mul(X.mbrcAdd, 1.15) + b) * 1.15)
        else:
            X.mbrcAdd += b
    # g. YA
    if X.has("YA") and X.level > O.level:
        d = X.level - O.level
        m = 300 if (is_npc(O) and d > 100) else 3 * d
        _c("YA on a STAT record" if stat else "YA")
        if not stat:
            X.speedAdd += m
            X.pdefAdd += m
            X.mdefAdd += m
        else:
            if X.has("JU"):
                X.speedAdd = trunc((rev_mul(X.speedAdd, 1.3) + m) * 1.3)
            else:
                X.speedAdd += m
            for fld in ("pdefAdd", "mdefAdd"):
                v = getattr(X, fld)
                if X.has("DIAN"):
                    v = rev_mul(v, 1.3)
                if X.role == ROLE["MING"]:
                    _c("YA on a STAT MING")
                    v = trunc((rev_mul(v, 0.3) + m) * 0.3)
                else:
                    v += m
                if X.has("DIAN"):
                    v = trunc(v * 1.3)
                setattr(X, fld, v)
    # h.
    if X.has("XUE"):
        X.hpHealCut -= 10
    if X.has("SHANG"):
        O.hpHealCut += 75
    if X.has("SHEN"):
        O.shieldHealCut += 75
    # i.
    if X.role == ROLE["WEI"]:
        X.sklPct += 10
    elif X.role == ROLE["WU"]:
        X.patkPct += 30
        X.matkPct += 30
        X.speedCutPct -= 30
    elif X.role == ROLE["XIA"]:
        X.mbrcAdd += trunc((O.pdef + O.pdefAdd) * 0.35)
    # j.
    am = X.amulet
    X.hpHealCut -= am[AM["REC"]]
    X.shieldHealCut -= am[AM["REC"]]
    X.speedCutPct -= am[AM["SPD"]]
    X.crtPct += am[AM["CRT"]]
    X.sklPct += am[AM["SKL"]]
    X.crtPct = min(X.crtPct, 100)
    X.sklPct = min(X.sklPct, 100)
    # k.
    hp_factor = 1.0
    sld_factor = 1.0
    if not stat:
        hpp = 0
        sldp = 0
        if X.myst("CLOAK"):
            sldp = 50
        if X.myst("THORN"):
            X.reflect += 30
        if X.has("SHI"):
            v = trunc((2 * X.level) * (1 + 0.05 * X.wish[2]))
            X.pdr += v
            X.mdr += v
        if X.has("XIN"):
            v = trunc((10 * X.level) * (1 + 0.05 * X.wish[3]))
            X.maxHp += v
            X.maxShield += v
        if X.has("FENG"):
            v = trunc((5 * X.level) * (1 + 0.05 * X.wish[4]))
            X.patkAdd += v
            X.matkAdd += v
        if X.has("BI"):
            X.pbrcPct = trunc(X.pbrcPct * 1.15)
            X.pbrcAdd = trunc(X.pbrcAdd * 1.15)
        if X.has("MO"):
            X.mbrcPct = trunc(X.mbrcPct * 1.15)
            X.mbrcAdd = trunc(X.mbrcAdd * 1.15)
        if X.has("XUE"):
            X.lifeSteal += 10
        if X.has("CI"):
            X.reflect += 20
            X.pdef += tdiv(X.pdef, 10)
            X.mdef += tdiv(X.mdef, 10)
        if X.has("JU"):
            X.speed = trunc(X.speed * 1.3)
            X.speedAdd = trunc(X.speedAdd * 1.3)
        r = X.role
        if r == ROLE["MO"]:
            sldp += 35
            X.maxShield += trunc(X.matk * 1.8)
        elif r == ROLE["LIN"]:
            hpp = 30
        elif r == ROLE["AI"]:
            X.lifeSteal += 15
        elif r == ROLE["MENG"]:
            sldp += 45 if X.myst("TIARA") else 30
        elif r == ROLE["YI"]:
            hpp = 20
        elif r == ROLE["MING"]:
            hpp = 90
            X.pdef = trunc(X.pdef * 0.3)
            X.pdefAdd = trunc(X.pdefAdd * 0.3)
            X.mdef = trunc(X.mdef * 0.3)
            X.mdefAdd = trunc(X.mdefAdd * 0.3)
        elif r == ROLE["WU"]:
            hpp = 30
            sldp += 30
            X.pdef = trunc(X.pdef * 1.15)
            X.mdef = trunc(X.mdef * 1.15)
        elif r == ROLE["XI"]:
            hpp = 10
        if X.has("DIAN"):
            X.pdef = trunc(X.pdef * 1.3)
            X.pdefAdd = trunc(X.pdefAdd * 1.3)
            X.mdef = trunc(X.mdef * 1.3)
            X.mdefAdd = trunc(X.mdefAdd * 1.3)
        X.lifeSteal += am[AM["LCH"]]
        X.reflect += am[AM["RFL"]]
        hp_factor = 1 + (hpp + am[AM["HP"]]) / 100.0
        sld_factor = 1 + (sldp + am[AM["SLD"]]) / 100.0
    # l. XIA
    if X.role == ROLE["XIA"]:
        if X.matk + X.matkAdd > O.matk + O.matkAdd:
            X.matk = trunc(X.matk * 1.3)
            X.matkAdd = trunc(X.matkAdd * 1.3)
        else:
            X.speed = trunc(X.speed * 1.3)
            X.speedAdd = trunc(X.speedAdd * 1.3)
    # m.
    X.hpWishUsed = False
    X.shieldWishUsed = False
    X.firstHitDone = False
    X.maxHp = trunc(hp_factor * X.maxHp)
    X.hp = X.maxHp
    X.maxShield = trunc(sld_factor * X.maxShield)
    X.shield = X.maxShield
    X.timing = eff_speed(X)
    return blade


def steal(side, hd, sd):
    """The heals of a side's life steal from the HP damage and shield damage it dealt in an action."""
    L = side.lifeSteal
    heal = tdiv(hd * L, 100)
    if side.myst("VULTURE"):
        heal += tdiv(L * sd, 625)
    return heal, tdiv(L * sd, 125)


class Action:
    """The record of one action: per side P, M, A, HP damage, HP heal, shield damage, shield heal."""

    def __init__(self):
        self.P = [0, 0]
        self.M = [0, 0]
        self.A = [0, 0]
        self.hd = [0, 0]
        self.heal = [0, 0]
        self.sd = [0, 0]
        self.sheal = [0, 0]
        self.skill = False
        self.crit = False
        self.mcrit = False
        self.E = False
        self.minType = 0
        self.MR = 0
        self.PR = 0


class Battle:
    def __init__(self, first, second, show, auraIndex, seed, settings):
        self.sides = [first.copy(), second.copy()]
        self.show = show
        self.auraIndex = auraIndex
        self.rng = Rng(seed)
        self.cfg = settings
        self.out = []
        self.blade = [0, 0]
        self.count = [0, 0]
        self.N = 0

    def emit(self, text):
        self.out.append(text)

    # -- set-up --------------------------------------------------------------------------------
    def resolve(self):
        for i in (0, 1):
            s = self.sides[i]
            if 0 <= s.role <= 3:
                k = s.auras
                S, n_ = tdiv(k, 5), tmod(k, 5)
                n = PREF_COUNT[S][n_]
                s.auras = PREF_TABLE[S][n_][tmod(self.auraIndex, n)]
                if i == 0:
                    self.auraIndex = tdiv(self.auraIndex, n)
            elif s.role == LIU:
                prepare_liu(s, self.rng)

    def set_up(self):
        s0, s1 = self.sides
        A, B = self.cfg.reduceRateA, self.cfg.reduceRateB
        Rs = tdiv((s0.skl + s1.skl) * A + tdiv(B, 2), B)
        Rc = tdiv((s0.crt + s1.crt) * A + tdiv(B, 2), B)
        self.blade[0] = set_up_side(s0, s1, Rs, Rc)
        self.blade[1] = set_up_side(s1, s0, Rs, Rc)
        for s in (s0, s1):
            if s.role == ROLE["YI"] and s.hpHealCut > 0:
                _c("YI drops its heal cut")
                s.hpHealCut = 0

    def header(self):
        s0, s1 = self.sides
        self.emit(show_role(s0) + "  VS  " + show_role(s1) + "\n")
        self.emit("HP:%d SLD:%d  --  HP:%d SLD:%d\n" % (s0.hp, s0.shield, s1.hp, s1.shield))

    # -- run -----------------------------------------------------------------------------------
    def run(self):
        self.resolve()
        self.set_up()
        if self.show:
            self.header()
        s = self.sides
        actor = 1 if s[1].timing > s[0].timing else 0
        s[actor].timing -= s[1 - actor].timing
        s[1 - actor].timing = 0
        self.N = 1
        prev = 0
        run = 0
        while True:
            run = run + 1 if actor == prev else 1
            self.count[actor] += 1
            if self.cfg.debug:
                parts = []
                for x in s:
                    parts.append("%d(%d*%d%%=%d)" % (x.timing, x.speed + x.speedAdd, 100 - x.speedCutPct,
                                                     eff_speed(x)))
                self.emit("Timing: %s %s\n" % (parts[0], parts[1]))
            self.action(actor)
            h0, h1 = s[0].hp, s[1].hp
            if h0 == 0 and h1 == 0:
                _c("both fall")
                return 2, 1.0
            if h0 == 0:
                return 1, fdiv(s[1].hp + s[1].shield, s[1].maxHp + s[1].maxShield)
            if h1 == 0:
                return 0, fdiv(s[0].hp + s[0].shield, s[0].maxHp + s[0].maxShield)
            target = 1 - actor
            s[target].timing = max(1, eff_speed(s[target]))
            if self.N == 100:
                _c("100 actions")
                if self.show:
                    self.emit("Over 100 rounds\n")
                return 2, 1.0
            self.N += 1
            nxt = 1 if s[0].timing < s[1].timing else 0
            s[nxt].timing -= s[1 - nxt].timing
            s[1 - nxt].timing = 0
            if run == 3 and s[target].has("REN"):
                _c("REN takes the turn" if nxt != target else "REN on the picked side")
                s[target].timing = 1
                nxt = target
            prev = actor
            actor = nxt

    # -- one action ----------------------------------------------------------------------------
    def action(self, ai):
        X = self.sides[ai]
        T = self.sides[1 - ai]
        act = Action()
        self.draw_outcome(X, T, act)
        self.compose(ai, X, T, act)
        self.apply(ai, X, T, act)

    def draw_outcome(self, X, T, act):
        r = self.rng
        act.skill = tmod(r.draw(), 100) < X.sklPct
        act.crit = tmod(r.draw(), 100) < X.crtPct
        if X.myst("BRACELET"):
            act.mcrit = tmod(r.draw(), 100) < 20
        if X.has("E"):
            act.E = tmod(r.draw(), 100) == 0
        if X.role == ROLE["MIN"] and act.skill:
            act.minType = tmod(r.draw(), 3) + 1
        if act.E:
            _c("E fires")
        if X.role == ROLE["MO"] and X.myst("WAND") and X.roleState == 0:
            _c("MO WAND forced skill")
            X.roleState = 1
            act.skill = True
        if X.role == ROLE["XI"] and T.hp + T.shield < tdiv(T.maxHp + T.maxShield, 2):
            _c("XI forced critical")
            act.crit = True

    def compose(self, ai, X, T, act):
        bP = X.patk + X.patkAdd
        bM = X.matk + X.matkAdd
        P, M, A = bP, bM, X.aatk
        # 2. the target's speed cut
        T.speedCutPct = min(T.speedCutPct, 80)
        if T.role == ROLE["YI"] and T.speedCutPct > 0:
            T.speedCutPct = 0
        # 3. role rules of every action
        r = X.role
        if r == ROLE["AI"]:
            if X.myst("DAGGER"):
                X.roleState += 2
                k = 3 * X.roleState + 20
            else:
                X.roleState += 1
                k = 20
            A += tdiv(k * 9 * (bP + bM), 400)
        elif r == ROLE["MENG"]:
            X.roleState += 2
            M = bM + trunc(X.maxShield * 0.03 * X.roleState)
            T.speedCutPct += 1
        elif r == ROLE["YI"]:
            v = trunc((bP + bM) * 1.4)
            if T.pdef + T.pdefAdd > T.mdef + T.mdefAdd:
                M = bM + v
            else:
                P = bP + v
        elif r == ROLE["WU"]:
            if X.myst("RING"):
                v = tdiv(X.roleState + 100, 5)
                P = bP + v
                M = bM + v
        elif r == ROLE["XI"]:
            if X.hp < tdiv(X.maxHp, 2):
                P = bP + X.maxHp - X.hp
        elif r == ROLE["MIN"]:
            if X.roleState > 0:
                X.roleState = 0
        # 4. auras
        if X.has("XIAO"):
            A += trunc(T.maxHp * 0.015) + trunc(T.maxShield * 0.015)
        if X.has("WU") and self.N > 15:
            _c("aura WU after action 15")
            A += trunc((bP + bM) * 0.15)
        if X.has("FEI"):
            P += trunc(X.maxHp * 0.18)
        # 5. mystery gear
        if X.myst("ASSBOW"):
            P += tdiv(3 * T.shield, 10)
        if X.myst("SPEAR"):
            M += tdiv(3 * T.hp, 10)
        # 6. E
        if act.E:
            P += 30 * bP
            M += 30 * bM
        # 7. critical
        if act.crit:
            if r == ROLE["MIN"]:
                P = 3 * P
                M += tdiv(M, 2)
                M += tdiv(M, 2)
                A = 3 * A
            else:
                P = 2 * P
                M += tdiv(M, 2)
                A = 2 * A
            if X.has("JU"):
                _c("JU critical")
                ea = max(1, eff_speed(X))
                et = max(1, eff_speed(T))
                if 3 * et < ea:
                    A += tdiv(12 * ea, 5)
                else:
                    A += tdiv(9 * ea, 5)
            if X.myst("BLADE"):
                _c("BLADE critical")
                A += self.blade[ai]
        # 8. skill
        heal = 0
        sheal = 0
        wei_rule_done = False
        if act.skill:
            _c("skill of " + role_name(r))
            if r == MU:
                P += 3 * X.patk
                heal += tdiv(X.maxHp, 10)
            elif r == ZHU:
                M += X.matk
                T.speedCutPct += 20
            elif r == DENG:
                M += tdiv(3 * X.shield, 10)
                sheal += tdiv(X.maxShield, 10)
            elif r == SHOU:
                P += tdiv(X.maxHp, 5)
                heal += tdiv(3 * X.maxHp, 10)
            elif r in (MU2, YU2):
                P += 5 * X.patk
            elif r == ZHU2:
                M += 5 * X.matk
            elif r == DENG2:
                M += tdiv(2 * X.maxShield, 5)
            elif r in (SHOU2, HAO2, LIU):
                P += tdiv(2 * X.maxHp, 5)
            elif r == ROLE["MO"]:
                if X.matk > T.matk:
                    f = 1 + min(700, tdiv(X.matk - T.matk, 10)) / 100.0
                else:
                    f = 1
                g = tdiv(3 * bM, 5) + tdiv(X.maxShield, 25)
                M += trunc(f * g)
                if X.myst("WAND"):
                    M += trunc(f * g * 0.6)
            elif r == ROLE["LIN"]:
                v = 3 * bP
                P += v
                heal += v
                sheal += v
            elif r == ROLE["AI"]:
                A += trunc((T.hp + T.shield) * 0.13 * X.roleState)
                X.roleState = 0
            elif r == ROLE["MENG"]:
                X.roleState += 7
                M += tdiv(bM * X.roleState, 5)
                T.speedCutPct += tdiv(X.roleState, 2)
                T.speedCutPct = min(T.speedCutPct, 100)
            elif r == ROLE["WEI"]:
                X.roleState = 1
                P, M = self.wei_rule(X, T, P, M)
                wei_rule_done = True
            elif r == ROLE["YI"]:
                v = trunc(0.15 * max(T.shield, T.hp))
                heal += v
                A += v
            elif r == ROLE["MING"]:
                v = X.maxHp - X.hp
                heal += v
                M += v
            elif r == ROLE["MIN"]:
                X.roleState = -act.minType
            elif r == ROLE["WU"]:
                P += X.roleState + 100
                M += X.roleState + 100
            elif r == ROLE["XI"]:
                lost = tdiv((X.maxHp - X.hp) * 100, X.maxHp)
                v = trunc((lost / 100.0 + 1) * (3 * bP))
                if (X.hp + X.shield < tdiv(X.maxHp + X.maxShield, 10)
                        or T.hp + T.shield < tdiv(T.maxHp + T.maxShield, 10)):
                    _c("XI skill as absolute damage")
                    A += v
                else:
                    P += v
            elif r == ROLE["XIA"]:
                M = trunc((1 + min(200, tdiv(T.mdef + T.mdefAdd, 10)) / 100.0) * (2 * bM) + M)
        # 9. WEI
        if r == ROLE["WEI"] and not wei_rule_done:
            P, M = self.wei_rule(X, T, P, M)
        # 10. magical critical
        if act.mcrit:
            M = 2 * M
        # 11. HOU
        if X.has("HOU"):
            _c("HOU stack %d" % min(X.houStack, 3))
            f = 1 + 0.24 * X.houStack
            P = trunc(P * f)
            M = trunc(M * f)
            A = trunc(A * f)
            X.houStack = 0
        if T.has("HOU"):
            T.houStack += 1
        # 12. attack percentages
        P = trunc((X.patkPct * 0.01 + 1) * P)
        M = trunc((X.matkPct * 0.01 + 1) * M)
        # part two: reflection and last modifiers
        rr = tdiv(2 * T.reflect, 5) if X.has("DI") else T.reflect
        MR = trunc((M * 0.7 + P + A) * (rr / 100.0))
        PR = 0
        if T.role == ROLE["MO"]:
            _c("target MO reflects")
            MR += trunc(tdiv(3 * T.maxShield, 25) * (T.matkPct * 0.01 + 1))
        if X.role == ROLE["MING"]:
            M += tdiv(2 * MR, 5)
        if T.role == ROLE["MING"]:
            _c("target MING reflects")
            PR = tdiv(2 * P, 5)
            MR += tdiv(2 * M, 5)
        if T.myst("CAPE"):
            _c("CAPE")
            h = tdiv(P, 2)
            P -= h
            M += h
        if X.has("DIAN"):
            P = trunc(P * 0.7)
            M = trunc(M * 0.7)
        if T.has("DIAN"):
            PR = trunc(PR * 0.7)
            MR = trunc(MR * 0.7)
        if X.has("ZI"):
            if not X.firstHitDone:
                X.firstHitDone = True
                P = trunc(P * 1.5)
                M = trunc(M * 1.5)
                A = trunc(A * 1.5)
            else:
                P = trunc(P * 0.9)
                M = trunc(M * 0.9)
                A = trunc(A * 0.9)
        act.P[ai] = P
        act.M[ai] = M
        act.A[ai] = A
        act.heal[ai] = heal
        act.sheal[ai] = sheal
        act.MR = MR
        act.PR = PR

    @staticmethod
    def wei_rule(X, T, P, M):
        P += tdiv(7 * (T.maxHp + T.maxShield), 50)
        if X.roleState != 0:
            P = trunc(P * 1.4)
        M = tdiv(3 * M, 10)
        return P, M

    # -- application ---------------------------------------------------------------------------
    def def_rate(self, recv, dealer, magical, direct, crit):
        if magical:
            pct = dealer.mbrcPct
            add = dealer.mbrcAdd
            defence = recv.mdef + recv.mdefAdd
            amul = recv.amulet[AM["MDEF"]]
            if dealer.has("BO") and dealer.hp == dealer.maxHp:
                _c("BO breach" + (" reflected" if not direct else ""))
                pct += 32
        else:
            pct = dealer.pbrcPct
            add = dealer.pbrcAdd
            defence = recv.pdef + recv.pdefAdd
            amul = recv.amulet[AM["PDEF"]]
        hongA = -1
        if direct and dealer.has("HONG"):
            hongA = tdiv(dealer.level, 2)
            if pct < 40:
                _c("HONG raises breach")
                pct = 40
            else:
                _c("HONG adds level")
                add += hongA
        f = 0.65 if recv.has("DUNH") else 1
        if f != 1:
            _c("DUNH")
        cb = dealer.crtBrcPct if (direct and crit) else 0
        brc = trunc(pct * f) + trunc(cb * f)
        t = (amul + 100 - brc) * defence
        t = t // 100
        t -= add
        if t < 0:
            _c("negative rate with ZHI" if recv.has("ZHI") else "negative rate")
            dr = 0 if recv.has("ZHI") else -30
        else:
            dr = min(tdiv(t, 10), 80 if recv.has("SHENG") else 75)
            if dr == 80:
                _c("rate 80 with SHENG")
        if self.cfg.debug:
            self.emit("DefRate: def=%d(+%d%%) brc=%d%%+%d dr=%d dunh=%s zhi=%s hongA=%d\n" % (
                defence, amul, brc, add, dr, "true" if recv.has("DUNH") else "false",
                "true" if recv.has("ZHI") else "false", hongA))
        return dr

    @staticmethod
    def factors(dr):
        k = 1 - dr / 100.0 if dr < 0 else 1 - dr / 200.0
        return k, 1 - dr / 100.0

    def magical_hit(self, M, dr, recv, S, sd, hd, sld_label, hp_label):
        """M onto a receiver with running shield S: returns (S, shield damage, HP damage, shield up)."""
        k, hf = self.factors(dr)
        up = False
        if S > 0:
            s = max(0, trunc(M * k) - recv.mdr)
            if self.cfg.debug and s != 0 and sld_label:
                self.emit("%s: ma=%d sld=%d\n" % (sld_label, M, s))
            if s > S:
                _c("magic breaks the shield" if hp_label == "MA-HP" else "reflected magic breaks the shield")
                sd += S
                M = trunc((s - S) / k)
                S = 0
            else:
                S -= s
                sd += s
                up = True
                if S == 0:
                    _c("magic empties the shield exactly")
                M = 0
        h = trunc(M * hf) - recv.mdr
        if self.cfg.debug and M > 0:
            self.emit("%s: ma=%d hd=%d\n" % (hp_label, M, h))
        if h > 0:
            hd += h
        return S, sd, hd, up

    def physical_hit(self, P, dr, recv, S, up, sd, hd, sld_label, hp_label):
        k, hf = self.factors(dr)
        if up:
            g = 1.25 if recv.has("DUN") else 1.5
            s = max(0, trunc(P * g * k) - recv.pdr)
            if self.cfg.debug and s != 0 and sld_label:
                self.emit("%s: pa=%d sld=%d\n" % (sld_label, P, s))
            if s > S:
                _c("physical breaks the shield" + (" (DUN)" if recv.has("DUN") else ""))
                sd += S
                P = trunc((s - S) / k / g)
                S = 0
            else:
                S -= s
                sd += s
                P = 0
        h = trunc(P * hf) - recv.pdr
        if self.cfg.debug and P > 0:
            self.emit("%s: pa=%d hd=%d\n" % (hp_label, P, h))
        if h > 0:
            hd += h
        return S, sd, hd

    def apply(self, ai, X, T, act):
        ti = 1 - ai
        dbg = self.cfg.debug
        hd = act.hd
        sd = act.sd
        heal = act.heal
        sheal = act.sheal
        P, M, A = act.P[ai], act.M[ai], act.A[ai]
        S = T.shield
        t_hp0, t_sh0 = T.hp, T.shield
        # 3. magical damage onto the target
        up = S > 0
        if M > 0:
            dr = self.def_rate(T, X, True, True, act.crit)
            if T.role == ROLE["MIN"] and (T.roleState == -2 or T.roleState > 0):
                _c("MIN immune to magic (%s)" % ("skill" if T.roleState < 0 else "start"))
                M = 0
            if T.role == ROLE["WEI"] and T.roleState != 0:
                _c("WEI guard")
                M = tdiv(M, 10)
            if T.has("JUE"):
                M = trunc(M * 0.8)
            S, sd[ti], hd[ti], up = self.magical_hit(M, dr, T, S, sd[ti], hd[ti], "MA-SLD", "MA-HP")
        # 4. physical damage onto the target
        if P > 0:
            dr = self.def_rate(T, X, False, True, act.crit)
            if T.role == ROLE["MIN"] and (T.roleState == -1 or T.roleState > 0):
                _c("MIN immune to physical (%s)" % ("skill" if T.roleState < 0 else "start"))
                P = 0
            if T.role == ROLE["WEI"] and T.roleState != 0:
                P = tdiv(P, 10)
            if T.has("JUE"):
                P = trunc(P * 0.8)
            S, sd[ti], hd[ti] = self.physical_hit(P, dr, T, S, up, sd[ti], hd[ti], "PA-SLD", "PA-HP")
        # 5. absolute damage
        if A > 0:
            if T.role == ROLE["MIN"] and (T.roleState == -3 or T.roleState > 0):
                _c("MIN immune to absolute (%s)" % ("skill" if T.roleState < 0 else "start"))
                A = 0
            if T.role == ROLE["WEI"] and T.roleState != 0:
                A = tdiv(A, 10)
            if T.has("JUE"):
                A = trunc(A * 0.7)
            if up:
                take = min(A, S)
                sd[ti] += take
                S -= take
                hd[ti] += A - take
            else:
                hd[ti] += A
        # 6.
        if T.role == ROLE["WEI"]:
            T.roleState = 0
        # 7. the actor's life steal
        h, s = steal(X, hd[ti], sd[ti])
        heal[ai] += h
        sheal[ai] += s
        # 8. reflected magical damage onto the actor
        SA = X.shield
        MR = act.MR
        if MR > 0:
            act.M[ti] = MR
            dr = self.def_rate(X, T, True, False, act.crit)
            if X.role == ROLE["MIN"] and X.roleState == -2:
                _c("MIN immune to reflected magic")
                MR = 0
            if X.has("JUE"):
                MR = trunc(MR * 0.8)
            if T.role == ROLE["MIN"] and T.roleState > 0:
                _c("immune MIN reflects less")
                MR = trunc(MR * 0.45)
            SA, sd[ai], hd[ai], aup = self.magical_hit(MR, dr, X, SA, sd[ai], hd[ai], None, "MR-HP")
        else:
            aup = SA > 0
        # 9. reflected physical damage
        PR = act.PR
        if PR > 0:
            act.P[ti] = PR
            dr = self.def_rate(X, T, False, False, act.crit)
            if X.role == ROLE["MIN"] and X.roleState == -1:
                _c("MIN immune to reflected physical")
                PR = 0
            if X.has("JUE"):
                PR = trunc(PR * 0.8)
            SA, sd[ai], hd[ai] = self.physical_hit(PR, dr, X, SA, aup, sd[ai], hd[ai], None, "PR-HP")
        # 10. the target's life steal and WOOD
        h, s = steal(T, hd[ai], sd[ai])
        heal[ti] += h
        sheal[ti] += s
        if T.myst("WOOD"):
            heal[ti] += tdiv(T.maxHp, 10)
        # 11. one-time wish heals
        if not T.hpWishUsed and t_hp0 <= tdiv(4 * T.maxHp, 5):
            _c("HP wish" + (" heals" if T.wish[0] else ""))
            T.hpWishUsed = True
            heal[ti] += tdiv(T.maxHp * T.wish[0], 200)
        if not T.shieldWishUsed and t_sh0 <= tdiv(4 * T.maxShield, 5):
            _c("shield wish" + (" heals" if T.wish[1] else ""))
            T.shieldWishUsed = True
            sheal[ti] += tdiv(T.maxShield * T.wish[1], 200)
        # 12. end-of-action states
        if T.role == ROLE["MIN"] and T.roleState > 0:
            T.roleState -= 1
        X.speedCutPct = min(X.speedCutPct, 80)
        if X.role == ROLE["YI"] and X.speedCutPct > 0:
            X.speedCutPct = 0
        if T.role == ROLE["MENG"]:
            T.roleState += 1
            X.speedCutPct += 4 if T.myst("TIARA") else 2
        if X.has("RE"):
            X.speedCutPct -= 9
        # 13. regeneration
        for i in (0, 1):
            Y = self.sides[i]
            if Y.role == ROLE["LIN"]:
                if Y.myst("RIBBON"):
                    Y.hp += tdiv(Y.maxHp, 20)
                elif Y.hp < tdiv(3 * Y.maxHp, 10):
                    Y.hp += tdiv(Y.maxHp, 25)
                else:
                    Y.hp += tdiv(Y.maxHp, 50)
            heal[i] += tdiv(Y.hpRecoverAdd + tdiv(Y.hpRecoverPct * Y.maxHp, 100), 4)
            sheal[i] += tdiv(Y.shieldRecoverAdd + tdiv(Y.shieldRecoverPct * Y.maxShield, 100), 4)
            if Y.has("DI"):
                cap = 1 if Y.maxHp <= 3 else tdiv(3 * Y.maxHp, 10)
                if hd[i] > cap:
                    _c("DI caps HP damage")
                hd[i] = min(hd[i], cap)
                cap = 1 if Y.maxShield <= 3 else tdiv(3 * Y.maxShield, 10)
                sd[i] = min(sd[i], cap)
            if dbg:
                self.emit("side=%d hp=%d hd=%d hr=%d sld=%d sd=%d sr=%d\n" % (
                    i, Y.hp, hd[i], heal[i], Y.shield, sd[i], sheal[i]))
            if Y.hp <= hd[i]:
                if heal[i] or sheal[i]:
                    _c("a falling side loses its heals")
                heal[i] = 0
                sheal[i] = 0
        # 14. MING shares its opponent's heals
        if X.role == ROLE["MING"]:
            _c("MING shares heals as actor")
            heal[ai] += trunc(heal[ti] * 0.6)
            sheal[ai] += trunc(sheal[ti] * 0.6)
            if X.myst("DEVOUR"):
                heal[ai] += trunc(sheal[ti] * 0.3)
        if T.role == ROLE["MING"]:
            heal[ti] += trunc(heal[ai] * 0.6)
            sheal[ti] += trunc(sheal[ai] * 0.6)
            if T.myst("DEVOUR"):
                heal[ti] += trunc(sheal[ai] * 0.3)
        # 15. final update
        for i in (0, 1):
            Y = self.sides[i]
            heal[i] = trunc(heal[i] * (1 - min(Y.hpHealCut, 100) / 100.0))
            sheal[i] = trunc(sheal[i] * (1 - min(Y.shieldHealCut, 100) / 100.0))
            if i == ti and Y.role == ROLE["LIN"] and Y.roleState == 0 and hd[i] >= Y.hp + heal[i]:
                _c("LIN death save")
                hd[i] = 0
                sd[i] = 0
                Y.roleState = 1
            v = Y.hp - hd[i] + heal[i]
            v = min(Y.maxHp, v)
            Y.hp = 0 if v < 0 else v
            Y.shield = min(Y.maxShield, Y.shield + sheal[i] - sd[i])
        # 16. round line
        if self.show:
            s0, s1 = self.sides
            line = "  %d/%d " % (self.count[ai], self.count[0] + self.count[1])
            for i in (0, 1):
                acted = i == ai
                line += show_round(act.crit and acted, act.skill and acted, act.P[i], act.M[i],
                                   act.A[i] if acted else 0, hd[i], sd[i], heal[i], sheal[i])
                if i == 0:
                    line += "  %s  " % ("->" if ai == 0 else "<-")
            self.emit(line + "\n")
            self.emit("HP:%d SLD:%d  --  HP:%d SLD:%d\n" % (s0.hp, s0.shield, s1.hp, s1.shield))


def calc_battle(first, second, show, auraIndex, seed, settings):
    """Returns (winner, remaining, final seed, output lines)."""
    b = Battle(first, second, show, auraIndex, seed, settings)
    winner, remaining = b.run()
    return winner, remaining, b.rng.state, b.out


# ---------------------------------------------------------------------------------------------
# Scenario files


class Scenario:
    def __init__(self):
        self.name = ""
        self.reduceA = 3
        self.reduceB = 10
        self.debug = False
        self.auraIndex = 0
        self.seed = 1
        self.sides = []  # ("pc", Player) | ("stat", Player) | ("npc", NonPlayer)


def parse_scenarios(text):
    scenarios = []
    cur = None
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        tok = line.split()
        key = tok[0]
        if key == "scenario":
            cur = Scenario()
            cur.name = tok[1] if len(tok) > 1 else ""
        elif key == "reduce":
            cur.reduceA, cur.reduceB = int(tok[1]), int(tok[2])
        elif key == "debug":
            cur.debug = tok[1] != "0"
        elif key == "aura":
            cur.auraIndex = int(tok[1])
        elif key == "seed":
            cur.seed = int(tok[1])
        elif key == "pc":
            v = [int(x) for x in tok[1:-1]]
            p = Player()
            p.role, p.level, p.power, p.auraSlots, p.attrBonus, p.growth = v[0:6]
            p.attr = v[6:12]
            p.auraMask = v[12]
            pos = 13
            for g in range(4):
                p.gear[g] = Gear(v[pos], v[pos + 1], v[pos + 2:pos + 6], v[pos + 6] != 0)
                pos += 7
            p.wish = v[pos:pos + 14]
            p.amulet = v[pos + 14:pos + 32]
            assert len(v) == pos + 32, "bad pc line: " + line
            p.alias = "" if tok[-1] == "-" else tok[-1]
            cur.sides.append(("pc", p))
        elif key == "stat":
            v = [int(x) for x in tok[1:-1]]
            assert len(v) == 44 + 14 + 18, "bad stat line: " + line
            st = BStat()
            for f, x in zip(FIELDS, v[:44]):
                setattr(st, f, x)
            st.wish = v[44:58]
            st.amulet = v[58:76]
            st.alias = "" if tok[-1] == "-" else tok[-1]
            p = Player()
            p.role = st.role
            p.level = st.level
            p.alias = st.alias
            p.fixedStat = st
            cur.sides.append(("stat", p))
        elif key == "npc":
            v = [int(x) for x in tok[1:]]
            cur.sides.append(("npc", NonPlayer(*v)))
        elif key == "end":
            assert len(cur.sides) == 2, "scenario %s needs two sides" % cur.name
            scenarios.append(cur)
            cur = None
        else:
            raise ValueError("unknown scenario line: " + line)
    return scenarios


def prepare_side(side):
    kind, rec = side
    if kind == "npc":
        return prepare_npc(rec)
    return prepare_pc(rec)


def run_scenario(sc):
    out = ["=== %s\n" % sc.name]
    stats = [prepare_side(s) for s in sc.sides]
    for st in stats:
        show_state(st, out)
    cfg = Settings(sc.reduceA, sc.reduceB, sc.debug)
    winner, remaining, seed, lines = calc_battle(stats[0], stats[1], True, sc.auraIndex, sc.seed, cfg)
    out.extend(lines)
    out.append("result winner=%d remaining=%s seed=%d\n" % (winner, fmt_g17(remaining), seed))
    quiet = Settings(sc.reduceA, sc.reduceB, False)
    winner, remaining, seed, lines = calc_battle(stats[0], stats[1], False, sc.auraIndex, sc.seed, quiet)
    assert not lines
    out.append("silent winner=%d remaining=%s seed=%d\n" % (winner, fmt_g17(remaining), seed))
    return "".join(out)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: model.py SCENARIO_FILE\n")
        return 2
    with open(argv[1]) as f:
        scenarios = parse_scenarios(f.read())
    for sc in scenarios:
        sys.stdout.write(run_scenario(sc))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
