#!/usr/bin/env python3
"""Synthesises the game's small sound clips into content/audio/ as 16-bit mono WAV files.

Run it again after changing a sound; the generated files are committed so that a build
needs no Python. Only the standard library is used.
"""
import math
import os
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    print(f"{path}: {len(samples) / RATE:.3f} s")


def click():
    # A short pitched tick: a falling sine with a fast decay, the way a soft button sounds.
    n = int(RATE * 0.08)
    out = []
    for i in range(n):
        t = i / RATE
        f = 1400 - 6000 * t
        out.append(0.6 * math.sin(2 * math.pi * f * t) * math.exp(-t * 55))
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("DemoClick", click())
