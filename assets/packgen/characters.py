"""The princess and the boy, drawn as the screens assemble them.

A character is never one picture: the screens put the face, eye whites,
eyeballs, eyelids, lips, hair, body and hands at positions of their own. So that
the pieces meet (the face's eye holes over the eye whites, the hair's fringe
above the eyes), every piece is drawn in design units and then moved into its
own picture by the place the screens give it. A head is an oval; the rest of
the features follow from its eyes and lips.
"""

import math
import re
from dataclasses import dataclass

from .raster import CLEAR, shade

SKIN = (255, 214, 186)
SKIN_EDGE = (214, 150, 120)
CHEEK = (255, 160, 170)
LASH = (70, 40, 40)
LIP = (226, 70, 100)
MOUTH = (120, 30, 50)


@dataclass(frozen=True)
class Head:
    cx: float
    cy: float
    rx: float
    ry: float
    eyes: tuple          # ((x, y), (x, y)) in design units
    eye_radii: tuple     # (rx, ry) of an eye white
    lips: tuple
    hair: tuple          # RGB
    iris: tuple          # RGB
    long_hair: bool = True
    neck: float = 18     # half width of the neck
    shoulder_drop: float = 0  # shoulders this far below the chin (else a fifth of the head)
    hair_neck: float = 0  # how far below the chin the hair picture draws the neck (where the body starts lower)

    @property
    def chin(self):
        return self.cy - self.ry

    @property
    def crown(self):
        return self.cy + self.ry

    @property
    def fringe(self):
        """Where the fringe ends, just above the eyes."""
        return max(y for _, y in self.eyes) + self.eye_radii[1] + 6


GIRL = Head(623, 412, 64, 78, ((601, 423), (645, 421)), (17, 13), (622, 382), (250, 200, 70), (70, 120, 210))
BATH_GIRL = Head(423, 562, 62, 86, ((400, 575), (447, 572)), (17, 13), (424, 534), (250, 200, 70), (70, 120, 210),
                 hair_neck=60, shoulder_drop=50)
POOL_GIRL = Head(718, 702, 44, 54, ((703, 711), (733, 709)), (12, 10), (718, 684), (250, 200, 70), (70, 120, 210), neck=13)
BOY = Head(422, 450, 58, 68, ((398, 454), (446, 452)), (16, 12), (422, 409), (120, 70, 40), (110, 70, 40), long_hair=False)


@dataclass(frozen=True)
class Place:
    """Where a screen puts a picture: a point in design units and the anchor."""
    x: float
    y: float
    ax: float = 0.5
    ay: float = 0.5
    sx: float = 1.0
    sy: float = 1.0


class Pen:
    """Draws on a canvas in design units, for a picture at a given place."""

    def __init__(self, canvas, place):
        self.c = canvas
        self.sx, self.sy = place.sx, place.sy
        self.left = place.x - place.ax * canvas.width * self.sx
        self.top = place.y + (1 - place.ay) * canvas.height * self.sy

    def pt(self, x, y):
        return (x - self.left) / self.sx, (self.top - y) / self.sy

    def ellipse(self, x, y, rx, ry, colour):
        px, py = self.pt(x, y)
        self.c.ellipse(px, py, rx / self.sx, ry / self.sy, colour)

    def rounded(self, x0, y0, x1, y1, r, colour):
        ax, ay = self.pt(x0, y1)
        bx, by = self.pt(x1, y0)
        self.c.rounded(ax, ay, bx, by, r, colour)

    def polygon(self, points, colour):
        self.c.polygon([self.pt(x, y) for x, y in points], colour)

    def line(self, x0, y0, x1, y1, width, colour):
        a, b = self.pt(x0, y0), self.pt(x1, y1)
        self.c.line(*a, *b, width / self.sx, colour)

    def clip_rows(self, y_top, y_bottom):
        """Limits drawing to design rows between y_bottom and y_top."""
        self.c.clip = (0, max(0, math.floor(self.pt(0, y_top)[1])), self.c.width,
                       min(self.c.height, math.ceil(self.pt(0, y_bottom)[1])))

    def unclip(self):
        self.c.clip = None


# Every piece of a character: the picture name, the head it belongs to, the
# place the screens give it, and what it is.
PIECES = [
    (r'^face_0f_girl_03\.png$', GIRL, Place(617, 288, 0.5, 0), 'face'),
    (r'^hair_of_girl_03\.png$', GIRL, Place(618, 286, 0.5, 0), 'hair'),
    (r'^girl_eyeback_[LR]_03\.png$', GIRL, None, 'eyewhite'),
    (r'^girl_eyeball_[LR]_03\.png$', GIRL, None, 'eyeball'),
    (r'^P1_char2_eye_ani_(\d)\.png$', GIRL, Place(623, 423), 'lids'),
    (r'^hairMaskPhase3_mask0(\d)\.png$', GIRL, Place(619, 396), 'hairmask'),
    (r'^faceMaskPhase3_mask0(\d)\.png$', GIRL, Place(623, 408), 'facemask'),
    (r'^P1_char2_face\.png$', BATH_GIRL, Place(417, 548), 'face'),
    (r'^P1_char2_hair\.png$', BATH_GIRL, Place(417, 548), 'hair'),
    (r'^P1_char1_eyeback_L\.png$', BATH_GIRL, Place(422, 573), 'eyewhites'),
    (r'^P1_char1_eyeball_[LR]\.png$', BATH_GIRL, None, 'eyeball'),
    (r'^face_0f_girl_02\.png$', POOL_GIRL, Place(714, 621, 0.5, 0), 'face'),
    (r'^hair_of_girl_02\.png$', POOL_GIRL, Place(714, 622, 0.5, 0), 'hair'),
    (r'^girl_eyeback_[LR]_02\.png$', POOL_GIRL, None, 'eyewhite'),
    (r'^girl_eyeball_[LR]_02\.png$', POOL_GIRL, None, 'eyeball'),
    (r'^YEani_(\d)\.png$', POOL_GIRL, Place(714, 694), 'lids'),
    (r'^P4B_face_of_boy\.png$', BOY, Place(408, 384, 0.5, 0), 'face'),
    (r'^P4B_boy_eyeback_[LR]_03\.png$', BOY, None, 'eyewhite'),
    (r'^P4B_boy_eyeball_[LR]_03\.png$', BOY, None, 'eyeball'),
    (r'^P4B_boy_eye_ani_(\d)_03\.png$', BOY, Place(420, 453), 'lids'),
]

MASK_COLOURS = {1: (150, 220, 120), 2: (255, 170, 200), 3: (255, 225, 130)}


def piece_for(name):
    for pattern, head, place, kind in PIECES:
        match = re.match(pattern, name)
        if match:
            number = int(match.group(1)) if match.groups() else 0
            return head, place, kind, number
    return None


def lies_on_the_face(name):
    found = piece_for(name)
    return bool(found) and found[2] == 'lids'


def draw_piece(canvas, name, alpha):
    found = piece_for(name)
    if not found:
        return False
    head, place, kind, number = found
    if kind == 'eyewhite':
        _eye_white(canvas)
    elif kind == 'eyeball':
        _eyeball(canvas, head.iris)
    else:
        pen = Pen(canvas, place)
        {'face': _face, 'hair': _hair, 'lids': _lids, 'eyewhites': _eye_whites,
         'hairmask': _hair_mask, 'facemask': _face_mask}[kind](pen, head, number, alpha)
    return True


def _eye_white(c):
    w, h = c.width, c.height
    c.ellipse(w / 2, h / 2, w / 2, h / 2, (150, 150, 170))
    c.ellipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, (255, 255, 255))


def _eye_whites(pen, head, _number, _alpha):
    rx, ry = head.eye_radii
    for x, y in head.eyes:
        pen.ellipse(x, y, rx + 1, ry + 1, (150, 150, 170))
        pen.ellipse(x, y, rx, ry, (255, 255, 255))


def _eyeball(c, iris):
    w, h = c.width, c.height
    r = min(w, h) / 2
    c.circle(w / 2, h / 2, r, shade(iris, 0.6))
    c.circle(w / 2, h / 2, r - 1.5, iris)
    c.circle(w / 2, h / 2, r * 0.5, (25, 20, 30))
    c.circle(w / 2 - r * 0.35, h / 2 - r * 0.35, max(1.5, r * 0.25), (255, 255, 255))


def _face(pen, head, _number, _alpha):
    # The neck and the ears first, then the oval with its eye holes.
    pen.rounded(head.cx - head.neck, head.chin - 60, head.cx + head.neck, head.chin + 20, 6, SKIN)
    for side in (-1, 1):
        pen.ellipse(head.cx + side * head.rx, head.cy + 2, head.rx * 0.16, head.ry * 0.16, SKIN_EDGE)
        pen.ellipse(head.cx + side * head.rx, head.cy + 2, head.rx * 0.12, head.ry * 0.12, SKIN)
    pen.ellipse(head.cx, head.cy, head.rx + 2, head.ry + 2, SKIN_EDGE)
    pen.ellipse(head.cx, head.cy, head.rx, head.ry, SKIN)
    rx, ry = head.eye_radii
    for x, y in head.eyes:
        pen.ellipse(x, y - ry * 0.3, rx * 0.9, ry * 0.25 + 2, shade(SKIN, 0.93))   # the brow shadow
        pen.ellipse(x + (x - head.cx) * 0.35, y - ry * 2.0, rx * 0.6, ry * 0.45, CHEEK)
        pen.ellipse(x, y, rx - 1, ry - 1, CLEAR)
    nose_y = (head.eyes[0][1] + head.lips[1]) / 2 - 2
    pen.ellipse(head.lips[0], nose_y, head.rx * 0.06 + 1, head.ry * 0.04 + 1, SKIN_EDGE)
    if not head.long_hair:
        _short_hair(pen, head)


def _short_hair(pen, head):
    """The boy's hair is part of his face picture: a cap and a side parting."""
    colour = head.hair
    pen.clip_rows(head.crown + 20, head.fringe)
    pen.ellipse(head.cx, head.cy + 6, head.rx + 6, head.ry + 4, shade(colour, 0.7))
    pen.ellipse(head.cx, head.cy + 6, head.rx + 3, head.ry + 1, colour)
    pen.unclip()
    for i in range(5):
        x = head.cx - head.rx * 0.8 + i * head.rx * 0.4
        pen.ellipse(x, head.fringe + 2, head.rx * 0.24, 8, colour)


def _hair(pen, head, _number, alpha):
    colour, dark = head.hair, shade(head.hair, 0.72)
    rx, ry = head.rx, head.ry
    if head.hair_neck:
        pen.rounded(head.cx - head.neck, head.chin - head.hair_neck, head.cx + head.neck, head.chin + 10, 6, SKIN)
    # Long locks down both sides of the face.
    for side in (-1, 1):
        x_out = head.cx + side * (rx + 16)
        x_in = head.cx + side * (rx - 12)
        top, bottom = head.cy + ry * 0.4, head.chin - ry * 0.35
        pen.polygon([(x_in, top), (x_out, top), (x_out + side * 6, bottom + 10),
                     (x_in + side * 4, bottom)], dark)
        pen.ellipse((x_in + x_out) / 2 + side * 4, bottom + 8, abs(x_out - x_in) / 2 + 3, 14, dark)
        pen.polygon([(x_in + side * 2, top), (x_out - side * 3, top), (x_out + side * 2, bottom + 8),
                     (x_in + side * 6, bottom + 2)], colour)
    # The cap over the crown, ending in a scalloped fringe above the eyes.
    pen.clip_rows(head.crown + 40, head.fringe + 4)
    pen.ellipse(head.cx, head.cy + 4, rx + 18, ry + 16, dark)
    pen.ellipse(head.cx, head.cy + 4, rx + 15, ry + 13, colour)
    pen.unclip()
    for i in range(6):
        x = head.cx - rx * 0.85 + i * rx * 0.34
        pen.ellipse(x, head.fringe + 4, rx * 0.2, 9, colour)
    pen.ellipse(head.cx - rx * 0.3, head.cy + ry * 0.75, rx * 0.35, ry * 0.08, (255, 240, 170))  # a shine
    # The tiara.
    gold, gem = (255, 205, 40), (230, 60, 140)
    top = head.crown + 10
    w = rx * 0.55
    pen.polygon([(head.cx - w, top), (head.cx - w * 0.8, top + w * 0.55), (head.cx - w * 0.4, top + w * 0.25),
                 (head.cx, top + w * 0.75), (head.cx + w * 0.4, top + w * 0.25), (head.cx + w * 0.8, top + w * 0.55),
                 (head.cx + w, top)], gold)
    pen.ellipse(head.cx, top + w * 0.25, w * 0.16, w * 0.16, gem)


def _lids(pen, head, frame, _alpha):
    """Frame 1 shows the open eyes (only the lashes), 4 the closed ones."""
    closed = {1: 0.0, 2: 0.4, 3: 0.75}.get(frame, 1.0)
    rx, ry = head.eye_radii
    for x, y in head.eyes:
        top = y + ry + 1
        outer = 1 if x > head.cx else -1
        if not closed:
            # The upper lash line of an open eye: a dark arc over the white.
            pen.clip_rows(top + 3, y + ry * 0.35)
            pen.ellipse(x, y, rx + 2.5, ry + 2.5, LASH)
            pen.ellipse(x, y - 1, rx, ry, CLEAR)
            pen.unclip()
            edge = y + ry * 0.6
        else:
            edge = top - closed * (2 * ry + 2) if closed < 1 else y - ry * 0.3
            pen.clip_rows(top + 1, edge if closed < 1 else y - ry - 2)
            pen.ellipse(x, y, rx + 1.5, ry + 1.5, SKIN)
            pen.unclip()
            pen.clip_rows(edge + 1.5, edge - 1.5)
            pen.ellipse(x, y, rx + 2, ry + 2, LASH)
            pen.unclip()
        for i in (-1, 0, 1):
            # Three lashes at the outer corner.
            ox = x + outer * rx * 0.85
            pen.line(ox, edge + i * 2.5, ox + outer * 5, edge + 3 + i * 3, 1.6, LASH)


def _hair_mask(pen, head, number, alpha):
    colour = (*MASK_COLOURS.get(number, (200, 200, 200)), alpha)
    pen.clip_rows(head.crown + 40, head.fringe + 4)
    pen.ellipse(head.cx, head.cy + 4, head.rx + 20, head.ry + 18, colour)
    pen.unclip()
    for side in (-1, 1):
        pen.rounded(head.cx + side * (head.rx + 4) - 14, head.chin - 30, head.cx + side * (head.rx + 4) + 14,
                    head.cy + head.ry * 0.5, 12, colour)
    for i in range(7):
        x = head.cx - head.rx + i * head.rx / 3
        pen.ellipse(x, head.crown - 10 - (i % 2) * 16, 7, 6, (255, 255, 255, alpha))


def _face_mask(pen, head, number, alpha):
    colour = (*MASK_COLOURS.get(number, (200, 200, 200)), alpha)
    pen.ellipse(head.cx, head.cy - 6, head.rx - 4, head.ry - 14, colour)
    rx, ry = head.eye_radii
    for x, y in head.eyes:
        pen.ellipse(x, y, rx + 3, ry + 3, CLEAR)
    pen.ellipse(head.lips[0], head.lips[1], 16, 9, CLEAR)
    if number == 1:   # cucumber slices over the cheeks
        for x, y in head.eyes:
            pen.ellipse(x, y - 30, 11, 9, (90, 170, 70, 230))
            pen.ellipse(x, y - 30, 8, 6, (200, 240, 170, 230))


# Bodies and arms ------------------------------------------------------------

DRESS = (236, 104, 170)
BATH_WRAP = (120, 200, 235)
SHIRT = (70, 130, 220)
SWIMSUIT = (255, 120, 90)

BODIES = {
    'girl_body.png': (GIRL, Place(603, 265), 'dress'),
    'bath_body01.png': (BATH_GIRL, Place(387, 268), 'wrap'),
    'P4B_body.png': (BOY, Place(370, 324), 'shirt'),
    'chair-body.png': (POOL_GIRL, Place(668, 533), 'lying'),
}


def shoulders(head):
    drop = head.shoulder_drop or head.ry * 0.22
    return (head.cx - head.rx * 0.78, head.chin - drop), (head.cx + head.rx * 0.78, head.chin - drop)


def draw_body(canvas, name):
    if name not in BODIES:
        return False
    head, place, kind = BODIES[name]
    pen = Pen(canvas, place)
    (lx, sy), (rx_, _) = shoulders(head)
    cx, chin = head.cx, head.chin
    pen.rounded(cx - head.neck, sy - 10, cx + head.neck, chin + 14, 6, SKIN)
    if kind == 'lying':
        _lying(pen, head)
        return True
    cloth = {'dress': DRESS, 'wrap': BATH_WRAP, 'shirt': SHIRT}[kind]
    edge = shade(cloth, 0.7)
    waist = sy - head.ry * 1.0
    hem = sy - head.ry * 2.6
    half = head.rx * 0.78
    if kind == 'wrap':
        pen.rounded(lx - 14, waist - 20, rx_ + 14, sy + 8, 18, SKIN)   # bare shoulders over the water
        top = sy - head.ry * 0.35
        pen.polygon([(lx - 4, top), (rx_ + 4, top), (rx_ + 14, hem), (lx - 14, hem)], edge)
        pen.polygon([(lx, top - 3), (rx_, top - 3), (rx_ + 10, hem), (lx - 10, hem)], cloth)
        return True
    # Shoulders, bodice (or shirt) and skirt (or trousers).
    pen.polygon([(lx - 3, sy + 3), (rx_ + 3, sy + 3), (cx + half * 0.72, waist), (cx - half * 0.72, waist)], edge)
    pen.polygon([(lx, sy), (rx_, sy), (cx + half * 0.68, waist + 2), (cx - half * 0.68, waist + 2)], cloth)
    pen.ellipse(cx, sy - 2, head.neck + 6, 10, SKIN)                      # the neckline
    if kind == 'dress':
        pen.polygon([(cx - half * 0.7, waist + 4), (cx + half * 0.7, waist + 4), (cx + half * 1.9, hem),
                     (cx - half * 1.9, hem)], cloth)
        for i in range(-2, 3):
            pen.line(cx + i * half * 0.3, waist - 6, cx + i * half * 0.75, hem + 6, 3, edge)
        pen.rounded(cx - half * 0.72, waist - 4, cx + half * 0.72, waist + 6, 4, (255, 205, 40))
        for side in (-1, 1):   # puffed sleeves
            pen.ellipse(cx + side * half * 1.05, sy - 6, 16, 14, shade(cloth, 1.25))
    else:
        pen.polygon([(cx - 12, sy + 2), (cx + 12, sy + 2), (cx, sy - 20)], (255, 255, 255))   # the collar
        for i in range(3):
            pen.ellipse(cx, sy - 30 - i * 22, 3, 3, (255, 255, 255))
        pen.rounded(cx - half * 0.72, hem, cx - 4, waist + 2, 6, (60, 60, 90))
        pen.rounded(cx + 4, hem, cx + half * 0.72, waist + 2, 6, (60, 60, 90))
        for side in (-1, 1):
            pen.ellipse(cx + side * half * 1.0, sy - 8, 15, 13, cloth)
    return True


def _lying(pen, head):
    """The pool's princess leans back on the deck chair, legs towards the lower left."""
    cx, chin = head.cx, head.chin
    hip = (cx - 70, chin - 120)
    for dx in (-8, 8):
        pen.line(hip[0] + dx, hip[1], hip[0] - 90 + dx, hip[1] - 70, 22, SKIN_EDGE)
        pen.line(hip[0] + dx, hip[1], hip[0] - 90 + dx, hip[1] - 70, 18, SKIN)
    pen.polygon([(cx - 36, chin - 12), (cx + 36, chin - 12), (hip[0] + 30, hip[1] - 20), (hip[0] - 28, hip[1] + 4)],
                SWIMSUIT)
    pen.ellipse(cx, chin - 14, head.neck + 4, 8, SKIN)


# Each arm picture: the head it belongs to, its place, which shoulder, where
# the hand is (relative to that shoulder), how far the elbow bends out, and
# what the hand holds.
GIRL_HAND = Place(616, 283)
BOY_HAND = Place(370, 324)
ARMS = [
    (r'^girl_L-hand01\.png$', GIRL, GIRL_HAND, 'left', (14, -92), 6, None),
    (r'^girl_R-hand01\.png$', GIRL, GIRL_HAND, 'right', (-10, -92), -6, None),
    (r'^girl_R-hand08-01\.png$', GIRL, GIRL_HAND, 'right', (-8, 28), -34, None),
    (r'^girl_R-hand08-02\.png$', GIRL, GIRL_HAND, 'right', (14, 38), -26, None),
    (r'^girl_R-hand08-03\.png$', GIRL, GIRL_HAND, 'right', (-22, 22), -40, None),
    (r'^P4G_R-hand01\.png$', GIRL, GIRL_HAND, 'right', (-10, -92), -6, None),
    (r'^P4G_R-hand02\.png$', GIRL, GIRL_HAND, 'right', (30, -40), -20, 'cup'),
    (r'^P4G_R-hand03-01\.png$', GIRL, GIRL_HAND, 'right', (36, 10), -30, 'cup'),
    (r'^P4G_R-hand03-02\.png$', GIRL, GIRL_HAND, 'right', (40, 34), -34, 'cup'),
    (r'^P4G_R-hand04\.png$', GIRL, GIRL_HAND, 'right', (30, -30), -20, 'bugle'),
    (r'^P4G_R-hand05\.png$', GIRL, GIRL_HAND, 'right', (36, 20), -30, 'bugle'),
    (r'^P4G_R-hand06\.png$', GIRL, GIRL_HAND, 'right', (40, 36), -34, 'bugle'),
    (r'^P4G_R-hand07-01\.png$', GIRL, GIRL_HAND, 'right', (-30, 0), -30, 'string'),
    (r'^P4G_R-hand07-02\.png$', GIRL, GIRL_HAND, 'right', (-20, 30), -36, 'string'),
    (r'^P4G_R-hand07-03\.png$', GIRL, GIRL_HAND, 'right', (-36, 44), -40, 'string'),
    (r'^P4G_R-hand08-01\.png$', GIRL, GIRL_HAND, 'right', (-50, -20), -20, None),
    (r'^P4G_R-hand08-02\.png$', GIRL, GIRL_HAND, 'right', (-20, 46), -40, None),
    (r'^P4G_R-hand08-03\.png$', GIRL, GIRL_HAND, 'right', (20, 40), -30, None),
    (r'^P4B_R-hand-01\.png$', BOY, BOY_HAND, 'right', (-10, -100), -6, None),
    (r'^P4B_R-hand02-01\.png$', BOY, BOY_HAND, 'right', (30, -30), -24, 'cup'),
    (r'^P4B_R-hand02-02\.png$', BOY, BOY_HAND, 'right', (40, 30), -34, 'cup'),
    (r'^P4B_R-hand03\.png$', BOY, BOY_HAND, 'right', (30, -30), -24, 'bugle'),
    (r'^P4B_R-hand04-01\.png$', BOY, BOY_HAND, 'right', (38, 22), -30, 'bugle'),
    (r'^P4B_R-hand04-02\.png$', BOY, BOY_HAND, 'right', (40, 34), -34, 'bugle'),
    (r'^P4B_R-hand05-01\.png$', BOY, BOY_HAND, 'right', (-30, 10), -30, 'string'),
    (r'^P4B_R-hand05-02\.png$', BOY, BOY_HAND, 'right', (-20, 40), -40, 'string'),
    (r'^P4B_R-hand06-01\.png$', BOY, BOY_HAND, 'right', (-56, -24), -20, None),
    (r'^P4B_R-hand06-02\.png$', BOY, BOY_HAND, 'right', (-24, 40), -40, None),
    (r'^P4B_R-hand06-03\.png$', BOY, BOY_HAND, 'right', (24, 36), -30, None),
]


def draw_arm(canvas, name):
    for pattern, head, place, side, hand, bend, prop in ARMS:
        if re.match(pattern, name):
            pen = Pen(canvas, place)
            left, right = shoulders(head)
            start = left if side == 'right' else right
            _arm(pen, start, (start[0] + hand[0], start[1] + hand[1]), bend, prop,
                 SHIRT if head is BOY else DRESS)
            return True
    return False


def _arm(pen, start, end, bend, prop, sleeve):
    mid = ((start[0] + end[0]) / 2 + bend, (start[1] + end[1]) / 2)
    for width, colour in ((17, SKIN_EDGE), (13, SKIN)):
        pen.line(*start, *mid, width, colour)
        pen.line(*mid, *end, width, colour)
    pen.ellipse(*start, 15, 13, shade(sleeve, 1.2))
    if prop == 'cup':
        pen.rounded(end[0] - 9, end[1] - 4, end[0] + 9, end[1] + 26, 4, (200, 235, 255))
        pen.rounded(end[0] - 7, end[1] - 2, end[0] + 7, end[1] + 14, 3, (255, 150, 60))
    elif prop == 'bugle':
        gold = (240, 190, 40)
        pen.line(end[0] - 4, end[1] + 2, end[0] + 36, end[1] + 14, 6, gold)
        pen.polygon([(end[0] + 32, end[1] + 6), (end[0] + 48, end[1] + 2), (end[0] + 44, end[1] + 30),
                     (end[0] + 32, end[1] + 20)], gold)
    elif prop == 'string':
        pen.line(end[0], end[1], end[0] - 6, end[1] + 80, 1.5, (90, 90, 90))
    pen.ellipse(end[0], end[1], 10, 10, SKIN_EDGE)
    pen.ellipse(end[0], end[1], 8.5, 8.5, SKIN)
    pen.ellipse(end[0] + 7, end[1] + 3, 4, 3, SKIN)


POOL_OVERLAY = Place(704, 618)


def draw_pool_arms(canvas, name):
    """The deck chair overlays: arms resting on her lap, then the drink rising to her mouth."""
    match = re.match(r'^chair-body0(\d)\.png$', name)
    if not match:
        return False
    frame = int(match.group(1))
    pen = Pen(canvas, POOL_OVERLAY)
    left, right = shoulders(POOL_GIRL)
    lap = (POOL_GIRL.cx - 30, POOL_GIRL.chin - 62)
    _arm(pen, right, (lap[0] + 14, lap[1]), 14, None, SWIMSUIT)
    if frame == 1:
        _arm(pen, left, lap, -10, None, SWIMSUIT)
    else:
        mouth = POOL_GIRL.lips
        hand = (mouth[0] - 10, mouth[1] - 50) if frame == 2 else (mouth[0] - 4, mouth[1] - 26)
        _arm(pen, left, hand, -22, 'cup', SWIMSUIT)
    return True


# Lips: the expression follows the name's last number (the screens switch them).
LIP_SHAPES = [
    (r'^P1_char1_lips_1\.png$', 'smile'), (r'^P1_char1_lips_3\.png$', 'bliss'),
    (r'^P1_char1_lips_4\.png$', 'cross'), (r'^P1_char1_lips_5\.png$', 'sad'),
    (r'^girl_lips_3_01\.png$', 'smile'), (r'^girl_lips_3_02\.png$', 'open'), (r'^girl_lips_3_03\.png$', 'chew'),
    (r'^girl_lips_3_04\.png$', 'sip'), (r'^girl_lips_3_05\.png$', 'bliss'),
    (r'^girl_lips_1_02\.png$', 'smile'), (r'^p3_girl_lips_3_02\.png$', 'open'), (r'^lips_drink\.png$', 'sip'),
    (r'^P4B_char1_lips_3\.png$', 'smile'),
]


def draw_lips(canvas, name):
    shape = next((s for p, s in LIP_SHAPES if re.match(p, name)), None)
    if not shape:
        return False
    c, w, h = canvas, canvas.width, canvas.height
    cx, cy = w / 2, h / 2
    if shape in ('smile', 'bliss'):
        c.clip = (0, cy - 1, w, h)
        c.ellipse(cx, cy - 1, w * 0.45, h * 0.45, LIP)
        if shape == 'smile':
            c.ellipse(cx, cy, w * 0.3, h * 0.25, MOUTH)
            c.ellipse(cx, cy - 1, w * 0.3, h * 0.1, (255, 255, 255))
        c.clip = None
        c.rounded(w * 0.05, cy - 2, w * 0.95, cy + 1, 1.5, shade(LIP, 0.75))
    elif shape == 'sad':
        c.clip = (0, 0, w, cy + 2)
        c.ellipse(cx, cy + 3, w * 0.4, h * 0.4, LIP)
        c.ellipse(cx, cy + 4, w * 0.3, h * 0.25, CLEAR)
        c.clip = None
    elif shape == 'cross':
        for i in range(4):
            x0 = w * (0.1 + i * 0.2)
            c.line(x0, cy + (2 if i % 2 else -2), x0 + w * 0.2, cy + (-2 if i % 2 else 2), 3, LIP)
    elif shape == 'open':
        c.ellipse(cx, cy, w * 0.32, h * 0.45, LIP)
        c.ellipse(cx, cy + 1, w * 0.22, h * 0.3, MOUTH)
    elif shape == 'chew':
        c.ellipse(cx, cy, w * 0.4, h * 0.22, LIP)
        c.rounded(w * 0.15, cy - 1, w * 0.85, cy + 1, 1, shade(LIP, 0.7))
    else:   # 'sip': pursed lips
        c.circle(cx, cy, min(w, h) * 0.45, LIP)
        c.circle(cx, cy, min(w, h) * 0.2, MOUTH)
    return True
