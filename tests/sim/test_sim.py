#!/usr/bin/env python3
"""Tests of tiara-sim itself: determinism, the script language's errors,
standard input, the trace's shape, the writable directory, shots and the
missing-asset listing. Standard library only.

  TIARA_SIM=path/to/tiara-sim TIARA_ASSETS=path/to/pack python3 test_sim.py [-k NAME]
"""

import glob
import json
import os
import subprocess
import tempfile
import unittest

from pngread import png_size_and_colours

SIM = os.environ.get("TIARA_SIM", "tiara-sim")
ASSETS = os.environ.get("TIARA_ASSETS", "")
SCENARIOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios")

# A short visit that uses every command that changes the game.
SESSION = """\
seed 7
frame 1280 720
wait 1.5
tap 512 200
drag 100 100 900 600 0.5
down 300 300
move 320 310
up 340 320
back
pause
wait 0.25
resume
host isAdColonyAdAvailable
host AdColonyVideoShown
host saveShareCallback
host ScaleMyView 89
wait 1
dump
"""


def run_sim(script, *options, cwd=None, env=None, stdin_script=False):
    command = [SIM]
    if ASSETS:
        command += ["--assets", ASSETS]
    command += list(options)
    with tempfile.TemporaryDirectory() as scratch:
        if stdin_script:
            command.append("-")
            stdin = script
        else:
            path = os.path.join(scratch, "script.sim")
            with open(path, "w", encoding="utf-8") as f:
                f.write(script)
            command.append(path)
            stdin = ""
        return subprocess.run(command, input=stdin, capture_output=True, text=True, encoding="utf-8",
                              errors="replace", cwd=cwd, env=env, timeout=300)


def events(trace):
    return [json.loads(line) for line in trace.splitlines()]


class Determinism(unittest.TestCase):
    def test_the_same_script_twice_gives_byte_identical_traces(self):
        first = run_sim(SESSION)
        second = run_sim(SESSION)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertGreater(len(first.stdout.splitlines()), 10)
        self.assertEqual(first.stdout, second.stdout)

    def test_a_script_from_standard_input_gives_the_same_trace_as_from_a_file(self):
        from_file = run_sim(SESSION)
        from_stdin = run_sim(SESSION, stdin_script=True)
        self.assertEqual(from_stdin.returncode, 0, from_stdin.stderr)
        self.assertEqual(from_file.stdout, from_stdin.stdout)

    def test_shots_leave_the_trace_unchanged(self):
        with tempfile.TemporaryDirectory() as scratch:
            plain = run_sim("wait 0.5\ndump\n", cwd=scratch)
            shot = run_sim("wait 0.5\nshot a.png\ndump\n", cwd=scratch)
        self.assertEqual(shot.returncode, 0, shot.stderr)
        self.assertEqual(plain.stdout, shot.stdout)


class MalformedLines(unittest.TestCase):
    # (script, number of the bad line); every script has a wait after the bad line.
    CASES = [
        ("jump 1 2\nwait 1\n", 1),
        ("wait 0.5\n\n# a comment\ntap 1\nwait 1\n", 4),
        ("wait 0.5\ntap a b\nwait 1\n", 2),
        ("wait 0.5\ntap 1 2 3\nwait 1\n", 2),
        ("wait -1\nwait 1\n", 1),
        ("wait 1e9\nwait 1\n", 1),
        ("wait nan\nwait 1\n", 1),
        ("drag 0 0 10 10\nwait 1\n", 1),
        ("frame 0 768\nwait 1\n", 1),
        ("frame 1024.5 768\nwait 1\n", 1),
        ("seed -3\nwait 1\n", 1),
        ("wait 0.5\nseed 3\nwait 1\n", 2),
        ("wait 0.5\nframe 800 600\nwait 1\n", 2),
        ("back now\nwait 1\n", 1),
        ("wait 0.5\ndump all\nwait 1\n", 2),
        ("host\nwait 1\n", 1),
        ("host showMore\nwait 1\n", 1),
        ("host saveShareCallback twice\nwait 1\n", 1),
        ("shot\nwait 1\n", 1),
    ]

    def test_a_malformed_line_stops_the_run_with_status_2_and_names_its_line(self):
        for script, bad_line in self.CASES:
            with self.subTest(script=script):
                result = run_sim(script)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(f"line {bad_line}:", result.stderr)
                trace = events(result.stdout)
                self.assertEqual(trace[-1]["ev"], "exit")
                self.assertEqual(trace[-1]["status"], 2)
                # The lines before the bad one ran (at most half a second); the wait after it did not.
                self.assertLessEqual(trace[-1]["frame"], 30)

    def test_commands_before_the_malformed_line_ran(self):
        result = run_sim("wait 0.5\ndump\nbogus\ndump\n")
        trace = events(result.stdout)
        dumps = [e for e in trace if e["ev"] == "dump"]
        self.assertEqual(len(dumps), 1)
        self.assertEqual(dumps[0]["frame"], 30)


class CommandLine(unittest.TestCase):
    def run_raw(self, *args):
        return subprocess.run([SIM, *args], capture_output=True, text=True, timeout=60)

    def test_wrong_command_lines_give_status_1_and_the_usage(self):
        for args in [(), ("--bogus", "x.sim"), ("--trace",), ("/nonexistent/script.sim",), ("a.sim", "b.sim")]:
            with self.subTest(args=args):
                result = self.run_raw(*args)
                self.assertEqual(result.returncode, 1)
                self.assertIn("tiara-sim:", result.stderr)
                self.assertEqual(result.stdout, "")

    def test_the_assets_scale_divides_every_picture_size_and_refuses_nonsense(self):
        for bad in ("0", "-2", "nan", "9", "two", "1e1"):
            with self.subTest(scale=bad):
                result = run_sim("wait 0.1\n", "--assets-scale", bad)
                self.assertEqual(result.returncode, 1)
                self.assertIn("--assets-scale", result.stderr)
        result = self.run_raw("--assets-scale")
        self.assertEqual(result.returncode, 1)

        def sizes(*options):
            trace = events(run_sim("wait 0.5\ndump\n", *options).stdout)
            root = next(e for e in trace if e["ev"] == "dump")["root"]
            found = {}

            def walk(node):
                if node.get("picture"):
                    found[node["picture"]] = (node["w"], node["h"])
                for child in node.get("children", []):
                    walk(child)
            walk(root)
            return found
        plain, halved, stated = sizes(), sizes("--assets-scale", "2"), sizes("--assets-scale", "1")
        self.assertGreater(len(plain), 5)
        self.assertEqual(stated, plain)
        self.assertEqual(halved, {name: (w / 2, h / 2) for name, (w, h) in plain.items()})

    def test_the_trace_can_go_to_a_file(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "trace.jsonl")
            result = run_sim("wait 0.1\n", "--trace", path)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout, "")
            with open(path, encoding="utf-8") as f:
                self.assertEqual(events(f.read())[-1], {"frame": 6, "t": 0.1, "ev": "exit", "status": 0})


class TraceShape(unittest.TestCase):
    def test_every_line_is_stamped_with_its_frame_and_time_and_the_last_is_the_exit(self):
        result = run_sim(SESSION)
        lines = result.stdout.splitlines()
        previous = 0
        for line in lines:
            event = json.loads(line)
            self.assertEqual(list(event)[:3], ["frame", "t", "ev"], line)
            self.assertEqual(event["t"], round(event["frame"] / 60, 3), line)
            # As written: "frame" first, then "t" with exactly three decimals.
            self.assertRegex(line, r'^\{"frame":\d+,"t":\d+\.\d{3},"ev":"', line)
            self.assertGreaterEqual(event["frame"], previous, line)
            previous = event["frame"]
        self.assertEqual(json.loads(lines[-1])["ev"], "exit")
        self.assertEqual(json.loads(lines[-1])["status"], 0)

    def test_each_command_runs_the_frames_it_promises(self):
        # (script after the launch, frames it runs)
        cases = [
            ("wait 1", 60), ("wait 0.0083", 0), ("wait 0.009", 1), ("tap 5 5", 2), ("down 5 5", 1),
            ("move 5 5", 1), ("up 5 5", 1), ("drag 0 0 100 100 0.5", 32), ("drag 0 0 100 100 0", 2),
            ("back", 1), ("pause", 0), ("resume", 0), ("host saveShareCallback", 1), ("dump", 0),
        ]
        for command, frames in cases:
            with self.subTest(command=command):
                result = run_sim(f"wait 0\n{command}\n")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(events(result.stdout)[-1]["frame"], frames)

    def test_the_session_starts_at_the_first_command_that_is_not_seed_or_frame(self):
        only_setup = events(run_sim("seed 4\nframe 800 600\n").stdout)
        self.assertEqual(only_setup, [{"frame": 0, "t": 0, "ev": "exit", "status": 0}])
        launched = events(run_sim("frame 800 600\ndump\n").stdout)
        self.assertIn({"frame": 0, "t": 0, "ev": "music", "op": "play", "file": "MAIN SCREEN.mp3", "loop": True},
                      launched)

    def test_a_dump_shows_the_running_scene_with_every_field(self):
        trace = events(run_sim("wait 0.5\ndump\n").stdout)
        root = next(e for e in trace if e["ev"] == "dump")["root"]
        fields = ["class", "picture", "tag", "x", "y", "ax", "ay", "w", "h", "sx", "sy", "rot", "skx", "sky",
                  "opacity", "visible", "z", "box", "world", "children"]
        self.assertEqual(list(root)[:len(fields)], fields)
        self.assertEqual(root["class"], "Scene")
        self.assertEqual([root["w"], root["h"]], [1024, 768])
        self.assertEqual(root["children"][0]["class"], "HomeScreen")

    def test_the_default_seed_is_1(self):
        self.assertEqual(run_sim("wait 3\ndump\n").stdout, run_sim("seed 1\nwait 3\ndump\n").stdout)


class Files(unittest.TestCase):
    def test_the_settings_land_in_the_writable_directory(self):
        with tempfile.TemporaryDirectory() as writable:
            result = run_sim("wait 0.1\n", "--writable", writable)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotEqual(os.listdir(writable), [], "the launch flushes the settings store")

    def test_the_default_writable_directory_is_fresh_and_removed_afterwards(self):
        with tempfile.TemporaryDirectory() as tmp:
            env = dict(os.environ, TMPDIR=tmp)
            result = run_sim("wait 0.1\n", env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(os.listdir(tmp), [])

class Shots(unittest.TestCase):
    def test_a_shot_saves_the_frame_relative_to_the_current_directory(self):
        with tempfile.TemporaryDirectory() as scratch:
            result = run_sim("frame 640 480\nwait 1\nshot title shot.png\n", cwd=scratch)
            self.assertEqual(result.returncode, 0, result.stderr)
            path = os.path.join(scratch, "title shot.png")
            if not os.path.exists(path) and "no headless GL" in result.stderr:
                self.skipTest("no headless GL (EGL surfaceless) on this machine")
            width, height, colours = png_size_and_colours(path)
            self.assertEqual((width, height), (640, 480))
            self.assertGreater(len(colours), 1, "the shot is one flat colour")

    def test_a_share_before_any_shot_saves_what_the_activity_shows(self):
        # Into the pool, unfold the settings row and share; no shot was taken before.
        share = ("wait 2\ntap 335 269\nwait 6\ndrag 800 384 300 384 0.5\nwait 0.5\ntap 512 384\nwait 3\n"
                 "tap 975 700\nwait 1.1\ntap 675 700\nwait 0.1\n")
        with tempfile.TemporaryDirectory() as scratch:
            result = run_sim(share, "--writable", scratch)
            self.assertEqual(result.returncode, 0, result.stderr)
            if "no headless GL" in result.stderr:
                self.skipTest("no headless GL (EGL surfaceless) on this machine")
            self.assertIn({"ev": "file", "op": "write", "name": "Image_Save.png", "width": 1024, "height": 768},
                          [{k: e[k] for k in ("ev", "op", "name", "width", "height") if k in e}
                           for e in events(result.stdout)])
            width, height, colours = png_size_and_colours(os.path.join(scratch, "Image_Save.png"))
            self.assertEqual((width, height), (1024, 768))
            self.assertGreater(len(colours), 8, "the shared picture is (nearly) one flat colour")
            opaque = sum(n for rgba, n in colours.items() if rgba[3] == 255)
            self.assertGreater(opaque / sum(colours.values()), 0.9, "the shared picture is see-through")

    def test_a_shot_that_cannot_be_written_is_reported_and_the_run_goes_on(self):
        result = run_sim("wait 0.1\nshot /nonexistent/dir/a.png\nwait 0.1\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("shot", result.stderr)
        self.assertEqual(events(result.stdout)[-1]["frame"], 12)


class MissingAssets(unittest.TestCase):
    def test_an_empty_asset_directory_lacks_what_the_launch_asks_for(self):
        with tempfile.TemporaryDirectory() as empty:
            result = subprocess.run([SIM, "--assets", empty, "--missing-assets", "-"], input="wait 1\n",
                                    capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        names = result.stdout.splitlines()
        self.assertIn("MAIN SCREEN.mp3", names)
        self.assertTrue(any(n.endswith(".png") for n in names), names)
        self.assertEqual(names, sorted(set(names)))

    def test_the_placeholder_pack_has_what_the_launch_asks_for(self):
        if not ASSETS:
            self.skipTest("TIARA_ASSETS not set")
        result = run_sim("wait 2\n", "--missing-assets")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "")

    def test_the_placeholder_pack_has_what_every_scenario_asks_for(self):
        # A name a screen asks for that the manifest lacks shows up here, screen by screen.
        if not ASSETS:
            self.skipTest("TIARA_ASSETS not set")
        scenarios = sorted(glob.glob(os.path.join(SCENARIOS, "*.sim")))
        self.assertTrue(scenarios, SCENARIOS)
        for path in scenarios:
            with self.subTest(scenario=os.path.basename(path)):
                result = subprocess.run([SIM, "--assets", ASSETS, "--missing-assets", path], capture_output=True,
                                        text=True, timeout=300)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.splitlines(), [], "missing from assets/manifest.tsv")


if __name__ == "__main__":
    unittest.main()
