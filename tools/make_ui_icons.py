#!/usr/bin/env python3
"""Draws the lobby's coloured bar icons (assets/arte/ui/barra/) and league cups
(assets/arte/ui/ligas/) from the character maps in assets/arte/ui/src/.

A source file holds, in this order of lines:
    legend C name        character C paints the art colour `name` (from ui/art_palette.cpp)
    icon NAME            starts a picture; the rows follow, one text line per pixel row
    map C name           (inside an icon) C paints `name` in this picture only
    end                  ends the picture
    each NAME C=name ... draws the last template once more as NAME with these colours
"." is always transparent. Every row of a picture has the same length.

    tools/make_ui_icons.py            writes every picture
    tools/make_ui_icons.py --check    exits 1 when a written picture differs from its source
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pixel_png import Image, art_palette, load  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = {"barra.txt": "barra", "ligas.txt": "ligas"}


def art_colors():
    return art_palette()


def parse(path, colors):
    """Returns [(name, rows, legend)] in file order."""
    legend, pictures = {}, []
    current = None
    last = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        where = f"{os.path.basename(path)}:{number}"

        def color(name):
            if name not in colors:
                raise SystemExit(f"{where}: unknown art colour {name}")
            return colors[name]

        if current is not None and not line.startswith(("map ", "end")):
            if line.strip() == "" or line.startswith("#"):
                continue
            current["rows"].append(line.strip())
            continue
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "legend":
            legend[words[1]] = color(words[2])
        elif words[0] == "icon":
            current = {"name": words[1], "rows": [], "legend": dict(legend)}
        elif words[0] == "map":
            current["legend"][words[1]] = color(words[2])
        elif words[0] == "end":
            widths = {len(r) for r in current["rows"]}
            if len(widths) != 1:
                raise SystemExit(f"{where}: rows of {current['name']} differ in length {widths}")
            pictures.append((current["name"], current["rows"], current["legend"]))
            last, current = current, None
        elif words[0] == "each":
            if last is None:
                raise SystemExit(f"{where}: 'each' needs a picture before it")
            table = dict(last["legend"])
            for pair in words[2:]:
                key, name = pair.split("=")
                table[key] = color(name)
            pictures.append((words[1], last["rows"], table))
        else:
            raise SystemExit(f"{where}: cannot read {line!r}")
    return pictures


def draw(rows, legend):
    img = Image(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in legend:
                raise SystemExit(f"character {ch!r} has no colour")
            img.set(x, y, legend[ch])
    return img


def main(args):
    check = "--check" in args
    colors = art_colors()
    stale = []
    for source, folder in SOURCES.items():
        out_dir = os.path.join(ROOT, "assets", "arte", "ui", folder)
        os.makedirs(out_dir, exist_ok=True)
        for name, rows, legend in parse(os.path.join(ROOT, "assets", "arte", "ui", "src", source),
                                        colors):
            prefix = "copa_" if folder == "ligas" else ""
            path = os.path.join(out_dir, f"{prefix}{name}.png")
            img = draw(rows, legend)
            if check:
                if not os.path.exists(path) or load(path).pixels != img.pixels:
                    stale.append(path)
            else:
                img.save(path)
    if stale:
        print("out of date:\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
