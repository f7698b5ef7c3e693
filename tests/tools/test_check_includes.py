#!/usr/bin/env python3
"""The include direction check: it reports each include against the table with its line, and
lets through the folder's own headers, the listed exceptions and the programs' mains."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


class Directions(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, relative, *includes):
        path = os.path.join(self.dir.name, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write("#pragma once\n" + "".join(f'#include "{i}"\n' for i in includes))

    def test_cases(self):
        cases = [
            # (file, include, reported)
            ("core/a.h", "core/b.h", False),
            ("core/a.cpp", "net/protocol.h", True),
            ("net/a.cpp", "core/rng.h", False),
            ("net/a.cpp", "server/lobby_server.h", True),
            ("server/a.cpp", "net/wire.h", False),
            ("server/a.cpp", "engine/node.h", True),
            ("engine/a.cpp", "core/rng.h", False),
            ("engine/a.cpp", "core/cosmetics.h", True),
            ("client/a.cpp", "engine/node.h", False),
            ("client/a.cpp", "ui/motion.h", True),
            ("client/a.cpp", "server/lobby_server.h", True),
            ("client/practice_match.cpp", "server/lobby_server.h", False),
            ("client/practice_match.cpp", "ui/screens.h", True),
            ("ui/a.cpp", "client/session.h", False),
            ("ui/a.cpp", "server/lobby_rules.h", True),
            ("ui/main.cpp", "server/ws_server.h", False),
            ("server/main.cpp", "ui/motion.h", False),
            ("tests/ui/tst_a.cpp", "server/lobby_server.h", False),
            ("ui/a.cpp", "tst_a.moc", False),
        ]
        # One file each: "a" becomes a name of its own.
        cases = [(r.replace("/a.", f"/f{i}.").replace("tst_a", f"tst_f{i}"), inc, rep)
                 for i, (r, inc, rep) in enumerate(cases)]
        for relative, include, _ in cases:
            self.write(relative, include)
        found = check_includes.problems(self.dir.name)
        for relative, include, reported in cases:
            line = f'{relative}:2: #include "{include}"'
            hits = [p for p in found if p.startswith(line)]
            self.assertEqual(bool(hits), reported, line)
        self.assertEqual(len(found), sum(1 for c in cases if c[2]))

    def test_exit_status_follows_the_findings(self):
        self.write("core/a.h", "core/b.h")
        self.assertEqual(check_includes.main(["check", self.dir.name]), 0)
        self.write("engine/a.h", "client/session.h")
        self.assertEqual(check_includes.main(["check", self.dir.name]), 1)


if __name__ == "__main__":
    unittest.main()
