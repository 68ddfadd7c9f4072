#!/usr/bin/env python3
"""Draws Infero's pictures: the button faces of the toolbar and the Builder
(resources/bitmaps/<n>.bmp) and the About box's detective (resources/sleuth.bmp).

Every picture is a 16-colour device-independent bitmap with a 40-byte header,
drawn in the 16 colours of the standard palette. Run it from anywhere; it
writes next to itself and into the resources folder above.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)

# The 16 colours of the standard palette, by the letters the drawings use.
PALETTE = [
    ("k", (0x00, 0x00, 0x00)), ("R", (0x80, 0x00, 0x00)), ("G", (0x00, 0x80, 0x00)),
    ("o", (0x80, 0x80, 0x00)), ("n", (0x00, 0x00, 0x80)), ("p", (0x80, 0x00, 0x80)),
    ("t", (0x00, 0x80, 0x80)), ("s", (0xC0, 0xC0, 0xC0)), ("g", (0x80, 0x80, 0x80)),
    ("r", (0xFF, 0x00, 0x00)), ("l", (0x00, 0xFF, 0x00)), ("y", (0xFF, 0xFF, 0x00)),
    ("b", (0x00, 0x00, 0xFF)), ("m", (0xFF, 0x00, 0xFF)), ("c", (0x00, 0xFF, 0xFF)),
    ("w", (0xFF, 0xFF, 0xFF)),
]
COLOUR = {letter: index for index, (letter, _) in enumerate(PALETTE)}


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[COLOUR[background]] * width for _ in range(height)]

    def set(self, x, y, letter):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = COLOUR[letter]

    def fill(self, inside, letter):
        """Paints every pixel whose centre the shape holds."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = COLOUR[letter]

    def rect(self, x0, y0, x1, y1, letter):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, letter)

    def sprite(self, rows, left, top):
        """Copies a drawing of letters; '.' leaves the canvas as it is."""
        for dy, row in enumerate(rows):
            for dx, letter in enumerate(row):
                if letter != ".":
                    self.set(left + dx, top + dy, letter)

    def bmp(self):
        line_bytes = (self.width * 4 + 31) // 32 * 4
        bits = bytearray()
        for row in reversed(self.pixels):
            line = bytearray(line_bytes)
            for x, index in enumerate(row):
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            bits += line
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
        offset = 14 + 40 + len(table)
        header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(bits),
                             2835, 2835, 16, 16)
        return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + header + table + bits


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 < (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def polygon(points):
    def inside(x, y):
        crossings = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                crossings = not crossings
        return crossings
    return inside


def thick_line(x0, y0, x1, y1, width):
    length = math.hypot(x1 - x0, y1 - y0)
    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length ** 2))
        return math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# Button faces: a raised face in the normal state, a sunken one with the
# picture moved one pixel down and right when pressed, as push buttons look.

def button_face(width, height, drawing, pressed):
    canvas = Canvas(width, height, "s")
    canvas.rect(0, 0, width - 1, 0, "k")
    canvas.rect(0, height - 1, width - 1, height - 1, "k")
    canvas.rect(0, 0, 0, height - 1, "k")
    canvas.rect(width - 1, 0, width - 1, height - 1, "k")
    if pressed:
        canvas.rect(1, 1, width - 2, 1, "g")
        canvas.rect(1, 1, 1, height - 2, "g")
    else:
        canvas.rect(1, 1, width - 3, 2, "w")
        canvas.rect(1, 1, 2, height - 3, "w")
        canvas.rect(1, height - 3, width - 2, height - 2, "g")
        canvas.rect(width - 3, 1, width - 2, height - 2, "g")
    art_width = max(len(row) for row in drawing)
    left = (width - art_width) // 2 + (1 if pressed else 0)
    top = (height - len(drawing)) // 2 + (1 if pressed else 0)
    canvas.sprite(drawing, left, top)
    return canvas


LOAD = [
    "..............kk.......",
    ".............kbbk......",
    "............kbbbbk.....",
    "...........kbbbbbbk....",
    "...........kkkbbkkk....",
    ".kkkk........kbbk......",
    "kyoook.......kbbk......",
    "koooookkkkkkkkbbkk.....",
    "kooooooooooooknnok.....",
    "koooooooooooooookk.....",
    "koooookkkkkkkkkkkkkkkkk",
    "kooookyyyyyyyyyyyyyyyok",
    "kooookyyyyyyyyyyyyyyok.",
    "koookyyyyyyyyyyyyyyyok.",
    "koookyyyyyyyyyyyyyyok..",
    "kookyyyyyyyyyyyyyyyok..",
    "kookyyyyyyyyyyyyyyok...",
    "kkkkkkkkkkkkkkkkkkkk...",
]

SAVE = [
    "kkkkkkkkkkkkkkkkkkk.",
    "knnnnsssssssssnnnnnk",
    "knnnnsssssskksnnnnnk",
    "knnnnsssssskksnnnnnk",
    "knnnnsssssskksnnnnnk",
    "knnnnsssssssssnnnnnk",
    "knnnnnnnnnnnnnnnnnnk",
    "knnnnnnnnnnnnnnnnnnk",
    "knnwwwwwwwwwwwwwwnnk",
    "knnwwwwwwwwwwwwwwnnk",
    "knnwwggggggggggwwnnk",
    "knnwwwwwwwwwwwwwwnnk",
    "knnwwggggggggggwwnnk",
    "knnwwwwwwwwwwwwwwnnk",
    "knnwwwwwwwwwwwwwwnnk",
    "kkkkkkkkkkkkkkkkkkkk",
]

CUT = [
    "..gk.......kg..",
    "..gk.......kg..",
    "...gk.....kg...",
    "...gk.....kg...",
    "....gk...kg....",
    "....gk...kg....",
    ".....gk.kg.....",
    "......gkg......",
    "......kgk......",
    ".....kr.rk.....",
    "....rr...rr....",
    "..rrrr...rrrr..",
    ".rr..rr.rr..rr.",
    ".r....r.r....r.",
    ".r....r.r....r.",
    ".rr..rr.rr..rr.",
    "..rrrr...rrrr..",
]

PAGE = [
    "kkkkkkkkk...",
    "kwwwwwwwkk..",
    "kwggggwwkwk.",
    "kwwwwwwwkkkk",
    "kwgggggwwwwk",
    "kwwwwwwwwwwk",
    "kwggggggggwk",
    "kwwwwwwwwwwk",
    "kwggggggggwk",
    "kwwwwwwwwwwk",
    "kwggggggggwk",
    "kwwwwwwwwwwk",
    "kwgggggwwwwk",
    "kwwwwwwwwwwk",
    "kkkkkkkkkkkk",
]

PASTE = [
    ".......kkkk......",
    "..kkkkksggskkkkk.",
    ".kooooksssskooook",
    ".koookkkkkkkkooook",
    ".kookwwwwwwwwwkook",
    ".kookwggggggwwkook",
    ".kookwwwwwwwwwkook",
    ".kookwgggggggwkook",
    ".kookwwwwwwwwwkook",
    ".kookwggggggwwkook",
    ".kookwwwwwwwwwkook",
    ".kookwgggggggwkook",
    ".kookwwwwwwwwwkook",
    ".kookkkkkkkkkkkook",
    ".kooooooooooooooook",
    ".kkkkkkkkkkkkkkkkkk",
]

BLOCK = [
    "kkkkkkkkk",
    "kwwwwwwwk",
    "kwcccccgk",
    "kwcccccgk",
    "kwcccccgk",
    "kwcccccgk",
    "kwcccccgk",
    "kwgggggk.",
    "kkkkkkkkk",
]

LISTING = [
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwnnnnnnnnnnnnwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwggggggggwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwgggggggggwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwggggggwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwgggggggggwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwgggggggwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbwggggggggwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
]

QUERY = [
    ".......kkkkkkkk.......",
    ".....kkwwwwwwwwkk.....",
    "...kkwwwwwrrrwwwwkk...",
    "..kwwwwwwrrrrrwwwwwk..",
    ".kwwwwwwrrwwwrrwwwwwk.",
    ".kwwwwwwrrwwwrrwwwwwk.",
    "kwwwwwwwwwwwrrwwwwwwwk",
    "kwwwwwwwwwwrrwwwwwwwwk",
    "kwwwwwwwwwrrwwwwwwwwwk",
    ".kwwwwwwwwrrwwwwwwwwk.",
    ".kwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwrrwwwwwwwk..",
    "...kkwwwwwrrwwwwwkk...",
    ".....kkwwwwwwwwkk.....",
    "......kwwkkkkkk.......",
    ".....kwwk.............",
    "....kwk...............",
    "...kk.................",
]

FOOT = [
    "..nnn.",
    ".nnnnn",
    "nnnnnn",
    "nnnnnn",
    "nnnnnn",
    ".nnnn.",
    ".nnnn.",
    "......",
    ".nnnn.",
    ".nnnn.",
    "..nn..",
]

STOP = [
    ".kk..........kk.",
    "krrk........krrk",
    "krrrk......krrrk",
    ".krrrk....krrrk.",
    "..krrrk..krrrk..",
    "...krrrkkrrrk...",
    "....krrrrrrk....",
    ".....krrrrk.....",
    ".....krrrrk.....",
    "....krrrrrrk....",
    "...krrrkkrrrk...",
    "..krrrk..krrrk..",
    ".krrrk....krrrk.",
    "krrrk......krrrk",
    "krrk........krrk",
    ".kk..........kk.",
]

PRINTER = [
    ".....kkkkkkkkkk.....",
    ".....kwwwwwwwwk.....",
    ".....kwggggggwk.....",
    ".....kwwwwwwwwk.....",
    "..kkkkkkkkkkkkkkkk..",
    ".kssssssssssssssssk.",
    "kwwwwwwwwwwwwwwwwwgk",
    "kssssssssssssssllsgk",
    "kssssssssssssssssskk",
    "kggggggggggggggggggk",
    "kgkkkkkkkkkkkkkkkkgk",
    "kkkwwwwwwwwwwwwwkkkk",
    "...kwggggggggwwk....",
    "...kwwwwwwwwwwwk....",
    "...kkkkkkkkkkkkk....",
]

UP_ARROW = [
    "...k...",
    "..kkk..",
    ".kkkkk.",
    "kkkkkkk",
    "..kkk..",
    "..kkk..",
]

# The Builder's small buttons: add and remove an answer, previous and next record.
PLUS = [
    "...GG...",
    "...GG...",
    "...GG...",
    "GGGGGGGG",
    "GGGGGGGG",
    "...GG...",
    "...GG...",
    "...GG...",
]

MINUS = [
    "RRRRRRRR",
    "RRRRRRRR",
]

LEFT_ARROW = [
    "...k",
    "..kk",
    ".kkk",
    "kkkk",
    ".kkk",
    "..kk",
    "...k",
]


def mirrored(rows):
    return [row[::-1] for row in rows]


def tinted(rows, letter):
    return [row.replace("c", letter) for row in rows]


def blocks():
    canvas = Canvas(26, 17, "s")
    canvas.sprite(tinted(BLOCK, "r"), 0, 8)
    canvas.sprite(tinted(BLOCK, "b"), 8, 8)
    canvas.sprite(tinted(BLOCK, "G"), 16, 8)
    canvas.sprite(tinted(BLOCK, "y"), 4, 0)
    canvas.sprite(tinted(BLOCK, "t"), 12, 0)
    return sprite_rows(canvas, "s")


def copies():
    canvas = Canvas(19, 20, "s")
    canvas.sprite(PAGE, 0, 0)
    canvas.sprite(PAGE, 7, 5)
    return sprite_rows(canvas, "s")


def footprints():
    canvas = Canvas(28, 20, "s")
    for x, y in ((0, 9), (7, 1), (14, 9), (21, 1)):
        canvas.sprite(FOOT, x, y)
    return sprite_rows(canvas, "s")


def sprite_rows(canvas, background):
    """Turns a canvas back into a drawing, its background left out."""
    letters = {index: letter for letter, index in COLOUR.items()}
    return ["".join("." if index == COLOUR[background] else letters[index] for index in row)
            for row in canvas.pixels]


def magnifier(size):
    canvas = Canvas(size, size, "s")
    scale = size / 32
    canvas.fill(thick_line(20 * scale, 20 * scale, 29 * scale, 29 * scale, 5 * scale), "R")
    canvas.fill(ellipse(13 * scale, 13 * scale, 11 * scale, 11 * scale), "k")
    canvas.fill(ellipse(13 * scale, 13 * scale, 8.5 * scale, 8.5 * scale), "c")
    canvas.fill(ellipse(10 * scale, 10 * scale, 3 * scale, 2 * scale), "w")
    return canvas


def sleuth():
    """The detective of the About box: a deerstalker and a pipe in front of a
    yellow lamp, a magnifying glass held up before him."""
    canvas = Canvas(96, 96, "w")
    canvas.fill(ellipse(48, 44, 40, 40), "y")
    # Inverness cape over the shoulders, then neck and head, facing right.
    canvas.fill(polygon([(14, 96), (18, 80), (30, 70), (48, 66), (66, 70), (78, 80), (84, 96)]), "k")
    canvas.fill(polygon([(36, 56), (58, 58), (56, 74), (38, 74)]), "k")
    canvas.fill(ellipse(46, 46, 16, 17), "k")
    canvas.fill(polygon([(56, 36), (62, 42), (64, 48), (70, 54), (64, 57), (64, 60), (61, 64), (54, 66)]), "k")
    # Deerstalker: a tweed dome with a peak to the front and one to the back.
    hat = ellipse(46, 36, 18, 13)
    canvas.fill(both(hat, lambda x, y: y <= 38), "R")
    canvas.fill(both(both(hat, lambda x, y: y <= 38), lambda x, y: int(x) % 5 == 0 or int(y) % 5 == 0), "o")
    canvas.fill(polygon([(56, 34), (72, 38), (72, 41), (56, 40)]), "R")
    canvas.fill(polygon([(36, 34), (22, 40), (22, 43), (36, 40)]), "R")
    canvas.fill(ellipse(46, 23, 3, 2), "o")
    canvas.fill(lambda x, y: 28 <= x <= 64 and 38 <= y <= 40, "o")
    # The pipe: a curved stem from the mouth to a bowl, and its smoke.
    canvas.fill(thick_line(62, 61, 72, 66, 2.5), "R")
    canvas.fill(polygon([(70, 60), (78, 60), (77, 70), (71, 70)]), "R")
    canvas.fill(lambda x, y: 70 <= x <= 78 and 60 <= y <= 61, "k")
    for cx, cy, r in ((75, 55, 2.2), (78, 50, 2.6), (76, 44, 3.0)):
        canvas.fill(ellipse(cx, cy, r, r), "s")
    # The magnifying glass, held up before the cape.
    canvas.fill(thick_line(32, 80, 22, 92, 5), "R")
    canvas.fill(ellipse(38, 72, 11, 11), "g")
    canvas.fill(ellipse(38, 72, 8.5, 8.5), "c")
    canvas.fill(ellipse(35, 69, 3, 2), "w")
    return canvas


TOOLBAR_FACES = {
    3200: blocks(),
    3206: LOAD,
    3207: SAVE,
    3210: LISTING,
    3208: QUERY,
    3211: footprints(),
    3212: CUT,
    3213: copies(),
    3214: PASTE,
    3209: STOP,
    3215: PRINTER,
}

SMALL_FACES = {3216: UP_ARROW, 3217: list(reversed(UP_ARROW))}

# Builder buttons 306 and 308 (14 x 14 dialog units), 708 and 710 (9 x 10).
BUILDER_FACES = {1306: (PLUS, 20, 20), 1308: (MINUS, 20, 20),
                 1708: (LEFT_ARROW, 13, 15), 1710: (mirrored(LEFT_ARROW), 13, 15)}


def write(path, canvas):
    with open(path, "wb") as out:
        out.write(canvas.bmp())


def main():
    # Normal face at id + 1000, pressed face at id + 3000: 3200 and 5200 for button 2200.
    for number, drawing in TOOLBAR_FACES.items():
        write(os.path.join(HERE, f"{number}.bmp"), button_face(40, 30, drawing, pressed=False))
        write(os.path.join(HERE, f"{number + 2000}.bmp"), button_face(40, 30, drawing, pressed=True))
    for number, drawing in SMALL_FACES.items():
        write(os.path.join(HERE, f"{number}.bmp"), button_face(15, 15, drawing, pressed=False))
        write(os.path.join(HERE, f"{number + 2000}.bmp"), button_face(15, 15, drawing, pressed=True))
    for number, (drawing, width, height) in BUILDER_FACES.items():
        write(os.path.join(HERE, f"{number}.bmp"), button_face(width, height, drawing, pressed=False))
        write(os.path.join(HERE, f"{number + 2000}.bmp"), button_face(width, height, drawing, pressed=True))
    glass = sprite_rows(magnifier(24), "s")
    write(os.path.join(HERE, "3020.bmp"), button_face(32, 32, glass, pressed=False))
    write(os.path.join(HERE, "5020.bmp"), button_face(32, 32, glass, pressed=True))
    write(os.path.join(RESOURCES, "sleuth.bmp"), sleuth())


if __name__ == "__main__":
    main()
