#!/usr/bin/env python3
"""Draws the game's small UI sprites into content/sprites/ as RGBA PNG files.

White shapes with soft edges, tinted by the images that show them. The generated files are
committed; only the standard library is used.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


def png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {width} x {height}")


def shape(width, height, coverage):
    pixels = []
    for y in range(height):
        for x in range(width):
            a = max(0.0, min(1.0, coverage(x + 0.5, y + 0.5)))
            pixels += [255, 255, 255, int(a * 255 + 0.5)]
    return pixels


def rounded(width, height, radius):
    def cover(x, y):
        dx = max(radius - x, 0, x - (width - radius))
        dy = max(radius - y, 0, y - (height - radius))
        return radius + 0.5 - math.hypot(dx, dy)
    return cover


def ring(size, thickness):
    def cover(x, y):
        d = math.hypot(x - size / 2, y - size / 2)
        return min(size / 2 - d, d - (size / 2 - thickness)) + 0.5
    return cover


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "Button.png"), 128, 64, shape(128, 64, rounded(128, 64, 22)))
    png(os.path.join(OUT, "Panel.png"), 96, 96, shape(96, 96, rounded(96, 96, 18)))
    png(os.path.join(OUT, "Ring.png"), 96, 96, shape(96, 96, ring(96, 14)))
