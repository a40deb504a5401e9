#!/usr/bin/env python3
"""Writes data/Scenes/Demo.sce, the starter demo scene: the valley terrain (valley.ter, made by
make_valley_terrain.py) seen from the south shore of the lake, looking north up the valley, with
water, a cloud layer, a valley haze and object sets of the starter library (library.olf).

The terrain path is relative ("Terrains/valley.ter"): it is meant to be resolved against the
program folder the scene is seeded into. The height-field image path is left out so that the
program's own default applies. Run from anywhere: python3 tools/make_demo_scene.py
"""
import math
import os

from starter_text import s_form


def rgb(red, green, blue):
    return (blue << 16) | (green << 8) | red


def flag(value):
    return "True" if value else "False"


CAMERA = (137, 36, 9)
TARGET = (137, 100, 1)
heading = math.degrees(math.atan2(TARGET[0] - CAMERA[0], TARGET[1] - CAMERA[1])) % 360
pitch = math.degrees(math.atan2(TARGET[2] - CAMERA[2],
                                math.hypot(TARGET[0] - CAMERA[0], TARGET[1] - CAMERA[1])))

SCALARS = [
    ("CameraX", CAMERA[0]), ("CameraY", CAMERA[1]), ("CameraZ", CAMERA[2]),
    ("TargetX", TARGET[0]), ("TargetY", TARGET[1]), ("TargetZ", TARGET[2]),
    ("DirectionX", round(heading, 3)), ("DirectionY", round(pitch, 3)), ("DirectionZ", 0),
    ("SunHead", 150), ("SunAltitude", 35), ("Waterlevel", 0),
    ("ImageWidth", 640), ("ImageHeight", 480), ("CameraZoom", 1.5),
    ("FOVx", 0), ("FOVy", 0), ("FOVz", 0),
    ("TerrainFile", "Terrains/valley.ter"), ("POVFile", "Arbolith"), ("Texture", ""),
    ("SunColour", rgb(255, 250, 235)), ("AmbientColour", rgb(200, 210, 235)),
    ("SkyColour", rgb(90, 150, 230)), ("ShadowColour", rgb(100, 130, 200)),
    ("TerrainColour", rgb(86, 110, 52)), ("HazeColour", rgb(220, 240, 240)),
    ("HalfHeight", 20), ("FogDensity", 0), ("ShadowLightness", 50),
    ("WaterShadows", True), ("SurfaceMap", ""), ("WaterColour", rgb(20, 70, 90)),
    ("WaterWaveHeight", 3), ("WaterSwirliness", 0),
    ("MaterialMap", False), ("InfiniteWater", False), ("UseReverseLight", True),
    ("SkyLightingType", 1),
]

CLOUDS = [dict(CloudType=2, CloudColour=rgb(250, 250, 250), CloudHeight=120, CloudCoverage=35,
               CloudWindX=0, CloudWindY=0, CloudOn=True, CloudTurbulence=5,
               CloudSwirliness=0, CloudTransparency=1)]

FOGS = [dict(FogType=1, FogThickness=18, FogHalfHeight=12, FogBase=0,
             FogColour=rgb(215, 225, 240), FogTurbulence=0, FogSwirliness=0, FogOn=True,
             FogTransparency=2)]

WHOLE = ((0, 0, 0), (256, 256, 0))


def object_set(name, type_, shape, density, seed, c1, c2, marker, water=1, heights=None,
               slopes=None, scaling=25, separation=(0, 0), uniform=False, rotate_z=True,
               rotation=(0, 0, 0), zoffset=0, xy_variance=0):
    heights = heights or (-1000, -1000, 1000, 1000)
    slopes = slopes or (0, 0, 90, 90)
    fields = [
        ("ObjectName", name), ("ObjectShape", shape), ("ObjectUniform", uniform),
        ("ObjectSeed", seed), ("ObjectDensity", density), ("ObjectType", type_),
        ("ObjectCoord1X", c1[0]), ("ObjectCoord1Y", c1[1]), ("ObjectCoord1Z", c1[2]),
        ("ObjectCoordZlock", True),
        ("ObjectCoord2X", c2[0]), ("ObjectCoord2Y", c2[1]), ("ObjectCoord2Z", c2[2]),
        ("ObjectZOffset", zoffset),
        ("ObjectRotationX", rotation[0]), ("ObjectRotationY", rotation[1]),
        ("ObjectRotationZ", rotation[2]),
        ("ObjectRotationXlock", True), ("ObjectRotationYlock", True),
        ("ObjectRotationZlock", not rotate_z),
        ("ObjectScaleX", 1), ("ObjectScaleY", 1), ("ObjectScaleZ", 1),
        ("ObjectScaleXlock", True), ("ObjectScaleYlock", True), ("ObjectScaleZlock", True),
        ("ObjectScalingAmount", scaling), ("ObjectXYvariance", xy_variance),
        ("ObjectEffectOfWater", water),
        ("ObjectHeightA", heights[0]), ("ObjectHeightB", heights[1]),
        ("ObjectHeightC", heights[2]), ("ObjectHeightD", heights[3]),
        ("ObjectSlopeA", slopes[0]), ("ObjectSlopeB", slopes[1]),
        ("ObjectSlopeC", slopes[2]), ("ObjectSlopeD", slopes[3]),
        ("ObjectSeparationMin", separation[0]), ("ObjectSeparationMax", separation[1]),
        ("ObjectMarkerColour", marker), ("ObjectBailoutValue", 0), ("ObjectQualityLevel", 1),
        ("ObjectFlightPath", ""),
    ]
    return fields


# Effect of water: 1 avoid water, 2 float. Shapes: 1 point, 2 line, 6 box 2 (random in a box).
OBJECT_SETS = [
    object_set("Pine forest", "TREES - Pine", 6, 3000, 11, *WHOLE, rgb(0, 90, 0),
               heights=(4, 8, 40, 52), slopes=(0, 3, 28, 36), separation=(0.8, 0)),
    object_set("Spruce on the heights", "TREES - Spruce", 6, 2000, 23, *WHOLE, rgb(0, 60, 40),
               heights=(18, 28, 70, 70), slopes=(0, 0, 30, 38), separation=(0.8, 0)),
    object_set("Oaks in the valley", "TREES - Oak", 6, 250, 37, (0, 62, 0), (256, 256, 0),
               rgb(60, 140, 0),
               heights=(1, 2, 7, 10), slopes=(0, 0, 10, 16), separation=(1.5, 0)),
    object_set("Birches in the valley", "TREES - Birch", 6, 250, 41, (0, 62, 0), (256, 256, 0),
               rgb(160, 200, 60),
               heights=(1, 2, 8, 12), slopes=(0, 0, 12, 18), separation=(1, 0)),
    object_set("Birches west of the camera", "TREES - Birch", 6, 14, 43, (118, 38, 0),
               (129, 62, 0), rgb(180, 220, 80), separation=(2.5, 0)),
    object_set("Pines east of the camera", "TREES - Pine", 6, 10, 47, (147, 40, 0),
               (160, 64, 0), rgb(0, 120, 0), separation=(3, 0)),
    object_set("Outcrops on steep slopes", "ROCKS - Outcrop", 6, 1200, 53, *WHOLE,
               rgb(128, 128, 128), slopes=(33, 40, 90, 90), scaling=40),
    object_set("Boulders on slopes", "ROCKS - Boulder", 6, 1500, 59, *WHOLE, rgb(150, 110, 80),
               slopes=(20, 28, 90, 90), scaling=50),
    object_set("Shrubs along the shore", "SHRUBS - Bush", 6, 1500, 61, (100, 55, 0),
               (172, 135, 0), rgb(0, 160, 80), heights=(0, 0.3, 2.5, 4), slopes=(0, 0, 15, 25)),
    object_set("Junipers", "SHRUBS - Juniper", 6, 600, 67, *WHOLE, rgb(0, 110, 90),
               heights=(3, 5, 20, 30), slopes=(5, 10, 25, 32)),
    object_set("Grass by the camera", "PLANTS - Grass Tuft", 6, 1500, 71, (128, 39, 0),
               (146, 52, 0), rgb(150, 220, 60), scaling=40),
    object_set("Ferns by the camera", "PLANTS - Fern", 6, 300, 73, (127, 40, 0), (147, 54, 0),
               rgb(90, 180, 60), scaling=30),
    object_set("Cottage on the south shore", "BUILDINGS - Cottage", 1, 1, 79, (139, 57, 0),
               (0, 0, 0), rgb(200, 60, 40), rotate_z=False, rotation=(0, 0, 10), scaling=0),
    object_set("Garden fence", "MISC - Fence", 2, 13, 83, (132, 53, 0), (138, 53, 0),
               rgb(140, 100, 60), uniform=True, rotate_z=False, scaling=0),
    object_set("Sailing boats", "WATERCRAFT - Sailing Boat", 6, 4, 89, (121, 80, 0),
               (149, 110, 0), rgb(255, 255, 255), water=2, scaling=10, separation=(6, 0)),
    object_set("Rowing boats", "WATERCRAFT - Rowing Boat", 6, 3, 97, (125, 76, 0),
               (145, 88, 0), rgb(40, 60, 200), water=2, scaling=10, separation=(3, 0)),
]


def value(v):
    if isinstance(v, bool):
        return flag(v)
    if isinstance(v, str):
        return v
    if isinstance(v, int):  # int16 and int32 fields (colours included) are whole numbers
        return ("-" if v < 0 else " ") + str(abs(v))
    return s_form(v)


def scene_text(scalars, clouds, fogs, object_sets):
    """The scene file: header, scalars, layers and object sets, CR LF lines."""
    lines = ["# Arbolith File", "# created by version: v0.02.00B", "#", "#", "#",
             "# Last saved on: Saturday, December 12, 2026", "#", "#"]
    lines += ["%s=%s" % (key, value(v)) for key, v in scalars]
    for n, cloud in enumerate(clouds, start=1):
        lines.append("  NewCloudLayer=%d" % n)
        lines += ["    %s=%s" % (k, value(v)) for k, v in cloud.items()]
    for n, fog in enumerate(fogs, start=1):
        lines.append("  NewFogLayer=%d" % n)
        lines += ["    %s=%s" % (k, value(v)) for k, v in fog.items()]
    for n, fields in enumerate(object_sets, start=1):
        lines += ["", "NewObjectNumber=%d" % n]
        lines += ["  %s=%s" % (k, value(v)) for k, v in fields]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def write_data(name, content):
    """Writes data/Scenes/<name>."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "data", "Scenes")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)


def main():
    write_data("Demo.sce", scene_text(SCALARS, CLOUDS, FOGS, OBJECT_SETS))


if __name__ == "__main__":
    main()
