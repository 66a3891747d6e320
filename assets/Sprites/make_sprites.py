#!/usr/bin/env python3
"""Regenerates the kit's small interface sprites (RGBA PNG) with the standard library alone.

The generated files are committed; run this only to change them.
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def star(radius, inner):
    c = SIZE / 2
    pts = []
    for k in range(10):
        r = radius if k % 2 == 0 else radius * inner
        a = math.pi / 2 + k * math.pi / 5
        pts.append((c + r * math.cos(a), c - r * math.sin(a) + SIZE * 0.03))
    return pts


def render(shape_fill, path):
    """shape_fill(x, y) -> (r, g, b, a) or None for each sample point."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape_fill(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c:
                        a = c[3] / 255.0
                        for i in range(3):
                            acc[i] += c[i] * a
                        acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                row += [round(acc[i] / acc[3]) for i in range(3)] + [round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    write_png(path, rows)


outer = star(60, 0.45)
inner_edge = star(48, 0.45)


def filled_star(x, y):
    if inside_polygon(x, y, inner_edge):
        return (255, 200, 40, 255)
    if inside_polygon(x, y, outer):
        return (214, 140, 20, 255)
    return None


def empty_star(x, y):
    if inside_polygon(x, y, inner_edge):
        return (225, 228, 235, 255)
    if inside_polygon(x, y, outer):
        return (150, 156, 170, 255)
    return None


def coin(x, y):
    d = math.hypot(x - SIZE / 2, y - SIZE / 2)
    if d < 44:
        return (250, 196, 48, 255)
    if d < 58:
        return (205, 142, 22, 255)
    return None


def gem(x, y):
    c = SIZE / 2
    top = [(c - 52, 46), (c - 28, 18), (c + 28, 18), (c + 52, 46)]
    body = [(c - 52, 46), (c + 52, 46), (c, 114)]
    if inside_polygon(x, y, top):
        return (120, 230, 240, 255)
    if inside_polygon(x, y, body):
        return (40, 170, 215, 255) if x < c else (25, 135, 190, 255)
    return None


here = os.path.dirname(os.path.abspath(__file__))
render(filled_star, os.path.join(here, "StarFilled.png"))
render(empty_star, os.path.join(here, "StarEmpty.png"))
render(coin, os.path.join(here, "Coin.png"))
render(gem, os.path.join(here, "Gem.png"))
