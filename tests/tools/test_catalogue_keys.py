#!/usr/bin/env python3
"""Every text key the programs can show exists in both catalogues, with the same placeholders.

Keys are read from the sources: an upper-case literal such as "MENU_PLAY" in the client, the
engine or the interface is a text key; a sign-in code of the sign-in clients is shown as "AUTH_"
and the code; every refusal code of the server and its match engines is shown as "ERR_" and the
code in capitals.
"""
import glob
import json
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

KEY = re.compile(r'"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)"')
# Literal codes of the sign-in clients (they have no underscore when short, e.g. "ESPERA").
SIGN_IN_CODE = re.compile(r'"([A-Z][A-Z_]{3,})"')
SIGN_IN_FILES = ("client/auth_client.cpp", "client/google_sign_in.cpp", "client/apple_sign_in.cpp",
                 "client/apple_sign_in.h")
# Upper-case literals that are names for the machine, not texts for a person.
NOT_TEXTS = {"PASSWORD_RESET"}  # a request type of the sign-in service
NOT_TEXT_PREFIXES = ("ZV_",)  # environment settings
# Sign-in codes with a text of their own elsewhere: the reset wait is "AUTH_RESET_WAIT".
SIGN_IN_SHOWN_OTHERWISE = {"ESPERA"}

REFUSAL = [
    re.compile(r'_error\([^;]*?"([a-z]+(?:_[a-z]+)*)"'),
    re.compile(r'_fail\(\s*QStringLiteral\("([a-z_]+)"\)'),
]
# Files whose checks answer with a code; some answers are outcomes, not refusals.
STORE_FILES = ("server/plaza_hub*.cpp", "server/friends_store.cpp", "server/reports_store.cpp",
               "core/pvp_match.cpp", "core/pvp_resolution.cpp")
STORE_RETURN = re.compile(r'return\s+(?:[^;]*\?\s*)?QStringLiteral\("([a-z_]+)"\)')
# (and the duel's phase names).
NOT_REFUSALS = {"aceptada", "enviada", "malware", "bicho", "error", "choosing", "finished",
                "not_started"}

PLACEHOLDER = re.compile(r"\{[a-z_]+\}|%(?:\.\d+)?[dsf]")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def sources(*patterns):
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True)):
            yield os.path.relpath(path, ROOT)


def catalogues():
    return {lang: json.loads(read(f"data/i18n/{lang}.json")) for lang in ("es", "en")}


def shown_keys():
    """Text keys written in the client's sources, with where each was first seen."""
    keys = {}
    for path in sources("ui/**/*.cpp", "ui/**/*.h", "client/*.cpp", "client/*.h", "engine/*.cpp"):
        sign_in = path in SIGN_IN_FILES
        for number, line in enumerate(read(path).splitlines(), 1):
            found = (SIGN_IN_CODE if sign_in else KEY).findall(line)
            for name in found:
                if name in NOT_TEXTS or name.startswith(NOT_TEXT_PREFIXES):
                    continue
                if sign_in and not name.startswith("AUTH_"):
                    if name in SIGN_IN_SHOWN_OTHERWISE:
                        continue
                    name = "AUTH_" + name
                keys.setdefault(name, f"{path}:{number}")
    return keys


def refusal_codes():
    codes = {}
    for path in sources("server/*.cpp", "core/*.cpp"):
        text = read(path)
        patterns = list(REFUSAL)
        if any(glob.fnmatch.fnmatch(path, p) for p in STORE_FILES):
            patterns.append(STORE_RETURN)
        for pattern in patterns:
            for code in pattern.findall(text):
                if code not in NOT_REFUSALS:
                    codes.setdefault(code, path)
    return codes


class CatalogueKeys(unittest.TestCase):
    def setUp(self):
        self.texts = catalogues()

    def assert_in_both(self, key, where):
        for lang, table in self.texts.items():
            self.assertTrue(key in table, f"{key} ({where}) is missing from {lang}.json")

    def test_keys_written_in_the_client(self):
        keys = shown_keys()
        self.assertGreater(len(keys), 100)
        for key, where in sorted(keys.items()):
            with self.subTest(key=key):
                self.assert_in_both(key, where)

    def test_every_refusal_of_the_server_has_a_text(self):
        codes = refusal_codes()
        self.assertIn("sala_no_existe", codes)
        self.assertIn("carta_bloqueada", codes)
        self.assertIn("virus_lejos", codes)
        for code, where in sorted(codes.items()):
            with self.subTest(code=code):
                self.assert_in_both("ERR_" + code.upper(), where)

    def test_both_languages_fill_the_same_placeholders(self):
        es, en = self.texts["es"], self.texts["en"]
        self.assertEqual(sorted(set(es) ^ set(en)), [], "keys in one catalogue only")
        for key in sorted(es):
            with self.subTest(key=key):
                self.assertEqual(sorted(PLACEHOLDER.findall(es[key])),
                                 sorted(PLACEHOLDER.findall(en[key])))


if __name__ == "__main__":
    sys.exit(unittest.main())
