"""A small RGBA canvas with the few shapes the placeholder pictures are drawn
from. Every shape is filled row by row in spans, so a full-screen picture costs
a few thousand slice writes instead of a million pixel writes. Shapes replace
what lies under them (alpha included); a picture is painted back to front.
Coordinates are pixels with the origin at the top left, y downwards."""

import math

CLEAR = (0, 0, 0, 0)


def rgba(colour, alpha=255):
    """A 4-tuple from an RGB or RGBA tuple; `alpha` applies to RGB ones."""
    return tuple(colour) if len(colour) == 4 else (*colour, alpha)


def shade(colour, factor):
    """The colour darker (factor < 1) or lighter (factor > 1), alpha kept."""
    r, g, b, *a = colour
    if factor <= 1:
        mixed = [round(c * factor) for c in (r, g, b)]
    else:
        mixed = [round(c + (255 - c) * min(1.0, factor - 1)) for c in (r, g, b)]
    return tuple(mixed + a)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)
        self.clip = None   # (x0, y0, x1, y1) that drawing is limited to, or None

    def span(self, y, x0, x1, colour):
        """Pixels x0 <= x < x1 of row y."""
        if self.clip:
            cx0, cy0, cx1, cy1 = self.clip
            if not cy0 <= y < cy1:
                return
            x0, x1 = max(x0, cx0), min(x1, cx1)
        if not 0 <= y < self.height:
            return
        x0, x1 = max(0, int(x0)), min(self.width, int(x1))
        if x1 > x0:
            start = (y * self.width + x0) * 4
            self.pixels[start:start + (x1 - x0) * 4] = bytes(rgba(colour)) * (x1 - x0)

    def _rows(self, top, bottom):
        return range(max(0, math.floor(top)), min(self.height, math.ceil(bottom)))

    def rect(self, x0, y0, x1, y1, colour):
        for y in self._rows(y0, y1):
            self.span(y, round(x0), round(x1), colour)

    def gradient(self, x0, y0, x1, y1, top, bottom):
        """A rectangle shading from `top` to `bottom` colour, row by row."""
        rows = self._rows(y0, y1)
        span = max(1, len(rows) - 1)
        for i, y in enumerate(rows):
            self.span(y, round(x0), round(x1), mix(rgba(top), rgba(bottom), i / span))

    def ellipse(self, cx, cy, rx, ry, colour):
        if rx <= 0 or ry <= 0:
            return
        for y in self._rows(cy - ry, cy + ry):
            d = (y + 0.5 - cy) / ry
            if abs(d) < 1:
                half = rx * math.sqrt(1 - d * d)
                self.span(y, round(cx - half), round(cx + half), colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def rounded(self, x0, y0, x1, y1, radius, colour):
        """A rectangle with corners rounded by `radius`."""
        radius = max(0, min(radius, (x1 - x0) / 2, (y1 - y0) / 2))
        for y in self._rows(y0, y1):
            yc = y + 0.5
            dy = max(y0 + radius - yc, yc - (y1 - radius), 0)
            inset = radius - math.sqrt(max(0, radius * radius - dy * dy)) if dy else 0
            self.span(y, round(x0 + inset), round(x1 - inset), colour)

    def polygon(self, points, colour):
        """An even-odd filled polygon sampled at the row centres."""
        ys = [p[1] for p in points]
        edges = list(zip(points, points[1:] + points[:1]))
        for y in self._rows(min(ys), max(ys)):
            yc = y + 0.5
            xs = sorted(ax + (yc - ay) * (bx - ax) / (by - ay)
                        for (ax, ay), (bx, by) in edges if (ay <= yc < by) or (by <= yc < ay))
            for a, b in zip(xs[0::2], xs[1::2]):
                self.span(y, round(a), round(b), colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A straight stroke with round ends."""
        length = math.hypot(x1 - x0, y1 - y0) or 1
        nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)
        self.circle(x0, y0, width / 2, colour)
        self.circle(x1, y1, width / 2, colour)

    def star(self, cx, cy, outer, inner, points, colour, turn=0.0):
        corners = []
        for i in range(points * 2):
            angle = math.pi * i / points - math.pi / 2 + turn
            r = outer if i % 2 == 0 else inner
            corners.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
        self.polygon(corners, colour)

    def bytes(self):
        return bytes(self.pixels)
