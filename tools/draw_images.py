#!/usr/bin/env python3
"""Draws the program's icon and tool bar images as PNG files, with the standard library only.

Every picture is made of shapes on a grid of units (16 for the tool bar images, 32 for the icon)
and is rendered twice: at 1x and at 2x ("name@2x.png"). Edges on whole units stay sharp at both
sizes; outlines are one device pixel wide at both; everything else is anti-aliased by
supersampling. The background is transparent.

    tools/draw_images.py [resources-folder]
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per pixel side


# --- shapes: a test "is the point (x, y), in units, inside?" and a bounding box -----------------

class Shape:
    def __init__(self, inside, box):
        self.inside = inside
        self.box = box  # (x0, y0, x1, y1) in units

    def __or__(self, other):
        return Shape(lambda x, y: self.inside(x, y) or other.inside(x, y),
                     (min(self.box[0], other.box[0]), min(self.box[1], other.box[1]),
                      max(self.box[2], other.box[2]), max(self.box[3], other.box[3])))

    def __and__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and other.inside(x, y),
                     (max(self.box[0], other.box[0]), max(self.box[1], other.box[1]),
                      min(self.box[2], other.box[2]), min(self.box[3], other.box[3])))

    def __sub__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and not other.inside(x, y), self.box)


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def stroke(points, width, closed=False):
    """A polyline of the given width with round ends and joins."""
    segments = list(zip(points, points[1:]))
    if closed:
        segments.append((points[-1], points[0]))
    half = width / 2.0

    def inside(x, y):
        for (ax, ay), (bx, by) in segments:
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx - x, ay + t * dy - y
            if px * px + py * py <= half * half:
                return True
        return False

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(inside, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def quadratic(p0, p1, p2, steps=24):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def arc(cx, cy, r, start, end, steps=24):
    """Points of a circular arc; angles in degrees, 0 to the right, growing clockwise on screen."""
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (start + (end - start) * i / steps for i in range(steps + 1))]


def bitmap(rows, x0, y0):
    """A shape from a picture of '#' cells, one unit each."""
    shape = None
    for j, row in enumerate(rows):
        for i, cell in enumerate(row):
            if cell == '#':
                cell_shape = rect(x0 + i, y0 + j, x0 + i + 1, y0 + j + 1)
                shape = cell_shape if shape is None else shape | cell_shape
    return shape


def gear(cx, cy, outer, inner, hole, teeth, grow=0.0, tooth=0.32):
    """A gear wheel; grow > 0 makes it larger all round (for its outline)."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r < hole - grow:
            return False
        if r <= inner + grow:
            return True
        if r > outer + grow:
            return False
        # a tooth is a bar of constant width along each of its directions
        angle = math.atan2(dy, dx)
        for k in range(teeth):
            a = 2 * math.pi * k / teeth
            across = -dx * math.sin(a) + dy * math.cos(a)
            along = dx * math.cos(a) + dy * math.sin(a)
            if along > 0 and abs(across) <= (outer * tooth) + grow:
                return True
        return False

    extent = outer + abs(grow)
    return Shape(inside, (cx - extent, cy - extent, cx + extent, cy + extent))


# --- the canvas ----------------------------------------------------------------------------------

def parse_colour(colour):
    if isinstance(colour, str):
        colour = colour.lstrip('#')
        values = [int(colour[i:i + 2], 16) for i in range(0, len(colour), 2)]
        return tuple(values) if len(values) == 4 else tuple(values) + (255,)
    return colour


class Canvas:
    def __init__(self, units, scale):
        self.units = units
        self.scale = scale
        self.size = units * scale
        self.px = 1.0 / scale  # one device pixel, in units
        # premultiplied red, green, blue, alpha in 0..1
        self.pixels = [[(0.0, 0.0, 0.0, 0.0) for _ in range(self.size)] for _ in range(self.size)]

    def fill(self, shape, colour):
        """Paints the shape; colour is "#rrggbb[aa]" or a function (x, y) -> colour."""
        x0 = max(0, int(math.floor(shape.box[0] * self.scale)))
        y0 = max(0, int(math.floor(shape.box[1] * self.scale)))
        x1 = min(self.size, int(math.ceil(shape.box[2] * self.scale)) + 1)
        y1 = min(self.size, int(math.ceil(shape.box[3] * self.scale)) + 1)
        step = 1.0 / SAMPLES
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    y = (py + (sy + 0.5) * step) / self.scale
                    for sx in range(SAMPLES):
                        x = (px + (sx + 0.5) * step) / self.scale
                        if shape.inside(x, y):
                            hits += 1
                if hits == 0:
                    continue
                centre = ((px + 0.5) / self.scale, (py + 0.5) / self.scale)
                r, g, b, a = parse_colour(colour(*centre) if callable(colour) else colour)
                alpha = a / 255.0 * hits / (SAMPLES * SAMPLES)
                dr, dg, db, da = self.pixels[py][px]
                keep = 1.0 - alpha
                self.pixels[py][px] = (r / 255.0 * alpha + dr * keep, g / 255.0 * alpha + dg * keep,
                                       b / 255.0 * alpha + db * keep, alpha + da * keep)

    def mask(self, shape):
        """The device pixels whose centres lie inside the shape."""
        x0 = max(0, int(math.floor(shape.box[0] * self.scale)))
        y0 = max(0, int(math.floor(shape.box[1] * self.scale)))
        x1 = min(self.size, int(math.ceil(shape.box[2] * self.scale)) + 1)
        y1 = min(self.size, int(math.ceil(shape.box[3] * self.scale)) + 1)
        return {(px, py) for py in range(y0, y1) for px in range(x0, x1)
                if shape.inside((px + 0.5) / self.scale, (py + 0.5) / self.scale)}

    def put(self, pixels, colour):
        for px, py in pixels:
            centre = ((px + 0.5) / self.scale, (py + 0.5) / self.scale)
            r, g, b, a = parse_colour(colour(*centre) if callable(colour) else colour)
            alpha = a / 255.0
            dr, dg, db, da = self.pixels[py][px]
            keep = 1.0 - alpha
            self.pixels[py][px] = (r / 255.0 * alpha + dr * keep, g / 255.0 * alpha + dg * keep,
                                   b / 255.0 * alpha + db * keep, alpha + da * keep)

    def solid(self, shape, fill, outline=None):
        """Paints the shape without anti-aliasing; its edge pixels (those with a side neighbour
        outside) in the outline colour, so slanted edges become clean one-pixel steps."""
        inside = self.mask(shape)
        edge = set()
        if outline is not None:
            edge = {(x, y) for x, y in inside
                    if any(n not in inside for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))}
            self.put(edge, outline)
        self.put(inside - edge, fill)
        return inside, edge

    def line(self, start, end, colour):
        """A one-pixel line between the device pixels that hold the two points (in units)."""
        x0, y0 = int(math.floor(start[0] * self.scale)), int(math.floor(start[1] * self.scale))
        x1, y1 = int(math.floor(end[0] * self.scale)), int(math.floor(end[1] * self.scale))
        steps = max(abs(x1 - x0), abs(y1 - y0))
        points = {(x0 + round((x1 - x0) * i / steps), y0 + round((y1 - y0) * i / steps))
                  for i in range(steps + 1)} if steps else {(x0, y0)}
        self.put({(x, y) for x, y in points if 0 <= x < self.size and 0 <= y < self.size}, colour)

    def png(self):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for r, g, b, a in row:
                if a <= 0.0:
                    raw += b'\0\0\0\0'
                    continue
                raw += bytes(min(255, int(round(c / a * 255))) for c in (r, g, b))
                raw.append(min(255, int(round(a * 255))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        header = struct.pack('>IIBBBBB', self.size, self.size, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def vertical(top_colour, bottom_colour, y0, y1):
    a = parse_colour(top_colour)
    b = parse_colour(bottom_colour)

    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))

    return colour


# --- the tool bar images (16 x 16 units) ----------------------------------------------------------

def part(c, body, shape, colour):
    """Paints the part of an already outlined body that the shape covers, keeping its edge."""
    inside, edge = body
    c.put((c.mask(shape) & inside) - edge, colour)


def paint(c, rows, x0, y0, palette):
    """Places a small picture pixel by pixel, one unit per character; '.' leaves the pixel."""
    for key, colour in palette.items():
        c.fill(bitmap([''.join('#' if ch == key else '.' for ch in row) for row in rows], x0, y0),
               colour)


def draw_load(c):
    c.solid(rect(1, 6, 14, 15) | rect(8, 5, 13, 7), '#e3a326', '#8c5f00')
    flap = polygon([(4, 9), (16, 9), (13, 15), (1, 15)])
    c.solid(flap, vertical('#ffe58f', '#f5c040', 9, 15), '#8c5f00')
    # the arrow leaves the folder upwards and turns right
    head = bitmap(['#', '##', '###', '####', '###', '##', '#'], 9, 0)
    c.solid(head | rect(2, 2, 9, 5) | rect(2, 2, 5, 8), vertical('#58a6ff', '#1f6fd6', 0, 8),
            '#0b3f8c')


def draw_save(c):
    c.solid(polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)]),
            vertical('#4d8ff0', '#2660c4', 1, 15), '#0f3a80')
    c.solid(rect(4, 1, 12, 6), '#e4e8ee', '#4f5a66')
    c.solid(rect(9, 2, 11, 5), '#2f3944')
    c.solid(rect(3, 8, 13, 15), '#ffffff', '#7d8a9b')
    for y in (10, 12):
        c.line((4, y), (12 - c.px, y), '#8fa6c8')


def draw_clear(c):
    outline = '#5e3d4c'
    front = rect(1, 9, 11, 14)
    top = polygon([(1, 9), (5, 5), (15, 5), (11, 9)])
    side = polygon([(11, 9), (15, 5), (15, 10), (11, 14)])
    body = c.solid(front | top | side, '#ffffff', outline)
    pink_side = polygon([(0, 16), (0, 0), (11, 0), (7, 4), (7, 16)])
    part(c, body, top - pink_side, '#ffffff')
    part(c, body, top & pink_side, '#f9abc8')
    part(c, body, front & pink_side, '#ee6a9a')
    part(c, body, front - pink_side, '#eef0f3')
    part(c, body, side, '#cfd4db')
    c.line((1, 9), (11 - c.px, 9), outline)
    c.line((11 - c.px, 9), (15 - c.px, 5), outline)
    c.line((11 - c.px, 9), (11 - c.px, 14 - c.px), outline)
    c.line((7, 9 + c.px), (7, 14 - c.px), '#c2a9b4')
    c.line((7, 9 - c.px), (11 - c.px, 5), '#e07fa3')


def draw_addword(c):
    c.solid(rect(0, 5, 16, 15), '#9a6233', '#5c3614')
    c.solid(rect(1, 4, 9, 14), '#ffffff', '#6f7b89')
    c.solid(rect(8, 4, 15, 14), '#ffffff', '#6f7b89')
    for y in (6, 8, 10, 12):
        c.line((2, y), (7, y), '#9dbbe3')
        c.line((9, y), (14 - c.px, y), '#9dbbe3')
    # pencil at 45 degrees, its tip down to the left
    tip = (4.5, 12.5)
    ux, uy = math.sqrt(0.5), -math.sqrt(0.5)
    nx, ny = -uy, ux
    length = 14.0
    half = 1.75

    def band(t0, t1, w=half):
        return polygon([(tip[0] + ux * t0 + nx * w, tip[1] + uy * t0 + ny * w),
                        (tip[0] + ux * t1 + nx * w, tip[1] + uy * t1 + ny * w),
                        (tip[0] + ux * t1 - nx * w, tip[1] + uy * t1 - ny * w),
                        (tip[0] + ux * t0 - nx * w, tip[1] + uy * t0 - ny * w)])

    cone = polygon([(tip[0] - ux * 0.6, tip[1] - uy * 0.6),
                    (tip[0] + ux * 3.5 + nx * half, tip[1] + uy * 3.5 + ny * half),
                    (tip[0] + ux * 3.5 - nx * half, tip[1] + uy * 3.5 - ny * half)])
    pencil = c.solid(cone | band(3.5, length), '#f6c21c', '#3d3116')
    part(c, pencil, cone, '#f3d6a4')
    if c.scale > 1:
        part(c, pencil, band(3.5, length, 0.45), '#ffe27a')
    part(c, pencil, band(length - 3.2, length - 1.7, 3), '#b9c0c8')
    part(c, pencil, band(length - 1.7, length, 3), '#f27aa3')
    c.put(c.mask(ellipse(tip[0], tip[1], 1.1)) & pencil[0], '#262626')


def draw_harvest(c):
    c.solid(rect(3, 1, 13, 15), '#ffffff', '#66727f')
    c.solid(rect(3, 1, 13, 4), vertical('#5a9cf0', '#2f74d6', 1, 4), '#1c56ad')
    for x in (5, 8, 11):
        c.fill(rect(x, 2, x + 1, 3), '#e9f1fc')
    for y, end in ((6, 12), (8, 11), (10, 12), (12, 9)):
        c.fill(rect(4 + c.px, y, end, y + 1), '#4d5968')


def draw_settings(c):
    c.solid(rect(0, 1, 13, 12), '#ffffff', '#3f4b5a')
    c.fill(rect(c.px, 1 + c.px, 13 - c.px, 4), vertical('#5a9cf0', '#2a6ccf', 1, 4))
    c.fill(rect(10, 2, 12, 3), '#ffffff')
    for y in (6, 8):
        c.line((2, y), (7, y), '#aeb9c6')
    if c.scale == 1:
        # at 16 pixels a drawn gear turns to mush; this one is placed by hand
        paint(c, ['....OOO....',
                  '.OO.OYO.OO.',
                  '.OYOOYOOYO.',
                  '..OYYYYYO..',
                  'OOOYYOYYOOO',
                  'OYYYO.OYYYO',
                  'OOOYYOYYOOO',
                  '..OYYYYYO..',
                  '.OYOOYOOYO.',
                  '.OO.OYO.OO.',
                  '....OOO....'], 5, 5,
              {'O': '#7d5700', 'Y': vertical('#ffe45c', '#f2a900', 6, 16)})
    else:
        wheel = gear(11, 11, 5.0, 3.6, 1.5, 8, tooth=0.16)
        c.solid(wheel, vertical('#ffe45c', '#f2a900', 6, 16), '#7d5700')
        c.solid(ellipse(11, 11, 1.5 + c.px), '#ffffff00', '#7d5700')


def draw_help(c):
    c.solid(ellipse(8, 8, 7.5), vertical('#62a8f5', '#1b5cc2', 0.5, 15.5), '#123f88')
    if c.scale == 1:
        c.fill(bitmap(['.####.',
                       '##..##',
                       '....##',
                       '...##.',
                       '..##..',
                       '..##..',
                       '......',
                       '..##..',
                       '..##..'], 5, 3), '#ffffff')
    else:
        mark = arc(8, 6, 2.5, 180, 360) + quadratic((10.5, 6), (10.5, 7.6), (8, 8.6))[1:] + [(8, 9.6)]
        c.fill(stroke(mark, 2.0), '#ffffff')
        c.fill(rect(7, 11, 9, 13), '#ffffff')


# --- the program's icon (32 x 32 units): four coloured letter cubes -------------------------------

LETTERS = {
    'В': ['#####.', '##..##', '##..##', '#####.', '##..##', '##..##', '##..##', '#####.'],
    'Е': ['######', '##....', '##....', '#####.', '##....', '##....', '##....', '######'],
    'Р': ['#####.', '##..##', '##..##', '##..##', '#####.', '##....', '##....', '##....'],
    'Б': ['######', '##....', '##....', '#####.', '##..##', '##..##', '##..##', '#####.'],
}


def cube(c, x, y, letter, front, top, side, outline):
    face = rect(x, y + 3, x + 12, y + 15)
    lid = polygon([(x, y + 3), (x + 3, y), (x + 15, y), (x + 12, y + 3)])
    flank = polygon([(x + 12, y + 3), (x + 15, y), (x + 15, y + 12), (x + 12, y + 15)])
    body = c.solid(face | lid | flank, front, outline)
    part(c, body, lid, top)
    part(c, body, flank, side)
    c.line((x, y + 3), (x + 12 - c.px, y + 3), outline)
    c.line((x + 12 - c.px, y + 3), (x + 12 - c.px, y + 15 - c.px), outline)
    c.line((x + 12 - c.px, y + 3), (x + 15 - c.px, y), outline)
    c.fill(bitmap(LETTERS[letter], x + 3, y + 5), '#ffffff')


def draw_icon(c):
    cube(c, 0, 0, 'В', '#e53935', '#f49b93', '#a52521', '#4d0f0d')
    cube(c, 16, 0, 'Е', '#2e9d3a', '#8fd996', '#1e6b27', '#0d3312')
    cube(c, 0, 16, 'Р', '#1e7fe0', '#93c7f7', '#1557a3', '#0a2a52')
    cube(c, 16, 16, 'Б', '#f08a00', '#ffc97a', '#b56400', '#4f2c00')


IMAGES = [
    ('toolbar/load', 16, draw_load),
    ('toolbar/save', 16, draw_save),
    ('toolbar/clear', 16, draw_clear),
    ('toolbar/addword', 16, draw_addword),
    ('toolbar/harvest', 16, draw_harvest),
    ('toolbar/settings', 16, draw_settings),
    ('toolbar/help', 16, draw_help),
    ('icons/app', 32, draw_icon),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'resources')
    for name, units, draw in IMAGES:
        for scale, suffix in ((1, ''), (2, '@2x')):
            canvas = Canvas(units, scale)
            draw(canvas)
            path = os.path.join(folder, name + suffix + '.png')
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as out:
                out.write(canvas.png())


if __name__ == '__main__':
    main()
