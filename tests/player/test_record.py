#!/usr/bin/env python3
"""A session played in the real window, recorded and replayed headless, gives
the same scene changes, sounds and settings on the same frames.

The player runs under Xvfb; xdotool is the person at the mouse and keyboard.
Its clock is real time, so the test waits for what the game does (read from
the player's own trace as it is written), never for a fixed moment.

  TIARA_PLAYER=tiara TIARA_SIM=tiara-sim TIARA_ASSETS=pack python3 test_record.py
Exits 77 (skipped) with a message when Xvfb, xdotool or the player is missing.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PLAYER = os.environ.get("TIARA_PLAYER", "")
SIM = os.environ.get("TIARA_SIM", "")
ASSETS = os.environ.get("TIARA_ASSETS", "")
SKIP = 77
# Generous: a sanitizer build on a busy machine is slow, and nothing here
# waits this long unless something is broken.
PATIENCE = 90



def read_trace(path):
    events = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.endswith("\n"):
                events.append(json.loads(line))
    return events


class Display:
    """An Xvfb server of its own, with the display number it picked."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=30)


class Session:
    """The player in a window, and the hands that play it."""

    def __init__(self, display, scratch):
        self.env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        # SDL's X11 and GL helpers leave allocations behind in libraries they
        # unload; the game's own code is leak-checked elsewhere.
        self.env["ASAN_OPTIONS"] = ":".join(filter(None, [self.env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.trace = os.path.join(scratch, "player.jsonl")
        self.recording = os.path.join(scratch, "session.sim")
        command = [PLAYER, "--writable", os.path.join(scratch, "data"), "--record", self.recording,
                   "--trace", self.trace]
        if ASSETS:
            command += ["--assets", ASSETS]
        self.stderr = open(os.path.join(scratch, "player.stderr"), "w+")
        self.process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tiara$").split()[0]

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=PATIENCE)
        if result.returncode != 0:
            raise AssertionError("xdotool %s: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def events(self):
        return read_trace(self.trace) if os.path.exists(self.trace) else []

    def wait_for(self, what, predicate, after=0, patience=PATIENCE):
        """Waits until an event past the first `after` events matches; returns its index, or None
        when `patience` runs out before PATIENCE does."""
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError("the player ended while waiting for %s: %s" % (what, self.player_stderr()))
            for index, event in enumerate(self.events()):
                if index >= after and predicate(event):
                    return index
            time.sleep(0.05)
        if patience < PATIENCE:
            return None
        raise AssertionError("the player never showed %s" % what)

    def wait_for_scene(self, screen_class, after=0):
        return self.wait_for(screen_class, lambda e: e["ev"] == "scene" and e["class"] == screen_class, after)

    def tap_until_scene(self, x, y, is_wanted, what, tries=4):
        """Taps until the wanted scene runs: on a busy machine the game's clock
        may lag the test's, and a tap can come before the button is ready."""
        after = len(self.events())
        for _ in range(tries):
            self.tap(x, y)
            found = self.wait_for(what, lambda e: e["ev"] == "scene" and is_wanted(e["class"]), after, patience=8)
            if found is not None:
                return found
        raise AssertionError("tapping (%d, %d) never showed %s" % (x, y, what))

    # Design units (origin bottom-left) to the window's pixels; the window is 1024 x 768.
    def at(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(768 - y))

    def tap(self, x, y):
        self.at(x, y)
        self.xdotool("click", "1")

    def drag(self, x1, y1, x2, y2, steps=10):
        self.at(x1, y1)
        self.xdotool("mousedown", "1")
        for i in range(1, steps + 1):
            time.sleep(0.03)
            self.at(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
        self.xdotool("mouseup", "1")

    def key(self, name):
        self.xdotool("key", "--window", self.window, name)

    def quit(self):
        self.process.send_signal(signal.SIGTERM)  # SDL turns it into a quit, as closing the window does
        status = self.process.wait(timeout=PATIENCE)
        if status != 0:
            raise AssertionError("the player ended with status %d: %s" % (status, self.player_stderr()))

    def player_stderr(self):
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read()[-4000:]


class RecordAndReplay(unittest.TestCase):
    def test_a_session_in_the_window_replays_headless_to_the_same_events(self):
        with tempfile.TemporaryDirectory() as scratch, Display() as display:
            s = Session(display, scratch)
            try:
                # Title: play. The chooser's row flies in over 4 s, then a
                # swipe to the pool's page and a tap on it.
                s.wait_for_scene("HomeScreen")
                time.sleep(1.5)
                s.tap_until_scene(335, 269, lambda c: c == "LevelSelection", "the chooser")
                time.sleep(5)
                s.drag(800, 384, 300, 384)
                time.sleep(0.7)
                # The pool's page, or another if the swipe came too early: every
                # activity has the settings panel and the back key.
                activity = s.tap_until_scene(512, 384, lambda c: c not in ("HomeScreen", "LevelSelection"),
                                             "an activity")
                time.sleep(1.5)
                # The settings panel: unfold, sound off and on again.
                s.tap(975, 700)
                time.sleep(1.3)
                s.tap(775, 700)
                time.sleep(0.6)
                s.tap(775, 700)
                time.sleep(0.6)
                # Background and back: the window is hidden and shown again.
                s.xdotool("windowunmap", "--sync", s.window)
                time.sleep(1)
                s.xdotool("windowmap", "--sync", s.window)
                time.sleep(1.5)
                # The back key returns to the chooser through a fade.
                s.key("Escape")
                s.wait_for_scene("LevelSelection", after=activity)
                time.sleep(1.5)
            finally:
                if s.process.poll() is None:
                    s.quit()
                s.stderr.close()

            with open(s.recording, encoding="utf-8") as f:
                script = f.read()
            for command in ("seed ", "frame 1024 768", "down ", "move ", "up ", "back", "pause", "resume", "wait "):
                self.assertIn("\n" + command, "\n" + script, "the recording lacks %r:\n%s" % (command, script))

            replay_trace = os.path.join(scratch, "replay.jsonl")
            result = subprocess.run([SIM, "--trace", replay_trace, *(["--assets", ASSETS] if ASSETS else []),
                                     s.recording], capture_output=True, text=True, timeout=PATIENCE * 2)
            self.assertEqual(result.returncode, 0, result.stderr)

            # The replay repeats the session on the same frames: every event,
            # scene changes, sounds, settings, host calls and log lines alike.
            played = read_trace(s.trace)
            replayed = read_trace(replay_trace)
            screens = [e["class"] for e in played if e["ev"] == "scene"]
            self.assertEqual(len(screens), 4, screens)
            self.assertEqual(screens[:2] + screens[3:], ["HomeScreen", "LevelSelection", "LevelSelection"])
            self.assertTrue(any(e["ev"] == "music" and e["op"] == "pause" for e in played), "no background")
            self.assertTrue(any(e["ev"] == "effect" and e["op"] == "play" for e in played), "no sound")
            self.assertEqual(replayed, played)


if __name__ == "__main__":
    for tool, package in (("Xvfb", "xvfb"), ("xdotool", "xdotool")):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (Debian package %s)" % (tool, package))
            sys.exit(SKIP)
    if not PLAYER or not os.path.exists(PLAYER):
        print("SKIP: the desktop player is not built (it needs SDL2 and SDL2_mixer)")
        sys.exit(SKIP)
    unittest.main()
