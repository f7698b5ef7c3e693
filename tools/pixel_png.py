"""Small RGBA image helper for the art generators in tools/: character-map sprites in, PNG files
out, with no image library needed. Output is deterministic (same source, same bytes), so a
regenerated picture only shows up in git when its pixels changed.

    from pixel_png import Image, hex_rgba
    img = Image(16, 24)
    img.paint_rows(["..##..", ".#pp#."], {"#": hex_rgba("0d0a1f"), "p": hex_rgba("4cc25a")}, 5, 0)
    img.save("assets/arte/ejemplo.png")
"""
import struct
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

    def flipped(self):
        out = Image(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.set(self.width - 1 - x, y, self.get(x, y))
        return out

    def save(self, path):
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
        with open(path, "wb") as f:
            f.write(png)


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
