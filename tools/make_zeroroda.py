#!/usr/bin/env python3
"""Draws the bits icon (the zeroroda coin's front face) from its character map:
assets/arte/ui/menu/src/bits.txt -> assets/arte/ui/menu/bits.png.

The source names its colours by the art palette's names; their values are read from
ui/art_palette.cpp so that the icon and the pictures painted in code share one table.
Usage: tools/make_zeroroda.py [--check]  (--check only verifies that the PNG is up to date)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pixel_png import Image, art_palette, hex_rgba, load  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets/arte/ui/menu/src/bits.txt")
OUTPUT = os.path.join(ROOT, "assets/arte/ui/menu/bits.png")
SIDE = 14


def palette():
    """Art colour names with their hexadecimal values."""
    return {name: "%02x%02x%02x" % rgba[:3] for name, rgba in art_palette().items()}


def parse(path, colors):
    legend, rows, in_rows = {}, [], False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if in_rows:
                if line.strip():
                    rows.append(line)
                continue
            if not line.strip() or line.startswith("# "):
                continue
            parts = line.split()
            if parts[0] == "legend" and len(parts) == 3:
                if parts[2] not in colors:
                    sys.exit(f"{path}:{number}: unknown colour {parts[2]}")
                legend[parts[1]] = hex_rgba(colors[parts[2]])
            elif parts == ["rows"]:
                in_rows = True
            else:
                sys.exit(f"{path}:{number}: cannot read: {line}")
    if len(rows) != SIDE or any(len(r) != SIDE for r in rows):
        sys.exit(f"{path}: the map must be {SIDE} rows of {SIDE} characters")
    for r in rows:
        for ch in r:
            if ch != "." and ch not in legend:
                sys.exit(f"{path}: character {ch!r} has no legend")
    return legend, rows


def build():
    legend, rows = parse(SOURCE, palette())
    img = Image(SIDE, SIDE)
    img.paint_rows(rows, legend)
    return img


def main():
    img = build()
    if "--check" in sys.argv[1:]:
        current = load(OUTPUT) if os.path.exists(OUTPUT) else None
        if current is None or current.pixels != img.pixels:
            sys.exit(f"{OUTPUT} is out of date: run tools/make_zeroroda.py")
        return
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    img.save(OUTPUT)
    print(f"make_zeroroda: {os.path.relpath(OUTPUT, ROOT)}")


if __name__ == "__main__":
    main()
