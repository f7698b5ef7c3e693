#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder it must not depend on.

Every `#include "folder/..."` of the library folders is checked against the table below and
each offending line is printed as path:line. The two programs' mains, tools/, bench/ and
tests/ may include anything.

Inside ui/ the folders stand in layers, and a file includes only its own layer and those below:

  program     ui/client_program, ui/screen_registry: build the window and know every screen
  screens     every other folder of ui/ (main_lobby, plaza, game, ...); a screen folder may use
              another one, one way only: folders that include each other in a circle fail
  components  ui/components/: the pieces several screens share, and the screens' bases
  kit         ui/kit/: the widget factory and the small controls it builds on
  art         ui/arte/: painters, and the controls that only show a picture
  base        the other files of ui/ itself: palette, motion, screen names, text floor, ...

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


# The layers of ui/, lowest first; a folder of ui/ not named here is a screen.
UI_LAYERS = ["base", "art", "kit", "components", "screens", "program"]
UI_FOLDER_LAYERS = {"arte": "art", "kit": "kit", "components": "components"}
UI_PROGRAM_FILES = {"client_program", "screen_registry"}


def ui_place(relative):
    """(layer, folder) of a path under ui/; the folder is the first one below ui/ or ""."""
    parts = relative.split("/")
    if len(parts) == 2:
        stem = parts[1].rsplit(".", 1)[0]
        return ("program" if stem in UI_PROGRAM_FILES else "base"), ""
    return UI_FOLDER_LAYERS.get(parts[1], "screens"), parts[1]


def ui_includes(root):
    """Every include of one ui/ file by another, as (file, line number, line, header)."""
    found = []
    for path in sorted((root / "ui").rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative in UNCHECKED:
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if match and match.group(1).startswith("ui/"):
                found.append((relative, number, line.strip(), match.group(1)))
    return found


def screen_circles(edges):
    """For each screen folder, the folders that it reaches through includes and that reach it."""
    reach = {a: set(b) for a, b in edges.items()}
    changed = True
    while changed:
        changed = False
        for a in reach:
            more = set().union(*(reach.get(b, set()) for b in reach[a])) - reach[a]
            if more:
                reach[a] |= more
                changed = True
    return {a: {b for b in reach[a] if a in reach.get(b, set())} for a in reach}


def ui_problems(root):
    found = []
    includes = ui_includes(root)
    edges = {}
    for relative, number, line, header in includes:
        (layer, folder), (target, target_folder) = ui_place(relative), ui_place(header)
        if UI_LAYERS.index(target) > UI_LAYERS.index(layer):
            found.append(f"{relative}:{number}: {line}  (ui {layer} -> ui {target})")
        elif layer == target == "screens" and folder != target_folder:
            edges.setdefault(folder, set()).add(target_folder)
    circles = screen_circles(edges)
    for relative, number, line, header in includes:
        (layer, folder), (target, target_folder) = ui_place(relative), ui_place(header)
        if (layer == target == "screens" and folder != target_folder
                and target_folder in circles.get(folder, set())):
            found.append(f"{relative}:{number}: {line}  "
                         f"(ui/{folder} and ui/{target_folder} include each other)")
    return found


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
    return found + ui_problems(root)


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
