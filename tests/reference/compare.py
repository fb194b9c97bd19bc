#!/usr/bin/env python3
"""Fights the same random battles in the C++ engine (through battle_trace) and in the reference
model, and stops at the first line on which the two differ.

    compare.py --driver build/battle_trace [--mix MIX] [--count N] [--seed S] [--jobs J] [--keep FILE]
    compare.py --runner qemu-i386 --driver build/battle_trace32 ...
    compare.py --driver build/battle_trace --file SCENARIOS
    compare.py --coverage [--mix MIX] [--count N] [--seed S]   (how often the model meets its rare rule paths)

MIX is one of the random mixes of scenarios.py: normal (the default), strong (build-form PCs of levels
3000 to 9000 with everything at its largest) or bounds (PCs given by statistics at the bounds of the
configuration reader).

Exit status 0 when every scenario agrees, 1 at the first difference (the scenario and the lines
around the difference are printed; with --all every differing scenario is listed, each with its
first differing line, and the count), 2 on a usage or driver error.
"""

import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import model  # noqa: E402
import scenarios  # noqa: E402


def split_blocks(text):
    """Splits a trace into {scenario name: text} by its "=== name" lines, in order."""
    blocks = []
    cur = None
    for line in text.splitlines(keepends=True):
        if line.startswith("=== "):
            cur = [line[4:].rstrip("\n"), []]
            blocks.append(cur)
        if cur is not None:
            cur[1].append(line)
    return [(name, "".join(lines)) for name, lines in blocks]


def model_trace(sc):
    try:
        return model.run_scenario(sc)
    except Exception as e:  # report a model failure as a difference rather than a traceback
        return "=== %s\nMODEL FAILURE: %r\n" % (sc.name, e)


def first_difference(a, b):
    la = a.splitlines()
    lb = b.splitlines()
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else "<end of output>"
        y = lb[i] if i < len(lb) else "<end of output>"
        if x != y:
            return i, la, lb
    return None


def report(sc_text, name, engine, ref):
    i, la, lb = first_difference(engine, ref)
    print("DIFFERENCE in scenario %s, trace line %d" % (name, i + 1))
    print("--- scenario")
    sys.stdout.write(sc_text)
    print("--- context (common lines before the difference)")
    for line in la[max(0, i - 12):i]:
        print("    " + line)
    print("--- engine: " + (la[i] if i < len(la) else "<end of output>"))
    print("--- model:  " + (lb[i] if i < len(lb) else "<end of output>"))
    print("--- the next lines, engine then model")
    for line in la[i + 1:i + 4]:
        print("  e " + line)
    for line in lb[i + 1:i + 4]:
        print("  m " + line)


def scenario_texts(text):
    """The text of each scenario block of a scenario file, by name."""
    out = {}
    cur = None
    for line in text.splitlines(keepends=True):
        if line.startswith("scenario"):
            parts = line.split()
            cur = parts[1] if len(parts) > 1 else ""
            out[cur] = ""
        if cur is not None:
            out[cur] += line
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--driver", help="path of the battle_trace program")
    ap.add_argument("--runner", help="program that runs the driver, such as qemu-i386 for a 32-bit build")
    ap.add_argument("--coverage", action="store_true", help="only count the rare rule paths the model meets")
    ap.add_argument("--mix", choices=sorted(scenarios.MIXES), default="normal", help="the random mix")
    ap.add_argument("--count", type=int, default=5000, help="number of random scenarios")
    ap.add_argument("--seed", type=int, default=20240611, help="seed of the scenario generator")
    ap.add_argument("--file", help="compare the scenarios of this file instead of random ones")
    ap.add_argument("--keep", help="also write the generated scenarios to this file")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="model processes")
    ap.add_argument("--all", action="store_true", help="list every differing scenario, not only the first")
    args = ap.parse_args()

    if args.file:
        with open(args.file) as f:
            text = f.read()
    else:
        text = scenarios.MIXES[args.mix](args.count, args.seed)
    if args.keep:
        with open(args.keep, "w") as f:
            f.write(text)

    if args.coverage:
        model.COVERAGE = {}
        for sc in model.parse_scenarios(text):
            model.run_scenario(sc)
        for key, n in sorted(model.COVERAGE.items(), key=lambda kv: kv[1]):
            print("%8d  %s" % (n, key))
        return 0
    if not args.driver:
        ap.error("--driver is required")

    with tempfile.NamedTemporaryFile("w", suffix=".scn", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        command = ([args.runner] if args.runner else []) + [args.driver, path]
        proc = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    finally:
        os.unlink(path)
    engine_out = proc.stdout.decode("utf-8", "replace")

    parsed = model.parse_scenarios(text)
    if args.jobs > 1 and len(parsed) > 50:
        with multiprocessing.Pool(args.jobs) as pool:
            ref_traces = pool.map(model_trace, parsed, chunksize=25)
    else:
        ref_traces = [model_trace(sc) for sc in parsed]

    texts = scenario_texts(text)
    engine_blocks = split_blocks(engine_out)
    differ = 0
    for k, sc in enumerate(parsed):
        ref = ref_traces[k]
        eng = engine_blocks[k][1] if k < len(engine_blocks) else ""
        if eng == ref:
            continue
        differ += 1
        if args.all:
            i, la, lb = first_difference(eng, ref)
            print("DIFFERENCE in scenario %s, trace line %d" % (sc.name, i + 1))
            print("  engine: " + (la[i] if i < len(la) else "<end of output>"))
            print("  model:  " + (lb[i] if i < len(lb) else "<end of output>"))
            continue
        report(texts.get(sc.name, ""), sc.name, eng, ref)
        if proc.returncode != 0:
            print("(battle_trace exited with status %d: %s)" % (proc.returncode, proc.stderr.decode()[-500:]))
        return 1
    if differ:
        print("%d of %d scenarios differ" % (differ, len(parsed)))
        return 1
    if proc.returncode != 0 or len(engine_blocks) != len(parsed):
        print("battle_trace exited with status %d after %d of %d scenarios: %s" % (
            proc.returncode, len(engine_blocks), len(parsed), proc.stderr.decode()[-500:]))
        return 2
    print("%d scenarios: engine and model agree" % len(parsed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
