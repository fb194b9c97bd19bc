#!/usr/bin/env python3
"""The layer check on small trees of its own: each fault it must find, and a clean tree it must pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


CLEAN = {
    "engine/a.h": "#pragma once\n",
    "engine/a.cpp": '#include "engine/a.h"\n',
    "engine/b.h": '#include "engine/a.h"\n',
    "engine/b.cpp": '#include "engine/b.h"\n#include <vector>\n',
    "analysis/c.h": '#include "engine/b.h"\n',
    "analysis/c.cpp": '#include "analysis/c.h"\n#include "engine/a.h"\n',
    "console/d.cpp": '#include "analysis/c.h"\n#include "engine/a.h"\n',
    "tests/analysis/test_c.cpp": '#include "analysis/c.h"\n#include "tests/support/x.h"\n',
}


class CheckLayers(unittest.TestCase):
    def faults(self, changes):
        files = dict(CLEAN)
        files.update(changes)
        return check_layers.check(tree(files))

    def test_clean_tree_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_upward_includes_fail(self):
        cases = [
            ("engine header includes analysis", {"engine/a.h": '#include "analysis/c.h"\n'}),
            ("engine source includes console", {"engine/b.cpp": '  #  include "console/d.h"\n'}),
            ("analysis includes console", {"analysis/c.cpp": '#include "console/d.h"\n'}),
            ("engine test includes analysis", {"tests/engine/t.cpp": '#include "analysis/c.h"\n'}),
            ("analysis test includes a console test helper",
             {"tests/analysis/t.cpp": '#include "tests/console/helper.h"\n'}),
        ]
        for name, change in cases:
            with self.subTest(name):
                upward = [f for f in self.faults(change) if "may not depend on" in f]
                self.assertEqual(len(upward), 1, upward)

    def test_circles_fail(self):
        cases = [
            ("two units", {"engine/a.cpp": '#include "engine/a.h"\n#include "engine/b.h"\n'},
             ["engine/a", "engine/b"]),
            ("three units through headers", {"engine/a.h": '#include "analysis/c.h"\n'},
             ["analysis/c", "engine/a", "engine/b"]),
        ]
        for name, change, units in cases:
            with self.subTest(name):
                circle = [f for f in self.faults(change) if "circle" in f]
                self.assertEqual(circle, ["units depend on each other in a circle: " + ", ".join(units)])

    def test_an_include_of_oneself_or_of_a_missing_file_is_no_circle(self):
        self.assertEqual(self.faults({"engine/a.cpp": '#include "engine/a.h"\n#include "engine/gone.h"\n'}), [])


if __name__ == "__main__":
    unittest.main()
