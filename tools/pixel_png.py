"""Small RGBA image helper for the art generators in tools/: character-map sprites in, PNG files
out, with no image library needed. Output is deterministic (same source, same bytes), so a
regenerated picture only shows up in git when its pixels changed.

    from pixel_png import Image, hex_rgba
    img = Image(16, 24)
    img.paint_rows(["..##..", ".#pp#."], {"#": hex_rgba("0d0a1f"), "p": hex_rgba("4cc25a")}, 5, 0)
    img.save("assets/arte/ejemplo.png")

Every generator reads its character maps with read_blocks() and writes through save(), so each
one takes --check: nothing is written, and finish() fails listing every committed file that is
not what its source gives.
"""
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)


def hex_rgba(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Image:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.pixels = [fill] * (width * height)

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, rgba):
        if self.inside(x, y):
            self.pixels[y * self.width + x] = rgba

    def blend(self, x, y, rgba):
        """Source-over of one pixel."""
        if not self.inside(x, y) or rgba[3] == 0:
            return
        if rgba[3] == 255:
            self.set(x, y, rgba)
            return
        dr, dg, db, da = self.get(x, y)
        sa = rgba[3] / 255.0
        out_a = sa + da / 255.0 * (1 - sa)
        if out_a <= 0:
            self.set(x, y, TRANSPARENT)
            return

        def mix(s, d):
            return int(round((s * sa + d * (da / 255.0) * (1 - sa)) / out_a))

        self.set(x, y, (mix(rgba[0], dr), mix(rgba[1], dg), mix(rgba[2], db),
                        int(round(out_a * 255))))

    def rect(self, x0, y0, w, h, rgba):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, rgba)

    def paint_rows(self, rows, legend, ox=0, oy=0):
        """Each character of each row is looked up in legend; characters not in it stay as they
        are (use "." for nothing)."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in legend:
                    self.set(ox + dx, oy + dy, legend[ch])

    def blit(self, other, ox=0, oy=0):
        for y in range(other.height):
            for x in range(other.width):
                self.blend(ox + x, oy + y, other.get(x, y))

    def copy(self):
        out = Image(self.width, self.height)
        out.pixels = list(self.pixels)
        return out

    def map_colors(self, table):
        """Replaces exact colours (RGBA tuples) by others."""
        self.pixels = [table.get(p, p) for p in self.pixels]

    def scaled(self, factor):
        """Each pixel as a factor x factor square (previews and pictures drawn at 2x)."""
        out = Image(self.width * factor, self.height * factor)
        for y in range(out.height):
            for x in range(out.width):
                out.pixels[y * out.width + x] = self.pixels[(y // factor) * self.width + x // factor]
        return out

    def flipped(self):
        out = Image(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.set(self.width - 1 - x, y, self.get(x, y))
        return out

    def save(self, path, preview=False):
        """Writes the picture, or in check mode compares it with the committed one. Previews
        (enlarged copies for people to look at) are never committed, so a check skips them."""
        if preview and _output["check"]:
            return
        if _output["check"]:
            current = None
            if os.path.exists(path):
                try:
                    current = load(path)
                except ValueError:
                    pass
            same = current is not None and (current.width, current.height) == (
                self.width, self.height) and current.pixels == self.pixels
            _note(path, same)
            return
        _write(path, self.encoded())

    def encoded(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                raw.extend(p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        return png


def load(path):
    """Reads an 8-bit RGBA or RGB, non-interlaced PNG (what save() and most tools write)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA, non-interlaced PNGs are read")
    channels = 4 if color == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line
    img = Image(width, height)
    for y, line in enumerate(rows):
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            img.pixels[y * width + x] = tuple(px) if channels == 4 else (px[0], px[1], px[2], 255)
    return img


def art_palette():
    """The client's named art colours, {name: RGBA}, read from the table in ui/art_palette.cpp so
    the generators and the game share one palette."""
    import os
    import re
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "ui", "art_palette.cpp"), encoding="utf-8") as f:
        text = f.read()
    return {name: hex_rgba(value)
            for name, value in re.findall(r'\{"([a-z_0-9]+)",\s*0x([0-9a-fA-F]{6})\}', text)}


# --- writing or checking ------------------------------------------------------------------

_output = {"check": False, "written": 0, "checked": 0, "stale": []}


def begin(args=None):
    """Reads --check from the generator's arguments (sys.argv by default) and returns the other
    arguments. In check mode save() and write_bytes() write nothing and only compare."""
    args = list(sys.argv[1:] if args is None else args)
    _output.update(check="--check" in args, written=0, checked=0, stale=[])
    return [a for a in args if a != "--check"]


def checking():
    return _output["check"]


def write_bytes(path, data):
    """For generated files that are not pictures (sounds, fonts): compared byte for byte."""
    if _output["check"]:
        same = False
        if os.path.exists(path):
            with open(path, "rb") as f:
                same = f.read() == data
        _note(path, same)
        return
    _write(path, data)


def _write(path, data):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    _output["written"] += 1


def _note(path, same):
    _output["checked"] += 1
    if not same:
        _output["stale"].append(path)


def finish(tool):
    """The generator's exit status: 1 in check mode when a committed file differs from (or is
    missing for) its source, with the list on stderr."""
    if not _output["check"]:
        return 0
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if _output["stale"]:
        print(f"{tool}: out of date (run tools/{tool}.py and commit the result):", file=sys.stderr)
        for path in _output["stale"]:
            print("  " + os.path.relpath(path, root), file=sys.stderr)
        return 1
    print(f"{tool}: {_output['checked']} files up to date")
    return 0


# --- reading character maps ---------------------------------------------------------------

class Setting:
    """A line outside every block, split into words."""

    def __init__(self, line, text):
        self.line = line
        self.text = text
        self.words = text.split()


class Source:
    """What read_blocks() found: settings and blocks apart, and both in file order (a later
    legend line applies only to the blocks after it)."""

    def __init__(self, path):
        self.path = path
        self.items = []

    @property
    def settings(self):
        return [i for i in self.items if isinstance(i, Setting)]

    @property
    def blocks(self):
        return [i for i in self.items if isinstance(i, Block)]

    def where(self, line):
        return f"{os.path.basename(self.path)}:{line}"


class Block:
    """One map of a source file: its header words, its rows with their line numbers, and the
    directive lines (legend overrides and the like) that came inside it."""

    def __init__(self, words, line):
        self.words = words
        self.line = line
        self.rows = []
        self.numbers = []
        self.directives = []

    @property
    def name(self):
        return self.words[1] if len(self.words) > 1 else ""

    def add_row(self, number, text):
        self.rows.append(text)
        self.numbers.append(number)


def read_blocks(path, header, end="next", comment=("#",), comments_in_rows=False,
                directives=()):
    """The one reader of character-map sources. A block opens at a line that starts with
    `header` and closes at a line "end" (end="end"), at a blank line (end="blank"), or at the
    next header (end="next", blank lines skipped). Lines starting with one of `comment` are
    skipped outside blocks, and inside them too when `comments_in_rows`; inside a block, lines
    starting with one of `directives` are kept apart from the rows. Returns a Source; the
    other non-blank lines outside blocks are its settings."""
    source, current = Source(path), None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            blank = not line.strip()
            is_comment = any(line == c.rstrip() or line.startswith(c) for c in comment)
            if current is not None:
                if end == "end" and line.strip() == "end":
                    current = None
                    continue
                if end == "blank" and blank:
                    current = None
                    continue
                if end == "next" and line.startswith(header):
                    current = None
                elif blank or (comments_in_rows and is_comment):
                    continue
                elif directives and line.startswith(tuple(directives)):
                    current.directives.append((number, line.split()))
                    continue
                else:
                    current.add_row(number, line)
                    continue
            if blank or is_comment:
                continue
            if line.startswith(header):
                current = Block(line[len(header):].split(), number)
                current.words.insert(0, header.strip())
                source.items.append(current)
            else:
                source.items.append(Setting(number, line))
    if end == "end" and current is not None:
        raise SystemExit(f"{path}:{current.line}: {current.name or 'block'} has no end")
    return source


def read_settings(path):
    """A source of "key value..." lines with "#" comments: {key: [values]}."""
    spec = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                key, *values = line.split()
                spec[key] = values
    return spec


def legend_entry(source, item, colors):
    """A "legend C name" line: (C, the colour of `name`); None for any other line. Fails with the
    file and line on an unknown colour or on ".", which is always transparent."""
    words = item.words
    if words[0] != "legend" or len(words) != 3 or len(words[1]) != 1:
        return None
    if words[1] == ".":
        raise SystemExit(f"{source.where(item.line)}: '.' is always transparent")
    if words[2] not in colors:
        raise SystemExit(f"{source.where(item.line)}: unknown colour {words[2]}")
    return words[1], colors[words[2]]


def check_rows(path, block, legend, width=None, height=None, transparent="."):
    """Fails with the file and line when a block's rows are ragged, of the wrong size, or use a
    character that has no colour."""
    widths = {len(r) for r in block.rows}
    if width is not None and widths - {width}:
        raise SystemExit(f"{path}:{block.line}: {block.name}: rows must be {width} wide")
    if width is None and len(widths) > 1:
        raise SystemExit(f"{path}:{block.line}: {block.name}: rows of unequal widths "
                         f"{sorted(widths)}")
    if height is not None and len(block.rows) != height:
        raise SystemExit(f"{path}:{block.line}: {block.name}: {len(block.rows)} rows, want "
                         f"{height}")
    for number, row in zip(block.numbers, block.rows):
        for ch in row:
            if ch != transparent and ch not in legend:
                raise SystemExit(f"{path}:{number}: {block.name}: character {ch!r} has no "
                                 "colour")
