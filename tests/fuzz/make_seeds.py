#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

The seeds are small valid inputs: the knowledge base files of tests/data,
a few models written here, and rule texts in the forms the compiler knows.
Run it again after changing it; the fuzzers add their own finds elsewhere.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def text(t):
    b = t.encode("cp1252")
    return struct.pack("<H", len(b)) + b


def rkb(context, decisions, questions, rules):
    out = b"DXAQINFERO" + text(context)
    out += struct.pack("<h", len(decisions))
    for d in decisions:
        out += b"\0\0" + text(d)
    out += struct.pack("<h", len(questions))
    for q, why, answers in questions:
        out += b"\0\0" + text(q) + text(why) + struct.pack("<h", len(answers))
        for a in answers:
            out += text(a)
    out += struct.pack("<h", len(rules))
    for r, why in rules:
        out += b"\0\0" + text(r) + text(why)
    return out


YES_NO = ["Yes", "No"]
MODELS = {
    "umbrella": rkb("Weather", ["Take an umbrella", "Rain is likely"],
                    [("Is the sky overcast?", "Clouds", YES_NO),
                     ("Does the forecast say rain?", "Forecast", YES_NO),
                     ("Will you be outdoors?", "Outdoors", YES_NO)],
                    [("IF d2 and q3a1 THEN D1", "Rain and outdoors"),
                     ("IF q1a1 and q2a1 THEN D2", "Both signs")]),
    "depth": rkb("", ["One", "Two"],
                 [("First?", "", YES_NO), ("", "", []), ("", "", []), ("", "", []),
                  ("Fifth?", "", YES_NO)],
                 [("if q1a1 and d2 then d1", ""), ("if q5a1 then d2", ""), ("if q1a1 then d2", "")]),
    "circle": rkb("", ["A", "B"], [("Q", "", YES_NO)],
                  [("if d2 then d1", ""), ("if d1 or q1a1 then d2", "")]),
    "faults": rkb("Bad references", ["A", "B", "C"], [("Q", "", ["x", "y", "z"])],
                  [("if q1a4 then d1", ""), ("if d5 or q1a1 then d2", ""), ("if q0a1 then d3", ""),
                   ("if d? then d?", "")]),
    "shortcircuit": rkb("", ["A", "B"], [("Q1", "", YES_NO), ("Q2", "", YES_NO), ("Q3", "", YES_NO)],
                        [("if q1a1 then d1", ""), ("if q3a1 or (q1a1 or q2a1) then d2", ""),
                         ("if not (q1a2 and q2a2) then d2", "")]),
    "pets": rkb("Choosing a pet", ["Get a cat", "Get a dog"],
                [("Is there a garden?", "A dog needs room to run", YES_NO)],
                [("IF q1a1 THEN D2", "A garden suits a dog"), ("IF q1a2 THEN D1", "A flat suits a cat")]),
    "empty": rkb("", [], [], []),
}

RULES = [
    "if q1a2 and not (d3 or q2a1) then d4",
    "IF Q1A2 AND NOT (D3 OR Q2A1) THEN D4",
    "if (q1a1) and q2a1 or q3a1 then d1",
    "if (q1a1) and (q2a1) or q3a1 then d1",
    "if ((d1 or d2)) and d3 then d4",
    "if not not d1 then d2",
    "if (((( )))) then d1",
    "if d1) x (d2 or d3 then d4",
    "if d1 or  then d2",
    "if a2q1 then d70000",
    "rule: if d -3 then decide 5",
    "if (d1 or d2) and (d3 or d4) then d5",
]


def bitmap(header_size, width, height, bits, colours_used=0):
    """A device-independent bitmap file with a grey colour table and striped pixels."""
    core = header_size == 12
    if core:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colours_used, 0)
        header = header[:header_size].ljust(header_size, b"\0")
    colours = colours_used or (0 if bits >= 24 else 1 << bits)
    entry = 3 if core else 4
    table = b"".join(bytes([i * 255 // max(colours - 1, 1)] * 3) + b"\0" * (entry - 3) for i in range(colours))
    line = ((width * bits + 31) // 32) * 4
    pixels = bytes((x * 37 + y) & 0xFF for y in range(abs(height)) for x in range(line))
    body = header + table + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + len(header) + len(table)) + body


BITMAPS = {
    "info4.bmp": bitmap(40, 9, 5, 4),
    "info1.bmp": bitmap(40, 17, 3, 1),
    "info8-used.bmp": bitmap(40, 4, -4, 8, colours_used=7),
    "info24.bmp": bitmap(40, 5, 2, 24),
    "core8.bmp": bitmap(12, 3, 3, 8),
    "core24.bmp": bitmap(12, 2, 2, 24),
    "short-header.bmp": bitmap(16, 3, 2, 4),
}


def write(target, name, data):
    # The differential target reads what the consultation target reads.
    if target == "consult":
        write("differential", name, data)
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    files = {n: open(os.path.join(DATA, n), "rb").read() for n in sorted(os.listdir(DATA)) if n.endswith(".rkb")}
    files.update({n + ".rkb": m for n, m in MODELS.items()})
    for name, data in files.items():
        write("kbfile", name, data)
        write("reports", name, b"\0" * 8 + data)
        write("reports", "nulls-" + name, b"\xaa" * 8 + data)
        for options in range(4):
            write("consult", "%d-%s" % (options, name), bytes([options, 3, 0, 1, 0xFE]) + data)
    # Models written with the rule language: counts, answers per question, then the grammar's choices.
    write("consult", "written-small", bytes([0x81, 2, 0, 1, 3, 2, 4, 2, 2, 3, 1, 0, 1, 0, 0, 1, 0, 2, 0, 0, 1, 1, 1]))
    write("consult", "written-runs", bytes([0x83, 1, 0, 4, 3, 6, 2, 3, 2, 0, 5, 30, 0, 0, 1, 1, 0, 5, 12, 1, 2]))
    for i, rule in enumerate(RULES):
        write("compiler", "rule%02d.txt" % i, rule.encode("cp1252"))
    for name, data in BITMAPS.items():
        write("dib", name, data)
    write("dib", "sleuth.bmp", open(os.path.join(HERE, "..", "..", "resources", "sleuth.bmp"), "rb").read())
    # Model sizes, then rule kinds and the grammar's choices, then operations.
    write("renumber", "insert", bytes([13, 4, 3, 1, 2, 0, 1, 3, 1, 2, 4, 0, 1, 2, 2, 1, 0, 12, 2, 1, 1, 3]))
    write("renumber", "delete", bytes([13, 4, 3, 1, 3, 1, 2, 1, 0, 3, 5, 1, 0, 12, 0, 1, 1, 1, 3, 1, 0, 1]))
    # Sixty references to D9, then D1 inserted twice: the rule text outgrows its spare room.
    write("renumber", "growth", bytes([9, 1, 0, 1, 0, 5, 0, 58] + [1, 0, 9] * 60 + [0, 9] + [2, 0, 2, 0]))
    write("renumber", "questions", bytes([4, 5, 2, 1, 2, 0, 1, 0, 3, 1, 1, 0, 1, 2, 0, 1, 2, 1, 3, 1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
