#!/usr/bin/env python3
"""Writes data/library.olf, the starter object library, from the table below.

The objects themselves are the #declares in data/Objects/*.inc; their materials are in
data/Materials/*.inc. Sizes are terrain units (one grid step of the 257 x 257 terrain, about
10 m). Bounding boxes are full sizes along program X, Y (ground) and Z (up), centred on the
origin given. Run from anywhere: python3 tools/make_starter_library.py
"""
import os

# Pixel-size ranges of the levels of detail: (min, max), max 0 meaning no upper limit.
LOD3 = [(60, 0), (15, 60), (0, 15)]
LOD3_SMALL = [(30, 0), (8, 30), (0, 8)]
LOD2 = [(20, 0), (0, 20)]

# name, group, description, file, prefix, own materials, material file, material, lods,
# bbox (x, y, z), bbox origin (x, y, z)
OBJECTS = [
    ("Pine", "trees", "Pine with a tiered crown, 24 m", "trees_conifer.inc", "obj_pine", True,
     None, None, LOD3, (1.1, 1.1, 2.4), (0, 0, 1.2)),
    ("Spruce", "trees", "Slender dark spruce, 30 m", "trees_conifer.inc", "obj_spruce", True,
     None, None, LOD3, (0.9, 0.9, 3.0), (0, 0, 1.5)),
    ("Oak", "trees", "Broad oak with a round crown, 17 m", "trees_broadleaf.inc", "obj_oak", True,
     None, None, LOD3, (1.5, 1.5, 1.75), (0, 0, 0.875)),
    ("Birch", "trees", "White-barked birch, 20 m", "trees_broadleaf.inc", "obj_birch", True,
     None, None, LOD3, (0.9, 0.9, 2.0), (0, 0, 1.0)),
    ("Bush", "shrubs", "Round leafy bush, 3 m", "shrubs.inc", "obj_bush", False,
     "default_materials_plants.inc", "mat_plant_shrub_leaves", LOD3_SMALL, (0.46, 0.46, 0.3),
     (0, 0, 0.15)),
    ("Juniper", "shrubs", "Upright juniper, 4.5 m", "shrubs.inc", "obj_juniper", False,
     "default_materials_plants.inc", "mat_plant_juniper", LOD3_SMALL, (0.26, 0.26, 0.45),
     (0, 0, 0.225)),
    ("Grass Tuft", "plants", "Tuft of grass blades, 0.8 m", "plants.inc", "obj_grass_tuft", False,
     "default_materials_plants.inc", "mat_plant_grass", LOD3_SMALL, (0.1, 0.1, 0.08),
     (0, 0, 0.04)),
    ("Fern", "plants", "Fern with arching fronds, 1 m", "plants.inc", "obj_fern", False,
     "default_materials_plants.inc", "mat_plant_fern", LOD3_SMALL, (0.22, 0.22, 0.1),
     (0, 0, 0.05)),
    ("Boulder", "rocks", "Rounded brown granite boulder, 5 m", "rocks.inc", "obj_boulder", False,
     "default_materials_stone.inc", "mat_stone_granite_brown", LOD3, (0.6, 0.52, 0.4),
     (0, 0, 0.1)),
    ("Outcrop", "rocks", "Angular grey rock outcrop, 12 m", "rocks.inc", "obj_outcrop", False,
     "default_materials_stone.inc", "mat_stone_granite_grey", LOD3, (1.3, 1.0, 0.75),
     (0, 0, 0.1)),
    ("Slab", "rocks", "Flat slate slab, 6 m", "rocks.inc", "obj_slab", False,
     "default_materials_stone.inc", "mat_stone_slate", LOD2, (0.6, 0.42, 0.2), (0, 0, 0.02)),
    ("Cottage", "buildings", "Whitewashed cottage with a tiled roof", "buildings.inc",
     "obj_cottage", True, None, None, LOD3, (1.14, 0.84, 0.9), (0, 0, 0.3)),
    ("Rowing Boat", "watercraft", "Small blue rowing boat; place with Float", "watercraft.inc",
     "obj_rowboat", True, None, None, LOD3_SMALL, (0.45, 0.4, 0.15), (0, 0, 0.02)),
    ("Sailing Boat", "watercraft", "Sailing dinghy with main and jib; place with Float",
     "watercraft.inc", "obj_sailboat", True, None, None, LOD3, (0.8, 0.3, 1.07), (0, 0, 0.47)),
    ("Fence", "misc", "Post-and-rail fence section, 5 m; sets along a line 0.5 apart",
     "fences.inc", "obj_fence", False, "default_materials_wood.inc", "mat_wood_weathered",
     LOD3_SMALL, (0.51, 0.03, 0.18), (0, 0, 0.04)),
]


def s_form(value):
    """Number text with a leading blank for values >= 0 and no zero before the point."""
    text = ("%.7g" % value)
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    negative = text.startswith("-")
    text = text.lstrip("-")
    if text.startswith("0.") :
        text = text[1:]
    return ("-" if negative else " ") + text


def vector(key, values):
    return [f"{key}{axis} ={s_form(v)}" for axis, v in zip("XYZ", values)]


def object_lines(obj):
    (name, group, description, objfile, prefix, own, matfile, matname, lods, bbox, origin) = obj
    lines = [f"Name = {name}", f"Description ={description}", f"Group = {group}"]
    lines += vector("Translate", (0, 0, 0)) + vector("Rotate", (0, 0, 0))
    lines += vector("Scale", (1, 1, 1)) + vector("BBox", bbox) + vector("BBoxO", origin)
    lines.append(f"Components ={len(lods)}")
    for level, (low, high) in enumerate(lods, start=1):
        component = f"{name.replace(' ', '_')}_Level_{level}"
        lines += ["", f"; Component {level} ({component}) definition follows:", ""]
        lines += [f"Component = {component}",
                  f"UseOwnMaterials = {'True' if own else 'False'}",
                  f"POVName = {prefix}_L{level}",
                  f"POVObjFile = {objfile}",
                  f"POVMaskName = {prefix}_L{level}_mask" if own else "POVMaskName = ",
                  f"POVMatName = {matname or ''}",
                  f"POVMatFile = {matfile or '<Blank>'}",
                  f"POVMaxPixelSize = {s_form(high)}",
                  f"POVMinPixelSize = {s_form(low)}"]
    lines.append("")
    return lines


def main():
    lines = ["; Arbolith Object Library File", "; Generated by Arbolith v0.02.00B", "; ", "; ",
             "; *** IT IS UNWISE TO EDIT THIS FILE ***", "; ", "; Object Definitions Follow:", "",
             "ResetAll = True", ""]
    for obj in OBJECTS:
        lines += object_lines(obj)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "data", "library.olf"), "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
