#!/usr/bin/env python3
"""Draws the glossary's concept pictures (assets/arte/ui/conceptos/) and the credits roll's tank
(assets/arte/ui/creditos/tanque.png) from the character maps in each folder's src/, in the
format of tools/make_ui_icons.py, each art pixel written as a square of the folder's scale.

    tools/make_concept_art.py            writes every picture
    tools/make_concept_art.py --check    exits 1 when a written picture differs from its source
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_ui_icons import art_colors, draw, parse  # noqa: E402
from pixel_png import Image, load  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# folder under assets/arte/ui -> (source file, pixel scale)
SOURCES = {"conceptos": ("conceptos.txt", 2), "creditos": ("tanque.txt", 2)}


def scaled(img, factor):
    out = Image(img.width * factor, img.height * factor)
    for y in range(out.height):
        for x in range(out.width):
            out.set(x, y, img.get(x // factor, y // factor))
    return out


def main(args):
    check = "--check" in args
    colors = art_colors()
    stale = []
    for folder, (source, factor) in SOURCES.items():
        base = os.path.join(ROOT, "assets", "arte", "ui", folder)
        for name, rows, legend in parse(os.path.join(base, "src", source), colors):
            path = os.path.join(base, f"{name}.png")
            img = scaled(draw(rows, legend), factor)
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
