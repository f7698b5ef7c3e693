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
import pixel_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# folder under assets/arte/ui -> (source file, pixel scale)
SOURCES = {"conceptos": ("conceptos.txt", 2), "creditos": ("tanque.txt", 2)}


def main(args):
    pixel_png.begin(args)
    colors = art_colors()
    for folder, (source, factor) in SOURCES.items():
        base = os.path.join(ROOT, "assets", "arte", "ui", folder)
        for name, rows, legend in parse(os.path.join(base, "src", source), colors):
            path = os.path.join(base, f"{name}.png")
            draw(rows, legend).scaled(factor).save(path)
    return pixel_png.finish("make_concept_art")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
