#!/usr/bin/env python3
"""Builds the packaged bichito pictures (assets/arte/mascotas/bichito.png and mini/bichito.png)
from their character maps in assets/arte/mascotas/src/bichito.txt. Colours are named as in the
art palette and read from ui/art_palette.cpp, so the pictures use exactly the game's colours.

    python3 tools/make_critters.py            # writes the PNGs
    python3 tools/make_critters.py --check    # only validates the source
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pixel_png import Image, art_palette  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets/arte/mascotas/src/bichito.txt")
OUT_DIR = os.path.join(ROOT, "assets/arte/mascotas")


def read_palette():
    return art_palette()


def read_source(palette):
    legend, pictures, current = {}, [], None
    with open(SOURCE, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = f"{SOURCE}:{number}"
            if current is not None:
                if line == "end":
                    pictures.append(current)
                    current = None
                    continue
                if current[1] and len(line) != len(current[1][0]):
                    sys.exit(f"{where}: row of {len(line)} cells, expected {len(current[1][0])}")
                for ch in line:
                    if ch != "." and ch not in legend:
                        sys.exit(f"{where}: letter {ch!r} is not in the legend")
                current[1].append(line)
            elif line.startswith("legend "):
                parts = line.split()
                if len(parts) != 3 or len(parts[1]) != 1 or parts[2] not in palette:
                    sys.exit(f"{where}: bad legend line")
                legend[parts[1]] = palette[parts[2]]
            elif line.startswith("picture "):
                current = (line.split(None, 1)[1], [])
            elif line.strip() and not line.startswith("#"):
                sys.exit(f"{where}: unexpected line")
    if current is not None:
        sys.exit(f"{SOURCE}: picture {current[0]} has no end")
    return legend, pictures


def main():
    palette = read_palette()
    legend, pictures = read_source(palette)
    for path, rows in pictures:
        image = Image(len(rows[0]), len(rows))
        image.paint_rows(rows, legend)
        if "--check" not in sys.argv:
            target = os.path.join(OUT_DIR, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            image.save(target)
        print(f"{path}: {image.width}x{image.height}")


if __name__ == "__main__":
    main()
