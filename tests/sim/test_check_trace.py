#!/usr/bin/env python3
"""Tests of the scenario checker: a checker that passes too easily hides faults."""

import importlib.util
import json
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("check_trace", os.path.join(HERE, "..", "scenarios", "check_trace.py"))
check_trace = importlib.util.module_from_spec(found)
found.loader.exec_module(check_trace)

TRACE = [
    {"frame": 0, "t": 0, "ev": "music", "op": "play", "file": "MAIN SCREEN.mp3", "loop": True},
    {"frame": 0, "t": 0, "ev": "music", "op": "volume", "value": 0},
    {"frame": 0, "t": 0, "ev": "scene", "class": "HomeScreen"},
    {"frame": 60, "t": 1, "ev": "host", "role": "activity", "method": "showMore", "signature": "()V", "args": []},
    {"frame": 61, "t": 1.017, "ev": "dump", "root": {"class": "Scene", "box": [0, 0, 1024, 768],
                                                    "children": [{"class": "HomeScreen", "children": []}]}},
    {"frame": 61, "t": 1.017, "ev": "exit", "status": 0},
]


def run(expect_lines):
    events = [(i + 1, json.dumps(e), e) for i, e in enumerate(TRACE)]
    expectations = []
    for number, line in enumerate(expect_lines, 1):
        negated = line.startswith("not ")
        text = line[4:] if negated else line
        expectations.append((number, text, json.loads(text), negated))
    return check_trace.check(events, expectations, "x.expect")


class Matching(unittest.TestCase):
    def test_a_value_matches_only_a_value_of_the_same_kind(self):
        cases = [
            (1, 1.0, True), (0.3, 0.3, True), (1, 2, False), (True, 1, False), (1, True, False),
            (False, 0, False), ("1", 1, False), (None, None, True), (None, 0, False),
            ({"a": 1}, {"a": 1, "b": 2}, True), ({"a": 1, "c": 3}, {"a": 1}, False),
            ({"a": {"b": 1}}, {"a": {"b": 1, "c": 2}}, True), ([1, 2], [1, 2], True), ([1], [1, 2], False),
            ([{"a": 1}], [{"a": 1, "b": 2}], True), ({"a": [1]}, {"a": 1}, False),
        ]
        for expected, actual, result in cases:
            with self.subTest(expected=expected, actual=actual):
                self.assertIs(check_trace.matches(expected, actual), result)


class Order(unittest.TestCase):
    def test_expected_lines_must_appear_in_order(self):
        cases = [
            (['{"ev":"music","op":"play"}', '{"ev":"scene","class":"HomeScreen"}'], True),
            (['{"ev":"scene"}', '{"ev":"music","op":"play"}'], False),
            (['{"ev":"music"}', '{"ev":"music"}', '{"ev":"music"}'], False),  # each trace line matches once
            (['{"ev":"dump","root":{"children":[{"class":"HomeScreen"}]}}'], True),
            (['{"ev":"scene","class":"LevelSelection"}'], False),
            ([], True),
        ]
        for expect, ok in cases:
            with self.subTest(expect=expect):
                self.assertEqual(run(expect) is None, ok, run(expect))

    def test_an_out_of_order_line_is_reported_as_such(self):
        message = run(['{"ev":"scene"}', '{"ev":"music","op":"play"}'])
        self.assertIn("x.expect:2", message)
        self.assertIn("out of order", message)

    def test_a_forbidden_line_is_checked_between_its_neighbours_only(self):
        cases = [
            (['{"ev":"scene"}', 'not {"ev":"host"}', '{"ev":"dump"}'], False),
            (['not {"ev":"host"}', '{"ev":"scene"}'], True),
            (['{"ev":"dump"}', 'not {"ev":"host"}'], True),
            (['{"ev":"scene"}', 'not {"ev":"host"}'], False),  # the last one holds up to the end
            (['not {"ev":"host","frame":0}'], True),
            (['not {"ev":"music","op":"volume"}', '{"ev":"scene"}'], False),
        ]
        for expect, ok in cases:
            with self.subTest(expect=expect):
                self.assertEqual(run(expect) is None, ok, run(expect))


if __name__ == "__main__":
    unittest.main()
