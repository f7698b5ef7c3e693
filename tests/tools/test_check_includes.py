#!/usr/bin/env python3
"""The include direction check: it reports each include against the table with its line, and
lets through the folder's own headers, the listed exceptions and the programs' mains; inside ui/
it reports each include that runs up the layers and each one between screen folders that
include each other, on a made-up tree and on a copy of the real ui/ folder."""
import os
import pathlib
import shutil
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
            # ui/ in layers: base < art < kit < components < screens < program.
            ("ui/a.cpp", "ui/palette.h", False),
            ("ui/a.cpp", "ui/arte/netizen_art.h", True),
            ("ui/arte/a.cpp", "ui/art_palette.h", False),
            ("ui/arte/a.cpp", "ui/arte/netizen_art.h", False),
            ("ui/arte/a.cpp", "ui/kit/lobby_ui.h", True),
            ("ui/kit/a.cpp", "ui/arte/icon_glyph.h", False),
            ("ui/kit/a.h", "ui/components/confirm_dialog.h", True),
            ("ui/components/a.cpp", "ui/kit/lobby_ui.h", False),
            ("ui/components/runner/a.cpp", "ui/components/confirm_dialog.h", False),
            ("ui/components/runner/a.cpp", "ui/plaza/plaza_screen.h", True),
            ("ui/components/a.cpp", "ui/screen_registry.h", True),
            ("ui/plaza/a.cpp", "ui/components/player_screen.h", False),
            ("ui/plaza/minijuegos/a.cpp", "ui/plaza/plaza_popup.h", False),
            ("ui/plaza/a.cpp", "ui/main_lobby/notifications.h", False),
            ("ui/plaza/a.cpp", "ui/client_program.h", True),
            ("ui/screen_registry.cpp", "ui/plaza/plaza_screen.h", False),
            ("ui/client_program.cpp", "ui/components/server_notices.h", False),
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

    def test_screen_folders_that_include_each_other(self):
        # lobby -> plaza -> friends -> lobby is a circle; game -> plaza runs one way only.
        self.write("ui/lobby/a.cpp", "ui/lobby/b.h", "ui/plaza/plaza_screen.h")
        self.write("ui/plaza/a.cpp", "ui/friends/friends_screen.h")
        self.write("ui/friends/a.cpp", "ui/kit/lobby_ui.h", "ui/lobby/waiting_room.h")
        self.write("ui/game/a.cpp", "ui/plaza/plaza_screen.h")
        found = check_includes.problems(self.dir.name)
        self.assertEqual(sorted(p.split(": ", 1)[0] for p in found),
                         ["ui/friends/a.cpp:3", "ui/lobby/a.cpp:3", "ui/plaza/a.cpp:2"])

    def test_real_ui_tree_passes_and_a_planted_include_fails(self):
        real = pathlib.Path(__file__).resolve().parents[2] / "ui"
        shutil.copytree(real, os.path.join(self.dir.name, "ui"))
        self.assertEqual(check_includes.problems(self.dir.name), [])
        # A kit file reaching up to a component, as its third line.
        planted = sorted(pathlib.Path(self.dir.name, "ui/kit").glob("*.cpp"))[0]
        lines = planted.read_text(encoding="utf-8").split("\n")
        lines.insert(2, '#include "ui/components/confirm_dialog.h"')
        planted.write_text("\n".join(lines), encoding="utf-8")
        self.assertEqual(check_includes.problems(self.dir.name),
                         [f"ui/kit/{planted.name}:3: "
                          '#include "ui/components/confirm_dialog.h"  (ui kit -> ui components)'])

    def test_exit_status_follows_the_findings(self):
        self.write("core/a.h", "core/b.h")
        self.assertEqual(check_includes.main(["check", self.dir.name]), 0)
        self.write("engine/a.h", "client/session.h")
        self.assertEqual(check_includes.main(["check", self.dir.name]), 1)


if __name__ == "__main__":
    unittest.main()
