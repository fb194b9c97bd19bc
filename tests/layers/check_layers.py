#!/usr/bin/env python3
"""Checks that the code's layers depend one way, console -> analysis -> engine, and that no two units
lean on each other, even through others (a unit is a .cpp with its header).

An include of a layer above is refused in the program's sources and in each layer's tests alike, so
neither the link order nor an inline or template use can hide one. Exits 1 and names every fault."""

import os
import re
import sys

LAYERS = ["engine", "analysis", "console"]  # each may include only itself and those before it
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def sources(root, folder):
    base = os.path.join(root, folder)
    for dirpath, _, names in os.walk(base):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def layer_of(path):
    """The layer a file belongs to: engine/x.cpp and tests/engine/x.cpp are both engine."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        parts = parts[1:]
    return parts[0] if parts[0] in LAYERS else None


def direction_faults(root, files):
    faults = []
    for path in files:
        mine = layer_of(path)
        for inc in includes(os.path.join(root, path)):
            theirs = layer_of(inc)
            if mine and theirs and LAYERS.index(theirs) > LAYERS.index(mine):
                faults.append(f"{path} includes {inc}: {mine} may not depend on {theirs}")
    return faults


def unit_graph(root, files):
    """unit -> the units its .cpp and .h include, the unit itself left out."""
    graph = {}
    for path in files:
        unit = os.path.splitext(path)[0]
        deps = graph.setdefault(unit, set())
        for inc in includes(os.path.join(root, path)):
            other = os.path.splitext(inc)[0]
            if other != unit and os.path.exists(os.path.join(root, inc)):
                deps.add(other)
    return graph


def circles(graph):
    """Every group of units that reach each other (Tarjan's strongly connected components)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(unit):
        index[unit] = low[unit] = counter[0]
        counter[0] += 1
        stack.append(unit)
        on_stack.add(unit)
        for dep in sorted(graph.get(unit, ())):
            if dep not in index:
                visit(dep)
                low[unit] = min(low[unit], low[dep])
            elif dep in on_stack:
                low[unit] = min(low[unit], index[dep])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def check(root):
    program = [f for layer in LAYERS for f in sources(root, layer)]
    tests = [f for layer in LAYERS for f in sources(root, os.path.join("tests", layer))]
    faults = direction_faults(root, program + tests)
    for group in circles(unit_graph(root, program)):
        faults.append("units depend on each other in a circle: " + ", ".join(group))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} fault(s)" if faults else "layers: one way, no circles")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
