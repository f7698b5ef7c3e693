#!/usr/bin/env python3
"""Draws the lobby's coloured bar icons (assets/arte/ui/barra/) and league cups
(assets/arte/ui/ligas/) from the character maps in assets/arte/ui/src/.

A source file holds, in this order of lines:
    legend C name        character C paints the art colour `name` (from ui/art_palette.cpp)
    icon NAME            starts a picture; the rows follow, one text line per pixel row
    map C name           (inside an icon) C paints `name` in this picture only
    end                  ends the picture
    each NAME C=name ... draws the last template once more as NAME with these colours
"." is always transparent. Every row of a picture has the same length.

    tools/make_ui_icons.py            writes every picture
    tools/make_ui_icons.py --check    exits 1 when a written picture differs from its source
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pixel_png  # noqa: E402
from pixel_png import Block, Image, art_palette, legend_entry, read_blocks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = {"barra.txt": "barra", "ligas.txt": "ligas"}


def art_colors():
    return art_palette()


def parse(path, colors):
    """Returns [(name, rows, legend)] in file order."""
    source = read_blocks(path, "icon ", end="end", comments_in_rows=True, directives=("map ",))
    legend, pictures, last = {}, [], None

    def color(line, name):
        if name not in colors:
            raise SystemExit(f"{source.where(line)}: unknown art colour {name}")
        return colors[name]

    for item in source.items:
        if isinstance(item, Block):
            table = dict(legend)
            for line, words in item.directives:
                table[words[1]] = color(line, words[2])
            rows = [r.strip() for r in item.rows]
            if len({len(r) for r in rows}) != 1:
                raise SystemExit(f"{source.where(item.line)}: rows of {item.name} differ in "
                                 "length")
            last = (item.name, rows, table)
            pictures.append(last)
        elif legend_entry(source, item, colors):
            legend.update([legend_entry(source, item, colors)])
        elif item.words[0] == "each":
            if last is None:
                raise SystemExit(f"{source.where(item.line)}: 'each' needs a picture before it")
            table = dict(last[2])
            for pair in item.words[2:]:
                key, name = pair.split("=")
                table[key] = color(item.line, name)
            pictures.append((item.words[1], last[1], table))
        else:
            raise SystemExit(f"{source.where(item.line)}: cannot read {item.text!r}")
    return pictures


def draw(rows, legend):
    img = Image(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in legend:
                raise SystemExit(f"character {ch!r} has no colour")
            img.set(x, y, legend[ch])
    return img


def main(args):
    pixel_png.begin(args)
    colors = art_colors()
    for source, folder in SOURCES.items():
        out_dir = os.path.join(ROOT, "assets", "arte", "ui", folder)
        for name, rows, legend in parse(os.path.join(ROOT, "assets", "arte", "ui", "src", source),
                                        colors):
            prefix = "copa_" if folder == "ligas" else ""
            path = os.path.join(out_dir, f"{prefix}{name}.png")
            draw(rows, legend).save(path)
    return pixel_png.finish("make_ui_icons")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
