"""Placeholder pictures: a colour block with a darker border and its own name
written on it, or a soft round dot for particles. PNG, 8-bit RGBA."""

import colorsys
import hashlib
import struct
import zlib

from . import font

BORDER = 2     # pixels of darker frame around every block
MARGIN = 1     # clear pixels between the frame and the name


def colour_for(name):
    """A colour of its own for every name, bright enough to read a name on."""
    digest = hashlib.sha256(name.encode('utf-8')).digest()
    hue = int.from_bytes(digest[0:2], 'big') / 65536
    saturation = 0.45 + digest[2] / 255 * 0.35
    value = 0.70 + digest[3] / 255 * 0.25
    r, g, b = colorsys.hsv_to_rgb(hue, saturation, value)
    return round(r * 255), round(g * 255), round(b * 255)


def _ink_for(rgb):
    luminance = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
    return (20, 20, 20) if luminance > 140 else (250, 250, 250)


def block(name, width, height, fill_alpha=255):
    """RGBA bytes (top row first) of the labelled colour block for `name`.

    The block itself has `fill_alpha`; the frame and the letters are drawn
    stronger (twice as opaque, at most 255) so that see-through pictures still
    show their outline and name.
    """
    fill = colour_for(name)
    edge_alpha = min(255, 2 * fill_alpha)
    fill_px = bytes((*fill, fill_alpha))
    border_px = bytes((*(round(c * 0.55) for c in fill), edge_alpha))
    ink_px = bytes((*_ink_for(fill), edge_alpha))

    stride = width * 4
    edge = min(BORDER, width)
    inner_row = border_px * edge + fill_px * max(0, width - 2 * edge) + border_px * max(0, min(edge, width - edge))
    inner_row = inner_row[:stride]
    border_row = border_px * width
    pixels = bytearray()
    for y in range(height):
        pixels += border_row if y < BORDER or y >= height - BORDER else inner_row

    inset = BORDER + MARGIN
    box_w, box_h = width - 2 * inset, height - 2 * inset
    if box_w > 0 and box_h > 0:
        scale, lines = font.layout(name, box_w, box_h)
        _draw_text(pixels, stride, inset, box_w, box_h, scale, lines, ink_px)
    return bytes(pixels)


def _draw_text(pixels, stride, inset, box_w, box_h, scale, lines, ink_px):
    text_w, text_h = font.text_size(lines, scale)
    top = inset + (box_h - text_h) // 2
    run = ink_px * scale
    for line_no, line in enumerate(lines):
        line_w = len(line) * font.CELL_W * scale - scale
        left = inset + (box_w - line_w) // 2
        y0 = top + line_no * font.CELL_H * scale
        for i, ch in enumerate(line):
            x0 = left + i * font.CELL_W * scale
            for gx, gy in font.glyph(ch):
                start = (x0 + gx * scale) * 4
                for dy in range(scale):
                    offset = (y0 + gy * scale + dy) * stride + start
                    pixels[offset:offset + len(run)] = run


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
