#!/usr/bin/env python3
"""Lists the public fields of the library's classes that have no description in the reference.

Reads the Doxygen XML that scripts/docs writes (build/docs/xml) and counts the public member
variables whose type is an Inventor field (So[SM]F..., the library's PoSF... mesh fields) and
whose brief and detailed descriptions are both empty. Prints each one as Class::field, then the
totals; exits 1 when any field has no description.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

FIELD_TYPE = re.compile(r"^(So[SM]F[A-Za-z0-9]+|PoSF[A-Za-z0-9]+)$")


def text(node):
    return "".join(node.itertext()).strip() if node is not None else ""


def main():
    xml_dir = sys.argv[1] if len(sys.argv) > 1 else "build/docs/xml"
    files = glob.glob(os.path.join(xml_dir, "class*.xml"))
    if not files:
        print(f"no class XML in {xml_dir}: run scripts/docs first", file=sys.stderr)
        return 2
    total = 0
    missing = []
    for path in sorted(files):
        compound = ET.parse(path).getroot().find("compounddef")
        if compound is None or compound.get("kind") not in ("class", "struct"):
            continue
        cls = text(compound.find("compoundname"))
        for section in compound.findall("sectiondef"):
            if section.get("kind") != "public-attrib":
                continue
            for member in section.findall("memberdef"):
                if member.get("kind") != "variable" or member.get("static") == "yes":
                    continue
                if not FIELD_TYPE.match(text(member.find("type"))):
                    continue
                total += 1
                if not text(member.find("briefdescription")) and not text(member.find("detaileddescription")):
                    missing.append(f"{cls}::{text(member.find('name'))}")
    for name in missing:
        print(name)
    print(f"{len(missing)} of {total} public fields have no description")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
