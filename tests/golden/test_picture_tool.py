"""The golden-picture comparison: a one-row change of a 1024 x 768 screen fails
and leaves a difference picture; noise within the tolerance passes."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets'))
from packgen.picture import encode_png  # noqa: E402

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else 'tiara-pictures'
W, H = 1024, 768
BOUNDS = ('--tolerance', '3', '--max-share', '0.0001')   # as check_golden.sh uses them


def screen(change=None):
    """A 1024 x 768 screen of horizontal bands; `change(x, y, pixel)` may alter pixels."""
    rows = []
    for y in range(H):
        row = bytearray(bytes((y % 200, 120, 255 - y % 200, 255)) * W)
        if change:
            for x in range(W):
                pixel = change(x, y, row[4 * x:4 * x + 4])
                if pixel:
                    row[4 * x:4 * x + 4] = bytes(pixel)
        rows.append(bytes(row))
    return encode_png(W, H, b''.join(rows))


class CompareTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='tiara-golden-')
        cls.reference = cls.write('reference.png', screen())

    @classmethod
    def write(cls, name, data):
        path = os.path.join(cls.tmp, name)
        with open(path, 'wb') as f:
            f.write(data)
        return path

    def compare(self, shot):
        diff = os.path.join(self.tmp, os.path.basename(shot) + '.diff.png')
        done = subprocess.run([TOOL, 'compare', self.reference, shot, diff, *BOUNDS], capture_output=True, text=True)
        return done.returncode, os.path.exists(diff), done.stdout + done.stderr

    def test_cases(self):
        cases = [
            ('the same picture', None, 0),
            ('every channel off by 3 (within the tolerance)',
             lambda x, y, p: (min(255, p[0] + 3), p[1], p[2], p[3]), 0),
            ('fifty pixels changed (within the share)',
             lambda x, y, p: (0, 0, 0, 255) if y == 10 and x < 50 else None, 0),
            ('one row moved: a row of the screen changed', lambda x, y, p: (0, 0, 0, 255) if y == 300 else None, 1),
            ('a sprite edge one row lower: 120 pixels',
             lambda x, y, p: (250, 250, 250, 255) if y == 500 and 400 <= x < 520 else None, 1),
        ]
        for i, (what, change, expected) in enumerate(cases):
            with self.subTest(what):
                status, diff_written, output = self.compare(self.write('shot%d.png' % i, screen(change)))
                self.assertEqual(status, expected, output)
                self.assertEqual(diff_written, expected == 1, output)

    def test_a_shot_of_another_size_fails(self):
        small = self.write('small.png', encode_png(4, 3, bytes(4 * 4 * 3)))
        status, _, output = self.compare(small)
        self.assertEqual(status, 1)
        self.assertIn('the shot is 4x3, the reference 1024x768', output)

    def test_an_unreadable_shot_is_an_error_not_a_difference(self):
        status, _, _ = self.compare(self.write('broken.png', b'not a picture'))
        self.assertEqual(status, 2)


if __name__ == '__main__':
    unittest.main()
