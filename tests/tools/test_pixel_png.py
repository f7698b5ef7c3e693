#!/usr/bin/env python3
"""The generators' shared writer and reader: check mode reports a changed or missing picture and
writes nothing; the block reader keeps rows, directives and settings apart as the sources need."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pixel_png  # noqa: E402


class CheckMode(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "sub", "p.png")
        self.img = pixel_png.Image(3, 2)
        self.img.set(1, 1, (10, 20, 30, 255))

    def tearDown(self):
        self.dir.cleanup()

    def run_check(self, img, preview=False):
        pixel_png.begin(["--check"])
        img.save(self.path, preview=preview)
        return pixel_png.finish("test")

    def test_written_picture_passes_and_reads_back(self):
        pixel_png.begin([])
        self.img.save(self.path)
        self.assertEqual(pixel_png.load(self.path).pixels, self.img.pixels)
        self.assertEqual(self.run_check(self.img), 0)

    def test_changed_pixel_size_or_missing_file_fails(self):
        pixel_png.begin([])
        self.img.save(self.path)
        changed = self.img.copy()
        changed.set(0, 0, (1, 1, 1, 255))
        self.assertEqual(self.run_check(changed), 1)
        self.assertEqual(self.run_check(pixel_png.Image(2, 3)), 1)
        os.remove(self.path)
        self.assertEqual(self.run_check(self.img), 1)
        self.assertFalse(os.path.exists(self.path), "check mode must write nothing")

    def test_previews_are_skipped(self):
        self.assertEqual(self.run_check(self.img, preview=True), 0)

    def test_bytes_compare_exactly(self):
        path = os.path.join(self.dir.name, "s.wav")
        pixel_png.begin([])
        pixel_png.write_bytes(path, b"abc")
        pixel_png.begin(["--check"])
        pixel_png.write_bytes(path, b"abd")
        self.assertEqual(pixel_png.finish("test"), 1)


class Reader(unittest.TestCase):
    def source(self, text):
        f = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8")
        f.write(text)
        f.close()
        self.addCleanup(os.remove, f.name)
        return f.name

    def test_end_marker_directives_and_order(self):
        path = self.source("# note\nlegend a red\nicon one\nmap b blue\n.a\n# inside\nab\nend\n"
                           "legend c green\nicon two\ncc\nend\n")
        src = pixel_png.read_blocks(path, "icon ", end="end", comments_in_rows=True,
                                    directives=("map ",))
        kinds = [type(i).__name__ for i in src.items]
        self.assertEqual(kinds, ["Setting", "Block", "Setting", "Block"])
        one = src.blocks[0]
        self.assertEqual((one.name, one.rows, one.numbers), ("one", [".a", "ab"], [5, 7]))
        self.assertEqual(one.directives, [(4, ["map", "b", "blue"])])

    def test_blank_line_ends_a_block_and_hash_can_be_ink(self):
        path = self.source("mapa star\n.#.\n###\n\nloose line\nmapa dot\n#\n")
        src = pixel_png.read_blocks(path, "mapa ", end="blank", comment=())
        self.assertEqual([(b.name, b.rows) for b in src.blocks],
                         [("star", [".#.", "###"]), ("dot", ["#"])])
        self.assertEqual([s.text for s in src.settings], ["loose line"])

    def test_unclosed_block_and_bad_rows_name_their_line(self):
        path = self.source("icon open\nab\n")
        with self.assertRaisesRegex(SystemExit, r":1: open has no end"):
            pixel_png.read_blocks(path, "icon ", end="end")
        block = pixel_png.read_blocks(self.source("icon x\nab\nax\nend\n"), "icon ",
                                      end="end").blocks[0]
        with self.assertRaisesRegex(SystemExit, r":3: x: character 'x' has no colour"):
            pixel_png.check_rows("f", block, {"a": 1, "b": 2})
        with self.assertRaisesRegex(SystemExit, r"rows must be 3 wide"):
            pixel_png.check_rows("f", block, {"a": 1, "b": 2, "x": 3}, width=3)


if __name__ == "__main__":
    unittest.main()
