#!/usr/bin/env python3
"""The desktop player starts under Xvfb and its screenshot shows the game.

  TIARA_PLAYER=path/to/tiara TIARA_ASSETS=path/to/pack python3 test_player.py
Exits 77 (skipped) with a message when xvfb-run or the player is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sim"))
from pngread import png_size_and_colours  # noqa: E402

PLAYER = os.environ.get("TIARA_PLAYER", "")
ASSETS = os.environ.get("TIARA_ASSETS", "")
SKIP = 77


def play(scratch, *args, sound_driver="dummy"):
    command = ["xvfb-run", "-a", "-s", "-screen 0 1600x1200x24", PLAYER, "--writable", os.path.join(scratch, "data")]
    if ASSETS:
        command += ["--assets", ASSETS]
    command += list(args)
    # No sound card on a build machine: SDL's dummy driver keeps the mixer quiet.
    env = dict(os.environ)
    if sound_driver:
        env["SDL_AUDIODRIVER"] = sound_driver
    # In the sanitizer build, SDL's X11 and D-Bus helpers and the GL driver leave
    # allocations behind in libraries they unload, which no suppression can name;
    # the game's own code is leak-checked by the unit tests and the simulator.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return subprocess.run(command, capture_output=True, text=True, timeout=180, env=env, cwd=scratch)


class Player(unittest.TestCase):
    def test_the_screenshot_shows_the_title_screen_at_the_window_size(self):
        for width, height in [(1024, 768), (800, 600)]:
            with self.subTest(frame=(width, height)), tempfile.TemporaryDirectory() as scratch:
                result = play(scratch, "--frame", str(width), str(height), "--shot-after", "2", "shot.png")
                self.assertEqual(result.returncode, 0, result.stderr)
                got_width, got_height, colours = png_size_and_colours(os.path.join(scratch, "shot.png"))
                # A window manager may trim a few pixels; no more.
                self.assertAlmostEqual(got_width, width, delta=width * 0.05)
                self.assertAlmostEqual(got_height, height, delta=height * 0.05)
                most_common = colours.most_common(1)[0][1]
                self.assertGreater(len(colours), 8, "the shot is (nearly) one flat colour")
                self.assertLess(most_common / sum(colours.values()), 0.9, "one colour covers almost everything")

    def test_sound_that_cannot_start_is_one_line_of_the_players_own(self):
        # Whatever sound device this machine has (none, on a build machine),
        # the sound library's own lines never reach the terminal.
        with tempfile.TemporaryDirectory() as scratch:
            result = play(scratch, "--shot-after", "0.1", "shot.png", sound_driver=None)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotIn("ALSA lib", result.stderr)
            sound_lines = [line for line in result.stderr.splitlines() if "audio" in line.lower()]
            self.assertLessEqual(len(sound_lines), 1, result.stderr)

    def test_without_a_display_it_says_so_and_where_to_play_instead(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["SDL_AUDIODRIVER"] = "dummy"
        with tempfile.TemporaryDirectory() as scratch:
            try:
                result = subprocess.run([PLAYER, "--writable", scratch], capture_output=True, text=True, timeout=30,
                                        env=env)
            except subprocess.TimeoutExpired:
                self.fail("the player ran on without a display, where no one sees it")
        self.assertEqual(result.returncode, 1)
        # Whether SDL falls back to its off-screen driver or finds no driver at all.
        self.assertRegex(result.stderr, r"no display|is there a display")
        self.assertIn("xvfb-run", result.stderr)
        self.assertIn("tour", result.stderr)

    def test_a_wrong_command_line_gives_status_1_and_the_usage(self):
        for args in [("--frame", "0", "768"), ("--bogus",), ("--shot-after", "x", "a.png"), ("--seed", "-1"),
                     ("--seed", "12x"), ("--record",), ("--assets-scale", "0"), ("--assets-scale", "two"),
                     ("--assets-scale",)]:
            with self.subTest(args=args):
                result = subprocess.run([PLAYER, *args], capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 1)
                self.assertIn("usage: tiara", result.stderr)

    def test_a_recording_or_trace_that_cannot_be_written_stops_before_the_window(self):
        for option in ("--record", "--trace"):
            with self.subTest(option=option), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "no such dir", "session.sim")
                # No display given: the message is about the file, not the window.
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                result = subprocess.run([PLAYER, option, path], capture_output=True, text=True, timeout=30, env=env)
                self.assertEqual(result.returncode, 1)
                self.assertIn("cannot write " + path, result.stderr)


if __name__ == "__main__":
    if not PLAYER or not os.path.exists(PLAYER):
        print("SKIP: the desktop player is not built (it needs SDL2 and SDL2_mixer)")
        sys.exit(SKIP)
    if not shutil.which("xvfb-run"):
        print("SKIP: xvfb-run is not installed (Debian package xvfb); the player test needs a virtual display")
        sys.exit(SKIP)
    unittest.main()
