#!/usr/bin/env python3
"""Draws the game's wordmark assets/arte/ui/logo.png from assets/arte/ui/src/logo.txt."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "arte", "ui", "src", "logo.txt")
OUT = os.path.join(ROOT, "assets", "arte", "ui", "logo.png")


def art_colours():
    return art_palette()


def read_source():
    # A blank line ends a letter; "#" inside one is ink.
    source = read_blocks(SOURCE, "letter ", end="blank")
    settings = {s.words[0]: s.words[1:] for s in source.settings}
    return settings, {b.name: b.rows for b in source.blocks}


def main():
    pixel_png.begin()
    colours = art_colours()
    settings, letters = read_source()
    word = settings["word"][0]
    k = int(settings["glyph_scale"][0])
    gap = int(settings["gap"][0])
    scale = int(settings["png_scale"][0])
    bands = [colours[n] for n in settings["bands"]]
    outline = colours[settings["outline"][0]]
    shadow = colours[settings["shadow"][0]]
    under = [colours[n] for n in settings["underline"]]

    glyph_w, glyph_h = 5 * k, 7 * k
    ink_w = len(word) * glyph_w + (len(word) - 1) * gap
    margin = 2
    width, height = ink_w + 2 * margin + 1, glyph_h + 2 * margin + 5
    ink = set()
    for i, ch in enumerate(word):
        ox = margin + i * (glyph_w + gap)
        for gy, row in enumerate(letters[ch]):
            for gx, cell in enumerate(row):
                if cell == "#":
                    for dy in range(k):
                        for dx in range(k):
                            ink.add((ox + gx * k + dx, margin + gy * k + dy))

    art = Image(width, height)
    around = [(-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, -1), (-1, 1), (1, 1)]
    # Shadow first (ink moved down-right, outlined), then the outline, then the banded ink.
    for (x, y) in ink:
        art.set(x + 1, y + 1, shadow)
    for (x, y) in ink:
        for dx, dy in around:
            p = (x + dx, y + dy)
            if p not in ink:
                art.set(p[0], p[1], outline)
    for (x, y) in ink:
        art.set(x, y, bands[min(len(bands) - 1, y - margin)])
    # A highlight on each stroke's top-left edge.
    light = colours["blanco_4"]
    for (x, y) in ink:
        if (x, y - 1) not in ink and (x - 1, y) not in ink and y - margin < 3:
            art.set(x, y, light)
    # A gold underline under the word.
    uy = margin + glyph_h + 2
    for x in range(margin, margin + ink_w):
        art.set(x, uy, under[0])
        art.set(x, uy + 1, under[1])
        art.set(x, uy + 2, outline)
    for x in (margin - 1, margin + ink_w):
        for y in range(uy, uy + 3):
            art.set(x, y, outline)

    out = Image(width * scale, height * scale)
    for y in range(height):
        for x in range(width):
            p = art.get(x, y)
            if p[3]:
                out.rect(x * scale, y * scale, scale, scale, p)
    out.save(OUT)
    print(f"{OUT}: {out.width} x {out.height}")
    return pixel_png.finish("make_logo")


if __name__ == "__main__":
    sys.exit(main())
