#!/usr/bin/env python3
"""Runs every generator of tools/ in check mode: exits 1, naming each stale file, when a
committed picture, sound or font is not what its source gives (a source edited without running
its generator, or a generated file edited by hand)."""
import os
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
GENERATORS = ["build_fonts.py", "make_card_rays.py", "make_cards.py", "make_chat_vocabulary.py", "make_city.py",
              "make_concept_art.py", "make_cosmetics.py", "make_critters.py", "make_historia.py",
              "make_icons.py", "make_loading_art.py", "make_logo.py", "make_menu_icons.py",
              "make_netizens.py", "make_portada.py", "make_sounds.py", "make_ui_icons.py",
              "make_zeroroda.py"]


def main():
    listed = {n for n in os.listdir(TOOLS) if n.startswith("make_") and n.endswith(".py")}
    unlisted = listed - set(GENERATORS)
    if unlisted:
        print("check_generated: generators not listed here: " + ", ".join(sorted(unlisted)))
        return 1
    failed = []
    for name in GENERATORS:
        run = subprocess.run([sys.executable, os.path.join(TOOLS, name), "--check"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failed.append(name)
            sys.stdout.write(run.stdout + run.stderr)
    if failed:
        print("check_generated: stale output of " + ", ".join(failed))
        return 1
    print(f"check_generated: the output of {len(GENERATORS)} generators is up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
