#!/usr/bin/env python3
"""Writes the coastline block of the strategic map's source from Natural Earth's land.

    python3 tools/extract_coast.py LAND-10M.json data/pictures/strategic_map.txt

LAND-10M.json is Natural Earth's 1:10m land as TopoJSON (the npm package world-atlas ships it
as land-10m.json; Natural Earth is in the public domain). The script is run by hand, once, when
the coast is to be taken afresh: building the game reads only the text it writes.

Everything in the map source up to the line that starts with COAST_MARK is kept as it is (the
hand-made part: size, the seeds' anchors, the lake, the towns); what follows the mark is replaced by
the outlines of the land within BOX, simplified to a fraction of a pixel, in degrees east and
north. Honshu and Shikoku are "land" (the countries' islands); the rest is "island" (drawn, but
belonging to no country).
"""
import json
import sys

COAST_MARK = "# Coast"
# Degrees east and north around the picture; land outside is cut off here, the rest at the
# picture's edge when the map is drawn.
BOX = (130.3, 32.4, 142.6, 39.6)
TOLERANCE = 0.006   # degrees; a pixel of the map is about 0.04 degrees
MIN_AREA = 0.0012   # square degrees; smaller islets would be a pixel or none

# A point inside each island that has a name in the source.
NAMED = [
    ("land", "Honshu", 138.0, 36.0),
    ("land", "Shikoku", 133.5, 33.8),
    ("island", "Kyushu", 131.0, 33.0),
    ("island", "Awaji", 134.85, 34.40),
    ("island", "Sado", 138.40, 38.05),
    ("island", "Oki", 133.28, 36.25),
    ("island", "Shodoshima", 134.27, 34.49),
    ("island", "Izu-Oshima", 139.40, 34.74),
]


def rings_of(topology):
    scale = topology["transform"]["scale"]
    shift = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + shift[0], y * scale[1] + shift[1]))
        arcs.append(points)

    def ring(indices):
        points = []
        for i in indices:
            a = arcs[i] if i >= 0 else arcs[~i][::-1]
            points.extend(a if not points else a[1:])
        return points

    for geometry in topology["objects"]["land"]["geometries"]:
        polygons = [geometry["arcs"]] if geometry["type"] == "Polygon" else geometry["arcs"]
        for polygon in polygons:
            yield ring(polygon[0])  # outer ring; the land's holes are far from Japan


def inside(ring, x, y):
    result = False
    j = len(ring) - 1
    for i in range(len(ring)):
        (xi, yi), (xj, yj) = ring[i], ring[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def clip(ring, box):
    """Sutherland-Hodgman against the box's four sides."""
    x0, y0, x1, y1 = box
    edges = [
        (lambda p: p[0] >= x0, lambda p, q: cut_x(p, q, x0)),
        (lambda p: p[0] <= x1, lambda p, q: cut_x(p, q, x1)),
        (lambda p: p[1] >= y0, lambda p, q: cut_y(p, q, y0)),
        (lambda p: p[1] <= y1, lambda p, q: cut_y(p, q, y1)),
    ]
    out = ring
    for keep, cut in edges:
        points, out = out, []
        if not points:
            break
        prev = points[-1]
        for p in points:
            if keep(p):
                if not keep(prev):
                    out.append(cut(prev, p))
                out.append(p)
            elif keep(prev):
                out.append(cut(prev, p))
            prev = p
    return out


def cut_x(p, q, x):
    t = (x - p[0]) / (q[0] - p[0])
    return (x, p[1] + t * (q[1] - p[1]))


def cut_y(p, q, y):
    t = (y - p[1]) / (q[1] - p[1])
    return (p[0] + t * (q[0] - p[0]), y)


def simplify(points, tolerance):
    """Douglas-Peucker on an open line."""
    if len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        (ax, ay), (bx, by) = points[a], points[b]
        dx, dy = bx - ax, by - ay
        length = (dx * dx + dy * dy) ** 0.5
        best, far = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if length == 0:
                d = ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            else:
                d = abs(dy * (px - ax) - dx * (py - ay)) / length
            if d > best:
                best, far = d, i
        if best > tolerance:
            keep[far] = True
            stack.append((a, far))
            stack.append((far, b))
    return [p for p, k in zip(points, keep) if k]


def area(ring):
    s = 0.0
    for i in range(len(ring)):
        (x0, y0), (x1, y1) = ring[i - 1], ring[i]
        s += x0 * y1 - x1 * y0
    return abs(s) / 2


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        topology = json.load(f)
    with open(argv[2], encoding="utf-8") as f:
        head = []
        for line in f:
            if line.startswith(COAST_MARK):
                break
            head.append(line)

    found = []
    for ring in rings_of(topology):
        xs = [p[0] for p in ring]
        ys = [p[1] for p in ring]
        if max(xs) - min(xs) > 30 or max(xs) < BOX[0] or min(xs) > BOX[2] \
                or max(ys) < BOX[1] or min(ys) > BOX[3]:
            continue
        kind, name = "island", ""
        for k, n, x, y in NAMED:
            if inside(ring, x, y):
                kind, name = k, n
        part = clip(ring[:-1] if ring[0] == ring[-1] else ring, BOX)
        if len(part) < 3 or area(part) < MIN_AREA:
            continue
        # Simplify as two open halves so that the ring's start stays a corner.
        half = len(part) // 2
        line = simplify(part[:half + 1], TOLERANCE)[:-1] + simplify(part[half:] + part[:1], TOLERANCE)[:-1]
        if len(line) >= 3:
            found.append((kind != "land", -area(part), kind, name, line))
    found.sort(key=lambda f: (f[0], f[1]))

    out = list(head)
    out.append(COAST_MARK + ": Natural Earth 1:10m land (public domain), written by "
               "tools/extract_coast.py; do not edit by hand.\n")
    for _, _, kind, name, line in found:
        out.append("\n%s %s\n" % (kind, name) if name else "\n%s\n" % kind)
        for i in range(0, len(line), 8):
            out.append("  " + " ".join("%.3f,%.3f" % p for p in line[i:i + 8]) + "\n")
    with open(argv[2], "w", encoding="utf-8") as f:
        f.writelines(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
