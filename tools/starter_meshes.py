"""Triangle meshes of the starter plants: the spheres and cones they were first modelled with,
tessellated, and the POV-Ray mesh2 text that holds them."""
import math


def _rotate(v, angles):
    """POV-Ray's rotate <x, y, z>: about x, then y, then z, left-handed."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in angles)
    if ax:
        c, s = math.cos(ax), math.sin(ax)
        y, z = y * c - z * s, y * s + z * c
    if ay:
        c, s = math.cos(ay), math.sin(ay)
        x, z = x * c + z * s, -x * s + z * c
    if az:
        c, s = math.cos(az), math.sin(az)
        x, y = x * c - y * s, x * s + y * c
    return (x, y, z)


def _normalise(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


class Mesh:
    """Vertices with normals and triangles, each triangle with a texture number."""

    def __init__(self):
        self.points, self.normals, self.faces = [], [], []

    def vertex(self, point, normal):
        self.points.append(point)
        self.normals.append(_normalise(normal))
        return len(self.points) - 1

    def transform(self, ops):
        """Applies ("scale" | "rotate" | "translate", (x, y, z)) steps in order, as POV-Ray
        applies the transformations written after an object."""
        for kind, v in ops:
            if kind == "scale":
                self.points = [tuple(p[i] * v[i] for i in range(3)) for p in self.points]
                self.normals = [_normalise(tuple(n[i] / v[i] for i in range(3))) for n in self.normals]
            elif kind == "rotate":
                self.points = [_rotate(p, v) for p in self.points]
                self.normals = [_rotate(n, v) for n in self.normals]
            else:
                self.points = [tuple(p[i] + v[i] for i in range(3)) for p in self.points]
        return self

    def add(self, other, texture=0):
        base = len(self.points)
        self.points += other.points
        self.normals += other.normals
        self.faces += [(a + base, b + base, c + base, texture) for a, b, c, _ in other.faces]
        return self


def sphere(centre, radius, slices, stacks, ops=()):
    mesh = Mesh()
    rows = []
    for i in range(stacks + 1):
        theta = math.pi * i / stacks
        row = []
        for j in range(slices + 1):
            phi = 2 * math.pi * j / slices
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            p = tuple(centre[k] + radius * n[k] for k in range(3))
            row.append(mesh.vertex(p, n))
        rows.append(row)
    for i in range(stacks):
        for j in range(slices):
            a, b, c, d = rows[i][j], rows[i][j + 1], rows[i + 1][j], rows[i + 1][j + 1]
            if i > 0:
                mesh.faces.append((a, b, c, 0))
            if i < stacks - 1:
                mesh.faces.append((b, d, c, 0))
    return mesh.transform(ops)


def cone(base, r0, apex, r1, slices, ops=()):
    """A closed cone (POV-Ray's cone without "open") from base to apex."""
    mesh = Mesh()
    axis = tuple(apex[k] - base[k] for k in range(3))
    height = math.sqrt(sum(c * c for c in axis))
    w = _normalise(axis)
    helper = (1.0, 0.0, 0.0) if abs(w[0]) < 0.9 else (0.0, 0.0, 1.0)
    u = _normalise((w[1] * helper[2] - w[2] * helper[1], w[2] * helper[0] - w[0] * helper[2],
                    w[0] * helper[1] - w[1] * helper[0]))
    v = (w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0])
    slope = (r0 - r1) / height
    bottom, top = [], []
    for j in range(slices + 1):
        phi = 2 * math.pi * j / slices
        radial = tuple(math.cos(phi) * u[k] + math.sin(phi) * v[k] for k in range(3))
        normal = tuple(radial[k] + slope * w[k] for k in range(3))
        bottom.append(mesh.vertex(tuple(base[k] + r0 * radial[k] for k in range(3)), normal))
        top.append(mesh.vertex(tuple(apex[k] + r1 * radial[k] for k in range(3)), normal))
    for j in range(slices):
        mesh.faces.append((bottom[j], bottom[j + 1], top[j], 0))
        if r1 > 0:
            mesh.faces.append((bottom[j + 1], top[j + 1], top[j], 0))
    for centre, radius, sign in ((base, r0, -1), (apex, r1, 1)):
        if radius <= 0:
            continue
        normal = tuple(sign * c for c in w)
        middle = mesh.vertex(centre, normal)
        ring = [mesh.vertex(tuple(centre[k] + radius * (math.cos(2 * math.pi * j / slices) * u[k] +
                                                       math.sin(2 * math.pi * j / slices) * v[k])
                                  for k in range(3)), normal) for j in range(slices + 1)]
        mesh.faces += [(middle, ring[j], ring[j + 1], 0) for j in range(slices)]
    return mesh.transform(ops)


def union(*parts):
    """Meshes joined; each part is a mesh or (mesh, texture number)."""
    mesh = Mesh()
    for part in parts:
        if isinstance(part, tuple):
            mesh.add(part[0], part[1])
        else:
            mesh.add(part)
    return mesh


def _number(value):
    text = "%.5f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _vector(v):
    return "<" + ",".join(_number(c) for c in v) + ">"


def _block(name, items, per_line):
    lines = ["  %s { %d," % (name, len(items))]
    for i in range(0, len(items), per_line):
        lines.append("    " + ", ".join(items[i:i + per_line]) + ("," if i + per_line < len(items) else ""))
    lines.append("  }")
    return lines


def mesh2_lines(mesh, textures=None):
    """mesh2 text of mesh; textures (names, one per texture number) give it a texture list and
    a texture number per triangle."""
    lines = ["mesh2 {"]
    lines += _block("vertex_vectors", [_vector(p) for p in mesh.points], 4)
    lines += _block("normal_vectors", [_vector(n) for n in mesh.normals], 4)
    if textures:
        lines.append("  texture_list { %d, %s }" % (len(textures),
                                                    " ".join("texture { %s }" % t for t in textures)))
        faces = ["<%d,%d,%d>,%d" % f for f in mesh.faces]
    else:
        faces = ["<%d,%d,%d>" % f[:3] for f in mesh.faces]
    lines += _block("face_indices", faces, 6)
    lines.append("}")
    return lines


def declare_with_mask(name, mesh, textures, mask_texture):
    """The textured mesh and its red twin name_mask. Both come from one macro taking the
    textures, so the triangles are written once."""
    params = ["T%d" % i for i in range(len(textures))]
    lines = ["#macro %s_mesh(%s)" % (name, ", ".join(params))] + mesh2_lines(mesh, params)
    lines += ["#end",
              "#declare %s = %s_mesh(%s)" % (name, name, ", ".join(textures)),
              "#declare %s_mask = %s_mesh(%s)" % (name, name, ", ".join([mask_texture] * len(textures))),
              ""]
    return lines


def declare_plain(name, mesh):
    """A mesh without textures: the library gives it a material."""
    return ["#declare %s =" % name] + mesh2_lines(mesh) + [""]
