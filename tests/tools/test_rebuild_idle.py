#!/usr/bin/env python3
"""A configure step alone must leave the build with nothing to do.

Builds a small project with the resource-library helper of cmake/zentavo.cmake, configures it
a second time and builds again: no compile, link or generate step runs. Then changes a packaged file and
checks that the resource library is built again, so the quiet second run is not a build that
never notices anything.

  python3 tests/tools/test_rebuild_idle.py
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

STEP = re.compile(r"\] (Building|Linking|Generating|Automatic)")
ROOT = pathlib.Path(__file__).resolve().parents[2]

PROJECT = """cmake_minimum_required(VERSION 3.21)
project(rebuild_idle LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core)
include({helpers})
zv_resource_library(zv_data data)
"""


def run(*command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{result.stdout}\n{result.stderr}")
    return result.stdout


class RebuildIdle(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="zv-rebuild-"))
        (self.dir / "data").mkdir()
        (self.dir / "data" / "texto.json").write_text('{"a": 1}\n')
        helpers = (ROOT / "cmake" / "zentavo.cmake").as_posix()
        (self.dir / "CMakeLists.txt").write_text(PROJECT.format(helpers=helpers))
        self.build = self.dir / "build"
        self.env = dict(os.environ)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def configure(self):
        subprocess.run(["cmake", "-S", str(self.dir), "-B", str(self.build), "-G", "Ninja"],
                       check=True, capture_output=True, env=self.env)

    def build_steps(self):
        """The compile, link and generate steps a real build runs now."""
        output = run("ninja", "-C", str(self.build), cwd=self.dir)
        return [line for line in output.splitlines() if STEP.search(line)]

    def test_configure_again_builds_nothing(self):
        self.configure()
        self.build_steps()
        self.configure()
        self.assertEqual(self.build_steps(), [])

    def test_changed_resource_is_built_again(self):
        self.configure()
        self.build_steps()
        packaged = self.dir / "data" / "texto.json"
        packaged.write_text('{"a": 2}\n')
        # A later time than the first build's outputs, whatever the file system's clock grain.
        later = packaged.stat().st_mtime + 10
        os.utime(packaged, (later, later))
        self.assertNotEqual(self.build_steps(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
