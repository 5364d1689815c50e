#!/usr/bin/env python3
"""Turns a picture the window host wrote (REDIZ_WINDOW_DUMP=....bmp or ....ppm, or F12's BMP)
into a small PNG for the README: an indexed picture when it has at most 256 colours (the window's screens nearly
always do), else 8-bit RGB; the rows filtered and deflated at the highest level.
Only the standard library.

usage: bmp_to_png.py IN.bmp|IN.ppm OUT.png
"""
import struct
import sys
import zlib


def read_ppm(d):
    fields, at = [], 2
    while len(fields) < 3:
        while d[at:at + 1].isspace():
            at += 1
        start = at
        while not d[at:at + 1].isspace():
            at += 1
        fields.append(int(d[start:at]))
    w, h, _ = fields
    at += 1
    rows = [[tuple(d[at + (y * w + x) * 3:at + (y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]
    return w, h, rows


def read_bmp(path):
    d = open(path, 'rb').read()
    if d[:2] == b'P6':
        return read_ppm(d)
    if d[:2] != b'BM':
        sys.exit(f'{path}: not a BMP')
    offset = struct.unpack_from('<I', d, 10)[0]
    w, h = struct.unpack_from('<ii', d, 18)
    bpp = struct.unpack_from('<H', d, 28)[0]
    if bpp not in (24, 32) or w <= 0:
        sys.exit(f'{path}: {bpp}-bit BMPs are not read')
    step = bpp // 8
    stride = (w * step + 3) & ~3
    rows = []
    for y in range(abs(h)):
        at = offset + stride * (y if h < 0 else abs(h) - 1 - y)
        line = d[at:at + w * step]
        rows.append([(line[x + 2], line[x + 1], line[x]) for x in range(0, w * step, step)])
    return w, abs(h), rows


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(raw, prev, bpp):
    """The row under the filter whose bytes sum smallest, with its filter byte."""
    best = None
    n = len(raw)
    for f in range(5):
        out = bytearray(n)
        for i in range(n):
            a = raw[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = (0, a, b, (a + b) >> 1, paeth(a, b, c))[f]
            out[i] = (raw[i] - pred) & 0xff
        score = sum(v if v < 128 else 256 - v for v in out)
        if best is None or score < best[0]:
            best = (score, bytes([f]) + bytes(out))
    return best[1]


def write_png(path, w, h, rows):
    colours = {}
    for row in rows:
        for p in row:
            if p not in colours:
                colours[p] = len(colours)
                if len(colours) > 256:
                    break
        if len(colours) > 256:
            break
    indexed = len(colours) <= 256
    body = bytearray()
    if indexed:
        depth = 1 if len(colours) <= 2 else 2 if len(colours) <= 4 else 4 if len(colours) <= 16 else 8
        per_byte = 8 // depth
        for row in rows:
            packed = bytearray((w + per_byte - 1) // per_byte)
            for x, p in enumerate(row):
                packed[x // per_byte] |= colours[p] << (8 - depth * (x % per_byte + 1))
            # Indexed rows deflate best unfiltered.
            body += b'\0' + packed
        ihdr = struct.pack('>IIBBBBB', w, h, depth, 3, 0, 0, 0)
        extra = chunk(b'PLTE', b''.join(bytes(p) for p in colours))
    else:
        prev = bytes(w * 3)
        for row in rows:
            raw = bytes(v for p in row for v in p)
            body += filtered(raw, prev, 3)
            prev = raw
        ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)
        extra = b''
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra + chunk(b'IDAT', zlib.compress(bytes(body), 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    w, h, rows = read_bmp(sys.argv[1])
    write_png(sys.argv[2], w, h, rows)


if __name__ == '__main__':
    main()
