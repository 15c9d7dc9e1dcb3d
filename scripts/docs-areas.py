#!/usr/bin/env python3
"""Writes the reference's start page and its areas for scripts/docs.

The classes are grouped by the folder of their header (include/Tessaro/<area>/): one Doxygen
group per area, which every class of that folder joins, and a section on the start page (the
README) listing the areas with their classes. Both are made from the folders at every run, so a
new header lands in its area without a comment to maintain.

    docs-areas.py <output dir>    (run from the repository root)
writes <output dir>/areas.dox and <output dir>/mainpage.md.
"""
import os
import re
import sys

# Folder, title, what it holds; in the order of the start page.
AREAS = [
    ("base", "Start-up and node framework",
     "Library start-up, the rebuildable nodekit base of every kit, errors and the array classes."),
    ("properties", "Property nodes",
     "Nodes placed before the kits: meshes, data mappings, domain, isovalues, text attributes, "
     "number formats, filters, hints and profiles."),
    ("attributes", "Attribute objects",
     "The values the property nodes carry: data mappings, domain, isovalues list, text "
     "attributes, numeric display format, dates and the date mapping."),
    ("elements", "Traversal-state elements",
     "The elements through which the property nodes reach the kits."),
    ("mesh", "Meshes and cells",
     "1D, 2D and 3D meshes with their cells, interpolation, point location and marching cases."),
    ("meshfields", "Mesh fields",
     "The single-value fields that hold a mesh in a property node, with its file form."),
    ("meshalgo", "Mesh algorithms",
     "Contouring, skins, cell octree, triangulation, stream paths and the other builders the "
     "representations use."),
    ("meshnodes", "Mesh representations",
     "Filled surfaces, lines, limits, contours, probes, level surfaces, cross sections, skins "
     "and skeletons of the meshes."),
    ("streamnodes", "Vector fields and streamlines",
     "Vector glyphs, stream lines and surfaces, and particle animations."),
    ("axes", "Axes",
     "Linear, logarithmic, generalised, time, polar and angular axes, axis groups and the "
     "automatic axis box."),
    ("charts", "Charts",
     "Curves, filled curves, ribbons, tubes, bars, scatter plots, histograms, pie charts and "
     "labels."),
    ("legends", "Legends and annotation shapes",
     "Item and value legends, circles, arcs, parallelograms, rectangles and arrows."),
    ("helpers", "Shared builders",
     "Text, numbers, arrows, arcs and ellipses, extrusions, markers, splines and bevelled "
     "polylines."),
    ("views", "Views", "Plain and scene views sharing one window, each with its own camera."),
    ("vrml", "VRML 2 conversion", "The conversion of scenes holding views to VRML 2."),
    ("platform", "Platform layer",
     "Stand-ins for the window-system and Coin classes the interface names: render area and "
     "viewer, preferences, view-volume elements, thread locks, the VRML 2 action base."),
]

CLASS = re.compile(r"^(?:class|struct) ([A-Za-z_][A-Za-z0-9_]*)(?: final)? *(?::|\{|$)", re.M)


def main():
    out = sys.argv[1]
    root = "include/Tessaro"
    folders = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
    known = [a[0] for a in AREAS]
    missing = [d for d in folders if d not in known]
    if missing:
        print("docs-areas.py: no title for the area(s) " + ", ".join(missing), file=sys.stderr)
        return 1
    dox = ["/** @file", " * The areas of the reference, made by scripts/docs-areas.py. */", ""]
    page = ["", "## The classes by area", "",
            "The reference groups the classes by the folder of their header, `<Tessaro/area/...>` "
            "(the Modules page holds the same groups).", ""]
    for folder, title, text in AREAS:
        if folder not in folders:
            continue
        group = "area_" + folder
        classes = []
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith(".h"):
                with open(os.path.join(root, folder, name)) as header:
                    classes += CLASS.findall(header.read())
        dox += [f"/** @defgroup {group} {title}", f" * {text} Headers: `<Tessaro/{folder}/...>`.", " */", ""]
        dox += [f"/** @class {c}\n * @ingroup {group} */" for c in classes] + [""]
        page += [f"**@ref {group} \"{title}\"** (`{folder}/`): {text}", "",
                 ", ".join(classes) + ".", ""]
    with open(os.path.join(out, "areas.dox"), "w") as f:
        f.write("\n".join(dox) + "\n")
    with open("README.md") as f:
        readme = f.read()
    # The areas come after the README's opening paragraph, before its first section.
    cut = readme.find("\n## ")
    cut = len(readme) if cut < 0 else cut + 1
    with open(os.path.join(out, "mainpage.md"), "w") as f:
        f.write(readme[:cut] + "\n".join(page[1:]) + "\n" + readme[cut:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
