"""What every placeholder picture shows, decided by rules from its name.

Each rule is a pattern on the file name and a drawing of what such a thing
looks like: backgrounds as soft gradients, water and foam see-through, tools
in their own colours and shapes, buttons with a symbol. Numbers in a name pick
a colour (variants of one tool) or a phase (frames of one animation), so that
frames differ visibly. Nothing here copies any real art.
"""

import hashlib
import math
import re

from . import characters
from .raster import CLEAR, Canvas, mix, shade

WHITE = (255, 255, 255)
INK = (60, 50, 70)

PALETTE = [(255, 120, 170), (90, 170, 255), (255, 205, 60), (140, 210, 110), (190, 140, 240), (255, 150, 70)]
COLOUR_WORDS = [('lightblue', (120, 200, 255)), ('blue', (80, 140, 255)), ('pink', (255, 120, 180)),
                ('yellow', (255, 215, 60)), ('orange', (255, 150, 60)), ('lovender', (180, 140, 240)),
                ('green', (120, 210, 100))]


def numbers(name):
    return [int(n) for n in re.findall(r'\d+', name)]


def last_number(name, default=1):
    found = numbers(name.replace('@2x', ''))
    return found[-1] if found else default


def variant(name, default=None):
    """The colour of one variant: a colour word in the name, else its last number."""
    lowered = name.lower()
    for word, colour in COLOUR_WORDS:
        if word in lowered:
            return colour
    if default is not None and not numbers(name):
        return default
    return PALETTE[(last_number(name) - 1) % len(PALETTE)]


def seeded(name):
    """A fixed series of numbers in [0, 1) for a name, for scattered details."""
    digest = hashlib.sha256(name.encode('utf-8')).digest()
    while True:
        for i in range(0, len(digest) - 1, 2):
            yield int.from_bytes(digest[i:i + 2], 'big') / 65536
        digest = hashlib.sha256(digest).digest()


# Backgrounds ---------------------------------------------------------------

def _sparkles(c, name, count, colour, top=0.0, bottom=1.0):
    r = seeded(name)
    for _ in range(count):
        x, y, s = next(r) * c.width, (top + next(r) * (bottom - top)) * c.height, 3 + next(r) * 6
        c.star(x, y, s, s * 0.35, 4, colour)


def garden(c, e):
    w, h = c.width, c.height
    c.gradient(0, 0, w, h * 0.62, (110, 185, 250), (205, 235, 255))
    c.gradient(0, h * 0.62, w, h, (140, 215, 110), (80, 160, 70))
    for i in range(9):   # a hedge along the horizon
        c.ellipse(i * w / 8, h * 0.63, w / 10, h * 0.06, (95, 175, 85))
    _sparkles(c, e.name, 14, (255, 255, 240))


def party(c, e):
    w, h = c.width, c.height
    c.gradient(0, 0, w, h * 0.7, (50, 30, 100), (190, 90, 170))
    c.gradient(0, h * 0.7, w, h, (120, 70, 140), (70, 40, 90))
    _sparkles(c, e.name, 24, (255, 240, 180), 0, 0.6)


def pool_bg(c, e):
    w, h = c.width, c.height
    c.gradient(0, 0, w, h * 0.3, (120, 195, 250), (215, 240, 255))
    c.gradient(0, h * 0.3, w, h * 0.5, (245, 225, 185), (225, 200, 160))
    for x in range(0, w, 64):
        c.rect(x, h * 0.3, x + 2, h * 0.5, (210, 185, 145))
    c.gradient(0, h * 0.5, w, h, (80, 190, 235), (30, 120, 200))
    _sparkles(c, e.name, 12, (255, 255, 255), 0.5, 1.0)


def bathroom(c, e):
    w, h = c.width, c.height
    c.gradient(0, 0, w, h * 0.75, (200, 235, 245), (160, 215, 235))
    for x in range(0, w, 64):
        c.rect(x, 0, x + 2, h * 0.75, (175, 215, 228))
    for y in range(0, int(h * 0.75), 64):
        c.rect(0, y, w, y + 2, (175, 215, 228))
    c.gradient(0, h * 0.75, w, h, (235, 200, 210), (200, 160, 180))


def frame_overlay(c, e):
    """A soft border that leaves the middle of the screen clear."""
    w, h, a = c.width, c.height, e.alpha
    c.rect(0, 0, w, h, (255, 250, 255, a))
    c.rounded(40, 40, w - 40, h - 40, 60, CLEAR)


def top_light(c, e):
    c.gradient(0, 0, c.width, c.height * 0.25, (255, 255, 255, e.alpha), (255, 255, 255, 0))


def pool_edge(c, e):
    c.gradient(0, 0, c.width, c.height, (240, 245, 250), (190, 205, 220))
    for x in range(0, c.width, 48):
        c.rect(x, 0, x + 2, c.height, (170, 185, 200))


# Sky and garden ------------------------------------------------------------

def sun(c, e):
    w, h = c.width, c.height
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    c.star(cx, cy, r, r * 0.7, 12, (255, 200, 40))
    c.circle(cx, cy, r * 0.62, (255, 225, 70))
    c.circle(cx - r * 0.2, cy - r * 0.05, r * 0.07, INK)
    c.circle(cx + r * 0.2, cy - r * 0.05, r * 0.07, INK)
    c.ellipse(cx, cy + r * 0.2, r * 0.2, r * 0.1, (230, 110, 60))


def cloud(c, e):
    w, h = c.width, c.height
    c.ellipse(w * 0.5, h * 0.68, w * 0.46, h * 0.28, (255, 255, 255, 235))
    for x, y, r in ((0.3, 0.55, 0.2), (0.52, 0.4, 0.26), (0.72, 0.55, 0.18)):
        c.circle(w * x, h * y, min(w, h * 1.6) * r, (255, 255, 255, 235))


def flower(c, cx, cy, r, petal, centre=(255, 210, 60), petals=5):
    for i in range(petals):
        a = 2 * math.pi * i / petals - math.pi / 2
        c.circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.48, petal)
    c.circle(cx, cy, r * 0.36, centre)


def leaf(c, x0, y0, x1, y1, width, colour):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    nx, ny = -(y1 - y0), x1 - x0
    n = math.hypot(nx, ny) or 1
    nx, ny = nx / n * width / 2, ny / n * width / 2
    c.polygon([(x0, y0), (mx + nx, my + ny), (x1, y1), (mx - nx, my - ny)], colour)


def bush(c, e):
    w, h = c.width, c.height
    r = seeded(e.name)
    green = mix((90, 170, 70), (60, 140, 90), next(r))
    c.ellipse(w / 2, h * 0.62, w * 0.48, h * 0.38, shade(green, 0.8))
    c.ellipse(w / 2, h * 0.58, w * 0.44, h * 0.34, green)
    for _ in range(5):
        flower(c, w * (0.2 + next(r) * 0.6), h * (0.35 + next(r) * 0.4), min(w, h) * 0.12,
               PALETTE[int(next(r) * len(PALETTE))])


def tall_flower(c, e):
    """A stalk with leaves and a flower on top (tall, narrow pictures)."""
    w, h = c.width, c.height
    c.rect(w / 2 - 3, h * 0.25, w / 2 + 3, h, (70, 150, 60))
    leaf(c, w / 2, h * 0.7, w * 0.05, h * 0.55, w * 0.22, (90, 175, 70))
    leaf(c, w / 2, h * 0.6, w * 0.95, h * 0.45, w * 0.22, (90, 175, 70))
    flower(c, w / 2, h * 0.2, min(w * 0.45, h * 0.2), variant(e.name))


def hanging(c, e):
    """Leafy vines hanging from the top edge."""
    w, h = c.width, c.height
    r = seeded(e.name)
    for i in range(4):
        x = w * (0.15 + i * 0.23)
        length = h * (0.5 + next(r) * 0.45)
        c.line(x, 0, x + (next(r) - 0.5) * 20, length, 3, (70, 140, 60))
        for j in range(int(length // 22)):
            y = 10 + j * 22
            leaf(c, x, y, x + (-18 if j % 2 else 18), y + 10, 10, (100, 185, 80))
        c.circle(x, length, 7, variant(e.name + str(i), PALETTE[i % len(PALETTE)]))


def grass(c, e):
    w, h = c.width, c.height
    for i in range(int(w // 8)):
        x = i * 8 + 4
        tip = h * (0.1 + (i * 37 % 11) / 20)
        c.polygon([(x - 6, h), (x + 6, h), (x + (i % 3 - 1) * 6, tip)], (80 + i % 3 * 20, 170, 70))


def flower_bed(c, e):
    w, h = c.width, c.height
    c.ellipse(w / 2, h * 0.8, w * 0.5, h * 0.22, (90, 160, 70))
    r = seeded(e.name)
    for i in range(7):
        x = w * (0.1 + i * 0.13)
        y = h * (0.35 + next(r) * 0.3)
        c.rect(x - 2, y, x + 2, h * 0.8, (70, 140, 60))
        flower(c, x, y, min(w * 0.08, h * 0.2), PALETTE[i % len(PALETTE)])


def palm(c, e):
    """The pool's plants: fans of long leaves."""
    w, h = c.width, c.height
    bx, by = w / 2, h
    for i in range(6):
        a = math.pi * (0.15 + i * 0.14)
        leaf(c, bx, by, bx - math.cos(a) * w * 0.55, by - math.sin(a) * h * 0.95, min(w, h) * 0.22,
             (60 + i * 12, 150 + i * 8, 70))


def umbrella(c, e):
    w, h = c.width, c.height
    c.rect(w / 2 - 5, h * 0.3, w / 2 + 5, h, (150, 110, 80))
    for i in range(6):
        x0, x1 = w * (0.02 + i * 0.16), w * (0.18 + i * 0.16)
        c.polygon([(w / 2, h * 0.05), (x1, h * 0.42), (x0, h * 0.42)], (240, 80, 90) if i % 2 else WHITE)
    for i in range(6):
        c.ellipse(w * (0.1 + i * 0.16), h * 0.42, w * 0.08, h * 0.05, (240, 80, 90) if i % 2 else WHITE)


def deck_chair(c, e):
    w, h = c.width, c.height
    wood, cloth = (170, 120, 80), (90, 190, 220)
    c.line(w * 0.1, h * 0.9, w * 0.15, h * 0.55, 8, wood)
    c.line(w * 0.85, h * 0.9, w * 0.8, h * 0.55, 8, wood)
    c.polygon([(w * 0.05, h * 0.55), (w * 0.7, h * 0.55), (w * 0.95, h * 0.05), (w * 0.82, h * 0.02),
               (w * 0.6, h * 0.45), (w * 0.05, h * 0.45)], cloth)
    for i in range(1, 5):
        c.line(w * 0.05 + i * w * 0.12, h * 0.46, w * 0.05 + i * w * 0.12, h * 0.54, 3, WHITE)


def garden_chair(c, e):
    w, h = c.width, c.height
    frame, seat = (255, 250, 245), (255, 180, 200)
    c.rounded(w * 0.15, h * 0.05, w * 0.85, h * 0.6, 40, shade(frame, 0.85))
    c.rounded(w * 0.2, h * 0.1, w * 0.8, h * 0.56, 34, seat)
    c.rounded(w * 0.08, h * 0.5, w * 0.92, h * 0.7, 16, frame)
    for x in (0.14, 0.82):
        c.rect(w * x, h * 0.7, w * x + 10, h * 0.98, shade(frame, 0.8))


# Water, foam and bubbles -----------------------------------------------------

def water(c, e):
    """See-through water with a wavy top edge; the frame number moves the waves."""
    w, h, a = c.width, c.height, e.alpha
    phase = last_number(e.name, 0) * 0.9
    if h > w * 1.5:   # a falling stream
        c.rounded(w * 0.2, 0, w * 0.8, h, w * 0.3, (120, 200, 255, a))
        c.rounded(w * 0.4, 0, w * 0.55, h, w * 0.1, (220, 245, 255, a))
        return
    amp = min(8, h * 0.08)
    top = [(x, amp + amp * math.sin(x / 40 + phase)) for x in range(0, w + 16, 16)]
    c.polygon([(0, h)] + top + [(w, h)], (80, 170, 240, a))
    band = [(x, y + amp * 2.5) for x, y in top]
    c.polygon([(0, h)] + band + [(w, h)], (60, 140, 225, a))
    for x, y in top[::3]:
        c.ellipse(x + 8, y + 3, 10, 2, (230, 248, 255, min(255, a + 60)))


def splash(c, e):
    w, h, a = c.width, c.height, e.alpha
    c.ellipse(w / 2, h * 0.75, w * 0.45, h * 0.22, (150, 210, 255, a))
    for i, x in enumerate((0.2, 0.4, 0.6, 0.8)):
        c.circle(w * x, h * (0.3 + (i % 2) * 0.2), min(w, h) * 0.1, (210, 240, 255, a))


def drips(c, e):
    w, h, a = c.width, c.height, e.alpha
    r = seeded(e.name)
    for _ in range(22):
        x, y = next(r) * w, next(r) * h
        c.ellipse(x, y, 4, 9, (150, 210, 255, a))
        c.circle(x - 1, y - 3, 1.5, (255, 255, 255, a))


def bubbles(c, e, tint=None):
    """A heap of see-through bubbles; more of them for higher frame numbers."""
    w, h, a = c.width, c.height, e.alpha
    tint = tint or variant(e.name, (235, 245, 255))
    r = seeded(e.name)
    count = 10 + 6 * (last_number(e.name, 1) if 'body-bubble' in e.name else 2)
    for _ in range(count):
        rad = min(w, h) * (0.07 + next(r) * 0.12)
        x, y = rad + next(r) * (w - 2 * rad), rad + next(r) * (h - 2 * rad)
        c.circle(x, y, rad, (*shade(tint, 0.85), a))
        c.circle(x, y, rad - 2, (*shade(tint, 1.35), a))
        c.circle(x - rad * 0.35, y - rad * 0.35, rad * 0.22, (255, 255, 255, min(255, a + 60)))


def one_bubble(c, e):
    w, h, a = c.width, c.height, e.alpha
    r = min(w, h) / 2
    c.circle(w / 2, h / 2, r, (190, 225, 255, a))
    c.circle(w / 2, h / 2, r - 2.5, (235, 248, 255, a // 2))
    c.circle(w / 2 - r * 0.35, h / 2 - r * 0.35, r * 0.2, (255, 255, 255, 255))


def bubble_button(c, e):
    colour = variant(e.name)
    button_base(c, shade(colour, 1.5))
    w, h = c.width, c.height
    for x, y, r in ((0.38, 0.6, 0.2), (0.62, 0.55, 0.16), (0.5, 0.33, 0.13)):
        c.circle(w * x, h * y, w * r, colour)
        c.circle(w * x - w * r * 0.3, h * y - w * r * 0.3, w * r * 0.25, WHITE)


def lights_beams(c, e):
    """The dance floor's light beams, turning from frame to frame."""
    w, h, a = c.width, c.height, e.alpha
    turn = last_number(e.name) * 0.35
    for i in range(5):
        angle = turn + i * 1.25
        x1 = w / 2 + math.sin(angle) * w * 0.55
        colour = PALETTE[(i + last_number(e.name)) % len(PALETTE)]
        c.polygon([(w / 2 - 12, 0), (w / 2 + 12, 0), (x1 + 60, h), (x1 - 60, h)], (*colour, a))


# Buttons -------------------------------------------------------------------

def button_base(c, colour):
    w, h = c.width, c.height
    r = min(w, h) * 0.3
    c.rounded(1, 3, w - 1, h - 1, r, shade(colour, 0.6))
    c.rounded(1, 1, w - 1, h - 4, r, colour)
    c.rounded(w * 0.12, h * 0.08, w * 0.88, h * 0.35, r * 0.6, shade(colour, 1.3))


def _round_button(c, colour):
    w, h = c.width, c.height
    r = min(w, h) / 2 - 1
    c.circle(w / 2, h / 2 + 1.5, r, shade(colour, 0.6))
    c.circle(w / 2, h / 2 - 0.5, r - 1, colour)
    c.ellipse(w / 2, h * 0.32, r * 0.6, r * 0.25, shade(colour, 1.3))


def play_button(c, e):
    button_base(c, (90, 200, 90))
    w, h = c.width, c.height
    s = min(w, h) * 0.32
    c.polygon([(w / 2 - s * 0.7, h / 2 - s), (w / 2 - s * 0.7, h / 2 + s), (w / 2 + s, h / 2)], WHITE)


def speaker(c, cx, cy, s, colour):
    c.rect(cx - s, cy - s * 0.35, cx - s * 0.4, cy + s * 0.35, colour)
    c.polygon([(cx - s * 0.5, cy - s * 0.35), (cx + s * 0.2, cy - s), (cx + s * 0.2, cy + s),
               (cx - s * 0.5, cy + s * 0.35)], colour)


def sound_button(c, e):
    off = 'off' in e.name
    _round_button(c, (240, 120, 80) if off else (80, 170, 240))
    w, h = c.width, c.height
    s = min(w, h) * 0.28
    speaker(c, w / 2 - s * 0.3, h / 2, s, WHITE)
    if off:
        c.line(w / 2 + s * 0.3, h / 2 - s * 0.5, w / 2 + s * 1.1, h / 2 + s * 0.5, 4, WHITE)
        c.line(w / 2 + s * 0.3, h / 2 + s * 0.5, w / 2 + s * 1.1, h / 2 - s * 0.5, 4, WHITE)
    else:
        for k in (0.55, 0.9):
            c.rect(w / 2 + s * k, h / 2 - s * k * 0.8, w / 2 + s * k + 3, h / 2 + s * k * 0.8, WHITE)


def settings_button(c, e):
    _round_button(c, (150, 120, 220))
    w, h = c.width, c.height
    s = min(w, h) * 0.3
    c.star(w / 2, h / 2, s, s * 0.72, 8, WHITE)
    c.circle(w / 2, h / 2, s * 0.35, (150, 120, 220))


def share_button(c, e):
    _round_button(c, (80, 200, 170))
    w, h = c.width, c.height
    s = min(w, h) * 0.25
    a, b, d = (w / 2 + s, h / 2 - s), (w / 2 - s, h / 2), (w / 2 + s, h / 2 + s)
    c.line(*a, *b, 3, WHITE)
    c.line(*b, *d, 3, WHITE)
    for x, y in (a, b, d):
        c.circle(x, y, s * 0.32, WHITE)


def menu_button(c, e):
    _round_button(c, (250, 170, 60))
    w, h = c.width, c.height
    s = min(w, h) * 0.25
    for dy in (-0.6, 0, 0.6):
        c.rounded(w / 2 - s, h / 2 + dy * s - 3, w / 2 + s, h / 2 + dy * s + 3, 3, WHITE)


def back_button(c, e):
    _round_button(c, (240, 100, 140))
    w, h = c.width, c.height
    s = min(w, h) * 0.25
    c.polygon([(w / 2 - s, h / 2), (w / 2, h / 2 - s), (w / 2, h / 2 - s * 0.4), (w / 2 + s, h / 2 - s * 0.4),
               (w / 2 + s, h / 2 + s * 0.4), (w / 2, h / 2 + s * 0.4), (w / 2, h / 2 + s)], WHITE)


def more_apps(c, e):
    _round_button(c, (255, 150, 60))
    w, h = c.width, c.height
    s = min(w, h) * 0.14
    for dx in (-1, 1):
        for dy in (-1, 1):
            c.rounded(w / 2 + dx * s * 1.2 - s, h / 2 + dy * s * 1.2 - s, w / 2 + dx * s * 1.2 + s,
                      h / 2 + dy * s * 1.2 + s, s * 0.4, WHITE)


def title_banner(c, e):
    w, h = c.width, c.height
    pink = (240, 90, 160)
    c.polygon([(0, h * 0.35), (w * 0.12, h * 0.35), (w * 0.12, h * 0.85), (0, h * 0.85), (w * 0.05, h * 0.6)],
              shade(pink, 0.7))
    c.polygon([(w, h * 0.35), (w * 0.88, h * 0.35), (w * 0.88, h * 0.85), (w, h * 0.85), (w * 0.95, h * 0.6)],
              shade(pink, 0.7))
    c.rounded(w * 0.08, h * 0.25, w * 0.92, h * 0.78, 24, pink)
    # A crown above the banner.
    gold = (255, 205, 40)
    c.polygon([(w * 0.42, h * 0.26), (w * 0.42, h * 0.02), (w * 0.46, h * 0.14), (w * 0.5, 0), (w * 0.54, h * 0.14),
               (w * 0.58, h * 0.02), (w * 0.58, h * 0.26)], gold)
    from . import font
    text = 'TIARA'
    scale = max(1, int(h * 0.4 / font.CELL_H))
    width = len(text) * font.CELL_W * scale - scale
    write(c, text, (w - width) / 2, h * 0.52 - font.GLYPH_H * scale / 2, scale, WHITE)


def write(c, text, x, y, scale, colour):
    from . import font
    for i, ch in enumerate(text):
        for gx, gy in font.glyph(ch):
            px = x + (i * font.CELL_W + gx) * scale
            c.rect(px, y + gy * scale, px + scale, y + (gy + 1) * scale, colour)


def level_card(c, e):
    """The chooser's cards: a golden frame that lets the princess show through,
    with a picture of the activity along its bottom."""
    w, h = c.width, c.height
    n = last_number(e.name)
    sky = {1: (170, 225, 245), 2: (110, 200, 250), 3: (250, 215, 230), 4: (90, 60, 150)}.get(n, (200, 200, 200))
    c.rounded(0, 0, w, h, 40, (255, 205, 40))
    c.rounded(12, 12, w - 12, h - 12, 30, (*sky, 50))
    band = h * 0.7
    c.rounded(12, band, w - 12, h - 12, 30, sky)
    c.rect(12, band, w - 12, band + 6, (255, 205, 40))
    cx, cy, s = w / 2, (band + h - 12) / 2, (h - 12 - band) / 2
    if n == 1:      # the bath: a tub full of bubbles
        c.rounded(cx - s * 1.6, cy - s * 0.1, cx + s * 1.6, cy + s * 0.8, s * 0.4, WHITE)
        for i in range(9):
            c.circle(cx - s * 1.4 + i * s * 0.35, cy - s * 0.15 + (i % 2) * s * 0.1, s * 0.28, (190, 225, 255))
    elif n == 2:    # the pool: water and a beach ball
        c.rect(12, cy + s * 0.3, w - 12, h - 40, (60, 160, 230))
        beach_ball(c, cx, cy, s * 0.75)
        swim_ring_at(c, cx + s * 2.2, cy + s * 0.35, s * 0.8, s * 0.4)
    elif n == 3:    # the spa and tea party: a tea cup and a flower
        c.rounded(cx - s * 0.9, cy - s * 0.6, cx + s * 0.5, cy + s * 0.7, s * 0.3, (255, 130, 180))
        c.circle(cx + s * 0.7, cy, s * 0.35, (255, 130, 180))
        c.circle(cx + s * 0.7, cy, s * 0.18, sky)
        flower(c, cx - s * 2.2, cy, s * 0.7, (255, 200, 60))
        flower(c, cx + s * 2.2, cy, s * 0.7, (150, 120, 240))
    else:           # the dance party: balloons and a note
        for i, colour in enumerate(((255, 150, 60), (255, 120, 180), (180, 140, 240))):
            x = cx - s * 1.2 + i * s * 1.2
            c.ellipse(x, cy - s * 0.2 + (i % 2) * s * 0.2, s * 0.5, s * 0.65, colour)
        c.circle(cx + s * 2.4, cy + s * 0.5, s * 0.25, WHITE)
        c.rect(cx + s * 2.58, cy - s * 0.6, cx + s * 2.66, cy + s * 0.5, WHITE)
    c.circle(60, 60, 40, (255, 205, 40))
    write(c, str(n), 46, 40, 6, INK)


# Tools and props -------------------------------------------------------------

def bottle(c, e):
    """A shampoo bottle: body, shoulder, cap and a white label."""
    w, h = c.width, c.height
    colour = variant(e.name)
    c.rounded(w * 0.36, 0, w * 0.64, h * 0.2, 4, shade(colour, 0.6))
    c.rounded(w * 0.08, h * 0.16, w * 0.92, h, min(w, h) * 0.25, shade(colour, 0.75))
    c.rounded(w * 0.12, h * 0.18, w * 0.88, h * 0.97, min(w, h) * 0.22, colour)
    c.rounded(w * 0.22, h * 0.45, w * 0.78, h * 0.75, 4, WHITE)
    c.circle(w * 0.5, h * 0.6, min(w, h) * 0.12, shade(colour, 1.2))
    c.rounded(w * 0.18, h * 0.22, w * 0.3, h * 0.9, 3, shade(colour, 1.35))


def bottle_cap(c, e):
    w, h = c.width, c.height
    c.rounded(0, h * 0.2, w, h, 6, (200, 80, 150))
    c.rounded(w * 0.2, 0, w * 0.8, h * 0.3, 4, (160, 60, 120))


def shampoo_stream(c, e):
    w, h, a = c.width, c.height, e.alpha
    wobble = last_number(e.name)
    c.rounded(w * 0.25, 0, w * 0.75, h, w * 0.25, (255, 160, 210, a))
    for y in range(8, h, 24):
        c.circle(w / 2 + ((y // 24 + wobble) % 3 - 1) * 3, y, w * 0.18, (255, 220, 240, a))


def soap(c, e):
    w, h = c.width, c.height
    colour = variant(e.name)
    c.rounded(0, h * 0.2, w, h, h * 0.35, shade(colour, 0.75))
    c.rounded(2, h * 0.1, w - 2, h * 0.85, h * 0.35, colour)
    c.rounded(w * 0.2, h * 0.25, w * 0.8, h * 0.45, h * 0.1, shade(colour, 1.35))
    for x in (0.3, 0.55, 0.75):
        c.circle(w * x, h * 0.1, h * 0.1, (235, 248, 255))


def towel(c, e):
    w, h = c.width, c.height
    colour = (120, 200, 230) if 'Panel' in e.name else (255, 150, 190)
    if h > w:   # hanging towel
        c.rect(0, h * 0.02, w, h * 0.09, (170, 120, 80))
        c.rounded(w * 0.08, h * 0.05, w * 0.92, h, 8, shade(colour, 0.75))
        c.rounded(w * 0.1, h * 0.06, w * 0.9, h * 0.97, 8, colour)
        for y in (0.7, 0.8):
            c.rect(w * 0.1, h * y, w * 0.9, h * y + 6, WHITE)
        return
    c.rounded(0, h * 0.3, w, h, 14, shade(colour, 0.75))
    c.rounded(2, h * 0.05, w - 2, h * 0.9, 14, colour)
    c.rounded(2, h * 0.05, w - 2, h * 0.35, 14, shade(colour, 1.2))
    for x in (0.7, 0.8):
        c.rect(w * x, h * 0.05, w * x + 6, h * 0.9, WHITE)


def shower_head(c, e):
    """The bath's fixed shower: a pipe from the wall and a round head."""
    w, h = c.width, c.height
    chrome = (190, 200, 210)
    c.rect(0, h * 0.1, w * 0.6, h * 0.25, chrome)
    c.rect(w * 0.5, h * 0.1, w * 0.6, h * 0.5, chrome)
    c.ellipse(w * 0.55, h * 0.62, w * 0.3, h * 0.3, shade(chrome, 0.8))
    c.ellipse(w * 0.55, h * 0.6, w * 0.27, h * 0.26, chrome)
    for i in range(5):
        c.circle(w * (0.39 + i * 0.08), h * 0.72, 2.5, (90, 110, 130))


def hand_shower(c, e):
    w, h = c.width, c.height
    chrome = (190, 200, 210)
    c.line(w * 0.5, h * 0.98, w * 0.5, h * 0.3, w * 0.18, shade(chrome, 0.8))
    c.line(w * 0.5, h * 0.95, w * 0.5, h * 0.32, w * 0.13, chrome)
    c.circle(w * 0.5, h * 0.2, w * 0.38, shade(chrome, 0.75))
    c.circle(w * 0.5, h * 0.2, w * 0.33, chrome)
    for dx in (-0.15, 0, 0.15):
        for dy in (-0.05, 0.05):
            c.circle(w * (0.5 + dx), h * (0.2 + dy), 3, (90, 110, 130))


def brush(c, e):
    w, h = c.width, c.height
    colour = (150, 220, 120) if 'face' in e.name else (240, 130, 190)
    c.rounded(w * 0.35, h * 0.38, w * 0.65, h, w * 0.15, (180, 120, 80))
    c.rounded(w * 0.28, h * 0.3, w * 0.72, h * 0.42, 3, (200, 200, 210))
    c.polygon([(w * 0.1, h * 0.32), (w * 0.9, h * 0.32), (w * 0.6, 0), (w * 0.4, 0)], colour)


def mask_jar(c, e):
    """A jar of cream in the mask's colour (the mask buttons)."""
    w, h = c.width, c.height
    colour = characters.MASK_COLOURS.get(last_number(e.name), (200, 200, 200))
    button_base(c, (255, 245, 250))
    c.rounded(w * 0.22, h * 0.4, w * 0.78, h * 0.85, 10, shade(colour, 0.8))
    c.rounded(w * 0.18, h * 0.25, w * 0.82, h * 0.42, 6, (255, 255, 255))
    c.ellipse(w * 0.5, h * 0.32, w * 0.22, h * 0.07, colour)
    c.rounded(w * 0.3, h * 0.52, w * 0.7, h * 0.7, 4, WHITE)


def tap(c, e):
    """A tap: a spout on a post with a handle (red when open, blue when shut)."""
    w, h = c.width, c.height
    chrome = (190, 200, 215)
    handle = (230, 80, 80) if 'on' in e.name.replace('Icon', '') else (80, 140, 230)
    c.rounded(w * 0.55, h * 0.3, w * 0.8, h, 6, shade(chrome, 0.8))
    c.rounded(w * 0.1, h * 0.3, w * 0.75, h * 0.48, h * 0.09, chrome)
    c.rounded(w * 0.1, h * 0.3, w * 0.28, h * 0.65, 6, chrome)
    c.rounded(w * 0.45, h * 0.05, w * 0.95, h * 0.17, 6, handle)
    c.rect(w * 0.65, h * 0.15, w * 0.72, h * 0.32, shade(chrome, 0.7))


def clock(c, e):
    w, h = c.width, c.height
    r = min(w, h) / 2
    c.circle(w / 2, h / 2, r, (240, 110, 150))
    c.circle(w / 2, h / 2, r * 0.86, WHITE)
    for i in range(12):
        a = i * math.pi / 6
        c.circle(w / 2 + math.sin(a) * r * 0.72, h / 2 - math.cos(a) * r * 0.72, r * (0.07 if i % 3 else 0.1), INK)
    c.circle(w / 2, h / 2, r * 0.08, INK)


def clock_hand(c, e):
    w, h = c.width, c.height
    c.polygon([(w / 2, 0), (w, h * 0.2), (w * 0.65, h), (w * 0.35, h), (0, h * 0.2)], INK)


def progress(c, e):
    w, h = c.width, c.height
    if 'back' in e.name:
        c.rounded(0, 0, w, h, w / 2, (120, 90, 140))
        c.rounded(3, 3, w - 3, h - 3, w / 2 - 3, (240, 230, 245))
    else:
        c.rounded(0, 0, w, h, w / 2, (120, 210, 110))
        c.rounded(w * 0.2, 4, w * 0.45, h - 4, w * 0.12, (190, 245, 170))


def panel(c, e):
    """Shelves and tool panels: a rounded wooden board."""
    w, h = c.width, c.height
    wood = (230, 180, 120)
    c.rounded(0, 0, w, h, min(w, h) * 0.2, shade(wood, 0.7))
    c.rounded(4, 4, w - 4, h - 6, min(w, h) * 0.18, wood)
    if h > w:
        for i in range(1, 5):
            c.rect(10, h * i / 5 - 3, w - 10, h * i / 5 + 3, shade(wood, 0.8))
    else:
        c.rect(10, h * 0.75, w - 10, h * 0.75 + 4, shade(wood, 0.8))


def garden_tub(c, e):
    """The garden's bathtub: a white bowl on four feet."""
    w, h = c.width, c.height
    c.rounded(w * 0.02, h * 0.12, w * 0.98, h * 0.3, 20, (235, 220, 240))
    c.rounded(w * 0.06, h * 0.2, w * 0.94, h * 0.88, h * 0.3, (210, 195, 225))
    c.rounded(w * 0.08, h * 0.22, w * 0.92, h * 0.85, h * 0.28, (255, 250, 255))
    for x in (0.15, 0.8):
        c.rounded(w * x, h * 0.82, w * x + w * 0.05, h, 6, (255, 205, 40))


def bathtub(c, e):
    w, h = c.width, c.height
    front = 'Front' in e.name or 'Tun Front' in e.name
    shell = (120, 190, 235) if 'Tun' in e.name else (255, 250, 255)
    if front:
        c.rounded(0, 0, w, h, h * 0.3, shade(shell, 0.8))
        c.rounded(4, 4, w - 4, h - 8, h * 0.28, shell)
        c.rounded(w * 0.05, h * 0.1, w * 0.95, h * 0.2, 6, shade(shell, 1.3))
    else:
        c.rounded(0, 0, w, h, h * 0.3, shade(shell, 0.85))
        c.rounded(w * 0.04, h * 0.12, w * 0.96, h * 0.95, h * 0.3, shade(shell, 0.7))


def swim_ring(c, e):
    w, h = c.width, c.height
    c.ellipse(w / 2, h / 2, w / 2, h / 2, (240, 70, 80))
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        c.ellipse(w / 2 + math.cos(a) * w * 0.36, h / 2 + math.sin(a) * h * 0.36, w * 0.1, h * 0.12, WHITE)
    c.ellipse(w / 2, h / 2, w * 0.24, h * 0.22, CLEAR)


def beach_ball(c, cx, cy, r):
    c.circle(cx, cy, r, (250, 250, 250))
    for i, colour in enumerate(((240, 70, 80), (80, 140, 240), (255, 210, 50))):
        a = i * 2 * math.pi / 3
        c.ellipse(cx + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.45, r * 0.4, r * 0.4, colour)
    c.circle(cx, cy, r * 0.15, WHITE)


def ball(c, e):
    w, h = c.width, c.height
    if h < w * 0.7:   # the ripple where the ball sits in the water
        c.ellipse(w / 2, h * 0.6, w / 2, h * 0.38, (200, 235, 255, 170))
        c.ellipse(w / 2, h * 0.55, w * 0.4, h * 0.26, CLEAR)
        return
    beach_ball(c, w / 2, h / 2, min(w, h) / 2)


def duck(c, e):
    w, h = c.width, c.height
    yellow = (255, 215, 40)
    c.ellipse(w * 0.45, h * 0.68, w * 0.42, h * 0.28, yellow)
    c.circle(w * 0.7, h * 0.32, min(w, h) * 0.24, yellow)
    c.polygon([(w * 0.85, h * 0.32), (w, h * 0.38), (w * 0.85, h * 0.45)], (250, 130, 40))
    c.circle(w * 0.72, h * 0.27, 3, INK)


def drink(c, e):
    """A glass of juice with a straw and a slice of fruit."""
    w, h = c.width, c.height
    c.line(w * 0.55, h * 0.35, w * 0.75, 0, 4, (240, 80, 120))
    c.polygon([(w * 0.12, h * 0.25), (w * 0.88, h * 0.25), (w * 0.72, h), (w * 0.28, h)], (210, 240, 255))
    c.polygon([(w * 0.17, h * 0.4), (w * 0.83, h * 0.4), (w * 0.7, h * 0.95), (w * 0.3, h * 0.95)], (255, 160, 60))
    c.circle(w * 0.18, h * 0.27, w * 0.18, (140, 210, 80))
    c.circle(w * 0.18, h * 0.27, w * 0.12, (220, 245, 160))


def pool_prop(c, e):
    """The small things around the pool, one kind for each number."""
    w, h = c.width, c.height
    kind = numbers(e.name)[0] % 6
    colour = variant(e.name)
    if kind == 0:    # a starfish
        c.star(w / 2, h / 2, min(w, h) * 0.48, min(w, h) * 0.2, 5, (255, 140, 80))
    elif kind == 1:  # a flip-flop pair
        for x in (0.3, 0.7):
            c.ellipse(w * x, h / 2, w * 0.18, h * 0.42, colour)
            c.line(w * x, h * 0.3, w * x - w * 0.12, h * 0.55, 3, WHITE)
    elif kind == 2:  # a bucket
        c.polygon([(w * 0.15, h * 0.3), (w * 0.85, h * 0.3), (w * 0.75, h), (w * 0.25, h)], colour)
        c.ellipse(w / 2, h * 0.3, w * 0.35, h * 0.08, shade(colour, 0.7))
    elif kind == 3:  # a shell
        c.polygon([(w * 0.5, h), (w * 0.05, h * 0.35), (w * 0.5, h * 0.05), (w * 0.95, h * 0.35)], (255, 200, 190))
        for dx in (-0.2, 0, 0.2):
            c.line(w * 0.5, h * 0.95, w * (0.5 + dx), h * 0.15, 2, (220, 150, 150))
    elif kind == 4:  # a potted plant
        c.polygon([(w * 0.25, h * 0.6), (w * 0.75, h * 0.6), (w * 0.65, h), (w * 0.35, h)], (200, 110, 70))
        c.ellipse(w / 2, h * 0.35, w * 0.4, h * 0.3, (80, 170, 70))
    else:            # sunglasses
        for x in (0.3, 0.7):
            c.ellipse(w * x, h / 2, w * 0.2, h * 0.2, INK)
        c.line(w * 0.4, h * 0.45, w * 0.6, h * 0.45, 3, INK)


def pointing_hand(c, e):
    """The hint hand: a white glove pointing its finger up."""
    w, h = c.width, c.height
    glove, edge = (255, 255, 255), (120, 120, 140)
    for colour, grow in ((edge, 2), (glove, 0)):
        c.rounded(w * 0.4 - grow, 0 - grow, w * 0.6 + grow, h * 0.6, w * 0.1 + grow, colour)
        c.rounded(w * 0.2 - grow, h * 0.4 - grow, w * 0.85 + grow, h * 0.95 + grow, w * 0.2 + grow, colour)
    for i in range(3):
        c.rect(w * (0.6 + i * 0.08), h * 0.48, w * (0.6 + i * 0.08) + 2, h * 0.65, edge)


def app_icon(c, e):
    w, h = c.width, c.height
    c.rounded(0, 0, w, h, min(w, h) * 0.2, (255, 150, 200))
    gold = (255, 205, 40)
    c.polygon([(w * 0.2, h * 0.7), (w * 0.2, h * 0.3), (w * 0.35, h * 0.5), (w * 0.5, h * 0.25), (w * 0.65, h * 0.5),
               (w * 0.8, h * 0.3), (w * 0.8, h * 0.7)], gold)


def small_flower(c, e):
    w, h = c.width, c.height
    colour = {1: (90, 150, 255), 2: (255, 150, 60), 3: (255, 120, 180)}.get(last_number(e.name), variant(e.name))
    if 'Panel' in e.name:
        _round_button(c, (255, 250, 240))
    else:
        c.ellipse(w / 2, h * 0.7, w * 0.45, h * 0.25, (90, 170, 80))
    flower(c, w / 2, h * 0.48, min(w, h) * 0.42, colour)


def balloon(c, e):
    w, h = c.width, c.height
    colour = variant(e.name)
    c.ellipse(w / 2, h * 0.42, w * 0.45, h * 0.4, shade(colour, 0.8))
    c.ellipse(w / 2, h * 0.41, w * 0.42, h * 0.37, colour)
    c.ellipse(w * 0.36, h * 0.26, w * 0.09, h * 0.08, shade(colour, 1.5))
    c.polygon([(w / 2, h * 0.8), (w * 0.42, h * 0.9), (w * 0.58, h * 0.9)], shade(colour, 0.8))


def blast(c, e):
    w, h = c.width, c.height
    colour = variant(e.name)
    c.star(w / 2, h / 2, min(w, h) * 0.48, min(w, h) * 0.22, 10, colour)
    c.star(w / 2, h / 2, min(w, h) * 0.3, min(w, h) * 0.14, 10, shade(colour, 1.5))


def rope(c, e):
    w, h = c.width, c.height
    for y in range(0, h, 20):
        c.line(w / 2 + (3 if y % 40 else -3), y, w / 2 + (-3 if y % 40 else 3), y + 20, 2, (110, 100, 100))


def party_button(c, e):
    """The dance party's four buttons: drinks, a bugle, balloons and a radio."""
    w, h = c.width, c.height
    n = last_number(e.name)
    if n == 1:
        for x, tilt in ((0.35, -1), (0.65, 1)):
            c.polygon([(w * (x - 0.14) + tilt * 6, h * 0.1), (w * (x + 0.14) + tilt * 6, h * 0.1), (w * (x + 0.1), h * 0.9),
                       (w * (x - 0.1), h * 0.9)], (210, 240, 255))
            c.polygon([(w * (x - 0.12) + tilt * 5, h * 0.35), (w * (x + 0.12) + tilt * 5, h * 0.35), (w * (x + 0.09), h * 0.86),
                       (w * (x - 0.09), h * 0.86)], (255, 120, 150))
    elif n == 2:
        gold = (245, 190, 40)
        c.line(w * 0.1, h * 0.6, w * 0.65, h * 0.5, h * 0.1, gold)
        c.polygon([(w * 0.6, h * 0.45), (w * 0.98, h * 0.15), (w * 0.98, h * 0.9), (w * 0.6, h * 0.58)], gold)
        c.rounded(w * 0.3, h * 0.62, w * 0.5, h * 0.8, 4, shade(gold, 0.7))
    elif n == 3:
        for x, y, colour in ((0.3, 0.3, (255, 150, 60)), (0.55, 0.22, (255, 120, 180)), (0.75, 0.35, (180, 140, 240))):
            c.line(w * x, h * (y + 0.25), w * 0.52, h, 2, (110, 100, 100))
            c.ellipse(w * x, h * y, w * 0.2, h * 0.2, colour)
    else:
        c.rounded(w * 0.05, h * 0.25, w * 0.95, h * 0.95, 16, (90, 80, 160))
        c.line(w * 0.2, h * 0.25, w * 0.5, h * 0.05, 4, (180, 180, 190))
        for x in (0.27, 0.73):
            c.circle(w * x, h * 0.62, h * 0.22, INK)
            c.circle(w * x, h * 0.62, h * 0.12, (180, 180, 190))
        c.rounded(w * 0.42, h * 0.38, w * 0.58, h * 0.5, 3, (255, 205, 40))


def garland(c, e):
    """A hanging string of light bulbs, a colour set for each number."""
    w, h = c.width, c.height
    n = last_number(e.name)
    string = [(x, h * 0.15 + math.sin(x / w * math.pi) * h * 0.35) for x in range(0, w + 10, 10)]
    for (x0, y0), (x1, y1) in zip(string, string[1:]):
        c.line(x0, y0, x1, y1, 2, (90, 80, 80))
    count = 9
    for i in range(count):
        x = w * (i + 0.5) / count
        y = h * 0.15 + math.sin(x / w * math.pi) * h * 0.35
        colour = PALETTE[((i + n) % 3 + (n - 1) * 2) % len(PALETTE)]
        if n == 2:
            c.star(x, y + 14, 13, 6, 5, colour)
        elif n == 3:
            c.polygon([(x - 12, y), (x + 12, y), (x, y + 30)], colour)
        else:
            c.ellipse(x, y + 14, 9, 13, colour)


def table_decoration(c, e):
    """Table decorations: a vase of flowers, candles or a bowl of bubbles."""
    w, h = c.width, c.height
    n = last_number(e.name)
    c.rounded(0, h * 0.75, w, h, 8, (230, 190, 140))
    if n == 1:
        c.rounded(w * 0.42, h * 0.4, w * 0.58, h * 0.76, 8, (120, 180, 240))
        for i in range(5):
            flower(c, w * (0.3 + i * 0.1), h * (0.25 + (i % 2) * 0.1), 16, PALETTE[i % len(PALETTE)])
    elif n == 2:
        for i in range(5):
            x = w * (0.2 + i * 0.15)
            c.rounded(x - 8, h * 0.35, x + 8, h * 0.76, 3, (255, 245, 230))
            c.ellipse(x, h * 0.25, 6, 10, (255, 170, 40))
    else:
        c.ellipse(w / 2, h * 0.6, w * 0.3, h * 0.18, (255, 140, 180))
        for i in range(6):
            c.circle(w * (0.3 + i * 0.08), h * (0.35 + (i % 2) * 0.1), 12, (220, 240, 255))


def food(c, e):
    """The tea party's food: a plate for each food, and its pieces."""
    w, h = c.width, c.height
    nums = numbers(e.name)
    food_no = nums[1] if len(nums) > 1 else 1
    piece = nums[2] if len(nums) > 2 else 0
    if not piece:
        c.ellipse(w / 2, h * 0.72, w * 0.5, h * 0.27, (200, 200, 215))
        c.ellipse(w / 2, h * 0.7, w * 0.42, h * 0.2, WHITE)
        for i in range(3):
            _food_piece(c, food_no, i + 1, w * (0.28 + i * 0.22), h * 0.5, min(w * 0.16, h * 0.36))
        return
    _food_piece(c, food_no, piece, w / 2, h / 2, min(w, h) * 0.45)


def _food_piece(c, food_no, piece, cx, cy, r):
    if food_no == 1:    # cake slices
        cream = PALETTE[(piece - 1) % 3]
        c.polygon([(cx - r, cy + r * 0.7), (cx + r, cy + r * 0.7), (cx + r * 0.6, cy - r * 0.5), (cx - r * 0.6, cy - r * 0.5)],
                  (240, 200, 140))
        c.rect(cx - r * 0.75, cy - r * 0.1, cx + r * 0.75, cy + r * 0.1, cream)
        c.rounded(cx - r * 0.6, cy - r * 0.7, cx + r * 0.6, cy - r * 0.4, r * 0.15, cream)
        c.circle(cx, cy - r * 0.8, r * 0.18, (230, 40, 60))
    elif food_no == 2:  # fruit: an apple, an orange, grapes
        if piece % 3 == 1:
            c.circle(cx, cy, r * 0.8, (230, 50, 60))
            leaf(c, cx, cy - r * 0.7, cx + r * 0.5, cy - r, r * 0.3, (80, 170, 60))
        elif piece % 3 == 2:
            c.circle(cx, cy, r * 0.8, (255, 150, 30))
            c.circle(cx - r * 0.25, cy - r * 0.25, r * 0.15, (255, 200, 120))
        else:
            for dx, dy in ((-0.35, -0.3), (0.35, -0.3), (0, 0.05), (-0.35, 0.4), (0.35, 0.4), (0, 0.75)):
                c.circle(cx + dx * r, cy + dy * r - r * 0.2, r * 0.3, (150, 80, 190))
    else:               # juice
        juice = (255, 150, 40) if piece % 2 else (255, 100, 150)
        c.polygon([(cx - r * 0.6, cy - r), (cx + r * 0.6, cy - r), (cx + r * 0.45, cy + r), (cx - r * 0.45, cy + r)],
                  (210, 240, 255))
        c.polygon([(cx - r * 0.5, cy - r * 0.5), (cx + r * 0.5, cy - r * 0.5), (cx + r * 0.4, cy + r * 0.9),
                   (cx - r * 0.4, cy + r * 0.9)], juice)
        c.line(cx + r * 0.2, cy - r * 0.5, cx + r * 0.5, cy - r * 1.2, max(2, r * 0.1), (240, 80, 120))


def decoration_button(c, e):
    """The decoration panel's buttons: lights on line 1, table decorations on 2, food on 3."""
    w, h = c.width, c.height
    line, k = numbers(e.name)[1], numbers(e.name)[2]
    button_base(c, (255, 245, 250))
    inner = Canvas(w - 12, h - 12)
    kind = {1: garland, 2: table_decoration}.get(line)
    if kind:
        kind(inner, _Named('used%d.png' % k))
    else:
        _food_piece(inner, k, 1, inner.width / 2, inner.height / 2, inner.height * 0.42)
    paste(c, inner, 6, 6)


class _Named:
    def __init__(self, name, alpha=255):
        self.name, self.alpha = name, alpha


def paste(c, inner, x, y):
    """Copies the visible pixels of a smaller canvas into `c` at (x, y)."""
    for row in range(inner.height):
        for col in range(inner.width):
            o = (row * inner.width + col) * 4
            if inner.pixels[o + 3]:
                t = ((y + row) * c.width + x + col) * 4
                c.pixels[t:t + 4] = inner.pixels[o:o + 4]


def mini_princess(c, e):
    """The pool's swimming frames and floating pictures: the whole girl, small."""
    w, h = c.width, c.height
    frame = last_number(e.name) if 'swimming' in e.name else 0
    water_y = h * 0.55
    head_x, head_y, r = w * 0.5, h * 0.36, min(w, h) * 0.2
    if 'tube' in e.name:
        swim_ring_at(c, w / 2, water_y + 8, w * 0.36, h * 0.16)
    stroke = math.sin(frame * 1.3)
    for side in (-1, 1):
        lift = stroke * side
        c.line(head_x + side * r * 0.8, head_y + r * 1.1, head_x + side * r * 2.6, water_y - r * (0.4 + lift), 10,
               characters.SKIN)
    c.ellipse(head_x, head_y + r * 1.3, r * 0.9, r * 0.6, characters.SWIMSUIT)
    c.circle(head_x, head_y, r * 1.12, characters.GIRL.hair)
    c.circle(head_x, head_y + r * 0.1, r, characters.SKIN)
    c.clip = (0, 0, w, head_y - r * 0.15)
    c.circle(head_x, head_y, r * 1.12, characters.GIRL.hair)
    c.clip = None
    for dx in (-0.38, 0.38):
        c.circle(head_x + dx * r, head_y + r * 0.1, r * 0.14, INK)
    c.ellipse(head_x, head_y + r * 0.5, r * 0.22, r * 0.1, characters.LIP)
    c.polygon([(head_x - r * 0.4, head_y - r * 1.0), (head_x - r * 0.2, head_y - r * 1.45), (head_x, head_y - r * 1.1),
               (head_x + r * 0.2, head_y - r * 1.45), (head_x + r * 0.4, head_y - r * 1.0)], (255, 205, 40))
    if 'ball' in e.name:
        beach_ball(c, w * 0.82, water_y - r * 0.4, r * 0.9)
    c.rect(0, water_y, w, h, (80, 170, 240, 150))
    for x in range(int(w * 0.1 + frame * 9) % 40, w, 40):
        c.ellipse(x, water_y, 12, 3, (230, 248, 255, 200))


def swim_ring_at(c, cx, cy, rx, ry):
    c.ellipse(cx, cy, rx, ry, (240, 70, 80))
    c.ellipse(cx, cy, rx * 0.55, ry * 0.5, CLEAR)


def block(c, e):
    """Anything no rule knows: a soft rounded tile in a colour of its own."""
    colour = variant(e.name)
    c.rounded(0, 0, c.width, c.height, min(c.width, c.height) * 0.2, (*colour, e.alpha))


# The rules, tried in order; the first pattern that matches the name draws it.
RULES = [
    (r'^main_bg0\d\.png$', garden),
    (r'^Phase3_bg0\d\.png$', party),
    (r'^bg-down0\d_02\.png$', pool_bg),
    (r'^bath_bg-ipad\.png$', bathroom),
    (r'^le_bg\.png$', frame_overlay),
    (r'^bg-up_02\.png$', top_light),
    (r'^bg-up1_02\.png$', pool_edge),
    (r'sun\.png$', sun),
    (r'cloud01\.png$', cloud),
    (r'^(water(_\d+)?|water-fill|water-tap-ani|tap-water-down|bathtub-water-.*|bathWater_back_2'
     r'|water_side_ani_\d)\.png$', water),
    (r'^water-down-ani\.png$', splash),
    (r'^body-water\.png$', drips),
    (r'^Bath_bubble_part\.png$', one_bubble),
    (r'^bath-Panel_Bubble_', bubble_button),
    (r'bubble', bubbles),
    (r'^P4_DL_ani', lights_beams),
    (r'^play\.png$', play_button),
    (r'^sound(-on|-off)?\.png$', sound_button),
    (r'^setting\.png$', settings_button),
    (r'^share\.png$', share_button),
    (r'^menu\.png$', menu_button),
    (r'^back_new\.png$', back_button),
    (r'^More_Apps\.png$', more_apps),
    (r'^title\.png$', title_banner),
    (r'^level-\d\.png$', level_card),
    (r'sampoo-cap', bottle_cap),
    (r'sampoo-ani', shampoo_stream),
    (r'sampoo_0\d', bottle),
    (r'soap0\d', soap),
    (r'(?i)towel\.png$', towel),
    (r'^bathview_Shower\.png$', shower_head),
    (r'^sower\.png$', hand_shower),
    (r'mask-brush', brush),
    (r'MaskPhase3_button', mask_jar),
    (r'(^|_)tap-o(n|ff)\.png$', tap),
    (r'^clock\.png$', clock),
    (r'^clockMinuteHand\.png$', clock_hand),
    (r'^progressbar', progress),
    (r'(_self|shelf|_panel)\.png$', panel),
    (r'^bath\.png$', garden_tub),
    (r'(bathview_Tub|Water Tun Front)', bathtub),
    (r'^bath-tub_02\.png$', swim_ring),
    (r'ball(-down)?_02\.png$', ball),
    (r'^duck', duck),
    (r'^on-(table_02|use)\.png$', drink),
    (r'_on_down_o2\.png$', pool_prop),
    (r'^Hand_(Tab|Indication)\.png$', pointing_hand),
    (r'^Icon(@2x)?\.png$', app_icon),
    (r'(?i)flower0\d\.png$', small_flower),
    (r'^P4_(orange|pink|lovender)\.png$', balloon),
    (r'-blast\.png$', blast),
    (r'balloon-rope', rope),
    (r'^P4_button0\d\.png$', party_button),
    (r'^usedTopDecoLight\d\.png$', garland),
    (r'^usedBottomDeco\d\.png$', table_decoration),
    (r'^phase3_foodNw_', food),
    (r'^decorationPhase3_Line\dbutton', decoration_button),
    (r'^(swimming0\d|body_(ball|tube)_02)\.png$', mini_princess),
    (r'^umbrella', umbrella),
    (r'^chair_on_down', deck_chair),
    (r'^[LR]-chair\.png$', garden_chair),
    (r'^image_grass', grass),
    (r'^image_flower', bush),
    (r'^M_obj', flower_bed),
    (r'^top_', hanging),
    (r'^[LR]0\d_02\.png$', palm),
    (r'^R_obj0[12]\.png$', tall_flower),
    (r'^(L|R)_obj', bush),
]


def draw(canvas, entry):
    """Paints the picture of `entry` onto `canvas`; returns the rule's name."""
    name = entry.name
    for special in (characters.draw_piece, characters.draw_body, characters.draw_arm, characters.draw_pool_arms,
                    characters.draw_lips):
        done = special(canvas, name, entry.alpha) if special is characters.draw_piece else special(canvas, name)
        if done:
            return special.__name__
    for pattern, rule in RULES:
        if re.search(pattern, name):
            rule(canvas, entry)
            return rule.__name__
    block(canvas, entry)
    return 'block'
