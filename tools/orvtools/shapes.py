"""Shapes of one colour on a clear ground, for the sample's effect pictures.

A shape is a list of parts (span, alpha), drawn in order over a clear ground: span(y) gives
the part's stretch (left, right) on row y's middle line, or None; a part's alpha replaces
what the parts before it drew there, so that alpha 0 cuts a hole. Every pixel, clear or
not, keeps the picture's colour, so that the shape's edges blend towards its colour and a
pixel inside it tells which picture shows.
"""
import math

from . import png

INK = 255
CLEAR = 0


def _reaching(span, top, bottom):
    """The span, marked with the rows it may cover: from `top` to `bottom`."""
    span.reach = (math.floor(top), math.ceil(bottom))
    return span


def circle(cx, cy, r):
    """The circle's span of a row."""
    def span(y):
        dy = y + 0.5 - cy
        if abs(dy) >= r:
            return None
        half = math.sqrt(r * r - dy * dy)
        return cx - half, cx + half
    return _reaching(span, cy - r, cy + r)


def convex(points):
    """The convex polygon's span of a row."""
    edges = [(x1, y1, x2 - x1, y2, y2 - y1) for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1])]

    def span(y):
        middle = y + 0.5
        xs = [x1 + (middle - y1) * dx / dy for x1, y1, dx, y2, dy in edges if (y1 <= middle) != (y2 <= middle)]
        return (min(xs), max(xs)) if xs else None
    return _reaching(span, min(y for _, y in points), max(y for _, y in points))


def ellipse_points(cx, cy, rx, ry, angle=0.0, count=40):
    """Points around the ellipse, its first axis turned by `angle` radians."""
    c, s = math.cos(angle), math.sin(angle)
    points = []
    for n in range(count):
        t = 2 * math.pi * n / count
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + ex * c - ey * s, cy + ex * s + ey * c))
    return points


def ellipse(cx, cy, rx, ry, angle=0.0):
    """The ellipse's span of a row."""
    return convex(ellipse_points(cx, cy, rx, ry, angle))


def bar(x1, y1, x2, y2, width1, width2=None):
    """A bar from (x1, y1) to (x2, y2), `width1` wide at its start and `width2` at its end."""
    width2 = width1 if width2 is None else width2
    length = math.hypot(x2 - x1, y2 - y1)
    nx, ny = -(y2 - y1) / length / 2, (x2 - x1) / length / 2
    return convex([(x1 + nx * width1, y1 + ny * width1), (x2 + nx * width2, y2 + ny * width2),
                   (x2 - nx * width2, y2 - ny * width2), (x1 - nx * width1, y1 - ny * width1)])


def mirrored(points, axis):
    """The points mirrored about the upright line at x `axis`."""
    return [(2 * axis - x, y) for x, y in points]


def star(cx, cy, outer, inner, points=4, turn=0.0):
    """The convex parts of a star: a triangle for each point, and the polygon between them."""
    corners = [(cx + inner * math.cos(turn + math.pi * (2 * n + 1) / points),
                cy + inner * math.sin(turn + math.pi * (2 * n + 1) / points)) for n in range(points)]
    tips = [(cx + outer * math.cos(turn + 2 * math.pi * n / points),
             cy + outer * math.sin(turn + 2 * math.pi * n / points)) for n in range(points)]
    return [convex(corners)] + [convex([corners[n - 1], tips[n], corners[n]]) for n in range(points)]


def soft(spans_at, levels, alpha, floor=0):
    """Parts of a shape with a soft rim: `spans_at(grow)` gives the shape's spans grown by
    `grow` pixels; the rim steps down from `alpha` towards `floor` over `levels` steps of two
    pixels."""
    parts = []
    for step in range(levels, -1, -1):
        level = floor + (alpha - floor) * (levels + 1 - step) // (levels + 1)
        parts += [(span, level) for span in spans_at(2 * step)]
    return parts


def rows(width, height, colour, parts):
    """The picture's rows of RGBA bytes, without filter bytes."""
    clear = bytes(colour + (CLEAR,))
    out = [bytearray(clear * width) for _ in range(height)]
    for span, alpha in parts:
        ink = bytes(colour + (alpha,))
        top, bottom = getattr(span, "reach", (0, height))
        for y in range(max(0, top), min(height, bottom + 1)):
            covered = span(y)
            if not covered:
                continue
            left, right = max(0, round(covered[0])), min(width, round(covered[1]))
            if left < right:
                out[y][4 * left:4 * right] = ink * (right - left)
    return out


def write(path, width, height, colour, parts):
    """A picture of one shape."""
    write_sheet(path, (width, height), [(colour, parts)])


def write_sheet(path, cell, cells):
    """A sheet of cells side by side, each (colour, parts) in the cell's own pixels."""
    drawn = [rows(cell[0], cell[1], colour, parts) for colour, parts in cells]
    data = bytearray()
    for y in range(cell[1]):
        data.append(0)  # filter: none
        for cell_rows in drawn:
            data += cell_rows[y]
    with open(path, "wb") as out:
        out.write(png.encode_rows(cell[0] * len(cells), cell[1], data))
