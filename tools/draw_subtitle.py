#!/usr/bin/env python3
"""Redraws the title picture's subtitle in the words of another language.

    tools/draw_subtitle.py TITLE.pbm UNIFONT.hex TEXT OUT.pbm

The subtitle stands under the game's name, left of the mountain: columns 0-247, rows 64-103
of the title picture, where nothing else is drawn. That area is cleared and TEXT written in
it with the programs' own font (Unifont, the file the build makes the glyph tables from),
each pixel doubled as the Japanese subtitle's are, from column 12 (the name's left edge) and
row 72 (the Japanese subtitle's top). Every other pixel is copied. The English title picture,
data/pictures/title_en.pbm, was made with

    tools/draw_subtitle.py data/pictures/title.pbm /usr/share/unifont/unifont_jp.hex \\
        "Warring States" data/pictures/title_en.pbm

and is kept as a source like the others; the data tests check that it differs from the
Japanese picture in that area alone.
"""
import sys

AREA = (0, 64, 248, 104)  # left, top, right, bottom (exclusive)
ORIGIN = (12, 72)
SCALE = 2


def read_pbm(path):
    words = []
    with open(path) as f:
        for line in f:
            words.extend(line.split("#")[0].split())
    if words[:1] != ["P1"]:
        sys.exit(f"{path}: not a plain PBM (P1)")
    width, height = int(words[1]), int(words[2])
    bits = "".join(words[3:])
    if len(bits) < width * height:
        sys.exit(f"{path}: ends before its last pixel")
    return width, height, [[int(bits[y * width + x]) for x in range(width)] for y in range(height)]


def read_glyphs(path):
    glyphs = {}
    with open(path) as f:
        for line in f:
            code, _, hexits = line.strip().partition(":")
            glyphs[int(code, 16)] = hexits
    return glyphs


def glyph_rows(glyphs, ch):
    hexits = glyphs.get(ord(ch))
    if hexits is None:
        sys.exit(f"no glyph for {ch!r}")
    width = len(hexits) * 4 // 16
    per_row = width // 4
    return width, [int(hexits[r * per_row:(r + 1) * per_row], 16) for r in range(16)]


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: draw_subtitle.py TITLE.pbm UNIFONT.hex TEXT OUT.pbm")
    title, font, text, out = sys.argv[1:]
    width, height, px = read_pbm(title)
    glyphs = read_glyphs(font)
    left, top, right, bottom = AREA
    for y in range(top, bottom):
        for x in range(left, right):
            px[y][x] = 0
    x0, y0 = ORIGIN
    for ch in text:
        w, rows = glyph_rows(glyphs, ch)
        for r, bits in enumerate(rows):
            for c in range(w):
                if bits >> (w - 1 - c) & 1:
                    for dy in range(SCALE):
                        for dx in range(SCALE):
                            x, y = x0 + c * SCALE + dx, y0 + r * SCALE + dy
                            if not (left <= x < right and top <= y < bottom):
                                sys.exit(f"{text!r} does not fit the subtitle's area")
                            px[y][x] = 1
        x0 += w * SCALE
    with open(out, "w") as f:
        f.write("P1\n")
        f.write("# The English title picture: the game's name, a castle and a mountain, and the\n")
        f.write(f"# subtitle \"{text}\" drawn by tools/draw_subtitle.py.\n")
        f.write("# 1 = a lit pixel.\n")
        f.write(f"{width} {height}\n")
        for row in px:
            f.write("".join(str(b) for b in row) + "\n")


main()
