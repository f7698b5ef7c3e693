#!/usr/bin/env python3
"""Writes the chat filter's vocabulary, data/chat/palabras_prohibidas.json, from its source
data/chat/src/vocabulario.txt.

The source lists, per category, whole words, word beginnings and phrases. A phrase is a
pattern: "{a|b|c}" is one of the choices, "{a|}" an optional word, and choices nest; every
wording the pattern spells becomes one phrase of the file, so a family of questions ("how old
are you", "how old r u", "q edad tenés") is written once. A "variantes" line of a category
adds, for each of its words and beginnings, the spellings that swap letters used to slip past
filters ("u>v" gives "fvck" from "fuck").

--check writes nothing and fails when the committed file is not what the source gives.
"""
import json
import os
import re
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "data", "chat", "src", "vocabulario.txt")
OUTPUT = os.path.join(ROOT, "data", "chat", "palabras_prohibidas.json")


def plain(text):
    """Lower case, accents off (the tilde of "ñ" kept), anything but a-z and ñ a space."""
    out = []
    for c in text.lower():
        if c == "ñ":
            out.append(c)
            continue
        base = unicodedata.normalize("NFD", c)[0]
        out.append(base if "a" <= base <= "z" else " ")
    return " ".join("".join(out).split())


def expand(pattern):
    """Every wording of a pattern with {a|b} choices (nested, empty choices allowed)."""
    start = pattern.find("{")
    if start < 0:
        return [pattern]
    depth = 0
    for end in range(start, len(pattern)):
        if pattern[end] == "{":
            depth += 1
        elif pattern[end] == "}":
            depth -= 1
            if depth == 0:
                break
    else:
        raise ValueError("unbalanced braces: " + pattern)
    choices, depth, last = [], 0, start + 1
    for i in range(start + 1, end):
        if pattern[i] == "{":
            depth += 1
        elif pattern[i] == "}":
            depth -= 1
        elif pattern[i] == "|" and depth == 0:
            choices.append(pattern[last:i])
            last = i + 1
    choices.append(pattern[last:end])
    out = []
    for choice in choices:
        for rest in expand(pattern[:start] + choice + pattern[end + 1:]):
            out.append(rest)
    return out


def read_source(path):
    categories = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            header = re.fullmatch(r"\[(\w+)\]", line)
            if header:
                current = categories.setdefault(
                    header.group(1), {"palabras": [], "comienzos": [], "frases": [], "variantes": []})
                continue
            key, _, value = line.partition(":")
            if current is None or key not in ("palabras", "comienzos", "frases", "variantes"):
                raise ValueError(f"{path}:{number}: not a list line: {line}")
            if key == "frases":
                current[key].extend(p.strip() for p in value.split(";") if p.strip())
            else:
                current[key].extend(value.split())
    return categories


def unique(items):
    seen, out = set(), []
    for item in items:
        if item and item not in seen:
            seen.add(item)
            out.append(item)
    return out


def with_variants(words, rules):
    out = list(words)
    for rule in rules:
        letters, _, swap = rule.partition(">")
        out.extend(w.replace(letters, swap) for w in words if letters in w)
    return unique(out)


def build(categories):
    doc = {"version": 1, "categorias": {}}
    for name, lists in categories.items():
        words = with_variants(unique(plain(w).replace(" ", "") for w in lists["palabras"]),
                              lists["variantes"])
        starts = with_variants(unique(plain(w).replace(" ", "") for w in lists["comienzos"]),
                               lists["variantes"])
        phrases = unique(plain(wording) for p in lists["frases"] for wording in expand(p))
        entry = {}
        if words:
            entry["palabras"] = words
        if starts:
            entry["comienzos"] = starts
        if phrases:
            entry["frases"] = phrases
        doc["categorias"][name] = entry
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    text = build(read_source(SOURCE))
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                print(f"make_chat_vocabulary: {os.path.relpath(OUTPUT, ROOT)} is stale")
                return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
