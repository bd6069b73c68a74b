"""Reads the asset manifest: one entry a line, tab-separated columns
name, kind, size, look, screens; lines starting with "#" and blank lines are
skipped. Every fault is reported with its line number."""

import re
from dataclasses import dataclass

EXTENSION = {'picture': '.png', 'particles': '.plist', 'sound': '.mp3'}
MAX_SIDE = 4096
_SIZE = re.compile(r'^([0-9]+)x([0-9]+)$')
_SCREEN = re.compile(r'^[a-z]+$')


class ManifestError(Exception):
    pass


@dataclass(frozen=True)
class Entry:
    line: int
    name: str
    kind: str
    width: int = 0
    height: int = 0
    look: str = '-'
    screens: tuple = ()


def _check_name(name):
    """Names become file names inside the pack, so they must stay there."""
    if not name or name != name.strip():
        return 'a name must not be empty or start or end with blanks'
    if '/' in name or '\\' in name:
        return 'a name must not contain a path separator'
    if name.startswith('.'):
        return 'a name must not start with a dot'
    if any(ord(ch) < 32 or ord(ch) == 127 for ch in name):
        return 'a name must not contain control characters'
    return None


def _entry(number, columns):
    if len(columns) != 5:
        raise ManifestError('expected 5 tab-separated columns (name, kind, size, look, screens), found %d'
                            % len(columns))
    name, kind, size, look, screens = columns
    problem = _check_name(name)
    if problem:
        raise ManifestError('%s: %r' % (problem, name))
    if kind not in EXTENSION:
        raise ManifestError('unknown kind %r (picture, particles or sound)' % kind)
    if not name.endswith(EXTENSION[kind]):
        raise ManifestError('a %s must be named "<something>%s": %r' % (kind, EXTENSION[kind], name))
    screen_list = tuple(screens.split(','))
    if not all(_SCREEN.match(s) for s in screen_list):
        raise ManifestError('screens must be lower-case words separated by commas: %r' % screens)

    if kind == 'picture':
        match = _SIZE.match(size)
        if not match:
            raise ManifestError('a picture needs a size like 120x80, not %r' % size)
        width, height = int(match.group(1)), int(match.group(2))
        if not (1 <= width <= MAX_SIDE and 1 <= height <= MAX_SIDE):
            raise ManifestError('picture sides must be 1 to %d pixels: %r' % (MAX_SIDE, size))
        if look != 'round' and not (look.isdigit() and 1 <= int(look) <= 255):
            raise ManifestError('a picture looks "round" or has an opacity of 1 to 255, not %r' % look)
        return Entry(number, name, kind, width, height, look, screen_list)

    if size != '-':
        raise ManifestError('only pictures have a size; write "-"')
    allowed = ('burst', 'stream') if kind == 'particles' else ('-',)
    if look not in allowed:
        raise ManifestError('the look of a %s is one of %s, not %r' % (kind, ', '.join(allowed), look))
    return Entry(number, name, kind, 0, 0, look, screen_list)


def parse(text, source='manifest'):
    """The entries of a manifest text, in file order."""
    entries = []
    seen = {}
    for number, raw in enumerate(text.split('\n'), 1):
        line = raw.rstrip('\r')
        if not line.strip() or line.startswith('#'):
            continue
        try:
            entry = _entry(number, line.split('\t'))
        except ManifestError as error:
            raise ManifestError('%s:%d: %s' % (source, number, error)) from None
        if entry.name in seen:
            raise ManifestError('%s:%d: %r is already listed on line %d' % (source, number, entry.name,
                                                                              seen[entry.name]))
        seen[entry.name] = number
        entries.append(entry)
    return entries


def read(path):
    with open(path, encoding='utf-8') as f:
        return parse(f.read(), str(path))
