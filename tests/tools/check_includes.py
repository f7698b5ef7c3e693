#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder it must not depend on.

Every `#include "folder/..."` of the library folders is checked against the table below and
each offending line is printed as path:line. The two programs' mains, tools/, bench/ and
tests/ may include anything.

  python3 tests/tools/check_includes.py [root]
"""

import pathlib
import re
import sys

# Which folders each library folder may include (its own is always allowed).
ALLOWED = {
    "core": set(),
    "net": {"core"},
    "server": {"core", "net"},
    "engine": set(),
    "client": {"core", "net", "engine"},
    "ui": {"core", "net", "engine", "client"},
}

# Single headers a folder may use beyond its table: the engine draws on core's generic helpers,
# not on the game's rules.
ALLOWED_HEADERS = {
    "engine": {"core/rng.h"},
}

# Single files that may reach one more folder. Practice mode runs the server's lobby inside the
# client on purpose.
ALLOWED_FILES = {
    "client/practice_match.cpp": {"server"},
}

# Files that see everything: the programs' composition roots.
UNCHECKED = {"server/main.cpp", "ui/main.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".cpp"}


def problems(root):
    root = pathlib.Path(root)
    found = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            if relative in UNCHECKED:
                continue
            reachable = allowed | {folder} | ALLOWED_FILES.get(relative, set())
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                header = match.group(1)
                target = header.split("/", 1)[0]
                if target not in ALLOWED or target in reachable:
                    continue
                if header in ALLOWED_HEADERS.get(folder, set()):
                    continue
                found.append(f"{relative}:{number}: {line.strip()}  ({folder} -> {target})")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    found = problems(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the direction of the folders", file=sys.stderr)
        return 1
    print("includes follow the allowed directions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
