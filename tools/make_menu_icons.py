#!/usr/bin/env python3
"""Draws the menu icons of the screen headers, the lobby sidebar and the settings tabs
(assets/arte/ui/menu/<name>.png) from the character maps in assets/arte/ui/menu/src/icons.txt.

The source holds, in this order of lines:
    legend C name        character C paints the art colour `name` (from ui/art_palette.cpp)
    icon NAME            starts a picture; its SIDE rows follow, one text line per pixel row
    map C name           (inside an icon, before its rows) C paints `name` in this picture only
    end                  ends the picture
"." is always transparent; lines starting with "# " are comments. The bits icon in the same
folder belongs to tools/make_zeroroda.py and is never written here.

    tools/make_menu_icons.py                 writes every picture
    tools/make_menu_icons.py --check         exits 1 when a written picture differs from its source
    tools/make_menu_icons.py --preview DIR   also writes DIR/<name>_x8.png and DIR/hoja_x8.png
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Image, art_palette, check_rows, hex_rgba, legend_entry, read_blocks  # noqa: E402,E501

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "arte", "ui", "menu", "src", "icons.txt")
OUT_DIR = os.path.join(ROOT, "assets", "arte", "ui", "menu")
SIDE = 16
RESERVED = {"bits"}


def art_colors():
    return art_palette()


def fail(number, message):
    sys.exit(f"{SOURCE}:{number}: {message}")


def parse(colors):
    source = read_blocks(SOURCE, "icon ", end="end", comment=("# ",), comments_in_rows=True,
                         directives=("map ",))
    legend, icons = {}, []

    def color(number, name):
        if name not in colors:
            fail(number, f"unknown colour {name}")
        return colors[name]

    for item in source.items:
        parts = item.words
        if isinstance(item, pixel_png.Block):
            name = item.name
            if len(parts) != 2 or not re.fullmatch(r"[a-z0-9_]+", name) or name in RESERVED:
                fail(item.line, f"bad icon name {name}")
            if any(name == other[0] for other in icons):
                fail(item.line, f"icon {name} drawn twice")
            local = dict(legend)
            for number, words in item.directives:
                if len(words) != 3 or len(words[1]) != 1:
                    fail(number, f"cannot read: {' '.join(words)}")
                local[words[1]] = color(number, words[2])
            check_rows(SOURCE, item, local, width=SIDE, height=SIDE)
            icons.append((name, local, item.rows))
        elif legend_entry(source, item, colors):
            legend.update([legend_entry(source, item, colors)])
        else:
            fail(item.line, f"cannot read: {item.text}")
    return icons


def build(legend, rows):
    img = Image(SIDE, SIDE)
    img.paint_rows(rows, legend)
    return img


def enlarged(img, scale, backdrop):
    out = Image(img.width * scale, img.height * scale, backdrop)
    for y in range(img.height):
        for x in range(img.width):
            p = img.get(x, y)
            if p[3]:
                out.rect(x * scale, y * scale, scale, scale, p)
    return out


def preview(pictures, folder):
    backdrop = hex_rgba("2a1752")
    scale, gap = 8, 8
    cell = SIDE * scale + gap
    sheet = Image(gap + cell * len(pictures), gap + cell + 20 + SIDE * 2, backdrop)
    for i, (name, img) in enumerate(pictures):
        big = enlarged(img, scale, backdrop)
        big.save(os.path.join(folder, f"{name}_x8.png"), preview=True)
        sheet.blit(big, gap + i * cell, gap)
        # the real size and twice it, below, to judge them as players see them
        sheet.blit(img, gap + i * cell, gap + cell + 4)
        sheet.blit(enlarged(img, 2, backdrop), gap + i * cell + SIDE + 8, gap + cell + 4)
    sheet.save(os.path.join(folder, "hoja_x8.png"), preview=True)


def main():
    args = pixel_png.begin()
    pictures = [(name, build(legend, rows)) for name, legend, rows in parse(art_colors())]
    for name, img in pictures:
        img.save(os.path.join(OUT_DIR, name + ".png"))
    print(f"make_menu_icons: {len(pictures)} pictures in {os.path.relpath(OUT_DIR, ROOT)}")
    if "--preview" in args and not pixel_png.checking():
        i = args.index("--preview")
        if i + 1 >= len(args):
            sys.exit("--preview needs a folder")
        preview(pictures, args[i + 1])
    return pixel_png.finish("make_menu_icons")


if __name__ == "__main__":
    sys.exit(main())
