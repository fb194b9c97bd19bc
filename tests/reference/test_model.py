#!/usr/bin/env python3
"""Checks of the reference models themselves, with values worked out by hand."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_model as lm  # noqa: E402
import model as m  # noqa: E402
from model import AU, MY, ROLE  # noqa: E402


def pc(role="MO", level=0, power=0, attr=(10, 10, 10, 10, 10, 10), auras=0, gears=(), wish=None,
       amulet=None, growth=0):
    p = m.Player()
    p.role = ROLE[role]
    p.level = level
    p.power = power
    p.attr = list(attr)
    p.auraMask = auras
    p.growth = growth
    for slot, g in gears:
        p.gear[slot] = g
    if wish:
        for i, v in wish.items():
            p.wish[i] = v
    if amulet:
        for i, v in amulet.items():
            p.amulet[m.AM[i]] = v
    return p


def gear(name, level, pct=(100, 100, 100, 100), mystery=False):
    return m.Gear(m.GEAR_NAMES.index(name), level, pct, mystery)


def bare(role, **fields):
    """A battle record with only the given fields set (hp and shield follow their maxima)."""
    s = m.BStat()
    s.role = role if isinstance(role, int) else ROLE[role]
    s.level = 1
    for k, v in fields.items():
        setattr(s, k, v)
    s.hp = fields.get("hp", s.maxHp)
    s.shield = fields.get("shield", s.maxShield)
    return s


class Arithmetic(unittest.TestCase):
    def test_division_and_truncation(self):
        self.assertEqual(m.tdiv(-7, 2), -3)
        self.assertEqual(m.tdiv(-(2**31), -1), 2**31)
        self.assertEqual(m.tdiv(5, 0), 0)
        self.assertEqual(m.tmod(-7, 3), -1)
        self.assertEqual(m.trunc(-2.9), -2)
        # No int clamp: a double beyond the int range keeps its whole value.
        self.assertEqual(m.trunc(2147483648.0), 2147483648)
        self.assertEqual(m.trunc(-2147483649.5), -2147483649)
        self.assertEqual(m.trunc(3e18), 3000000000000000000)
        for x in (float("nan"), float("inf"), -float("inf")):
            self.assertRaises(ArithmeticError, m.trunc, x)
        self.assertEqual([m.chance(v) for v in (0, 1, 99, 1000, -99)], [0, 1, 50, 90, 0])
        # The generator alone keeps 32-bit arithmetic.
        self.assertEqual(m.wrap32(2**31), -(2**31))


class Generator(unittest.TestCase):
    def test_minstd(self):
        s = 1
        seq = []
        for _ in range(5):
            s = m.minstd_step(s)
            seq.append(s)
        self.assertEqual(seq, [48271, 182605794, 1291394886, 1914720637, 2078669041])
        self.assertEqual(m.minstd_step(2147483646), 2147435376)
        self.assertEqual(m.minstd_step(0), 0)

    def test_prefix_tables(self):
        self.assertEqual(m.PREF_COUNT[0], [1, 9, 36, 84, 126])
        self.assertEqual(m.PREF_COUNT[3], [1, 1, 1, 7, 21])
        self.assertEqual(m.PREF_TABLE[3][1][0], m.PREF_AURA[0] | m.PREF_AURA[1])
        self.assertEqual(m.PREF_TABLE[0][1], m.PREF_AURA)
        pa = m.PREF_AURA
        self.assertEqual(m.PREF_TABLE[0][2][:7], [pa[0] | pa[1], pa[0] | pa[2], pa[1] | pa[2], pa[0] | pa[3],
                                                 pa[1] | pa[3], pa[2] | pa[3], pa[0] | pa[4]])
        self.assertEqual(m.PREF_TABLE[2][2], [pa[1] | x for i, x in enumerate(pa) if i != 1])
        self.assertTrue(all(c >= 1 for row in m.PREF_COUNT for c in row))


class PcStats(unittest.TestCase):
    def test_plain_mo(self):
        s = m.prepare_pc(pc())
        got = (s.maxHp, s.hpRecoverPct, s.patk, s.matk, s.aatk, s.speed, s.speedAdd, s.pbrcAdd, s.skl,
               s.sklPct, s.crt, s.crtPct, s.pdef, s.mdef, s.maxShield, s.timing, s.hp, s.shield)
        self.assertEqual(got, (700, 0, 100, 100, 0, 30, 0, 0, 10, 9, 10, 9, 15, 15, 650, 30, 700, 650))

    def test_power_steps(self):
        self.assertEqual(m.prepare_pc(pc(power=49)).patk, 100)
        self.assertEqual(m.prepare_pc(pc(power=50)).patk, 130)
        self.assertEqual(m.prepare_pc(pc(power=99)).pbrcAdd, 0)
        self.assertEqual(m.prepare_pc(pc(power=100)).pbrcAdd, 10)
        self.assertEqual(m.prepare_pc(pc(power=400, attr=(10, 10, 10, 100, 101, 10))).pdef, 300)
        s = m.prepare_pc(pc(power=1000, attr=(10, 95, 10, 10, 10, 10), wish={9: 3}))
        self.assertEqual((s.aatk, s.speedAdd, s.crt), (950, 50, 104))

    def test_gear(self):
        s = m.prepare_pc(pc(gears=[(0, gear("SWORD", 100))]))
        self.assertEqual((s.patkAdd, s.matkAdd, s.pbrcAdd, s.lifeSteal), (1000, 1000, 100, 16))
        self.assertEqual(m.prepare_pc(pc(gears=[(1, gear("GLOVES", 10, (57, 100, 100, 100)))])).patkAdd, 56)
        self.assertEqual(m.prepare_pc(pc(gears=[(1, gear("GLOVES", 10, (58, 100, 100, 100)))])).patkAdd, 57)
        self.assertEqual(m.prepare_pc(pc(gears=[(1, gear("GLOVES", 10, (115, 100, 100, 100)))])).patkAdd, 114)
        self.assertEqual(m.prepare_pc(pc(gears=[(2, gear("THORN", 50))])).maxHp, 700 + 210)
        # DEVOUR 20: trunc(1.6) x STR from its third percentage, trunc(1.4) = 1% of H0 from its fourth.
        self.assertEqual(m.prepare_pc(pc(attr=(33, 10, 10, 10, 10, 10), gears=[(1, gear("DEVOUR", 20))])).maxHp,
                         700 + 33 + 7)
        s = m.prepare_pc(pc(gears=[(0, gear("WAND", 10, mystery=True)), (3, gear("SCARF", 5, mystery=True))]))
        self.assertEqual(s.mysteryGears, MY["WAND"])

    def test_role_rules(self):
        self.assertEqual(m.prepare_pc(pc("MIN")).roleState, 3)
        self.assertEqual(m.prepare_pc(pc("WU", growth=77)).roleState, 77)
        self.assertEqual(m.prepare_pc(pc("XI", growth=77)).maxHp, 777)
        self.assertEqual(m.prepare_pc(pc("XIA", growth=77)).maxShield, 727)


class NpcStats(unittest.TestCase):
    def test_base_types(self):
        s = m.prepare_npc(m.NonPlayer(m.MU, 1))
        self.assertEqual((s.speed, s.pdef, s.maxHp, s.maxShield, s.skl, s.crt, s.sklPct), (2, 2, 200, 30, 1, 1, 1))
        s = m.prepare_npc(m.NonPlayer(m.MU, 10))
        self.assertEqual((s.maxHp, s.maxShield, s.patk, s.matk, s.speed, s.pdef, s.mdef, s.sklPct),
                         (2000, 300, 120, 20, 25, 25, 30, 9))
        s = m.prepare_npc(m.NonPlayer(m.DENG, 7))
        self.assertEqual((s.hp, s.shield, s.timing, s.skl, s.crtPct), (1, 3500, 18, 56, 0))
        s = m.prepare_npc(m.NonPlayer(m.ZHU2, 3))
        self.assertEqual((s.skl, s.sklPct, s.maxHp, s.maxShield), (7, 6, 30, 1200))
        self.assertEqual(m.prepare_npc(m.NonPlayer(m.MU, 10, 2, 1)).auras, 7)
        self.assertEqual(m.prepare_npc(m.NonPlayer(m.HAO2, 10, 3, 1)).auras, 0x10007400)

    def test_liu(self):
        s = m.prepare_npc(m.NonPlayer(m.LIU, 10, 0, 0))
        rng = m.Rng(5)
        m.prepare_liu(s, rng)
        self.assertEqual(rng.state, 5)
        self.assertEqual((s.patk, s.matk, s.pbrcPct, s.pbrcAdd, s.skl, s.crt, s.lifeSteal, s.speed, s.maxHp,
                          s.maxShield, s.hpRecoverPct, s.pdef, s.mdef, s.reflect, s.auras),
                         (840, 28, 20, 20, 40, 10, 10, 60, 2800, 2800, 10, 60, 20, 10, 0xd33200))
        code = 2 | 2 << 2 | 2 << 4 | 2 << 6 | 2 << 8 | 2 << 10 | 40 << 12 | 40 << 18 | 4 << 24 | 4 << 27
        s = m.prepare_npc(m.NonPlayer(m.LIU, 100, 0, code))
        m.prepare_liu(s, m.Rng(1))
        self.assertEqual((s.matk, s.patk, s.aatk, s.maxShield, s.maxHp, s.crtBrcPct, s.reflect),
                         (9600, 320, 1984, 192000, 3200, 30, 40))
        names = "BI MO DUN E CI ZHI FEI BO JUE".split()
        self.assertEqual(s.auras, sum(AU[n] for n in names))
        s = m.prepare_npc(m.NonPlayer(m.LIU, 10, 0, 0x3FFFFFFF))
        rng = m.Rng(1)
        m.prepare_liu(s, rng)
        self.assertEqual((s.matk, s.patk, s.skl, s.crt, s.lifeSteal, s.speed, s.maxShield, s.maxHp, s.pdef,
                          s.reflect), (870, 32, 10, 40, 60, 10, 16860, 298, 20, 40))
        names = "BO HONG HOU DUN ZHI CI E JUE".split()
        self.assertEqual(s.auras, sum(AU[n] for n in names))
        self.assertEqual(rng.state, 1596680831)


class Displays(unittest.TestCase):
    def test_show_role_and_round(self):
        s = bare("MO", level=120, alias="bob", auras=AU["SHI"] | AU["DI"] | m.STAT_FORM)
        self.assertEqual(m.show_role(s), "MO_bob_SHI_DI Lv.120")
        s = bare(m.MU, level=600, auras=m.PREF_AURA[0] | m.PREF_AURA[5])
        self.assertEqual(m.show_role(s), "MU_SHANG_HONG Lv.600")
        self.assertEqual(m.show_role(bare(m.LIU, level=300, auras=-1 & 0xFFFFFFF)), "LIU Lv.300")
        self.assertEqual(m.show_role(bare("XIA", level=-1)), "XIA Lv.?")
        self.assertEqual(m.show_round(True, False, 1200, 0, 0, 0, 300, 0, 0), "CRT P:1200 S-300")
        self.assertEqual(m.show_round(False, False, 0, 0, 0, 0, 0, 15, 0), "H+15")
        self.assertEqual(m.show_round(False, True, 0, 0, 0, 0, 0, 0, 0), "SKL")

    def test_show_state(self):
        out = []
        m.show_state(m.prepare_pc(pc(amulet={"PATK": 30})), out)
        self.assertEqual(len(out), 25)
        self.assertEqual(out[14], "Physical Defence       : 15+0(1%)\n")
        self.assertEqual(out[21], "Aura Skill Set         :\n")
        self.assertEqual(out[22], "Aura Filter            : DI\n")
        self.assertEqual(out[24], "Amulet Points          : PATK+30%\n")


def fight(first, second, seed=1, aura_index=0, debug=False, reduce=(3, 10)):
    return m.Battle(first, second, True, aura_index, seed, m.Settings(reduce[0], reduce[1], debug))


def actor_order(first, second, actions):
    """The actors of the first actions, read from the round lines' arrows."""
    b = fight(first, second)
    b.run()
    arrows = [line for line in b.out if line.startswith("  ") and ("->" in line or "<-" in line)]
    return [0 if "  ->  " in line else 1 for line in arrows][:actions]


def sturdy(role, speed, **extra):
    """A side that survives 100 actions: huge HP, no attack, and a role that deals nothing on its own
    (not a WEI, whose every action deals 7/50 of the target's HP and shield)."""
    return bare(role, maxHp=10**9, speed=speed, **extra)


class TurnOrder(unittest.TestCase):
    def test_orders(self):
        self.assertEqual(actor_order(sturdy("MO", 100), sturdy("MO", 100), 4), [0, 1, 0, 1])
        self.assertEqual(actor_order(sturdy("MO", 200), sturdy("MO", 100), 6), [0, 0, 1, 0, 0, 1])
        self.assertEqual(actor_order(sturdy("MO", 400), sturdy("MO", 100), 10), [0, 0, 0, 0, 1, 0, 0, 0, 0, 1])
        self.assertEqual(actor_order(sturdy("MO", 400), sturdy("MO", 100, auras=AU["REN"]), 8),
                         [0, 0, 0, 1, 0, 0, 0, 1])
        self.assertEqual(actor_order(sturdy("MO", 300), sturdy("MO", 100, auras=AU["REN"]), 8),
                         [0, 0, 0, 1, 0, 0, 0, 1])
        self.assertEqual(actor_order(sturdy("MO", 100), sturdy("MO", 300), 10), [1, 1, 0, 1, 1, 1, 0, 1, 1, 1])

    def test_hundred_actions(self):
        b = fight(sturdy("MO", 100), sturdy("MO", 100))
        self.assertEqual(b.run(), (2, 1.0))
        self.assertEqual(b.out[-1], "Over 100 rounds\n")

    def test_speed_cut_cap(self):
        # A cut of 100 or more at set-up is capped at 80 by the first action against the side.
        x = sturdy("MO", 1000, speedCutPct=100)
        b = fight(sturdy("MO", 10), x)
        b.resolve()
        b.set_up()
        self.assertEqual(b.sides[1].timing, 0)
        self.assertEqual(max(1, m.eff_speed(bare("WEI", speed=1000, speedCutPct=80))), 199)


class SetUp(unittest.TestCase):
    def test_reduction(self):
        b = fight(bare("WEI", skl=100, maxHp=10), bare("LIN", skl=200, maxHp=10))
        b.resolve()
        b.set_up()
        self.assertEqual((b.sides[0].skl, b.sides[1].skl, b.sides[1].sklPct), (10, 110, 52))

    def test_rev_mul(self):
        self.assertEqual(m.rev_mul(100, 1.15), 87)
        self.assertEqual(m.rev_mul(3, 0.3), 13)
        self.assertEqual(m.rev_mul(0, 1.3), 0)
        self.assertEqual(m.rev_mul(115, 1.15), 100)
        # Beyond the int range: 2333333336 x 0.3 is just below 700000000.8, the next just above 700000001.
        self.assertEqual(m.rev_mul(700000000, 0.3), 2333333336)
        self.assertEqual(m.rev_mul(2**31 - 1, 1.15), 1867377085)
        self.assertEqual(m.rev_mul(2000000000, 1.15), 1739130435)

    def test_level_rules(self):
        cases = [
            # (my level, opponent level, opponent is an NPC, patkAdd, pbrcAdd, speedAdd)
            (10, 160, False, 3000, 300, 0),
            (10, 160, True, 2000, 200, 0),
            (160, 10, False, 0, 0, 450),
            (160, 10, True, 0, 0, 300),
        ]
        for mine, theirs, npc, patk_add, pbrc_add, speed_add in cases:
            x = bare("WEI", level=mine, maxHp=10, auras=AU["TIAO"] | AU["YA"])
            o = bare(m.MU2 if npc else "WEI", level=theirs, maxHp=10)
            b = fight(x, o)
            b.set_up()
            s = b.sides[0]
            self.assertEqual((s.patkAdd, s.pbrcAdd, s.speedAdd), (patk_add, pbrc_add, speed_add))
        x = bare("WEI", level=10, maxHp=10, pbrcAdd=115, auras=AU["TIAO"] | AU["BI"] | m.STAT_FORM)
        b = fight(x, bare("WEI", level=20, maxHp=10))
        b.set_up()
        self.assertEqual(b.sides[0].pbrcAdd, 138)

    def test_yi_heal_cut(self):
        b = fight(bare("YI", maxHp=10), bare("WEI", maxHp=10, auras=AU["SHANG"]))
        b.set_up()
        self.assertEqual(b.sides[0].hpHealCut, 0)
        y = bare("YI", maxHp=10)
        y.amulet[m.AM["REC"]] = 10
        b = fight(y, bare("WEI", maxHp=10))
        b.set_up()
        self.assertEqual(b.sides[0].hpHealCut, -10)

    def test_aura_index(self):
        # Seven combinations on side 0 and six on side 1: 42 consecutive numbers visit every pair once.
        first = m.prepare_npc(m.NonPlayer(m.MU, 5, 3, 0b11))
        second = m.prepare_npc(m.NonPlayer(m.ZHU, 5, 4, 0b11100))
        pairs = set()
        for i in range(42):
            b = fight(first, second, aura_index=i)
            b.resolve()
            pairs.add((b.sides[0].auras, b.sides[1].auras))
            if i < 7:
                self.assertEqual(b.sides[1].auras, m.PREF_TABLE[0b11100][4][0])
        self.assertEqual(len(pairs), 42)


class Actions(unittest.TestCase):
    def compose(self, actor, target, crit=False, skill=False, mcrit=False, N=1):
        b = fight(actor, target)
        b.N = N
        act = m.Action()
        act.crit, act.skill, act.mcrit = crit, skill, mcrit
        b.compose(0, b.sides[0], b.sides[1], act)
        return b, act

    def test_min_critical(self):
        b, act = self.compose(bare("MIN", matk=100, maxHp=10), bare("WEI", maxHp=10), crit=True)
        self.assertEqual(act.M[0], 225)

    def test_ju_critical(self):
        for target_speed, extra in ((90, 720), (100, 540)):
            b, act = self.compose(bare("WEI", speed=300, auras=AU["JU"], maxHp=10),
                                  bare("LIN", speed=target_speed, maxHp=10), crit=True)
            self.assertEqual(act.A[0], extra)

    def test_ai_stack(self):
        b, act = self.compose(bare("AI", patk=600, matk=400, maxHp=10), bare("LIN", maxHp=10))
        self.assertEqual(act.A[0], 450)

    def test_hou(self):
        b, act = self.compose(bare("LIN", patk=100, maxHp=10, auras=AU["HOU"], houStack=2), bare("LIN", maxHp=10))
        self.assertEqual((act.P[0], b.sides[0].houStack), (148, 0))

    def test_reflection(self):
        # M 100, P 200, A 50 against reflect 30: MR 96; with DI the target reflects 12%: 38.
        for auras, mr in ((0, 96), (AU["DI"], 38)):
            b, act = self.compose(bare("LIN", patk=200, matk=100, aatk=50, maxHp=10, auras=auras),
                                  bare("LIN", maxHp=10, reflect=30))
            self.assertEqual(act.MR, mr)

    def test_cape(self):
        t = bare("LIN", maxHp=10, mysteryGears=MY["CAPE"])
        b, act = self.compose(bare("LIN", patk=101, maxHp=10), t)
        self.assertEqual((act.P[0], act.M[0]), (51, 50))

    def test_zi(self):
        x = bare("LIN", patk=100, maxHp=10, auras=AU["ZI"])
        b, act = self.compose(x, bare("LIN", maxHp=10))
        self.assertEqual(act.P[0], 150)
        act = m.Action()
        b.compose(0, b.sides[0], b.sides[1], act)
        self.assertEqual(act.P[0], 90)

    def test_draws(self):
        # Two draws for a plain actor, four with BRACELET and E, five when a MIN's skill fires.
        for actor, draws in ((bare("LIN", maxHp=10), 2),
                             (bare("LIN", maxHp=10, auras=AU["E"], mysteryGears=MY["BRACELET"]), 4),
                             (bare("MIN", maxHp=10, sklPct=100), 3)):
            b = fight(actor, bare("LIN", maxHp=10))
            b.draw_outcome(b.sides[0], b.sides[1], m.Action())
            s = 1
            for _ in range(draws):
                s = m.minstd_step(s)
            self.assertEqual(b.rng.state, s)


class Damage(unittest.TestCase):
    def rate(self, recv, dealer, magical=False):
        b = fight(dealer, recv)
        return b.def_rate(recv, dealer, magical, True, False)

    def test_defence_rates(self):
        self.assertEqual(self.rate(bare("LIN"), bare("LIN", pbrcAdd=5)), -30)
        self.assertEqual(self.rate(bare("LIN", auras=AU["ZHI"]), bare("LIN", pbrcAdd=5)), 0)
        self.assertEqual(self.rate(bare("LIN", pdef=500), bare("LIN")), 50)
        self.assertEqual(self.rate(bare("LIN", pdef=1000), bare("LIN")), 75)
        self.assertEqual(self.rate(bare("LIN", pdef=1000, auras=AU["SHENG"]), bare("LIN")), 80)
        # Rounding toward minus infinity: (100 - 150) x 3 / 100 = -1.5 gives -2, then the add.
        self.assertEqual(self.rate(bare("LIN", pdef=3, auras=AU["ZHI"]), bare("LIN", pbrcPct=150)), 0)

    def test_one_action(self):
        # A plain physical hit of 1000 on a shield of 100 and defence 0: 1500 on the shield, 1400
        # breaks through and comes back as 1400 / 1.5 = 933 on HP.
        x = bare("LIN", patk=1000, maxHp=10**6, level=1)
        t = bare("WEI", maxHp=10**6, maxShield=100)
        b = fight(x, t)
        b.N = 1
        act = m.Action()
        b.compose(0, b.sides[0], b.sides[1], act)
        b.apply(0, b.sides[0], b.sides[1], act)
        self.assertEqual((act.sd[1], act.hd[1]), (100, 933))


class BeyondTheIntRange(unittest.TestCase):
    """Values that 32-bit arithmetic would wrap or clamp, kept whole."""

    def action(self, actor, target, apply=True):
        b = fight(actor, target)
        b.N = 1
        act = m.Action()
        b.compose(0, b.sides[0], b.sides[1], act)
        if apply:
            b.apply(0, b.sides[0], b.sides[1], act)
        return b, act

    def test_values(self):
        wisher = bare("MO", maxHp=100000000, hp=80000000)
        wisher.wish[0] = 100
        cases = [
            # 5% of a shield of 450000000 is 22500000, a quarter of it per action; 5 x 450000000
            # is past the int range.
            ("shield regeneration",
             lambda: self.action(bare("MO", maxHp=10**6, maxShield=450000000, shieldRecoverPct=5),
                                 bare("MO", maxHp=10**6))[1].sheal[0], 5625000),
            # At 80% HP a wish of 100 heals half of 100000000.
            ("wish heal", lambda: self.action(bare("MO", maxHp=10), wisher)[1].heal[1], 50000000),
            # An AI without DAGGER adds 20 x 9 x (bP + bM) / 400 = 5400000000 / 400 at every action.
            ("AI stacks", lambda: self.action(bare("AI", patk=30000000, maxHp=10), bare("LIN", maxHp=10),
                                              False)[1].A[0], 13500000),
            # 2000000000 + 1000000000 physical, all of it reflected at 100%.
            ("reflection", lambda: self.action(bare("LIN", patk=2000000000, patkAdd=1000000000, maxHp=10),
                                               bare("LIN", maxHp=10, reflect=100), False)[1].MR, 3000000000),
            # Rate -30 (defence 0 against a flat breach): 2000000000 magical counts 1.3 times on HP.
            ("magical blow", lambda: self.action(bare("LIN", matk=2000000000, mbrcAdd=5, maxHp=10),
                                                 bare("LIN", maxHp=10**10))[1].hd[1], 2600000000),
        ]
        for name, value, expected in cases:
            with self.subTest(name):
                self.assertEqual(value(), expected)

    def test_round_line_and_hp(self):
        # The LIN regains a fiftieth of 10^10 before the blow of 2600000000 lands.
        b, act = self.action(bare("LIN", matk=2000000000, mbrcAdd=5, maxHp=10), bare("LIN", maxHp=10**10))
        self.assertEqual(b.sides[1].hp, 7600000000)
        self.assertEqual(b.out[-2:], ["  0/0 M:2000000000  ->  H-2600000000\n",
                                      "HP:10 SLD:0  --  HP:7600000000 SLD:0\n"])

    def test_reduction_at_the_largest_rate(self):
        # (100 + 200) x 2147483647 + 1073741823, divided by 2147483647: both sides lose 300 and keep 0
        # (the WEI its 10 of the role).
        b = fight(bare("WEI", skl=100, maxHp=10), bare("LIN", skl=200, maxHp=10), reduce=(2147483647, 2147483647))
        b.set_up()
        self.assertEqual([(s.skl, s.sklPct) for s in b.sides], [(0, 10), (0, 0)])


class LevelModel(unittest.TestCase):
    """The model of the "al" evaluator, on values worked out by hand."""

    def test_crc_and_key_seed(self):
        self.assertEqual(lm.crc64(b"123456789"), 0xCAA717168609F281)
        image = lm.key_image((100, 200, 300, 400, 500, 600), (0, 1, 2, 3), 1 | 1 << 28)
        self.assertEqual(image.hex(), "6400c8002c019001f40158020001020301000010")
        self.assertEqual(lm.crc64(image), 0x746B92AD09312E7A)
        self.assertEqual(lm.key_seed(image), 154218107)

    def test_interval(self):
        self.assertEqual(lm.ci(0, 10)[0], 0.0)
        self.assertEqual(lm.ci(10, 10)[1], 1.0)
        lo, hi = lm.ci(5, 10)
        self.assertAlmostEqual(lo, 0.2366, places=4)
        self.assertAlmostEqual(hi, 0.7634, places=4)

    def test_every_attempt_succeeds(self):
        # One outcome per state: the chain cycles 0, 2, 1 with pi = 1/3 each.
        def all_wins(t, e):
            return 100.0 * ((4 * t + 10) * (e + 50) + 1600 * e) / 56

        rows = {lv: [1.0] * 7 for lv in range(97)}
        self.assertEqual(lm.best_threshold(rows, 0, 95, 1), (lm.profit(lambda x: 1.0, 95, 1), 95))
        self.assertAlmostEqual(lm.best_threshold(rows, 0, 95, 1)[0], 38375.0, places=9)
        profit, t = lm.best_threshold(rows, 0, 96, 144)
        self.assertEqual(t, 96)
        self.assertAlmostEqual(profit, 547921.429, places=3)
        for t in (6, 50, 94):
            self.assertAlmostEqual(lm.profit(lambda x: 1.0, t, 1), all_wins(t, 1), places=8)

    def test_even_chances(self):
        P, V, Y = lm.chain(lambda x: 0.5, 50, 1)
        self.assertEqual(P, [[0.3125, 0.125, 0.5625], [0.5625, 0.3125, 0.125], [0.125, 0.5625, 0.3125]])
        self.assertEqual(lm.stationary(P), [1 / 3, 1 / 3, 1 / 3])
        self.assertEqual(round(lm.profit(lambda x: 0.5, 50, 1), 3), 15529.698)
        # All four attempts fail from state 0: 25 AP, nothing paid, back to state 0.
        self.assertEqual(V[0][0], 0.25 * 20.25 + 0.0625 * 25)
        rows = {lv: [0.5] * 7 for lv in range(97)}
        profit, t = lm.best_threshold(rows, 0, 95, 1)
        self.assertEqual(t, 95)
        self.assertAlmostEqual(profit, 27155.957612, places=5)

    def test_stop_rule_and_weights(self):
        # Level 3 falls below 0.2 and ends the table with its row; a drawn row counts 0.5, and an
        # average of exactly 0.2 goes on.
        averages = {0: 0.9, 1: None, 2: 0.2, 3: 0.1, 4: 0.9}

        def column(lv, j):
            if averages[lv] is None:
                return 0.5, 0.0
            return (averages[lv], 1.0) if j == 0 else (0.0, 0.0)

        rows, last = lm.level_table(column, 0, 95)
        self.assertEqual(last, 3)
        self.assertEqual(sorted(rows), [0, 1, 2, 3])
        self.assertEqual(rows[1][6], 0.5)
        self.assertEqual(rows[2][6], 0.2)
        # The average weighs each kind by its decisive share.
        rates = [(1.0, 1.0), (0.0, 0.5), (0.5, 0.0), (0.25, 0.25), (1.0, 0.25), (0.0, 0.0)]
        rows, last = lm.level_table(lambda lv, j: rates[j], 0, 0)
        self.assertEqual(rows[0][6], (1.0 + 0.0 + 0.0 + 0.0625 + 0.25) / 2.0)
        self.assertEqual(last, 0)

    def test_print_out(self):
        rows = {lv: [1.0] * 7 for lv in range(10)}
        rows[9] = [0.1] * 7
        text = lm.printed(rows, 0, 9, lm.best_threshold(rows, 0, 9, 1))
        lines = text.split("\n")
        self.assertEqual(lines[0], "       MU2     ZHU2    DENG2    SHOU2      YU2     HAO2    Average")
        self.assertEqual([line[:3] for line in lines[1:8]], ["02:", "03:", "04:", "05:", "06:", "07:", "08:"])
        self.assertEqual(lines[1], "02:" + " 100.000%" * 7)
        self.assertEqual(lines[8:10], ["", "Average Profit(100 AP): %.3f" % lm.profit(lambda x: 1.0, 8, 1)])
        self.assertEqual(lines[10], "Threshold Level: 8")
        short = {0: [0.1] * 7}
        self.assertEqual(lm.printed(short, 0, 0, (0.0, 0)).split("\n")[1:],
                         ["00:" + "  10.000%" * 7, "", "No Profit", ""])


if __name__ == "__main__":
    unittest.main()
