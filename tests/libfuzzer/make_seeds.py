#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into corpus/NAME.

Run it again after changing a target's input format; the files are committed.
"""
import pathlib, shutil, struct, zlib

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent / "unit" / "particles" / "fixtures"


def png(width, height, colour_type, rows, palette=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write(target, name, data):
    path = here / "corpus" / target / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data if isinstance(data, bytes) else data.encode())


write("picture", "rgba_2x2.png", png(2, 2, 6, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\0\x10\x20\x30\x40"]))
write("picture", "grey_1x1.png", png(1, 1, 0, [b"\x80"]))
write("picture", "palette_3x1.png", png(3, 1, 3, [b"\0\1\2"], palette=b"\xff\0\0\0\xff\0\0\0\xff"))
shutil.copy(fixtures / "particle_dot.png", here / "corpus" / "picture" / "particle_dot.png")

(here / "corpus" / "particle_list").mkdir(parents=True, exist_ok=True)
for name in ("gravity.plist", "radius.plist", "embedded_zlib.plist", "integers.plist"):
    shutil.copy(fixtures / name, here / "corpus" / "particle_list" / name)

write("settings", "launch.txt", "bool Ad_Gravity_Bottom true\nfloat Scale_Ratio 1\nbool isAdColonyAdAvailable false\n")
write("settings", "escaped.txt", "bool key with spaces false\nfloat back\\\\slash\\nnewline -0.25\n")
write("settings", "odd_numbers.txt", "float nan nan\nfloat inf -inf\nfloat tiny 1e-45\n")

for i, line in enumerate(["seed 42", "frame 2048 1536", "wait 1.5", "down 975 700 3", "move 10.5 -2 9",
                          "up 1 2", "cancel 512 384 0", "tap 335 269", "drag 700 384 300 384 0.2", "back",
                          "pause", "resume", "host ScaleMyView  -94 ", "host saveShareCallback", "dump",
                          "shot out.png", "# a comment", "wait 86400"]):
    write("script_line", f"line{i:02}.txt", line)

# Sessions: a byte code of commands (see SessionTarget.cpp). Each seed reaches
# a screen and then plays a few fingers there.
TAP, WAIT, BACK, PAUSE, RESUME, HOST = 4, 6, 8, 9, 10, 11
def touch(phase, finger, x, y):
    return bytes([phase, finger]) + struct.pack(">HH", int(x / 1024 * 65535), int(y / 768 * 65535))
def tap(place):
    return bytes([TAP, place])
def wait(seconds):
    return bytes([WAIT, min(255, int(seconds * 50))])
to_chooser = wait(1.5) + tap(0) + wait(5) + wait(1)
fingers = (touch(0, 1, 975, 700) + touch(0, 2, 500, 400) + touch(1, 2, 520, 420) + bytes([PAUSE]) +
           touch(2, 1, 975, 700) + bytes([RESUME]) + touch(3, 2, 520, 420) + tap(2) + wait(1.2) + tap(3) + wait(1))
write("session", "title.bin", wait(1.5) + fingers)
write("session", "chooser.bin", to_chooser + fingers)
write("session", "bath.bin", to_chooser + tap(1) + wait(2.5) + wait(1) + fingers)
write("session", "share.bin", to_chooser + tap(1) + wait(3.5) + tap(2) + wait(1.2) + tap(4) + wait(0.2) +
      tap(2) + wait(0.5) + tap(2) + wait(1.2) + bytes([HOST, 3, 3]) + b"abc" + tap(3))
