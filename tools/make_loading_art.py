#!/usr/bin/env python3
"""Draws the loading screen's poster pictures into assets/arte/ui/carga/: the paper
(cartel.png, 220 x 280, drawn at 2 screen px per art px with worn edges and stains from a
seeded generator) and the wanted malware, eyes open (monstruo.png) and shut
(monstruo_parpadeo.png), from the character map in assets/arte/ui/carga/src/monstruo.txt."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import TRANSPARENT, Image, art_palette, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "assets", "arte", "ui", "carga")
SOURCE = os.path.join(FOLDER, "src", "monstruo.txt")
PAPER_SIZE = (110, 140)  # art px; shown at twice the size (the poster is 220 x 280)
PAPER_SEED = 7


def read_source(colours):
    source = read_blocks(SOURCE, "block ", end="end")
    settings = {s.words[0]: s.words[1:] for s in source.settings}
    blocks = {b.name: b.rows for b in source.blocks}
    legend = {}
    for row in blocks["legend"]:
        key, name = row.split()
        legend[key] = TRANSPARENT if name == "transparent" else colours[name]
    return settings, legend, blocks["monster"]


def blinking(rows, eye_row):
    out = []
    for y, row in enumerate(rows):
        line = ""
        for ch in row:
            if ch in "wp":
                line += "o" if y == eye_row else "L"
            else:
                line += ch
        out.append(line)
    return out


def paper(colours):
    w, h = PAPER_SIZE
    rng = random.Random(PAPER_SEED)
    art = Image(w, h)
    base, light, mid, dark = (colours[n] for n in ("papel_3", "papel_4", "papel_2", "papel_1"))
    art.rect(0, 0, w, h, base)
    # Worn edges: a ragged darker border two to four pixels deep.
    for x in range(w):
        for depth in range(rng.randint(1, 3)):
            art.set(x, depth, mid)
            art.set(x, h - 1 - depth, mid)
    for y in range(h):
        for depth in range(rng.randint(1, 3)):
            art.set(depth, y, mid)
            art.set(w - 1 - depth, y, mid)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        art.set(x, y, TRANSPARENT)
    # Light fibres and a few stains.
    for _ in range(260):
        art.set(rng.randrange(3, w - 3), rng.randrange(3, h - 3), light)
    for _ in range(5):
        cx, cy, r = rng.randrange(10, w - 10), rng.randrange(10, h - 10), rng.randint(3, 6)
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and rng.random() < 0.55:
                    art.set(x, y, mid)
    # A frame line and two nail holes.
    for x in range(6, w - 6):
        art.set(x, 5, dark)
        art.set(x, h - 6, dark)
    for y in range(5, h - 5):
        art.set(6, y, dark)
        art.set(w - 7, y, dark)
    for x in (10, w - 11):
        art.rect(x, 2, 2, 2, colours["noche"])
    return art.scaled(2)


def main():
    pixel_png.begin()
    colours = art_palette()
    settings, legend, rows = read_source(colours)
    scale = int(settings["scale"][0])
    eye_row = int(settings["eye_row"][0])
    for name, art_rows in (("monstruo", rows), ("monstruo_parpadeo", blinking(rows, eye_row))):
        img = Image(max(len(r) for r in art_rows), len(art_rows))
        img.paint_rows(art_rows, legend)
        img.scaled(scale).save(os.path.join(FOLDER, name + ".png"))
    paper(colours).save(os.path.join(FOLDER, "cartel.png"))
    return pixel_png.finish("make_loading_art")


if __name__ == "__main__":
    sys.exit(main())
