#!/usr/bin/env python3
"""Adds or updates text keys in both packaged catalogues at once, keeping them sorted and in step:

    tools/i18n_add.py KEY "texto en español" "English text" [KEY es en ...]

Several people may run it at the same time; a lock file keeps their edits from crossing.
"""
import fcntl
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUES = {lang: os.path.join(ROOT, "data", "i18n", f"{lang}.json") for lang in ("es", "en")}


def main(args):
    if not args or len(args) % 3:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    with open(os.path.join(ROOT, "build", ".i18n.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for index, lang in enumerate(("es", "en")):
            path = CATALOGUES[lang]
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
            for i in range(0, len(args), 3):
                table[args[i]] = args[i + 1 + index]
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(dict(sorted(table.items())), f, ensure_ascii=False, indent=1)
                f.write("\n")
            os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
