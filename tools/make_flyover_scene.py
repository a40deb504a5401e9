#!/usr/bin/env python3
"""Writes data/Scenes/FlyOver.sce, the starter animation: the demo scene's valley, world and
object sets, with a camera trajectory that climbs from the south shore and flies north over the
lake, the camera flight path "Camera Flight" that follows it over frames 1 to 30, and a sailing
boat (an object set of shape Flight Path) crossing the lake on the flight path "Boat Crossing".

Open it, choose "Camera Flight" in Generate Animation, and preview or render the frames.
Deterministic. Run from anywhere: python3 tools/make_flyover_scene.py
"""
import math

import make_demo_scene as demo
from make_demo_scene import object_set, rgb, value

FLIGHT_PATH_SHAPE = 8
FRAMES = 30
ZOOM = 1.5


def point(pos, target):
    """A trajectory point looking from pos at target: heading and pitch in degrees."""
    dx, dy, dz = (t - p for t, p in zip(target, pos))
    heading = math.degrees(math.atan2(dx, dy)) % 360
    pitch = math.degrees(math.atan2(dz, math.hypot(dx, dy)))
    return [("TJFPosX", pos[0]), ("TJFPosY", pos[1]), ("TJFPosZ", pos[2]),
            ("TJFTarX", target[0]), ("TJFTarY", target[1]), ("TJFTarZ", target[2]),
            ("TJFDirX", round(heading, 3)), ("TJFDirY", round(pitch, 3)), ("TJFDirZ", 0),
            ("TJFVelX", 0), ("TJFVelY", 0), ("TJFVelZ", 0), ("TJFSpeed", 0), ("TJFZoom", ZOOM)]


# Name, points (position, target).
TRAJECTORIES = [
    ("Valley Flight", [((137, 30, 10), (137, 100, 2)), ((136, 60, 16), (138, 130, 4)),
                       ((139, 95, 22), (140, 170, 8))]),
    ("Lake Crossing", [((124, 84, 0), (134, 94, 0)), ((144, 104, 0), (154, 114, 0))]),
]


def span(name, start, end):
    return [("FPTName", name), ("FPTStartPoint", start), ("FPTEndPoint", end),
            ("FPTIntType", 0), ("FPTWaveType", "Sine"), ("FPTPosFreq", 1), ("FPTRotFreq", 1),
            ("FPTPosIntX", 0), ("FPTPosIntY", 0), ("FPTPosIntZ", 0),
            ("FPTPosIntXlock", True), ("FPTPosIntYlock", True), ("FPTPosIntZlock", True),
            ("FPTRotIntX", 1), ("FPTRotIntY", 1), ("FPTRotIntZ", 1),
            ("FPTRotIntXlock", True), ("FPTRotIntYlock", True), ("FPTRotIntZlock", True)]


FLIGHT_PATHS = [("Camera Flight", [span("Valley Flight", 1, FRAMES)]),
                ("Boat Crossing", [span("Lake Crossing", 1, FRAMES)])]


def boat():
    fields = object_set("Boat crossing the lake", "WATERCRAFT - Sailing Boat", FLIGHT_PATH_SHAPE,
                        1, 101, (0, 0, 0), (0, 0, 0), rgb(255, 200, 0), water=0, scaling=0)
    # The height comes from the path (on the water), so the copy's own Z is not taken from the
    # ground below Coord #2.
    overrides = {"ObjectFlightPath": "Boat Crossing", "ObjectCoordZlock": False}
    return [(k, overrides.get(k, v)) for k, v in fields]


def animation_text():
    lines = []
    for n, (name, points) in enumerate(TRAJECTORIES, start=1):
        lines += ["", "NewTrajectory=%d" % n, "  TrajName=" + name, "  TrajInterpolate=0"]
        for m, (pos, target) in enumerate(points, start=1):
            lines.append("    NewTrajFrame=%d" % m)
            lines += ["    %s=%s" % (k, value(v)) for k, v in point(pos, target)]
    for n, (name, spans) in enumerate(FLIGHT_PATHS, start=1):
        lines += ["", "NewFlightPath=%d" % n, "  FPName=" + name]
        for m, fields in enumerate(spans, start=1):
            lines.append("  NewFPTrajectory=%d" % m)
            lines += ["    %s=%s" % (k, value(v)) for k, v in fields]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main():
    text = demo.scene_text(demo.SCALARS, demo.CLOUDS, demo.FOGS, demo.OBJECT_SETS + [boat()])
    demo.write_data("FlyOver.sce", text + animation_text())


if __name__ == "__main__":
    main()
