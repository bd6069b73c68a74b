"""The placeholder pack's generator and checker, run as the build runs them."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
from collections import defaultdict

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
GENERATE = os.path.join(ASSETS, 'generate.py')
CHECK = os.path.join(ASSETS, 'check_pack.py')
REAL_MANIFEST = os.path.join(ASSETS, 'manifest.tsv')
sys.path.insert(0, ASSETS)

import check_pack  # noqa: E402
from check_pack import read_png  # noqa: E402
from packgen import looks, manifest, picture, raster, sound  # noqa: E402


def entry_look(entry):
    return picture._Look(entry.name, int(entry.look))

FIXTURE = '\n'.join([
    '# name\tkind\tsize\tlook\tscreens',
    'placeholder-particle.png\tpicture\t32x32\tround\tparticles',
    'tiny.png\tpicture\t1x1\t255\ttest',
    'thin.png\tpicture\t3x40\t255\ttest',
    'eyeball.png\tpicture\t15x15\t255\ttest',
    'label board.png\tpicture\t300x200\t255\ttest',
    'ANameWithoutAnyPlaceToBreakIt0123456789.png\tpicture\t90x60\t255\ttest',
    'see-through.png\tpicture\t64x48\t72\ttest',
    'sparkle.plist\tparticles\t-\tburst\ttest',
    'fountain.plist\tparticles\t-\tstream\ttest',
    'click.mp3\tsound\t-\t-\ttest',
    'voice line.mp3\tsound\t-\t-\ttest',
]) + '\n'


def run(script, *args):
    return subprocess.run([sys.executable, '-B', script, *args], capture_output=True, text=True)


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def generate(manifest_text, out, workdir):
    path = os.path.join(workdir, 'manifest.tsv')
    write(path, manifest_text)
    return run(GENERATE, '--manifest', path, '--out', out)


def check(pack, manifest_path, *extra):
    return run(CHECK, '--manifest', manifest_path, '--pack', pack, *extra)


def write_bytes(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


def files_of(directory):
    return {name: read_bytes(os.path.join(directory, name)) for name in sorted(os.listdir(directory))}


class GeneratedPackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='tiara-pack-')
        cls.pack = os.path.join(cls.tmp, 'pack')
        done = generate(FIXTURE, cls.pack, cls.tmp)
        assert done.returncode == 0, done.stderr
        cls.manifest = os.path.join(cls.tmp, 'manifest.tsv')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def fresh_copy(self):
        copy = tempfile.mkdtemp(prefix='tiara-pack-copy-')
        self.addCleanup(shutil.rmtree, copy)
        target = os.path.join(copy, 'pack')
        shutil.copytree(self.pack, target)
        return target

    def test_the_same_manifest_gives_the_same_bytes(self):
        other = os.path.join(self.tmp, 'again')
        self.assertEqual(generate(FIXTURE, other, self.tmp).returncode, 0)
        self.assertEqual(files_of(self.pack), files_of(other))

    def test_a_fresh_pack_passes_the_check(self):
        done = check(self.pack, self.manifest)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_each_kind_of_damage_is_reported_with_the_file_name(self):
        def replace(name, data):
            return lambda pack: write_bytes(os.path.join(pack, name), data)

        def cut(name, keep):
            def damage(pack):
                path = os.path.join(pack, name)
                data = read_bytes(path)
                write_bytes(path, data[:keep(len(data))])
            return damage

        def flip_pixel_byte(pack):
            path = os.path.join(pack, 'label board.png')
            data = bytearray(read_bytes(path))
            data[data.index(b'IDAT') + 10] ^= 0xFF
            write_bytes(path, bytes(data))

        def stereo_sound(pack):
            with wave.open(os.path.join(pack, 'voice line.mp3'), 'wb') as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(22050)
                w.writeframes(struct.pack('<hh', 1000, -1000) * 5000)

        def silent_sound(pack):
            with wave.open(os.path.join(pack, 'click.mp3'), 'wb') as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(22050)
                w.writeframes(bytes(2 * 5000))

        cases = [
            ('a missing picture', lambda p: os.remove(os.path.join(p, 'eyeball.png')), 'missing: eyeball.png'),
            ('a picture of another size', replace('label board.png', picture.encode_png(10, 10, bytes(400))),
             'label board.png: is 10x10, the manifest says 300x200'),
            ('a cut-off picture', cut('label board.png', lambda n: n // 2), 'label board.png: truncated'),
            ('a changed pixel byte', flip_pixel_byte, 'label board.png: bad checksum in IDAT'),
            ('a picture that is no PNG', replace('see-through.png', b'GIF89a'), 'see-through.png: not a PNG'),
            ('a sound that is no WAV', replace('click.mp3', b'ID3\x03\x00' + bytes(100)), 'click.mp3: not a WAV'),
            ('a stereo sound', stereo_sound, 'voice line.mp3: is 2 channel(s)'),
            ('a silent sound', silent_sound, 'click.mp3: is silent'),
            ('a cut-off particle list', cut('sparkle.plist', lambda n: n - 40), 'sparkle.plist: does not parse'),
            ('a particle list that is no XML', replace('fountain.plist', b'bplist00'),
             'fountain.plist: not an XML property list'),
            ('a particle list without its texture', lambda p: os.remove(os.path.join(p, 'placeholder-particle.png')),
             "sparkle.plist: names a texture the pack lacks: 'placeholder-particle.png'"),
            ('a file the manifest does not list', replace('old name.png', b''), 'not in the manifest: old name.png'),
        ]
        entries = manifest.read(self.manifest)
        for what, damage, expected in cases:
            with self.subTest(what):
                pack = self.fresh_copy()
                damage(pack)
                problems = check_pack.check(entries, pack)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_pack_at_scale_2_is_the_scale_1_pack_with_each_pixel_doubled(self):
        doubled = os.path.join(self.tmp, 'pack-2x')
        done = run(GENERATE, '--manifest', self.manifest, '--out', doubled, '--scale', '2')
        self.assertEqual(done.returncode, 0, done.stderr)
        done = check(doubled, self.manifest)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(check_pack.pack_scale(doubled), 2)
        self.assertFalse(os.path.exists(os.path.join(self.pack, check_pack.SCALE_FILE)))
        for name in ('tiny.png', 'thin.png', 'eyeball.png', 'see-through.png', 'placeholder-particle.png'):
            w, h, rows = read_png(os.path.join(self.pack, name))
            w2, h2, rows2 = read_png(os.path.join(doubled, name))
            self.assertEqual((w2, h2), (2 * w, 2 * h), name)
            self.assertEqual([f for f, _ in rows + rows2], [0] * (h + h2), 'unfiltered rows')
            for y in range(h2):
                source = rows[y // 2][1]
                expected = b''.join(source[x // 2 * 4:x // 2 * 4 + 4] for x in range(w2))
                self.assertEqual(rows2[y][1], expected, '%s row %d' % (name, y))
        for name in ('sparkle.plist', 'click.mp3'):
            self.assertEqual(read_bytes(os.path.join(doubled, name)), read_bytes(os.path.join(self.pack, name)))
        # A pack at the wrong size, or with a scale file that says nonsense, fails the check.
        write(os.path.join(doubled, check_pack.SCALE_FILE), '3\n')
        self.assertIn('at scale 3', check(doubled, self.manifest).stdout)
        write(os.path.join(doubled, check_pack.SCALE_FILE), 'two\n')
        self.assertIn(check_pack.SCALE_FILE, check(doubled, self.manifest).stdout)

    def test_the_scale_must_be_a_small_whole_number(self):
        for bad in ('0', '5', '1.5', '-2'):
            done = run(GENERATE, '--manifest', self.manifest, '--out', os.path.join(self.tmp, 'bad'), '--scale', bad)
            self.assertNotEqual(done.returncode, 0, bad)
            self.assertFalse(os.path.exists(os.path.join(self.tmp, 'bad')), bad)

    def test_names_only_lists_just_the_names_real_art_lacks(self):
        art = tempfile.mkdtemp(prefix='tiara-art-')
        self.addCleanup(shutil.rmtree, art)
        entries = manifest.read(self.manifest)
        for entry in entries:
            if entry.name != 'click.mp3':
                write(os.path.join(art, entry.name), 'real art of any format')
        write(os.path.join(art, 'extra.png'), 'art the game does not use')

        done = check(art, self.manifest, '--names-only')
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines(), ['missing: click.mp3'])

        write(os.path.join(art, 'click.mp3'), 'now complete')
        self.assertEqual(check(art, self.manifest, '--names-only').returncode, 0)

    def test_a_name_no_rule_knows_is_still_drawn_and_labelled(self):
        width, height, rows = read_png(os.path.join(self.pack, 'label board.png'))
        pixels = {row[4 * x:4 * x + 4] for _, row in rows for x in range(width)}
        self.assertIn(picture.LABEL_INK, {tuple(p) for p in pixels})
        self.assertGreater(len(pixels), 2)

    def test_the_particle_dot_is_round_and_soft(self):
        width, height, rows = read_png(os.path.join(self.pack, 'placeholder-particle.png'))
        alpha = [[row[4 * x + 3] for x in range(width)] for _, row in rows]
        self.assertEqual(alpha[0][0], 0)
        self.assertEqual(alpha[height - 1][width - 1], 0)
        self.assertGreater(alpha[height // 2][width // 2], 240)
        self.assertLess(alpha[height // 2][width - 2], alpha[height // 2][width // 2])


class ManifestRulesTest(unittest.TestCase):
    GOOD = '# comment\nfirst.png\tpicture\t10x10\t255\ttest\n'

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix='tiara-manifest-')
        self.addCleanup(shutil.rmtree, self.tmp)
        self.out = os.path.join(self.tmp, 'pack')

    def test_bad_lines_are_refused_with_their_line_number(self):
        cases = [
            ('../escape.png\tpicture\t10x10\t255\ttest', 'path separator'),
            ('sub/dir.png\tpicture\t10x10\t255\ttest', 'path separator'),
            ('.hidden.png\tpicture\t10x10\t255\ttest', 'must not start with a dot'),
            (' padded.png\tpicture\t10x10\t255\ttest', 'blanks'),
            ('song.png\tsound\t-\t-\ttest', 'a sound must be named "<something>.mp3"'),
            ('flat.png\tpicture\t0x10\t255\ttest', 'picture sides must be 1 to 4096'),
            ('huge.png\tpicture\t5000x10\t255\ttest', 'picture sides must be 1 to 4096'),
            ('nosize.png\tpicture\t10\t255\ttest', 'needs a size like 120x80'),
            ('clear.png\tpicture\t10x10\t0\ttest', 'opacity of 1 to 255'),
            ('shiny.png\tpicture\t10x10\tglossy\ttest', 'opacity of 1 to 255'),
            ('forever.plist\tparticles\t-\tforever\ttest', 'one of burst, stream'),
            ('sized.mp3\tsound\t10x10\t-\ttest', 'only pictures have a size'),
            ('short.png\tpicture\t10x10\t255', 'expected 5 tab-separated columns'),
            ('first.png\tpicture\t20x20\t255\ttest', "'first.png' is already listed on line 2"),
            ('upper.png\tpicture\t10x10\t255\tTitle', 'lower-case words'),
            ('what.gif\tmovie\t-\t-\ttest', 'unknown kind'),
        ]
        for line, expected in cases:
            with self.subTest(line):
                with self.assertRaises(manifest.ManifestError) as raised:
                    manifest.parse(self.GOOD + line + '\n', 'manifest.tsv')
                self.assertRegex(str(raised.exception), r'^manifest\.tsv:3: .*' + re.escape(expected))

    def test_a_bad_manifest_stops_the_build_and_writes_nothing(self):
        done = generate(self.GOOD + 'song.png\tsound\t-\t-\ttest\n', self.out, self.tmp)
        self.assertEqual(done.returncode, 1)
        self.assertIn('manifest.tsv:3: a sound must be named', done.stderr)
        self.assertFalse(os.path.exists(self.out))

    def test_particle_lists_need_one_round_texture(self):
        done = generate(self.GOOD + 'sparkle.plist\tparticles\t-\tburst\ttest\n', self.out, self.tmp)
        self.assertEqual(done.returncode, 1)
        self.assertIn('exactly one picture that looks "round"', done.stderr)

    def test_a_directory_that_is_not_a_pack_is_left_alone(self):
        os.mkdir(self.out)
        write(os.path.join(self.out, 'notes.txt'), 'mine')
        done = generate(self.GOOD, self.out, self.tmp)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn('not an asset pack', done.stderr)
        self.assertEqual(os.listdir(self.out), ['notes.txt'])

    def test_rebuilding_drops_files_of_removed_entries(self):
        second = 'second.mp3\tsound\t-\t-\ttest\n'
        self.assertEqual(generate(self.GOOD + second, self.out, self.tmp).returncode, 0)
        self.assertIn('second.mp3', os.listdir(self.out))
        self.assertEqual(generate(self.GOOD, self.out, self.tmp).returncode, 0)
        self.assertEqual(sorted(os.listdir(self.out)), ['.tiara-asset-pack', 'first.png'])
        self.assertEqual(sorted(os.listdir(self.tmp)), ['manifest.tsv', 'pack'])


class RealManifestTest(unittest.TestCase):
    """Frames of one animation and numbered variants must be told apart on screen and by ear."""

    def numbered_families(self, kind):
        families = defaultdict(list)
        for entry in manifest.read(REAL_MANIFEST):
            if entry.kind == kind:
                stem, extension = os.path.splitext(entry.name)
                families[re.sub(r'[0-9]+', '#', stem) + extension].append(entry.name)
        return {family: names for family, names in families.items() if len(names) > 1}

    def test_numbered_pictures_look_different(self):
        families = self.numbered_families('picture')
        self.assertIn('water_#.png', families)
        entries = {e.name: e for e in manifest.read(REAL_MANIFEST)}
        for family, names in families.items():
            with self.subTest(family):
                drawings = [self.drawn(entries[n]) for n in names]
                self.assertEqual(len(set(drawings)), len(names))

    @staticmethod
    def drawn(entry):
        return picture.drawn(entry.name, entry.width, entry.height, int(entry.look))

    @staticmethod
    def alpha_at(entry, x, y):
        return RealManifestTest.drawn(entry)[(round(y) * entry.width + round(x)) * 4 + 3]

    def test_every_picture_has_a_rule_of_its_own(self):
        for entry in manifest.read(REAL_MANIFEST):
            if entry.kind == 'picture' and entry.look != 'round':
                with self.subTest(entry.name):
                    canvas = raster.Canvas(entry.width, entry.height)
                    self.assertNotEqual(looks.draw(canvas, entry_look(entry)), 'block')
                    self.assertTrue(any(canvas.pixels[3::4]), 'nothing drawn')

    def test_faces_are_open_where_the_screens_put_the_eye_whites(self):
        # (face, where the screen puts it: x, y, anchor y; where it puts the two eye whites)
        faces = [
            ('face_0f_girl_03.png', (617, 288, 0), ((601, 423), (645, 421))),
            ('P1_char2_face.png', (417, 548, 0.5), ((400, 575), (447, 572))),
            ('face_0f_girl_02.png', (714, 621, 0), ((704, 709), (733, 708))),
            ('P4B_face_of_boy.png', (408, 384, 0), ((398, 454), (446, 452))),
        ]
        entries = {e.name: e for e in manifest.read(REAL_MANIFEST)}
        for name, (x, y, ay), eyes in faces:
            entry = entries[name]
            left, top = x - entry.width / 2, y + (1 - ay) * entry.height
            with self.subTest(name):
                for ex, ey in eyes:
                    self.assertEqual(self.alpha_at(entry, ex - left, top - ey), 0, 'the eye white is covered')
                    self.assertEqual(self.alpha_at(entry, ex - left, top - ey + 25), 255, 'no skin under the eye')

    def test_eyelids_close_from_the_first_frame_to_the_last(self):
        # (first and last frame, where the screen puts the overlay, one eye centre)
        lids = [
            ('P1_char2_eye_ani_1.png', 'P1_char2_eye_ani_4.png', (623, 423), (601, 423)),
            ('YEani_1.png', 'YEani_4.png', (714, 694), (703, 711)),
            ('P4B_boy_eye_ani_1_03.png', 'P4B_boy_eye_ani_4_03.png', (420, 453), (400, 451)),
        ]
        entries = {e.name: e for e in manifest.read(REAL_MANIFEST)}
        for first, last, (x, y), (ex, ey) in lids:
            with self.subTest(first):
                entry = entries[first]
                px, py = ex - (x - entry.width / 2), (y + entry.height / 2) - ey
                self.assertEqual(self.alpha_at(entry, px, py), 0, 'the open eye is covered')
                self.assertEqual(self.alpha_at(entries[last], px, py), 255, 'the closed eye shows')

    def test_water_and_foam_let_what_lies_under_them_show(self):
        for entry in manifest.read(REAL_MANIFEST):
            if entry.kind == 'picture' and re.search(r'water|bubble', entry.name) and entry.look != 'round':
                with self.subTest(entry.name):
                    alpha = self.drawn(entry)[3::4]
                    visible = [a for a in alpha if a]
                    see_through = sum(1 for a in visible if a < 255)
                    self.assertGreater(see_through, 0.9 * len(visible))

    def test_numbered_sounds_have_tunes_of_their_own(self):
        families = self.numbered_families('sound')
        self.assertIn('#.sparcle for dangling light.mp3', families)
        for family, names in families.items():
            with self.subTest(family):
                plans = [sound.tone_plan(n) for n in names]
                self.assertEqual(len(set(map(repr, plans))), len(names))


if __name__ == '__main__':
    unittest.main()
