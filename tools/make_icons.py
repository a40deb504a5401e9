#!/usr/bin/env python3
"""Renders packaging/icons/arbolith.svg into the PNG sizes installed for the desktop menu:
packaging/icons/<N>x<N>/arbolith.png for N in SIZES.

The PNGs are committed, so neither building nor installing needs an SVG renderer; run this
after changing the SVG. It draws with librsvg and cairo (Debian packages librsvg2-2 and
libcairo2) through ctypes, because ImageMagick's own SVG reader drops gradients.
Run from anywhere: python3 tools/make_icons.py
"""
import ctypes
import ctypes.util
import os
import sys

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
CAIRO_FORMAT_ARGB32 = 0


class RsvgRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double),
                ("width", ctypes.c_double), ("height", ctypes.c_double)]


def load(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit("make_icons: the library %s is missing" % name)
    return ctypes.CDLL(path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "packaging", "icons")
    svg = os.path.join(folder, "arbolith.svg")
    rsvg = load("rsvg-2")
    cairo = load("cairo")
    rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
    rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                 ctypes.POINTER(RsvgRectangle), ctypes.c_void_p]
    cairo.cairo_image_surface_create.restype = ctypes.c_void_p
    cairo.cairo_create.restype = ctypes.c_void_p
    cairo.cairo_create.argtypes = [ctypes.c_void_p]
    cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
    cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]

    handle = rsvg.rsvg_handle_new_from_file(svg.encode(), None)
    if not handle:
        sys.exit("make_icons: cannot read " + svg)
    for size in SIZES:
        surface = cairo.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)
        context = cairo.cairo_create(surface)
        viewport = RsvgRectangle(0, 0, size, size)
        if not rsvg.rsvg_handle_render_document(handle, context, ctypes.byref(viewport), None):
            sys.exit("make_icons: cannot draw " + svg)
        out_folder = os.path.join(folder, "%dx%d" % (size, size))
        os.makedirs(out_folder, exist_ok=True)
        out = os.path.join(out_folder, "arbolith.png")
        if cairo.cairo_surface_write_to_png(surface, out.encode()) != 0:
            sys.exit("make_icons: cannot write " + out)
        cairo.cairo_destroy(context)
        cairo.cairo_surface_destroy(surface)
        print(out)


if __name__ == "__main__":
    main()
