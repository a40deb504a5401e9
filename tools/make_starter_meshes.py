#!/usr/bin/env python3
"""Writes the starter trees, shrubs and small plants of data/Objects as POV-Ray triangle meshes.

A mesh is shared by every copy POV-Ray makes of it, where each copy of a union of spheres and
cones is a full copy: a landscape of a hundred thousand trees needs far less memory this way,
and each tree can carry more detail. The shapes are the spheres and cones the plants were
first modelled with, tessellated finer for the nearer levels of detail. Names, textures, sizes
and the red mask twins stay as they were. Run from anywhere: python3 tools/make_starter_meshes.py
"""
import os

from starter_meshes import cone, declare_plain, declare_with_mask, sphere, union

BROADLEAF_HEAD = """// Arbolith starter objects: broadleaf trees. The trees carry their own textures; each level of
// detail has a red twin (_mask) for the mask passes. The leaves take autumn colours when the
// scene declares Arbolith_Season = 2.
// Units: terrain units (about 10 m); the foot of the trunk is at the origin, y is up.
//   obj_oak_L1..L3     Oak, 1.7 units tall, crown 1.5 across
//   obj_birch_L1..L3   Birch, 2.0 units tall, crown 0.9 across

// POV-Ray parses both arms of "? :", so the test must be #ifdef: a scene that never declares
// Arbolith_Season (one that only includes this file) would otherwise stop here.
#ifdef (Arbolith_Season)
  #local Autumn = (Arbolith_Season = 2);
#else
  #local Autumn = false;
#end

#local OakBark = texture {
  pigment { bozo scale <0.02, 0.1, 0.02> color_map { [0.0 rgb <0.22, 0.18, 0.13>] [1.0 rgb <0.34, 0.28, 0.21>] } }
  normal { bumps 0.9 scale <0.01, 0.06, 0.01> }
  finish { ambient 0.12 diffuse 0.7 }
}
#local OakLeaves = texture {
  pigment { bozo turbulence 0.6 scale 0.1
    #if (Autumn)
    color_map { [0.0 rgb <0.50, 0.24, 0.06>] [0.5 rgb <0.66, 0.38, 0.08>] [1.0 rgb <0.55, 0.45, 0.12>] }
    #else
    color_map { [0.0 rgb <0.14, 0.28, 0.07>] [0.5 rgb <0.21, 0.37, 0.10>] [1.0 rgb <0.28, 0.42, 0.12>] }
    #end
  }
  normal { wrinkles 1.2 scale 0.04 }
  finish { ambient 0.12 diffuse 0.75 }
}
#local BirchBark = texture {
  pigment { gradient y turbulence 0.4 scale 0.12
    color_map { [0.0 rgb <0.88, 0.87, 0.82>] [0.82 rgb <0.92, 0.91, 0.86>] [0.86 rgb <0.12, 0.12, 0.12>]
                [0.92 rgb <0.20, 0.19, 0.18>] [0.95 rgb <0.88, 0.87, 0.82>] } }
  finish { ambient 0.15 diffuse 0.75 }
}
#local BirchLeaves = texture {
  pigment { bozo turbulence 0.6 scale 0.08
    #if (Autumn)
    color_map { [0.0 rgb <0.66, 0.52, 0.10>] [1.0 rgb <0.80, 0.66, 0.18>] }
    #else
    color_map { [0.0 rgb <0.24, 0.38, 0.10>] [0.5 rgb <0.32, 0.46, 0.14>] [1.0 rgb <0.38, 0.50, 0.16>] }
    #end
  }
  normal { wrinkles 1.0 scale 0.03 }
  finish { ambient 0.14 diffuse 0.75 }
}
#local RedMask = texture {
  pigment { color rgb <1.0, 0.0, 0.0> }
  finish { diffuse 1.0 ambient 0.0 brilliance 0.0 }
}

"""

CONIFER_HEAD = """// Arbolith starter objects: conifers. The trees carry their own textures; each level of detail
// has a red twin (_mask) for the mask passes.
// Units: terrain units (about 10 m); the foot of the trunk is at the origin, y is up.
//   obj_pine_L1..L3     Pine, 2.4 units tall, crown 1.1 across
//   obj_spruce_L1..L3   Spruce, 3.0 units tall, crown 0.9 across

#local ConiferBark = texture {
  pigment { bozo scale 0.05 color_map { [0.0 rgb <0.24, 0.16, 0.10>] [1.0 rgb <0.34, 0.24, 0.15>] } }
  normal { bumps 0.8 scale <0.02, 0.08, 0.02> }
  finish { ambient 0.12 diffuse 0.7 }
}
#local PineNeedles = texture {
  pigment { bozo turbulence 0.6 scale 0.08
    color_map { [0.0 rgb <0.10, 0.22, 0.08>] [0.6 rgb <0.15, 0.29, 0.10>] [1.0 rgb <0.20, 0.32, 0.12>] } }
  normal { bumps 1.0 scale 0.03 }
  finish { ambient 0.12 diffuse 0.75 }
}
#local SpruceNeedles = texture {
  pigment { bozo turbulence 0.6 scale 0.08
    color_map { [0.0 rgb <0.06, 0.16, 0.09>] [0.6 rgb <0.09, 0.21, 0.12>] [1.0 rgb <0.12, 0.24, 0.14>] } }
  normal { bumps 1.0 scale 0.03 }
  finish { ambient 0.12 diffuse 0.75 }
}
#local RedMask = texture {
  pigment { color rgb <1.0, 0.0, 0.0> }
  finish { diffuse 1.0 ambient 0.0 brilliance 0.0 }
}

"""

SHRUBS_HEAD = """// Arbolith starter objects: shrubs. Geometry only; the material comes from
// default_materials_plants.inc (mat_plant_shrub_leaves, mat_plant_juniper).
// Units: terrain units (about 10 m); the base is at the origin, y is up.
//   obj_bush_L1..L3      Round bush, 0.3 units tall, 0.45 across
//   obj_juniper_L1..L3   Upright juniper, 0.45 units tall, 0.25 across

"""

PLANTS_HEAD = """// Arbolith starter objects: small plants. Geometry only; the material comes from
// default_materials_plants.inc (mat_plant_grass, mat_plant_fern).
// Units: terrain units (about 10 m); the base is at the origin, y is up.
//   obj_grass_tuft_L1..L3   Tuft of grass, 0.08 units tall
//   obj_fern_L1..L3         Fern, 0.1 units tall, 0.25 across

"""

MESH_NOTE = ("// Written by tools/make_starter_meshes.py: triangle meshes (mesh2), which every copy "
             "shares.\n\n")

# Tessellation per level of detail: (sphere slices, sphere stacks, cone slices).
DETAIL = {1: (18, 10, 16), 2: (12, 7, 10), 3: (12, 7, 8)}


def ellipsoid(radii, centre, level):
    slices, stacks, _ = DETAIL[level]
    return sphere((0, 0, 0), 1, slices, stacks, [("scale", radii), ("translate", centre)])


def ball(centre, radius, level):
    slices, stacks, _ = DETAIL[level]
    return sphere(centre, radius, slices, stacks)


def stick(base, r0, apex, r1, level, ops=()):
    return cone(base, r0, apex, r1, DETAIL[level][2], ops)


# ---- Broadleaf trees ---------------------------------------------------------------------------
def oak(level):
    if level == 1:
        wood = union(stick((0, 0, 0), 0.10, (0, 0.9, 0), 0.06, 1),
                     stick((0, 0.75, 0), 0.05, (0.38, 1.15, 0.1), 0.02, 1),
                     stick((0, 0.8, 0), 0.045, (-0.3, 1.2, -0.2), 0.02, 1),
                     stick((0, 0.85, 0), 0.04, (-0.05, 1.3, 0.35), 0.02, 1))
        crown = union(*[ball(c, r, 1) for c, r in [
            ((0, 1.22, 0), 0.45), ((0.42, 1.12, 0.12), 0.34), ((-0.38, 1.10, -0.18), 0.36),
            ((-0.08, 1.18, 0.42), 0.33), ((0.12, 1.12, -0.40), 0.32), ((0.30, 1.42, -0.10), 0.28),
            ((-0.25, 1.45, 0.15), 0.28), ((0.05, 1.50, 0.05), 0.22), ((0.50, 0.92, -0.25), 0.20)]])
    else:
        wood = stick((0, 0, 0), 0.10, (0, 1.0, 0), 0.05, level)
        if level == 2:
            crown = union(*[ball(c, r, 2) for c, r in [
                ((0, 1.22, 0), 0.48), ((0.40, 1.10, 0.05), 0.35), ((-0.36, 1.12, -0.10), 0.36),
                ((0.0, 1.15, 0.40), 0.33)]])
        else:
            crown = sphere((0, 1.18, 0), 1, *DETAIL[3][:2],
                           [("scale", (0.72, 0.5, 0.72)), ("translate", (0, 0.59, 0))])
    return union((wood, 0), (crown, 1))


def birch(level):
    if level == 1:
        wood = union(stick((0, 0, 0), 0.045, (0.03, 1.85, 0), 0.015, 1),
                     stick((0.01, 0.9, 0), 0.02, (0.25, 1.35, 0.05), 0.008, 1),
                     stick((0.02, 1.1, 0), 0.018, (-0.2, 1.5, -0.1), 0.008, 1))
        crown = union(*[ellipsoid(r, c, 1) for r, c in [
            ((0.32, 0.45, 0.32), (0.02, 1.45, 0)), ((0.24, 0.32, 0.24), (0.22, 1.25, 0.08)),
            ((0.24, 0.34, 0.24), (-0.2, 1.30, -0.1)), ((0.22, 0.30, 0.22), (0.02, 1.70, 0.08)),
            ((0.20, 0.26, 0.20), (-0.05, 1.05, 0.18)), ((0.18, 0.24, 0.18), (0.12, 1.05, -0.2))]])
    else:
        wood = stick((0, 0, 0), 0.045, (0.02, 1.8, 0), 0.015, level)
        if level == 2:
            crown = union(*[ellipsoid(r, c, 2) for r, c in [
                ((0.34, 0.5, 0.34), (0.02, 1.42, 0)), ((0.25, 0.33, 0.25), (0.18, 1.20, 0.05)),
                ((0.25, 0.33, 0.25), (-0.17, 1.25, -0.08))]])
        else:
            crown = ellipsoid((0.4, 0.6, 0.4), (0.02, 1.38, 0), 3)
    return union((wood, 0), (crown, 1))


# ---- Conifers ----------------------------------------------------------------------------------
def conifer_crown(tiers, bottom, top, radius, droop, level):
    """Tiers stacked cones from bottom to top, each a little skewed so the tiers do not line up."""
    step = (top - bottom) / (tiers + 1)
    parts = []
    for i in range(tiers):
        r = radius * (1 - i / (tiers + 0.5))
        skew = 0.08 * (i % 2)
        parts.append(stick((0, bottom + i * step, 0), r, (0, bottom + i * step + droop * step + step, 0),
                           0, level, [("scale", (1 + skew, 1, 1 - skew)), ("rotate", (0, 37 * i, 0))]))
    parts.append(stick((0, top - 2 * step, 0), radius * 0.2, (0, top, 0), 0, level))
    return union(*parts)


def conifer(trunk, crown1, crown2, crown3, stump, level):
    if level == 3:
        return union((stick((0, 0, 0), stump[1], (0, stump[0], 0), stump[1], 3), 0),
                     (stick((0, crown3[0], 0), crown3[1], (0, crown3[2], 0), 0, 3), 1))
    wood = stick((0, 0, 0), trunk[0], (0, trunk[1], 0), trunk[2], level)
    return union((wood, 0), (conifer_crown(*(crown1 if level == 1 else crown2), level), 1))


def pine(level):
    return conifer((0.07, 2.0, 0.02), (6, 0.55, 2.4, 0.55, 1.4), (3, 0.55, 2.4, 0.55, 2.2),
                   (0.5, 0.5, 2.4), (0.6, 0.06), level)


def spruce(level):
    return conifer((0.06, 2.6, 0.015), (9, 0.3, 3.0, 0.45, 0.9), (4, 0.3, 3.0, 0.45, 1.6),
                   (0.3, 0.42, 3.0), (0.4, 0.05), level)


# ---- Shrubs ------------------------------------------------------------------------------------
def bush(level):
    if level == 3:
        return ellipsoid((0.22, 0.15, 0.22), (0, 0.13, 0), 3)
    balls = {1: [((0, 0.15, 0), 0.15), ((0.12, 0.11, 0.04), 0.11), ((-0.11, 0.10, -0.06), 0.12),
                 ((0.02, 0.10, 0.13), 0.10), ((-0.03, 0.09, -0.14), 0.10),
                 ((0.06, 0.22, -0.04), 0.09), ((-0.07, 0.21, 0.06), 0.08)],
             2: [((0, 0.15, 0), 0.16), ((0.11, 0.11, 0.02), 0.11), ((-0.10, 0.10, -0.04), 0.12)]}
    return union(*[ball(c, r, level) for c, r in balls[level]])


def juniper(level):
    slices, stacks, _ = DETAIL[level]
    body = sphere((0, 0.1, 0), 0.11, slices, stacks, [("scale", (1, 1.2, 1))])
    if level == 1:
        return union(stick((0, 0, 0), 0.10, (0, 0.45, 0), 0.01, 1, [("scale", (1.1, 1, 0.9))]),
                     stick((0.05, 0, 0.02), 0.07, (0.06, 0.36, 0.03), 0.01, 1),
                     stick((-0.05, 0, -0.03), 0.07, (-0.05, 0.32, -0.04), 0.01, 1), body)
    if level == 2:
        return union(stick((0, 0, 0), 0.11, (0, 0.45, 0), 0.01, 2), body)
    return stick((0, 0, 0), 0.12, (0, 0.45, 0), 0, 3)


# ---- Small plants ------------------------------------------------------------------------------
def grass_blade(height, lean, turn, ops=()):
    """A thin flattened cone leaning out by lean degrees towards the heading turn."""
    return cone((0, 0, 0), 0.004, (0, height, 0), 0, 5,
                [("scale", (1, 1, 0.3)), ("rotate", (0, 0, lean)), ("rotate", (0, turn, 0))] + list(ops))


def grass_tuft(level):
    if level == 1:
        return union(*[grass_blade(0.05 + 0.03 * ((i * 7) % 5) / 4, 8 + 4 * ((i * 3) % 5), i * 137.5)
                       for i in range(14)])
    if level == 2:
        return union(*[grass_blade(0.06 + 0.02 * (i % 2), 12, i * 72, [("scale", (1.6, 1, 1.6))])
                       for i in range(5)])
    return stick((0, 0, 0), 0.02, (0, 0.07, 0), 0.005, 3)


def fern_frond(turn, level, ops=()):
    """A long flattened ellipsoid arching out from the centre."""
    slices, stacks, _ = DETAIL[level]
    return sphere((0, 0, 0), 1, slices, stacks,
                  [("scale", (0.07, 0.008, 0.022)), ("translate", (0.06, 0, 0)), ("rotate", (0, 0, 35)),
                   ("rotate", (0, turn, 0)), ("translate", (0, 0.02, 0))] + list(ops))


def fern(level):
    if level == 1:
        return union(*[fern_frond(i * 40 + 7 * (i % 3), 1) for i in range(9)])
    if level == 2:
        return union(*[fern_frond(i * 90 + 20, 2, [("scale", (1.2, 1, 1.4))]) for i in range(4)])
    return ellipsoid((0.12, 0.05, 0.12), (0, 0.03, 0), 3)


def textured_file(head, objects):
    lines = [head.rstrip("\n"), "", MESH_NOTE.rstrip("\n"), ""]
    for name, make, textures in objects:
        lines.append("// ---- %s %s" % (name, "-" * (90 - len(name))))
        for level in (1, 2, 3):
            lines += declare_with_mask("obj_%s_L%d" % (name.lower(), level), make(level), textures,
                                       "RedMask")
    return lines


def plain_file(head, objects):
    lines = [head.rstrip("\n"), "", MESH_NOTE.rstrip("\n"), ""]
    for name, make in objects:
        for level in (1, 2, 3):
            lines += declare_plain("obj_%s_L%d" % (name, level), make(level))
    return lines


def main():
    files = {
        "trees_broadleaf.inc": textured_file(BROADLEAF_HEAD, [("Oak", oak, ["OakBark", "OakLeaves"]),
                                                              ("Birch", birch, ["BirchBark", "BirchLeaves"])]),
        "trees_conifer.inc": textured_file(CONIFER_HEAD, [("Pine", pine, ["ConiferBark", "PineNeedles"]),
                                                          ("Spruce", spruce, ["ConiferBark", "SpruceNeedles"])]),
        "shrubs.inc": plain_file(SHRUBS_HEAD, [("bush", bush), ("juniper", juniper)]),
        "plants.inc": plain_file(PLANTS_HEAD, [("grass_tuft", grass_tuft), ("fern", fern)]),
    }
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, lines in files.items():
        with open(os.path.join(root, "data", "Objects", name), "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
