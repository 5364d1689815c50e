#!/usr/bin/env python3
"""Renders a terminal screen captured with `tmux capture-pane -e -p` (UTF-8 text with SGR
colour sequences) into a PNG picture, with the Unifont glyphs, for the README's screenshots.
Only the standard library: the PNG is written by hand.

usage: pane_to_png.py CAPTURE.txt OUT.png [COLS ROWS [SCALE [HEXFONT]]]
"""
import re
import struct
import sys
import unicodedata
import zlib

PALETTE = [(0, 0, 0), (205, 49, 49), (13, 188, 121), (229, 229, 16), (36, 114, 200), (188, 63, 188),
           (17, 168, 205), (229, 229, 229), (102, 102, 102), (241, 76, 76), (35, 209, 139), (245, 245, 67),
           (59, 142, 234), (214, 112, 214), (41, 184, 219), (255, 255, 255)]
DEFAULT_FG, DEFAULT_BG = (229, 229, 229), (0, 0, 0)


def load_font(path):
    glyphs = {}
    with open(path) as f:
        for line in f:
            code, _, bits = line.strip().partition(':')
            if bits:
                glyphs[int(code, 16)] = bits
    return glyphs


def color256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        return tuple(0 if v == 0 else 55 + 40 * v for v in (n // 36, n // 6 % 6, n % 6))
    v = 8 + 10 * (n - 232)
    return (v, v, v)


def parse(text, cols, rows):
    """Cells of (char, fg, bg, bold, underline, reverse); wide characters take two cells."""
    grid = [[(' ', DEFAULT_FG, DEFAULT_BG, False, False, False)] * cols for _ in range(rows)]
    for r, line in enumerate(text.split('\n')[:rows]):
        fg, bg, bold, under, rev = None, None, False, False, False
        c = 0
        for m in re.finditer(r'\x1b\[([0-9;]*)m|(.)', line):
            if m.group(2) is None:
                ps = [int(p) if p else 0 for p in m.group(1).split(';')]
                i = 0
                while i < len(ps):
                    p = ps[i]
                    if p == 0:
                        fg, bg, bold, under, rev = None, None, False, False, False
                    elif p == 1: bold = True
                    elif p == 4: under = True
                    elif p == 7: rev = True
                    elif p == 22: bold = False
                    elif p == 24: under = False
                    elif p == 27: rev = False
                    elif 30 <= p <= 37: fg = PALETTE[p - 30]
                    elif p == 39: fg = None
                    elif 40 <= p <= 47: bg = PALETTE[p - 40]
                    elif p == 49: bg = None
                    elif 90 <= p <= 97: fg = PALETTE[p - 90 + 8]
                    elif 100 <= p <= 107: bg = PALETTE[p - 100 + 8]
                    elif p in (38, 48) and i + 2 < len(ps) and ps[i + 1] == 5:
                        if p == 38: fg = color256(ps[i + 2])
                        else: bg = color256(ps[i + 2])
                        i += 2
                    i += 1
                continue
            ch = m.group(2)
            wide = unicodedata.east_asian_width(ch) in 'WF'
            if c >= cols:
                break
            f = fg or DEFAULT_FG
            if bold and fg in PALETTE[:8]:
                f = PALETTE[PALETTE.index(fg) + 8]
            cell = (ch, f, bg or DEFAULT_BG, bold, under, rev)
            grid[r][c] = cell
            if wide and c + 1 < cols:
                grid[r][c + 1] = ('', ) + cell[1:]
            c += 2 if wide else 1
    return grid


def render(grid, glyphs, scale=1):
    rows, cols = len(grid), len(grid[0])
    w, h = cols * 8, rows * 16
    pix = [[DEFAULT_BG] * w for _ in range(h)]
    for r in range(rows):
        for c in range(cols):
            ch, fg, bg, bold, under, rev = grid[r][c]
            if rev:
                fg, bg = bg, fg
            if ch == '':
                continue
            bits = glyphs.get(ord(ch), '')
            gw = len(bits) // 16 * 4 if bits else 8
            for y in range(16):
                row = int(bits[y * gw // 4:(y + 1) * gw // 4], 16) if bits else 0
                for x in range(gw):
                    if c * 8 + x >= w:
                        break
                    on = (row >> (gw - 1 - x)) & 1 or (under and y == 15)
                    pix[r * 16 + y][c * 8 + x] = fg if on else bg
    out = []
    for line in pix:
        raw = b''.join(bytes(p) * scale for p in line)
        out.extend([b'\0' + raw] * scale)
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w * scale, h * scale, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(out), 9)) + chunk(b'IEND', b''))


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    cols = int(args[2]) if len(args) > 2 else 80
    rows = int(args[3]) if len(args) > 3 else 25
    scale = int(args[4]) if len(args) > 4 else 1
    font = args[5] if len(args) > 5 else '/usr/share/unifont/unifont_jp.hex'
    text = open(args[0], encoding='utf-8', errors='replace').read()
    with open(args[1], 'wb') as f:
        f.write(render(parse(text, cols, rows), load_font(font), scale))


if __name__ == '__main__':
    main()
