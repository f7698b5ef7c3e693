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
from pixel_png import Image, art_palette, hex_rgba, load  # noqa: E402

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
    legend, icons, current = {}, [], None

    def color(number, name):
        if name not in colors:
            fail(number, f"unknown colour {name}")
        return colors[name]

    with open(SOURCE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("# ") or line == "#" or not line.strip():
                continue
            parts = line.split()
            if current is None:
                if parts[0] == "legend" and len(parts) == 3 and len(parts[1]) == 1:
                    if parts[1] == ".":
                        fail(number, "'.' is always transparent")
                    legend[parts[1]] = color(number, parts[2])
                elif parts[0] == "icon" and len(parts) == 2:
                    name = parts[1]
                    if not re.fullmatch(r"[a-z0-9_]+", name) or name in RESERVED:
                        fail(number, f"bad icon name {name}")
                    if any(name == other[0] for other in icons):
                        fail(number, f"icon {name} drawn twice")
                    current = (name, dict(legend), [], number)
                else:
                    fail(number, f"cannot read: {line}")
                continue
            name, local, rows, start = current
            if parts[0] == "map" and len(parts) == 3 and len(parts[1]) == 1 and not rows:
                local[parts[1]] = color(number, parts[2])
            elif parts == ["end"]:
                if len(rows) != SIDE:
                    fail(start, f"{name}: {len(rows)} rows, want {SIDE}")
                icons.append((name, local, rows))
                current = None
            else:
                if len(line) != SIDE:
                    fail(number, f"{name}: row of {len(line)} characters, want {SIDE}")
                for ch in line:
                    if ch != "." and ch not in local:
                        fail(number, f"{name}: character {ch!r} has no colour")
                rows.append(line)
    if current is not None:
        fail(current[3], f"{current[0]}: no end")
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
    os.makedirs(folder, exist_ok=True)
    backdrop = hex_rgba("2a1752")
    scale, gap = 8, 8
    cell = SIDE * scale + gap
    sheet = Image(gap + cell * len(pictures), gap + cell + 20 + SIDE * 2, backdrop)
    for i, (name, img) in enumerate(pictures):
        big = enlarged(img, scale, backdrop)
        big.save(os.path.join(folder, f"{name}_x8.png"))
        sheet.blit(big, gap + i * cell, gap)
        # the real size and twice it, below, to judge them as players see them
        sheet.blit(img, gap + i * cell, gap + cell + 4)
        sheet.blit(enlarged(img, 2, backdrop), gap + i * cell + SIDE + 8, gap + cell + 4)
    sheet.save(os.path.join(folder, "hoja_x8.png"))


def main():
    args = sys.argv[1:]
    pictures = [(name, build(legend, rows)) for name, legend, rows in parse(art_colors())]
    if "--check" in args:
        stale = [name for name, img in pictures
                 if not os.path.exists(os.path.join(OUT_DIR, name + ".png"))
                 or load(os.path.join(OUT_DIR, name + ".png")).pixels != img.pixels]
        if stale:
            sys.exit("out of date: " + ", ".join(stale) + " (run tools/make_menu_icons.py)")
        return
    for name, img in pictures:
        img.save(os.path.join(OUT_DIR, name + ".png"))
    print(f"make_menu_icons: {len(pictures)} pictures in {os.path.relpath(OUT_DIR, ROOT)}")
    if "--preview" in args:
        i = args.index("--preview")
        if i + 1 >= len(args):
            sys.exit("--preview needs a folder")
        preview(pictures, args[i + 1])


if __name__ == "__main__":
    main()
