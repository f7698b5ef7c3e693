#!/usr/bin/env python3
"""Draws the pictures of the settings window's story section (assets/arte/historia/<name>.png)
from the maps in assets/arte/historia/src/<name>.txt.

A source holds, in this order of lines:
    size W H             the canvas
    background NAME      the art colour the canvas starts filled with
    legend C NAME        character C paints the art colour NAME (from ui/art_palette.cpp)
    layer X Y            a map placed with its top-left corner at (X, Y); rows follow
    end                  ends the layer
"." leaves what is under it; lines starting with "# " are comments.

    tools/make_historia.py                 writes every picture
    tools/make_historia.py --check         exits 1 when a written picture differs from its source
    tools/make_historia.py --preview DIR   also writes DIR/<name>_x8.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Block, Image, art_palette, check_rows, legend_entry, read_blocks  # noqa: E402,E501

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "assets", "arte", "historia")
SOURCES = os.path.join(FOLDER, "src")


def art_colors():
    return art_palette()


def draw(path, colors):
    source = read_blocks(path, "layer ", end="end", comment=("# ",), comments_in_rows=True)

    def fail(number, message):
        sys.exit(f"{path}:{number}: {message}")

    def color(number, name):
        if name not in colors:
            fail(number, f"unknown colour {name}")
        return colors[name]

    image, legend = None, {}
    for item in source.items:
        parts = item.words
        if isinstance(item, Block):
            if image is None or len(parts) != 3:
                fail(item.line, "a layer needs a size line before it and its X Y")
            x, y = int(parts[1]), int(parts[2])
            check_rows(path, item, legend)
            for number, dy, row in zip(item.numbers, range(len(item.rows)), item.rows):
                for i, ch in enumerate(row):
                    if ch != "." and not image.inside(x + i, y + dy):
                        fail(number, "the layer leaves the canvas")
            image.paint_rows(item.rows, legend, x, y)
        elif parts[0] == "size" and len(parts) == 3:
            image = Image(int(parts[1]), int(parts[2]))
        elif parts[0] == "background" and len(parts) == 2 and image is not None:
            image.rect(0, 0, image.width, image.height, color(item.line, parts[1]))
        elif legend_entry(source, item, colors):
            legend.update([legend_entry(source, item, colors)])
        else:
            fail(item.line, f"cannot read {item.text!r}")
    if image is None:
        sys.exit(f"{path}: no size line")
    return image


def main(args):
    args = pixel_png.begin(args)
    preview = args[args.index("--preview") + 1] if "--preview" in args else None
    colors = art_colors()
    for name in sorted(os.listdir(SOURCES)):
        if not name.endswith(".txt"):
            continue
        image = draw(os.path.join(SOURCES, name), colors)
        image.save(os.path.join(FOLDER, name[:-4] + ".png"))
        if preview:
            image.scaled(8).save(os.path.join(preview, name[:-4] + "_x8.png"), preview=True)
    return pixel_png.finish("make_historia")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
