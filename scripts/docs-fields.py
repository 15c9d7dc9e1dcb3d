#!/usr/bin/env python3
"""Lists the public fields of the library's classes whose reference line does not describe them.

Reads the Doxygen XML that scripts/docs writes (build/docs/xml) and looks at the public member
variables whose type is an Inventor field (So[SM]F..., the library's PoSF... mesh fields), and at
the fields that a macro declares for several classes (listed in the macro's own comment as
"`field`: description"). A field is listed when
  - it has no description at all;
  - its description only gives a default ("NO_PROJECTION by default.", "Default: 0."), or only
    repeats the words of the field's name and of its class ("Outer radius" for radiusMax is kept,
    "Length of every rake; 1." for PoStreamSurface::rakeLength is not);
  - it is an enumeration field whose line leaves out some of its choices: the line names every
    value of the enumeration, or names the enumeration whose values are each documented, or
    names another field of the class that takes the same enumeration. The enumeration of a
    field is the one the sources give it (PO_SET_ENUM_TYPE), looked up in the class and its bases.
Prints each one as Class::field with the reason and the line, then the totals; exits 1 when any
field is listed.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

FIELD_TYPE = re.compile(r"^(So[SM]F[A-Za-z0-9]+|PoSF[A-Za-z0-9]+)$")
MACRO_FIELD = re.compile(r"\b(So[SM]F[A-Za-z0-9]+|PoSF[A-Za-z0-9]+)\s+([A-Za-z_][A-Za-z0-9_]*)\s*;")
MACRO_ITEM = re.compile(r"^\s*[-*]?\s*`?([A-Za-z_][A-Za-z0-9_]*)`?\s*:\s*(.+)$")

# Words that carry no meaning of their own in a field line.
FILLER = set(
    """a an the of to in on at by for from with and or nor as is are be been being it its this
    that these those which whose each every all any one per default defaults by field fields
    value values given gives set when if not no none else than then also only""".split()
)
# Spellings and words that say the same as a word of a field name.
SAME = {
    "centre": "center",
    "colour": "color",
    "colours": "color",
    "coloured": "color",
    "text": "string",
    "texts": "string",
    "minimum": "min",
    "maximum": "max",
    "number": "num",
    "numbers": "num",
    "annotation": "anno",
    "annotations": "anno",
    "visible": "visibility",
    "shown": "visibility",
}
LITERAL = re.compile(
    r"""^(?:[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?|0x[0-9a-f]+|true|false|pi|[A-Z][A-Z0-9]*_[A-Z0-9_]+|[A-Z0-9]+|[xyz])$"""
)


def text(node):
    return " ".join(" ".join(node.itertext()).split()) if node is not None else ""


def split_name(name):
    """camelCase / PascalCase / digits -> lower-case words."""
    words = re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)
    return [w.lower() for w in words]


def norm(word):
    word = word.lower()
    word = SAME.get(word, word)
    for suffix in ("ies", "es", "s"):
        if len(word) > 4 and word.endswith(suffix):
            return word[: -len(suffix)] + ("y" if suffix == "ies" else "")
    return word


def covered(word, names):
    """The word is one of the name's words, or one is a prefix of the other (surf, surface)."""
    w = norm(word)
    for n in names:
        if w == n or (len(n) >= 3 and w.startswith(n)) or (len(w) >= 3 and n.startswith(w)):
            return True
    return False


def content_words(line, cls, field):
    """The words of the line that neither give a value nor repeat the field's or class's name."""
    names = {norm(w) for w in split_name(field) + split_name(re.sub(r"^P[obi]", "", cls))}
    words = []
    for token in re.findall(r"[A-Za-z0-9_.+\-]+", line.replace('"', " ")):
        token = token.strip(".-+")
        if not token or LITERAL.match(token) or LITERAL.match(token.lower()):
            continue
        if token.lower() in FILLER or covered(token, names):
            continue
        words.append(token)
    return words


def without_defaults(line):
    """The line without its clauses that give the default ("default one point (0, 0)",
    "NO_PROJECTION by default"): clauses end at ';', ':' or a full stop, or are in parentheses."""
    text = re.sub(r"\(\s*default\b[^()]*(?:\([^()]*\)[^()]*)*\)", " ", line, flags=re.I)
    text = re.sub(r"\bdefault\s*:[^;]*?(?:\.(?=\s|$)|;|$)", " ", text, flags=re.I)
    clauses = re.split(r";|:|\.(?=\s|$)", text)
    kept = [c for c in clauses if not re.match(r"\s*default\b", c, re.I) and not re.search(r"\bby default\s*$", c, re.I)]
    return " ".join(kept)


def check(cls, field, line):
    """Returns the reason the line does not describe the field, or None."""
    if not line:
        return "no description"
    if not content_words(without_defaults(line), cls, field):
        if re.search(r"\bdefault\b", line, re.I):
            return "gives only a default"
        return "repeats the field's name"
    return None


def enum_types(src_dir="src"):
    """Field name -> the enumeration names the sources give it (PO_SET_ENUM_TYPE(field, Enum))."""
    types = {}
    for path in glob.glob(os.path.join(src_dir, "**", "*.[ch]*"), recursive=True):
        with open(path, encoding="utf-8", errors="replace") as f:
            for m in re.finditer(r"PO_SET_ENUM_TYPE\(\s*(\w+)\s*,\s*(\w+)\s*\)", f.read()):
                types.setdefault(m.group(1), set()).add(m.group(2))
    return types


def missing_choices(line, own_enum, values, same_enum_fields):
    """The choices the line leaves out, or [] when it lists them (see the module comment)."""
    missing = [v for v, _ in values if not re.search(r"\b" + re.escape(v) + r"\b", line)]
    if not missing:
        return []
    if re.search(r"\b" + re.escape(own_enum) + r"\b", line) and all(doc for _, doc in values):
        return []
    if any(re.search(r"\b" + re.escape(f) + r"\b", line) for f in same_enum_fields):
        return []
    return missing


def macro_fields(xml_dir, classes):
    """Fields declared by a macro: (class, field, line) for every class the macro is expanded in,
    the line taken from the macro's comment."""
    macros = {}
    for path in glob.glob(os.path.join(xml_dir, "*_8h.xml")):
        compound = ET.parse(path).getroot().find("compounddef")
        for member in compound.iter("memberdef"):
            if member.get("kind") != "define":
                continue
            body = text(member.find("initializer"))
            fields = [m.group(2) for m in MACRO_FIELD.finditer(body)]
            if not fields:
                continue
            lines = {}
            doc = member.find("detaileddescription")
            for item in doc.iter("listitem") if doc is not None else ():
                m = MACRO_ITEM.match(text(item))
                if m:
                    lines[m.group(1)] = m.group(2)
            macros[text(member.find("name"))] = (fields, lines)
    found = []
    for name, (fields, lines) in macros.items():
        users = [cls for cls, header in classes.items() if re.search(r"^\s*" + name + r"\s*$", header, re.M)]
        for cls in users or ["(" + name + ")"]:
            for field in fields:
                found.append((cls, field, lines.get(field, "")))
    return found


def main():
    xml_dir = sys.argv[1] if len(sys.argv) > 1 else "build/docs/xml"
    files = glob.glob(os.path.join(xml_dir, "class*.xml"))
    if not files:
        print(f"no class XML in {xml_dir}: run scripts/docs first", file=sys.stderr)
        return 2
    fields = []
    headers = {}
    enums = {}  # (class, enumeration) -> [(value, documented)]
    bases = {}
    enum_fields = []  # (class, field, line)
    for path in sorted(files):
        compound = ET.parse(path).getroot().find("compounddef")
        if compound is None or compound.get("kind") not in ("class", "struct"):
            continue
        cls = text(compound.find("compoundname"))
        bases[cls] = [text(b) for b in compound.findall("basecompoundref")]
        for member in compound.iter("memberdef"):
            if member.get("kind") == "enum":
                enums[(cls, text(member.find("name")))] = [
                    (text(v.find("name")), bool(text(v.find("briefdescription")) or text(v.find("detaileddescription"))))
                    for v in member.findall("enumvalue")
                ]
        location = compound.find("location")
        if location is not None and location.get("file", "").endswith(".h"):
            header = os.path.join("include", location.get("file"))
            if os.path.exists(header):
                headers[cls] = open(header, encoding="utf-8").read()
        for section in compound.findall("sectiondef"):
            if section.get("kind") != "public-attrib":
                continue
            for member in section.findall("memberdef"):
                if member.get("kind") != "variable" or member.get("static") == "yes":
                    continue
                if not FIELD_TYPE.match(text(member.find("type"))):
                    continue
                line = " ".join(
                    t for t in (text(member.find("briefdescription")), text(member.find("detaileddescription"))) if t
                )
                fields.append((cls, text(member.find("name")), line))
                if text(member.find("type")) in ("SoSFEnum", "SoMFEnum", "SoSFBitMask", "SoMFBitMask"):
                    enum_fields.append((cls, text(member.find("name")), line))
    fields += macro_fields(xml_dir, headers)
    flagged = []
    for cls, field, line in fields:
        reason = check(cls, field, line)
        if reason:
            flagged.append(f"{cls}::{field}: {reason}: {line}" if line else f"{cls}::{field}: {reason}")
    types = enum_types()

    def find_enum(cls, field):
        queue = [cls]
        while queue:
            c = queue.pop(0)
            for name in sorted(types.get(field, ())):
                if (c, name) in enums:
                    return name, enums[(c, name)]
            queue += bases.get(c, [])
        return None, None

    field_enum = {(cls, field): find_enum(cls, field)[0] for cls, field, _ in enum_fields}
    checked = {(cls, field) for cls, field, line in fields if check(cls, field, line)}
    for cls, field, line in enum_fields:
        name, values = find_enum(cls, field)
        if not values or (cls, field) in checked:
            continue
        same = [f for (c, f), e in field_enum.items() if c == cls and f != field and e == name]
        missing = missing_choices(line, name, values, same)
        if missing:
            flagged.append(f"{cls}::{field}: does not list its choices ({name}: {', '.join(missing)} left out): {line}")
    for entry in flagged:
        print(entry)
    print(f"{len(flagged)} of {len(fields)} public fields have no description that says what they control")
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
