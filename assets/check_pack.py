#!/usr/bin/env python3
"""Checks an asset directory against the manifest.

    check_pack.py --manifest assets/manifest.tsv --pack build/assets/pack
    check_pack.py --manifest assets/manifest.tsv --pack ~/art --names-only

By default the directory must be the generated placeholder pack: every entry is
there and sound (PNG headers carry the manifest's size, the pixel data is
complete, particle lists parse and name a texture of the pack, sounds are
16-bit mono WAV at 22050 Hz of 0.15 to 0.6 s), and nothing else is there.
A pack made with `generate.py --scale N` says N in its scale file, and its
pictures must be N times the manifest's size.
With --names-only (for real art) it only lists the names the directory lacks.
Exit status 0 when all is well, 1 otherwise.
"""

import argparse
import os
import plistlib
import struct
import sys
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from packgen import manifest  # noqa: E402

MARKER = '.tiara-asset-pack'
SCALE_FILE = 'assets-scale.txt'
PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'
PARTICLE_KEYS = ('emitterType', 'maxParticles', 'duration', 'particleLifespan', 'angle', 'speed',
                 'gravityx', 'gravityy', 'startParticleSize', 'finishParticleSize',
                 'startColorRed', 'startColorGreen', 'startColorBlue', 'startColorAlpha',
                 'blendFuncSource', 'blendFuncDestination')


class Damaged(Exception):
    pass


def read_png(path):
    """(width, height, rows) of an 8-bit RGBA PNG without interlace; rows are
    (filter type, RGBA bytes). Raises Damaged for anything else or any fault."""
    with open(path, 'rb') as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise Damaged('not a PNG file')
    pos, chunks = len(PNG_SIGNATURE), []
    while pos < len(data):
        if pos + 8 > len(data):
            raise Damaged('truncated chunk header')
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            raise Damaged('truncated %s chunk' % kind.decode('latin-1'))
        if struct.unpack('>I', crc)[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise Damaged('bad checksum in %s chunk' % kind.decode('latin-1'))
        chunks.append((kind, body))
        pos += 12 + length
    if not chunks or chunks[0][0] != b'IHDR' or len(chunks[0][1]) != 13:
        raise Damaged('no header chunk first')
    if chunks[-1][0] != b'IEND':
        raise Damaged('no end chunk')
    width, height, depth, colour, compression, filtering, interlace = struct.unpack('>IIBBBBB', chunks[0][1])
    if (depth, colour, compression, filtering, interlace) != (8, 6, 0, 0, 0):
        raise Damaged('not 8-bit RGBA without interlace')
    try:
        raw = zlib.decompress(b''.join(body for kind, body in chunks if kind == b'IDAT'))
    except zlib.error as error:
        raise Damaged('pixel data does not decompress: %s' % error) from None
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise Damaged('pixel data holds %d bytes, %d x %d needs %d' % (len(raw), width, height, stride * height))
    rows = [(raw[y * stride], raw[y * stride + 1:(y + 1) * stride]) for y in range(height)]
    if any(kind > 4 for kind, _ in rows):
        raise Damaged('unknown row filter')
    return width, height, rows


def pack_scale(pack):
    """The whole-number scale that a generated pack's scale file gives (1 without one)."""
    path = os.path.join(pack, SCALE_FILE)
    if not os.path.exists(path):
        return 1
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = [line.strip() for line in f if line.strip() and not line.startswith('#')]
    if len(lines) != 1 or not lines[0].isdigit() or not 1 <= int(lines[0]) <= 4:
        raise Damaged('%s does not give a scale of 1 to 4' % SCALE_FILE)
    return int(lines[0])


def check_picture(entry, path, scale=1):
    width, height, _ = read_png(path)
    if (width, height) != (entry.width * scale, entry.height * scale):
        raise Damaged('is %dx%d, the manifest says %dx%d%s' % (width, height, entry.width, entry.height,
                                                               '' if scale == 1 else ' at scale %d' % scale))


def check_particles(entry, path, pack):
    with open(path, 'rb') as f:
        data = f.read()
    if not data.lstrip().startswith(b'<?xml'):
        raise Damaged('not an XML property list')
    try:
        content = plistlib.loads(data, fmt=plistlib.FMT_XML)
    except Exception as error:  # plistlib raises several kinds for bad XML
        raise Damaged('does not parse: %s' % error) from None
    if not isinstance(content, dict):
        raise Damaged('is not a dictionary')
    missing = [key for key in PARTICLE_KEYS if not isinstance(content.get(key), float)]
    if missing:
        raise Damaged('lacks real values for %s' % ', '.join(missing))
    texture = content.get('textureFileName')
    if not isinstance(texture, str) or not os.path.isfile(os.path.join(pack, texture)):
        raise Damaged('names a texture the pack lacks: %r' % texture)
    read_png(os.path.join(pack, texture))


def check_sound(entry, path):
    try:
        with wave.open(path, 'rb') as w:
            channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
            samples = w.readframes(frames)
    except (wave.Error, EOFError) as error:
        raise Damaged('not a WAV file: %s' % error) from None
    if (channels, width, rate) != (1, 2, 22050):
        raise Damaged('is %d channel(s), %d-bit, %d Hz; expected mono 16-bit 22050 Hz' % (channels, 8 * width, rate))
    if len(samples) != 2 * frames:
        raise Damaged('holds fewer samples than its header says')
    seconds = frames / rate
    if not 0.15 <= seconds <= 0.6:
        raise Damaged('lasts %.3f s, expected 0.15 to 0.6 s' % seconds)
    if not any(samples):
        raise Damaged('is silent')


def check(entries, pack, names_only=False):
    """The list of problems found, each a line of text."""
    problems = []
    scale = 1
    if not names_only:
        try:
            scale = pack_scale(pack)
        except Damaged as error:
            problems.append(str(error))
    for entry in entries:
        path = os.path.join(pack, entry.name)
        if not os.path.isfile(path):
            problems.append('missing: %s' % entry.name)
            continue
        if names_only:
            continue
        try:
            if entry.kind == 'picture':
                check_picture(entry, path, scale)
            elif entry.kind == 'particles':
                check_particles(entry, path, pack)
            else:
                check_sound(entry, path)
        except Damaged as error:
            problems.append('%s: %s' % (entry.name, error))
    if not names_only:
        listed = {entry.name for entry in entries} | {MARKER, SCALE_FILE}
        for name in sorted(os.listdir(pack)):
            if name not in listed:
                problems.append('not in the manifest: %s' % name)
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description='Checks an asset directory against the manifest.')
    parser.add_argument('--manifest', required=True)
    parser.add_argument('--pack', required=True, help='the asset directory')
    parser.add_argument('--names-only', action='store_true',
                        help='only list the manifest names that the directory lacks (for real art)')
    args = parser.parse_args(argv)
    try:
        entries = manifest.read(args.manifest)
    except (manifest.ManifestError, OSError) as error:
        print('check_pack.py: %s' % error, file=sys.stderr)
        return 1
    if not os.path.isdir(args.pack):
        print('check_pack.py: no such directory: %s' % args.pack, file=sys.stderr)
        return 1
    problems = check(entries, args.pack, args.names_only)
    for problem in problems:
        print(problem)
    if problems:
        print('%d problem(s) in %s' % (len(problems), args.pack), file=sys.stderr)
        return 1
    print('%s: all %d manifest entries present%s' % (args.pack, len(entries), '' if args.names_only else ' and sound'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
