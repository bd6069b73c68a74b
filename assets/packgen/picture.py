"""Placeholder pictures: each drawn as what its name says it is, with the name
as a small label, or a soft round dot for particles. PNG, 8-bit RGBA."""

import colorsys
import hashlib
import struct
import zlib

from . import characters, font, looks, raster

def colour_for(name):
    """A colour of its own for every name, bright enough to read a name on."""
    digest = hashlib.sha256(name.encode('utf-8')).digest()
    hue = int.from_bytes(digest[0:2], 'big') / 65536
    saturation = 0.45 + digest[2] / 255 * 0.35
    value = 0.70 + digest[3] / 255 * 0.25
    r, g, b = colorsys.hsv_to_rgb(hue, saturation, value)
    return round(r * 255), round(g * 255), round(b * 255)


LABEL_INK = (40, 30, 50, 190)
LABEL_MIN = (40, 24)   # smaller pictures carry no label: it would hide what they show
# (nor do the eyelid frames, which lie over the face: the face carries the label)


class _Look:
    def __init__(self, name, alpha):
        self.name, self.alpha = name, alpha


def drawn(name, width, height, alpha=255):
    """RGBA bytes (top row first) of the picture for `name`: what its name says
    it is (see looks.py), with the name as a small label at the bottom left.
    `alpha` is the opacity of its see-through parts (water, foam, overlays)."""
    canvas = raster.Canvas(width, height)
    looks.draw(canvas, _Look(name, alpha))
    if width >= LABEL_MIN[0] and height >= LABEL_MIN[1] and not characters.lies_on_the_face(name):
        _label(canvas, name)
    return canvas.bytes()


def _label(canvas, name):
    text = name[:-4] if name.endswith('.png') else name
    room = (canvas.width - 4 + 1) // font.CELL_W
    text = text[:room]
    y0 = canvas.height - font.GLYPH_H - 2
    for i, ch in enumerate(text):
        for gx, gy in font.glyph(ch):
            canvas.span(y0 + gy, 2 + i * font.CELL_W + gx, 3 + i * font.CELL_W + gx, LABEL_INK)


def round_dot(width, height):
    """RGBA bytes of a white dot that fades out towards its rim."""
    cx, cy = (width - 1) / 2, (height - 1) / 2
    radius = min(width, height) / 2
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / radius
            alpha = 0 if d >= 1 else round(255 * (1 - d * d) ** 1.5)
            pixels += bytes((255, 255, 255, alpha))
    return bytes(pixels)


def enlarged(width, height, rgba, scale):
    """The RGBA bytes of a picture drawn `scale` times as wide and as high, each
    pixel becoming a scale x scale block, so that art at a higher pack scale
    shows on the screen exactly what the scale-1 picture shows."""
    if scale == 1:
        return rgba
    stride = width * 4
    row = bytearray(stride * scale)
    rows = []
    for y in range(height):
        source = rgba[y * stride:(y + 1) * stride]
        for copy in range(scale):
            for channel in range(4):
                row[copy * 4 + channel::4 * scale] = source[channel::4]
        rows.append(bytes(row) * scale)
    return b''.join(rows)


def _chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode_png(width, height, rgba):
    """A PNG file (8-bit RGBA, no interlace) from rows of RGBA bytes."""
    stride = width * 4
    if len(rgba) != stride * height:
        raise ValueError('pixel data does not match %d x %d' % (width, height))
    raw = b''.join(b'\x00' + rgba[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header)
            + _chunk(b'IDAT', zlib.compress(raw, 6)) + _chunk(b'IEND', b''))
