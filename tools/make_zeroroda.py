#!/usr/bin/env python3
"""Draws the bits icon (the zeroroda coin's front face) from its character map:
assets/arte/ui/menu/src/bits.txt -> assets/arte/ui/menu/bits.png.

The source names its colours by the art palette's names; their values are read from
ui/art_palette.cpp so that the icon and the pictures painted in code share one table.
Usage: tools/make_zeroroda.py [--check]  (--check exits 1 when the PNG differs from its source)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, check_rows, legend_entry, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets/arte/ui/menu/src/bits.txt")
OUTPUT = os.path.join(ROOT, "assets/arte/ui/menu/bits.png")
SIDE = 14


def parse(path, colors):
    source = read_blocks(path, "rows", comment=("# ",))
    legend = {}
    for item in source.settings:
        entry = legend_entry(source, item, colors)
        if entry is None:
            sys.exit(f"{path}:{item.line}: cannot read: {item.text}")
        legend.update([entry])
    if len(source.blocks) != 1:
        sys.exit(f"{path}: one 'rows' line, then the map")
    check_rows(path, source.blocks[0], legend, width=SIDE, height=SIDE)
    return legend, source.blocks[0].rows


def build():
    legend, rows = parse(SOURCE, art_palette())
    img = Image(SIDE, SIDE)
    img.paint_rows(rows, legend)
    return img


def main():
    pixel_png.begin()
    build().save(OUTPUT)
    print(f"make_zeroroda: {os.path.relpath(OUTPUT, ROOT)}")
    return pixel_png.finish("make_zeroroda")


if __name__ == "__main__":
    sys.exit(main())
