#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
"""Draws every picture of Tovarin-32 from the pixel maps below and writes them as PNG files.

Usage: tools/make_pictures.py [RESOURCES_DIR]   (default: the resources/ folder next to tools/)

Each picture is a list of rows of palette letters; '.' is transparent. A picture marked
`mirror` gives only its left half: every row is completed with its own reflection (letters in
`swap` change colour on the way, so a shield can be red on one side and blue on the other).
Pictures with an `outline` colour get a one-pixel dark border around every shape, so the maps
only have to hold the fills. Pure python3: PNG chunks are written by hand with zlib.
"""

import os
import struct
import sys
import zlib

OUTLINE = (40, 30, 26)


# --- PNG writing --------------------------------------------------------------------------------

def png_bytes(width, height, pixels, alpha=True):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw.extend((r, g, b, a) if alpha else (r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# --- Pixel maps ---------------------------------------------------------------------------------

def expand(rows, mirror=False, swap=None):
    if not mirror:
        return list(rows)
    swap = swap or {}
    return [row + "".join(swap.get(c, c) for c in reversed(row)) for row in rows]


def render(rows, palette, outline=None):
    height, width = len(rows), len(rows[0])
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"row {y} has {len(row)} pixels, expected {width}")
    pixels = [[(0, 0, 0, 0) if c == "." else (*palette[c], 255) for c in row] for row in rows]
    if outline:
        opaque = [[c != "." for c in row] for row in rows]
        for y in range(height):
            for x in range(width):
                if opaque[y][x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < width and 0 <= ny < height and opaque[ny][nx]:
                        pixels[y][x] = (*outline, 255)
                        break
    return pixels


def scale(pixels, factor):
    out = []
    for row in pixels:
        wide = [p for p in row for _ in range(factor)]
        out.extend([list(wide) for _ in range(factor)])
    return out


def flip(pixels):
    return [list(reversed(row)) for row in pixels]


# --- Tool buttons (16 x 16) ---------------------------------------------------------------------

FOLDER = {"Y": (226, 178, 64), "y": (178, 128, 38), "O": (252, 214, 104), "o": (214, 164, 60),
          "W": (250, 250, 244), "K": OUTLINE}

OPEN = [
    "................",
    "................",
    ".yyyy...........",
    ".yYYYy..........",
    ".yYYYYyyyyyyy...",
    ".yYYYYYYYYYYy...",
    ".yYYWWWWWWWYy...",
    ".yYYWWWWWWWWy...",
    ".yYYKKKKKKKKKKK.",
    ".yYYOOOOOOOOOOo.",
    ".yYOOOOOOOOOOo..",
    ".yYOOOOOOOOOOo..",
    ".yOOOOOOOOOOo...",
    ".yooooooooooo...",
    "................",
    "................",
]

CROSS = {"R": (212, 44, 40), "H": (250, 128, 112), "r": (150, 24, 24)}

CLOSE_HALF = [
    "........",
    "........",
    "..HH....",
    "..HRR...",
    "...RRR..",
    "....RRR.",
    ".....RRR",
    "......RR",
    "......RR",
    ".....RRr",
    "....RRr.",
    "...RRr..",
    "..RRr...",
    "..Rr....",
    "........",
    "........",
]

DISK = {"B": (58, 92, 172), "b": (36, 60, 120), "S": (206, 208, 216), "s": (70, 74, 90),
        "W": (248, 248, 240), "L": (150, 160, 196)}

SAVE = [
    "................",
    ".BBSSSSSSSSSBBB.",
    ".BBSSSSSssSSBBB.",
    ".BBSSSSSssSSBBB.",
    ".BBSSSSSssSSBBB.",
    ".BBBBBBBBBBBBBB.",
    ".BBBBBBBBBBBBBB.",
    ".BBWWWWWWWWWWBB.",
    ".BBWLLLLLLLLWBB.",
    ".BBWWWWWWWWWWBB.",
    ".BBWLLLLLLLLWBB.",
    ".BBWWWWWWWWWWBB.",
    ".BBWWWWWWWWWWBB.",
    ".bBWWWWWWWWWWBb.",
    "................",
    "................",
]

ARROW = {"G": (60, 168, 72), "g": (34, 118, 48), "H": (150, 220, 140)}

RELOAD = [
    "................",
    "................",
    ".....HHHHH......",
    "...HHGGGGGGG....",
    "..HGGGg..gGGG.G.",
    "..GGg......gGGG.",
    ".HGG.......GGGG.",
    ".GGG......GGGGG.",
    ".GGG............",
    ".GGG.......ggg..",
    "..GGG.....gGG...",
    "..gGGg...gGGg...",
    "...gGGGGGGGg....",
    ".....ggggg......",
    "................",
    "................",
]

# --- Navigation buttons (16 x 16) ---------------------------------------------------------------

NAV = {"B": (46, 96, 190), "H": (130, 176, 240), "b": (26, 56, 128)}

NEXT = [
    "................",
    "................",
    "................",
    ".....H..........",
    ".....HB.........",
    ".....HBB........",
    ".....HBBB.......",
    ".....HBBBB......",
    ".....HBBBBb.....",
    ".....HBBBb......",
    ".....HBBb.......",
    ".....HBb........",
    ".....Hb.........",
    ".....b..........",
    "................",
    "................",
]

LAST = [
    "................",
    "................",
    "................",
    "...H.......HB...",
    "...HB......HB...",
    "...HBB.....HB...",
    "...HBBB....HB...",
    "...HBBBB...HB...",
    "...HBBBBb..HB...",
    "...HBBBb...HB...",
    "...HBBb....HB...",
    "...HBb.....HB...",
    "...Hb......HB...",
    "...b.......bb...",
    "................",
    "................",
]

# --- Decorative pictures (32 x 32, left halves) ---------------------------------------------------

SHIELD = {"G": (222, 180, 60), "R": (190, 40, 44), "r": (228, 96, 90), "U": (44, 76, 170),
          "u": (100, 140, 220), "S": (236, 238, 244), "s": (150, 156, 172), "C": (176, 128, 40),
          "g": (110, 70, 40), "P": (222, 180, 60)}

ATTRIBUTES = [
    "................",
    "...............S",
    "...............S",
    "...............S",
    "..GGGGGGGGGGGGGS",
    "..GrrrrrrrrrrrRS",
    "..GrRRRRRRRRRRRS",
    "..GrRRRRRRRRRRRS",
    "..GrRRRRRRRRRRRS",
    "..GrRRRRRRRRRRRS",
    "..GRRRRRRRRRRRRS",
    "..GRRRRRRRRRRRRS",
    "..GRRRRRRRRRRRRS",
    "..GRRRRRRRRRRRRS",
    "..GRRRRRRRRRRRRS",
    "...GRRRRRRRRRRRS",
    "...GRRRRRRRRRRRS",
    "....GRRRRRRRRRRS",
    ".....GRRRRRRRRRS",
    "......GRRRRRRRRS",
    ".......GRRRRRRRS",
    "........GGRRRRRS",
    "..........GGRRRS",
    "............GGGS",
    "..........CCCCCC",
    "...............g",
    "...............g",
    "...............g",
    "..............PP",
    "..............PP",
    "................",
    "................",
]
ATTRIBUTES_SWAP = {"R": "U", "r": "u", "S": "s"}

SKULL = {"B": (226, 220, 236), "b": (168, 156, 190), "E": (52, 24, 70), "g": (120, 250, 120),
         "P": (170, 70, 210), "p": (220, 150, 250)}

CORRUPTION = [
    "................",
    "..p.............",
    ".pPp............",
    "..p......BBBBBBB",
    ".......BBBBBBBBB",
    "......BBBBBBBBBB",
    ".....BBBBBBBBBBB",
    "....BBBBBBBBBBBB",
    "....BBBBBBBBBBBB",
    "...BBBBBBBBBBBBB",
    "...BBBBBBBBBBBBB",
    "...BBBEEEEEBBBBB",
    "...BBEEEEEEEBBBB",
    "...BBEEggEEEBBBB",
    "...BBEEggEEEBBBB",
    "...bBBEEEEEBBBBB",
    "....bBBBBBBBBBBE",
    "....bBBBBBBBBBEE",
    ".....bBBBBBBBBBB",
    "......bBBBBBBBBB",
    ".......BBBBBBBBB",
    ".......BEBBEBBEB",
    ".......BEBBEBBEB",
    "........bBBBBBBB",
    ".........bbbbbbb",
    "................",
    "....P...........",
    "...PpP......P...",
    "....P......PpP..",
    "............P...",
    "................",
    "................",
]

FOX = {"O": (232, 124, 44), "o": (178, 78, 30), "W": (252, 246, 236), "P": (244, 166, 166),
       "E": (36, 30, 30), "Y": (250, 210, 70), "N": (40, 30, 30)}

GENMA1 = [
    "................",
    "................",
    "...o............",
    "...oo...........",
    "...oOo..........",
    "...oPOo.........",
    "...oPPOo........",
    "...oPPPOo.......",
    "...oPPPPOOOOOOOO",
    "...oPPPOOOOOOOOO",
    "..oOOOOOOOOOOOOO",
    "..oOOOOOOOOOOOOO",
    ".oOOOOOOOOOOOOOO",
    ".oOOOOOOOOOOOOOO",
    ".oOOOOEEEOOOOOOO",
    ".oOOOEEYEOOOOOOO",
    ".oOOOOEEEOOOOOOO",
    "oOOOOOOOOOOOOOOO",
    "oWOOOOOOOOOOOOOO",
    "oWWOOOOOOOOOOOOW",
    ".WWWOOOOOOOOOWWW",
    ".oWWWWOOOOOWWWWW",
    "..oWWWWWWWWWWWWW",
    "...oWWWWWWWWWWWN",
    "....oWWWWWWWWWNN",
    ".....ooWWWWWWWWW",
    ".......ooWWWWWWW",
    ".........oooWWWW",
    "............oooo",
    "................",
    "................",
    "................",
]

LADY = {"H": (214, 92, 40), "h": (160, 58, 26), "S": (250, 214, 180), "s": (222, 170, 136),
        "E": (60, 40, 30), "Y": (250, 200, 60), "M": (200, 80, 90), "C": (70, 120, 90),
        "c": (46, 86, 62)}

GENMA_HUMAN1 = [
    "................",
    "................",
    "..........hhhhhh",
    ".......hhhHHHHHH",
    "......hHHHHHHHHH",
    ".....hHHHHHHHHHH",
    "....hHHHHHHHHHHH",
    "....hHHHHHHHHHHH",
    "...hHHHHHSSSSHHH",
    "...hHHHHSSSSSSSH",
    "...hHHHSSSSSSSSS",
    "...hHHHSSSSSSSSS",
    "..hHHHSSSSSSSSSS",
    "..hHHHSSEEESSSSS",
    "..hHHHSEEYESSSSS",
    "..hHHHSSSSSSSSSS",
    "..hHHHSSSSSSSSSS",
    "..hHHHHSSSSSSSSs",
    "..hHHHHSSSSSSSss",
    "..hHHHHSSSSSSSSS",
    "..hHHHHHSSSSSMMM",
    "..hHHHHHHSSSSSSS",
    "..hHHHHHHHSSSSSS",
    "..hHHHHHHH.sSSSS",
    "..hHHHHHHH..sSSS",
    "..hHHHHHHH..sSSS",
    ".hHHHHHHH..cCCCC",
    ".hHHHHHH.cCCCCCC",
    "..hHHHHcCCCCCCCC",
    "....cCCCCCCCCCCC",
    "....cCCCCCCCCCCC",
    "................",
]

OWL = {"B": (140, 98, 60), "b": (96, 62, 36), "T": (226, 198, 150), "Y": (244, 204, 56),
       "E": (30, 24, 20), "W": (255, 255, 255), "k": (214, 140, 40), "F": (196, 160, 110)}

GENMA2 = [
    "................",
    "................",
    "....b...........",
    "....bb..........",
    "....bBb.........",
    "....bBBbbbbbbbbb",
    "....bBBBBBBBBBBB",
    "...bBBBBBBBBBBBB",
    "...bBTTTTTTTBBBB",
    "..bBTTTTTTTTTBBB",
    "..bBTTYYYYYTTTBB",
    "..bBTYYYYYYYTTTB",
    "..bBTYYEEEYYTTTB",
    "..bBTYYEWEYYTTTB",
    "..bBTYYEEEYYTTTB",
    "..bBTYYYYYYYTTTB",
    "..bBTTYYYYYTTTTk",
    "..bBBTTTTTTTTTkk",
    "..bBBBTTTTTTTTkk",
    "..bBBBBBTTTTTTTk",
    "..bBBBBBBBBBBBBB",
    "..bBBBFBBBFBBBBB",
    "..bBBBBBFBBBFBBB",
    "...bBBFBBBFBBBFB",
    "...bBBBBFBBBFBBB",
    "....bBBBBBBBBBBB",
    ".....bBBBBBBBBBB",
    "......bbbbbbbbbb",
    "..........kk....",
    "................",
    "................",
    "................",
]

MAGE = {"H": (112, 76, 48), "h": (72, 46, 28), "D": (46, 30, 20), "S": (240, 204, 170),
        "s": (206, 160, 126), "E": (30, 24, 20), "Y": (244, 204, 56), "G": (214, 214, 220)}

GENMA_HUMAN2 = [
    "................",
    "................",
    "...........hhhhh",
    ".........hhHHHHH",
    "........hHHHHHHH",
    ".......hHHHHHHHH",
    "......hHHHHHHHHH",
    ".....hHHHHHHHHHH",
    ".....hHHHHDDDDDD",
    "....hHHHHDDSSSSS",
    "....hHHHDDSSSSSS",
    "....hHHHDSSSSSSS",
    "...hHHHHDSSEEESS",
    "...hHHHHDSSEYESS",
    "...hHHHHDSSSSSSS",
    "...hHHHHDSSSSSSs",
    "...hHHHHDSSSSSss",
    "...hHHHHDGGSSSSS",
    "...hHHHHDGGGGSSS",
    "..hHHHHHDGGGGGGG",
    "..hHHHHHHGGGGGGG",
    "..hHHHHHHGGGGGGG",
    "..hHHHHHHHGGGGGG",
    ".hHHHHHHHHHGGGGG",
    ".hHHHHHHHHHHGGGG",
    ".hHHHHHHHHHHHGGG",
    ".hHHHHHHHHHHHHGG",
    ".hHHHHHHHHHHHHHH",
    ".hHHHHHHHHHHHHHH",
    "..hhhhhhhhhhhhhh",
    "................",
    "................",
]

HOURGLASS = {"W": (160, 104, 56), "w": (110, 66, 34), "P": (150, 100, 54), "p": (104, 64, 32),
             "G": (206, 232, 246), "H": (255, 255, 255), "S": (236, 194, 96), "K": (70, 80, 100)}

NONINTRINSICS = [
    "................",
    "................",
    "...wwwwwwwwwwwww",
    "..wWWWWWWWWWWWWW",
    "...wwwwwwwwwwwww",
    "....Pp.KGGGGGGGG",
    "....Pp.KGHGGGGGG",
    "....Pp.KGHGGGGGG",
    "....Pp..KSSSSSSS",
    "....Pp...KSSSSSS",
    "....Pp....KSSSSS",
    "....Pp.....KSSSS",
    "....Pp......KSSS",
    "....Pp.......KSS",
    "....Pp........KS",
    "....Pp........KS",
    "....Pp........KS",
    "....Pp.......KGS",
    "....Pp......KGGS",
    "....Pp.....KGGGS",
    "....Pp....KGGGGS",
    "....Pp...KGGGGGS",
    "....Pp..KGGGGGSS",
    "....Pp.KGGGGSSSS",
    "....Pp.KGGSSSSSS",
    "....Pp.KSSSSSSSS",
    "....Pp.KSSSSSSSS",
    "...wwwwwwwwwwwww",
    "..wWWWWWWWWWWWWW",
    "...wwwwwwwwwwwww",
    "................",
    "................",
]

TROPHY = {"Y": (240, 198, 58), "y": (190, 140, 30), "H": (255, 246, 176), "B": (96, 60, 34),
          "b": (66, 40, 22), "P": (240, 198, 58)}

ACHIEVEMENTS = [
    "................",
    "................",
    "................",
    "....YYYYYYYYYYYY",
    "..yyYHHYYYYYYYYY",
    ".y..YHYYYYYYYYYY",
    ".y..YHYYYYYYYHYY",
    ".y..YHYYYYYYHHHY",
    "..y.YHYYYYYYYHYY",
    "...yyHYYYYYYYYYY",
    ".....YHYYYYYYYYY",
    ".....YYYYYYYYYYY",
    "......YYYYYYYYYY",
    ".......yYYYYYYYY",
    "........yyYYYYYY",
    "..........yyYYYY",
    "............yYYY",
    ".............yYY",
    "..............YY",
    "..............YY",
    "..............YY",
    "............yYYY",
    "..........yYYYYY",
    ".........yYYYYYY",
    ".......BBBBBBBBB",
    ".......BBBBBBBBB",
    ".......BBBBBBPPP",
    ".......BBBBBBBBB",
    "......bbbbbbbbbb",
    "................",
    "................",
    "................",
]

# --- Application icon (32 x 32) -------------------------------------------------------------------

BADGE = {"D": (58, 40, 28), "d": (86, 62, 42), "S": (210, 210, 214), "s": (150, 150, 158),
         "H": (250, 250, 252), "G": (236, 190, 70)}

APP_ICON = [
    "................................",
    "..dddddddddddddddddddddddddddd..",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDDDd.",
    ".dDDHHHHHHHHHHHHHHHHHHHHHHSSDDd.",
    ".dDDHSSSSSSSSSSSSSSSSSSSSSSsDDd.",
    ".dDDHSSSSSSSSSSSSSSSSSSSSSSsDDd.",
    ".dDDSsssssssSSSSSSsssssssssDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDHSSSSsDDGGGGDDGGGDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDGDDDDGDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDGDDDDGDd.",
    ".dDDDDDDDDDDHSSSSsDDDGGGDDGGGDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDGDDGDDDd.",
    ".dDDDDDDDDDDHSSSSsDDDDDGDDGDDDd.",
    ".dDDDDDDDDDDHSSSSsDDGGGGDDGGGDd.",
    ".dDDDDDDDDDDsssssDDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDDDd.",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDDDd.",
    "..dddddddddddddddddddddddddddd..",
    "................................",
    "................................",
]


def svg_from(pixels):
    """The same picture as an SVG of one rectangle per run of equal pixels in a row."""
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32"'
             ' shape-rendering="crispEdges">']
    for y, row in enumerate(pixels):
        x = 0
        while x < len(row):
            c = row[x]
            end = x
            while end < len(row) and row[end] == c:
                end += 1
            if c[3]:
                r, g, b, _ = c
                lines.append(f'  <rect x="{x}" y="{y}" width="{end - x}" height="1"'
                             f' fill="#{r:02x}{g:02x}{b:02x}"/>')
            x = end
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    icons = os.path.join(root, "icons")
    pictures = os.path.join(root, "pictures")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(pictures, exist_ok=True)

    def save(path, pixels, alpha=True):
        with open(path, "wb") as f:
            f.write(png_bytes(len(pixels[0]), len(pixels), pixels, alpha))

    tool = {
        "open.png": render(OPEN, FOLDER, OUTLINE),
        "close.png": render(expand(CLOSE_HALF, True), CROSS, OUTLINE),
        "save.png": render(SAVE, DISK, OUTLINE),
        "reload.png": render(RELOAD, ARROW, OUTLINE),
        "next.png": render(NEXT, NAV, OUTLINE),
        "last.png": render(LAST, NAV, OUTLINE),
    }
    tool["previous.png"] = flip(tool["next.png"])
    tool["first.png"] = flip(tool["last.png"])
    for name, pixels in tool.items():
        save(os.path.join(icons, name), pixels)

    decorative = {
        "attributes.png": render(expand(ATTRIBUTES, True, ATTRIBUTES_SWAP), SHIELD, OUTLINE),
        "corruption.png": render(expand(CORRUPTION, True), SKULL, OUTLINE),
        "genma1.png": render(expand(GENMA1, True), FOX, OUTLINE),
        "genma_human1.png": render(expand(GENMA_HUMAN1, True), LADY, OUTLINE),
        "genma2.png": render(expand(GENMA2, True), OWL, OUTLINE),
        "genma_human2.png": render(expand(GENMA_HUMAN2, True), MAGE, OUTLINE),
        "nonintrinsics.png": render(expand(NONINTRINSICS, True), HOURGLASS, OUTLINE),
        "achievements.png": render(expand(ACHIEVEMENTS, True), TROPHY, OUTLINE),
    }
    for name, pixels in decorative.items():
        save(os.path.join(pictures, name), pixels)

    icon = render(APP_ICON, BADGE, OUTLINE)
    save(os.path.join(icons, "tovarin32.png"), scale(icon, 2))
    with open(os.path.join(icons, "tovarin32.svg"), "w") as f:
        f.write(svg_from(icon))


if __name__ == "__main__":
    main()
