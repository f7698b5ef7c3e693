#!/usr/bin/env python3
"""Builds the pixel icons assets/arte/ui/iconos/<name>.png from the character maps in
assets/arte/ui/iconos/src/iconos.txt. Every filled pixel gets an outline in "noche" on its four
sides, drawn only where the map is empty, so a map holds the shape and its inner cuts only."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, hex_rgba, read_blocks  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
FOLDER = os.path.join(ROOT, "assets", "arte", "ui", "iconos")
SOURCE = os.path.join(FOLDER, "src", "iconos.txt")

NOCHE = hex_rgba("0d0a1f")
LEGEND = {
    "w": hex_rgba("ffffff"),  # blanco_4
    "l": hex_rgba("dcdcec"),  # blanco_3
    "s": hex_rgba("aeadc8"),  # blanco_2
    "#": NOCHE,
    "m": hex_rgba("e0369e"),  # magenta_1
}


def read_icons(path):
    # "#" paints the outline colour, so inside a map it is a row, not a comment.
    return {b.name: b.rows for b in read_blocks(path, "icono ").blocks}


def paint(rows):
    width = max(len(r) for r in rows)
    for r in rows:
        if len(r) != width:
            raise ValueError(f"ragged rows: {rows}")
    img = Image(width, len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in LEGEND:
                img.set(x, y, LEGEND[ch])
            elif ch != ".":
                raise ValueError(f"unknown character {ch!r}")
    filled = [[rows[y][x] != "." for x in range(width)] for y in range(len(rows))]
    for y in range(len(rows)):
        for x in range(width):
            if filled[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < len(rows) and filled[ny][nx]:
                    img.set(x, y, NOCHE)
                    break
    return img


def main():
    pixel_png.begin()
    icons = read_icons(SOURCE)
    for name, rows in sorted(icons.items()):
        if len({len(r) for r in rows}) != 1:
            raise ValueError(f"{name}: rows of different lengths")
        paint(rows).save(os.path.join(FOLDER, name + ".png"))
    print(f"make_icons: {len(icons)} icons in {FOLDER}")
    return pixel_png.finish("make_icons")


if __name__ == "__main__":
    sys.exit(main())
