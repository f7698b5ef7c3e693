#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops from make_sounds.json.

Writes 16-bit PCM mono WAV files into assets/audio/efectos/ and assets/audio/musica/. The
output is deterministic (noise comes from a fixed generator), so running it again gives the
same files. Usage: tools/make_sounds.py [--out DIR] [--only NAME ...] [--check]
"""

import argparse
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixel_png  # noqa: E402

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """'A4' -> 440.0; accepts sharps ('C#5') and flats ('Eb4')."""
    letter = name[0].upper()
    rest = name[1:]
    semis = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def freq_of(value):
    return note_freq(value) if isinstance(value, str) else float(value)


class Noise:
    """A small linear congruential generator: the same noise on every run."""

    def __init__(self, seed=12345):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, dur, attack, decay, sustain, release):
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    if t < dur:
        k = t - attack
        if decay > 0 and k < decay:
            return 1.0 - (1.0 - sustain) * (k / decay)
        return sustain
    if t < dur + release:
        level = sustain if (dur - attack) >= decay else 1.0
        return level * (1.0 - (t - dur) / release)
    return 0.0


def render_voice(buf, rate, start, spec, noise):
    """Adds one note (a dict of synthesis settings) into buf from second `start`."""
    wave = spec.get("wave", "square")
    dur = float(spec.get("dur", 0.1))
    attack = max(1e-4, float(spec.get("attack", 0.003)))
    decay = float(spec.get("decay", 0.0))
    sustain = float(spec.get("sustain", 1.0))
    release = max(1e-4, float(spec.get("release", 0.03)))
    gain = float(spec.get("gain", 0.5))
    duty = float(spec.get("duty", 0.5))
    f = spec.get("freq", 440)
    f0, f1 = (freq_of(f[0]), freq_of(f[1])) if isinstance(f, list) else (freq_of(f),) * 2
    vib_rate, vib_depth = spec.get("vibrato", [0, 0])
    cutoff = float(spec.get("lowpass", 7000))
    alpha = 1.0 - math.exp(-2 * math.pi * cutoff / rate)
    total = dur + release
    n0 = int(round(start * rate))
    count = int(total * rate)
    phase = 0.0
    held = 0.0
    low = 0.0
    for i in range(count):
        t = i / rate
        # Exponential slide from f0 to f1 over the note's length.
        k = min(1.0, t / dur) if dur > 0 else 1.0
        freq = f0 * (f1 / f0) ** k if f0 > 0 and f1 > 0 else f0 + (f1 - f0) * k
        if vib_depth:
            freq *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12)
        prev = phase
        phase = (phase + freq / rate) % 1.0
        if wave == "square":
            # Centred on zero: a narrow pulse would otherwise carry a DC offset that pops.
            v = (1.0 if phase < duty else -1.0) - (2 * duty - 1)
        elif wave == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        elif wave == "saw":
            v = 2 * phase - 1
        elif wave == "sine":
            v = math.sin(2 * math.pi * phase)
        elif wave == "noise":
            if phase < prev:  # a new noise value at each period, as chip noise does
                held = noise.next()
            v = held
        else:
            raise ValueError("unknown wave " + wave)
        low += alpha * (v - low)
        idx = n0 + i
        if 0 <= idx < len(buf):
            buf[idx] += low * gain * envelope(t, dur, attack, decay, sustain, release)
    return n0 + count


def expand_effect(effect):
    """The notes of an effect: each part is a note, or a run of notes with 'notes' and 'step'."""
    notes = []
    for part in effect["parts"]:
        start = float(part.get("start", 0.0))
        if "notes" in part:
            step = float(part["step"])
            for i, name in enumerate(part["notes"].split()):
                spec = dict(part)
                spec["freq"] = name
                notes.append((start + i * step, spec))
        else:
            notes.append((start, part))
    return notes


def effect_length(notes, rate):
    end = 0.0
    for start, spec in notes:
        end = max(end, start + float(spec.get("dur", 0.1)) + float(spec.get("release", 0.03)))
    return int(math.ceil(end * rate)) + 1


def render_effect(effect, rate):
    notes = expand_effect(effect)
    buf = [0.0] * effect_length(notes, rate)
    noise = Noise()
    for start, spec in notes:
        render_voice(buf, rate, start, spec, noise)
    return normalise(buf, float(effect.get("peak", 0.7)))


DRUMS = {
    "k": {"wave": "sine", "freq": [150, 45], "dur": 0.12, "attack": 0.001, "release": 0.05,
          "gain": 0.9, "lowpass": 2000},
    "s": {"wave": "noise", "freq": 6000, "dur": 0.05, "attack": 0.001, "decay": 0.05,
          "sustain": 0.2, "release": 0.08, "gain": 0.35, "lowpass": 5000},
    "h": {"wave": "noise", "freq": 11000, "dur": 0.015, "attack": 0.001, "release": 0.02,
          "gain": 0.18, "lowpass": 9000},
}


def render_music(track, rate):
    """A loop: every voice's notes laid out on a grid of eighth notes; the tails that run past
    the end are folded back to the start so the loop joins without a gap or a click."""
    bpm = float(track["bpm"])
    eighth = 30.0 / bpm
    steps = int(track["bars"]) * int(track.get("beats_per_bar", 4)) * 2
    length = int(round(steps * eighth * rate))
    buf = [0.0] * (length * 2)
    noise = Noise(777)
    for voice in track["voices"]:
        pattern = " ".join(voice["pattern"]) if isinstance(voice["pattern"], list) \
            else voice["pattern"]
        at = 0
        for token in pattern.split():
            name, _, size = token.partition(":")
            size = int(size) if size else 1
            start = at * eighth
            if name != "-":
                if voice.get("drums"):
                    spec = dict(DRUMS[name])
                    spec["gain"] = spec["gain"] * float(voice.get("gain", 1.0))
                else:
                    spec = {k: v for k, v in voice.items() if k not in ("pattern", "name")}
                    spec["freq"] = name
                    spec["dur"] = size * eighth * float(voice.get("legato", 0.85))
                render_voice(buf, rate, start, spec, noise)
            at += size
        if at != steps:
            raise ValueError("%s: voice %s has %d eighths, the loop %d"
                             % (track.get("name"), voice.get("name"), at, steps))
    looped = buf[:length]
    for i in range(length, len(buf)):
        looped[i - length] += buf[i]
    return normalise(looped, float(track.get("peak", 0.8)))


def normalise(buf, peak):
    top = max((abs(v) for v in buf), default=0.0)
    scale = peak / top if top > 0 else 0.0
    return [v * scale for v in buf]


def write_wav(path, samples, rate):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                    for v in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    pixel_png.write_bytes(path, header + data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=os.path.join(here, "make_sounds.json"))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "audio"))
    parser.add_argument("--only", nargs="*", help="names of the sounds to make")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a file differs from its source")
    args = parser.parse_args()
    pixel_png.begin(["--check"] if args.check else [])
    with open(args.source, encoding="utf-8") as f:
        source = json.load(f)
    rate = int(source.get("rate", 22050))
    wanted = set(args.only or [])
    for folder, kind in (("efectos", "effects"), ("musica", "music")):
        for name, item in source[kind].items():
            if wanted and name not in wanted:
                continue
            item["name"] = name
            samples = render_effect(item, rate) if kind == "effects" \
                else render_music(item, rate)
            path = os.path.join(args.out, folder, name + ".wav")
            write_wav(path, samples, rate)
            if not args.check:
                print("%-28s %6.2f s" % (os.path.relpath(path, args.out), len(samples) / rate))
    return pixel_png.finish("make_sounds")


if __name__ == "__main__":
    sys.exit(main())
