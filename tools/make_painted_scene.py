#!/usr/bin/env python3
"""Writes data/Scenes/PaintedValley.sce and its placement image map PaintedValley.bmp: the demo
scene's valley, camera and world, with its woods painted instead of scattered over boxes.

The bitmap is what a user paints in the Object Placement Image Map window: 256 x 256 pixels, a
black ground (shaded from the terrain when the scene loads) with brush strokes in the marker
colours of the scene's Image Map object sets. Pixel column c, row r is the terrain cell from
x = c and y = 255 - r. The scene names the map relative to the program folder
("Scenes/PaintedValley.bmp"). Deterministic. Run from anywhere:
python3 tools/make_painted_scene.py
"""
import math
import struct

import make_demo_scene as demo
from make_demo_scene import object_set, rgb
from make_valley_terrain import value_noise

SIZE = 256
IMAGE_MAP = 7

PINE = rgb(0, 90, 0)
SPRUCE = rgb(0, 60, 40)
BIRCH = rgb(160, 200, 60)
OAK = rgb(60, 140, 0)

# Brush strokes: colour, brush radius, the points the brush is dragged through (terrain x, y).
STROKES = [
    # A pine wood over the western slope beside the lake, painted with broad strokes.
    (PINE, 9, [(92, 92), (88, 112), (90, 136), (98, 160), (104, 176)]),
    (PINE, 6, [(102, 104), (104, 126), (110, 150)]),
    # A band of spruce along the foot of the northern ridge.
    (SPRUCE, 5, [(40, 206), (80, 200), (120, 210), (160, 204), (200, 212), (232, 206)]),
    # Birch groves on the east shore.
    (BIRCH, 6, [(158, 74), (164, 84)]),
    (BIRCH, 5, [(166, 102), (160, 116)]),
    # A row of oaks across the valley floor north of the lake: a thin stroke.
    (OAK, 1, [(112, 146), (120, 152), (132, 154), (146, 148)]),
]

# Spray around the pine wood's edge: single trees standing out from the wood.
SPRAY = (PINE, 14, 9, 90)  # colour, reach beyond the brush, brush radius, dots


def distance_to_segment(px, py, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = ((px - a[0]) * dx + (py - a[1]) * dy) / float(dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - a[0] - t * dx, py - a[1] - t * dy)


def distance_to_path(x, y, points):
    return min(distance_to_segment(x, y, a, b) for a, b in zip(points, points[1:]))


def painting():
    """Rows of colours from the top row; None where nothing is painted."""
    rows = [[None] * SIZE for _ in range(SIZE)]
    for colour, radius, points in STROKES:
        for r in range(SIZE):
            y = 255 - r + 0.5
            for c in range(SIZE):
                x = c + 0.5
                # A brush edge that wanders, as a hand-painted one does.
                wander = 0.7 + 0.6 * value_noise(x / 6, y / 6, colour & 0xFF)
                reach = radius * wander if radius > 1 else 1.0
                if distance_to_path(x, y, points) <= reach:
                    rows[r][c] = colour
    colour, reach, radius, dots = SPRAY
    points = STROKES[0][2]
    n = 0
    seed = 1
    while n < dots:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        c = (seed >> 16) % SIZE
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        r = (seed >> 16) % SIZE
        d = distance_to_path(c + 0.5, 255 - r + 0.5, points)
        if radius < d <= radius + reach and rows[r][c] is None:
            rows[r][c] = colour
            n += 1
    return rows


def bitmap(rows):
    """A bottom-up 24-bit Windows bitmap."""
    pixels = bytearray()
    for row in reversed(rows):
        for colour in row:
            colour = colour or 0
            pixels += bytes((colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def painted_set(name, type_, marker, density, seed, **curves):
    return object_set(name, type_, IMAGE_MAP, density, seed, (0, 0, 0), (0, 0, 0), marker,
                      xy_variance=0.5, **curves)


# The painted woods; copies jitter within their cells (X-Y variance 0.5).
PAINTED_SETS = [
    painted_set("Painted pine wood", "TREES - Pine", PINE, 1, 13, slopes=(0, 3, 28, 36),
                separation=(0.8, 0)),
    painted_set("Painted spruce band", "TREES - Spruce", SPRUCE, 1, 29, slopes=(0, 0, 30, 38),
                separation=(0.8, 0)),
    painted_set("Painted birch groves", "TREES - Birch", BIRCH, 0.6, 31, separation=(1, 0)),
    painted_set("Painted row of oaks", "TREES - Oak", OAK, 0.5, 37, separation=(1.5, 0)),
]

# The demo's sets that are not woods: rocks, shrubs, ground cover, the cottage and the boats.
KEPT = {"Birches west of the camera", "Pines east of the camera", "Outcrops on steep slopes",
        "Boulders on slopes", "Shrubs along the shore", "Junipers", "Grass by the camera",
        "Ferns by the camera", "Cottage on the south shore", "Garden fence", "Sailing boats",
        "Rowing boats"}


def main():
    scalars = [(key, "Scenes/PaintedValley.bmp" if key == "SurfaceMap" else v)
               for key, v in demo.SCALARS]
    kept = [fields for fields in demo.OBJECT_SETS if dict(fields)["ObjectName"] in KEPT]
    assert len(kept) == len(KEPT)
    demo.write_data("PaintedValley.sce",
                    demo.scene_text(scalars, demo.CLOUDS, demo.FOGS, PAINTED_SETS + kept))
    demo.write_data("PaintedValley.bmp", bitmap(painting()))


if __name__ == "__main__":
    main()
