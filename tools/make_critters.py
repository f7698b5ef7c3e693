#!/usr/bin/env python3
"""Builds the packaged bichito pictures (assets/arte/mascotas/bichito.png and mini/bichito.png)
from their character maps in assets/arte/mascotas/src/bichito.txt. Colours are named as in the
art palette and read from ui/art_palette.cpp, so the pictures use exactly the game's colours.

    python3 tools/make_critters.py            # writes the PNGs
    python3 tools/make_critters.py --check    # exits 1 when a PNG differs from its source
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, check_rows, legend_entry, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets/arte/mascotas/src/bichito.txt")
OUT_DIR = os.path.join(ROOT, "assets/arte/mascotas")


def read_source(palette):
    source = read_blocks(SOURCE, "picture ", end="end", comment=("#",))
    legend = {}
    for item in source.settings:
        entry = legend_entry(source, item, palette)
        if entry is None:
            sys.exit(f"{source.where(item.line)}: unexpected line")
        legend.update([entry])
    for block in source.blocks:
        check_rows(SOURCE, block, legend)
    return legend, [(b.name, b.rows) for b in source.blocks]


def main():
    pixel_png.begin()
    legend, pictures = read_source(art_palette())
    for path, rows in pictures:
        image = Image(len(rows[0]), len(rows))
        image.paint_rows(rows, legend)
        image.save(os.path.join(OUT_DIR, path))
        print(f"{path}: {image.width}x{image.height}")
    return pixel_png.finish("make_critters")


if __name__ == "__main__":
    sys.exit(main())
