#!/usr/bin/env python3
"""Writes data/Terrains/valley.ter, the starter terrain: 257 x 257 points with hills around a
valley that winds from south to north, a lake basin in the valley, a steep rocky bluff on the
east side and a high ridge in the north.

Heights are terrain units (the unit of the grid spacing); the lake floor lies below 0 so that a
water level of 0 fills it. The file is a Terragen terrain: SIZE, XPTS, YPTS, SCAL, CRAD, CRVM,
ALTW (HeightScale, BaseHeight, 257 x 257 elevation words, x fastest), 2 pad bytes and "EOF ".
Deterministic: the same script always writes the same bytes.
Run from anywhere: python3 tools/make_valley_terrain.py
"""
import math
import os
import struct

N = 257
HEIGHT_SCALE = 80   # elevation word range spans 80 units ...
BASE_HEIGHT = 30    # ... centred on 30: heights from -10 to 70


def hash_noise(ix, iy, seed):
    """A repeatable pseudo-random value in [0, 1) for a lattice point."""
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash_noise(ix, iy, seed)
    b = hash_noise(ix + 1, iy, seed)
    c = hash_noise(ix, iy + 1, seed)
    d = hash_noise(ix + 1, iy + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy


def fractal(x, y, seed, octaves=5):
    total, amplitude, frequency, norm = 0.0, 1.0, 1.0 / 48, 0.0
    for octave in range(octaves):
        total += amplitude * value_noise(x * frequency, y * frequency, seed + octave)
        norm += amplitude
        amplitude *= 0.5
        frequency *= 2
    return total / norm  # 0..1


def smoothstep(edge0, edge1, v):
    t = min(max((v - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def height(x, y):
    # The valley floor winds northwards and climbs gently from 1 to 6.
    centre = 124 + 22 * math.sin(y / 256 * math.pi * 1.4)
    distance = abs(x - centre)
    floor = 1 + 5 * (y / 256)
    sides = 26 * smoothstep(12, 95, distance)
    hills = 14 * fractal(x, y, 11) * smoothstep(5, 60, distance)
    ripples = 1.5 * (fractal(x, y, 23, 3) - 0.5)
    # High ridge along the north edge, broken by noise.
    ridge = 30 * smoothstep(170, 250, y) * (0.6 + 0.6 * fractal(x, y, 37))
    # Steep bluff east of the lake: a ramp that rises 14 units over about 10.
    bluff = 14 * smoothstep(178, 188, x) * smoothstep(40, 90, y) * (1 - smoothstep(150, 190, y))
    # The lake basin: a bowl down to about -9 below the local floor.
    lake_x, lake_y = 122, 96
    r = math.hypot((x - lake_x) / 1.3, y - lake_y)
    basin = -13 * (1 - smoothstep(0, 42, r))
    return floor + sides + hills + ripples + ridge + bluff + basin


def main():
    words = []
    for y in range(N):
        for x in range(N):
            h = height(x, y)
            e = round((h - BASE_HEIGHT) * 65536 / HEIGHT_SCALE)
            words.append(max(-32768, min(32767, e)))
    out = bytearray()
    out += b"TERRAGENTERRAIN "
    out += b"SIZE" + struct.pack("<hh", N - 1, 0)
    out += b"XPTS" + struct.pack("<hh", N, 0)
    out += b"YPTS" + struct.pack("<hh", N, 0)
    out += b"SCAL" + struct.pack("<fff", 10.0, 10.0, 10.0)
    out += b"CRAD" + struct.pack("<f", 6370.0)
    out += b"CRVM" + struct.pack("<hh", 0, 0)
    out += b"ALTW" + struct.pack("<hh", HEIGHT_SCALE, BASE_HEIGHT)
    out += struct.pack("<%dh" % len(words), *words)
    out += b"\0\0EOF "
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "data", "Terrains")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "valley.ter"), "wb") as f:
        f.write(out)
    heights = [BASE_HEIGHT + w * HEIGHT_SCALE / 65536 for w in words]
    print("valley.ter: %d bytes, heights %.1f .. %.1f" % (len(out), min(heights), max(heights)))


if __name__ == "__main__":
    main()
