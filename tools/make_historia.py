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
from pixel_png import Image, art_palette, load  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "assets", "arte", "historia")
SOURCES = os.path.join(FOLDER, "src")


def art_colors():
    return art_palette()


def draw(path, colors):
    def fail(number, message):
        sys.exit(f"{path}:{number}: {message}")

    def color(number, name):
        if name not in colors:
            fail(number, f"unknown colour {name}")
        return colors[name]

    image, legend, layer = None, {}, None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("# ") or line == "#" or not line.strip():
                continue
            parts = line.split()
            if layer is not None:
                if line == "end":
                    widths = {len(r) for r in layer["rows"]}
                    if len(widths) > 1:
                        fail(layer["line"], f"rows of unequal widths {sorted(widths)}")
                    image.paint_rows(layer["rows"], legend, layer["x"], layer["y"])
                    layer = None
                    continue
                for ch in line:
                    if ch != "." and ch not in legend:
                        fail(number, f"character {ch!r} is not in the legend")
                for i, ch in enumerate(line):
                    if ch != "." and not image.inside(layer["x"] + i,
                                                      layer["y"] + len(layer["rows"])):
                        fail(number, "the layer leaves the canvas")
                layer["rows"].append(line)
            elif parts[0] == "size" and len(parts) == 3:
                image = Image(int(parts[1]), int(parts[2]))
            elif parts[0] == "background" and len(parts) == 2 and image is not None:
                image.rect(0, 0, image.width, image.height, color(number, parts[1]))
            elif parts[0] == "legend" and len(parts) == 3 and len(parts[1]) == 1:
                if parts[1] == ".":
                    fail(number, "'.' is always transparent")
                legend[parts[1]] = color(number, parts[2])
            elif parts[0] == "layer" and len(parts) == 3 and image is not None:
                layer = {"x": int(parts[1]), "y": int(parts[2]), "rows": [], "line": number}
            else:
                fail(number, f"cannot read {line!r}")
    if image is None or layer is not None:
        sys.exit(f"{path}: no size line or an unclosed layer")
    return image


def scaled(image, factor):
    out = Image(image.width * factor, image.height * factor)
    for y in range(image.height):
        for x in range(image.width):
            out.rect(x * factor, y * factor, factor, factor, image.get(x, y))
    return out


def main(args):
    check = "--check" in args
    preview = args[args.index("--preview") + 1] if "--preview" in args else None
    colors = art_colors()
    stale = []
    for name in sorted(os.listdir(SOURCES)):
        if not name.endswith(".txt"):
            continue
        image = draw(os.path.join(SOURCES, name), colors)
        out = os.path.join(FOLDER, name[:-4] + ".png")
        if check:
            if not os.path.exists(out):
                stale.append(out)
                continue
            old = load(out)
            if (old.width, old.height) != (image.width, image.height) or any(
                    old.get(x, y) != image.get(x, y)
                    for y in range(image.height) for x in range(image.width)):
                stale.append(out)
            continue
        image.save(out)
        if preview:
            os.makedirs(preview, exist_ok=True)
            scaled(image, 8).save(os.path.join(preview, name[:-4] + "_x8.png"))
    for path in stale:
        print(f"out of date: {path}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
