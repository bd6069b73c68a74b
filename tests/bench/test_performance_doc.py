import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
import performance_doc  # noqa: E402

OLD = """# Performance

Written on an old day.

## Machine

- old CPU

## Sprite storm

| old storm table |

### Sprite storm before and after the copied leaves

| before | after |

## Screen changes, drawn

| old change table |

## Screen changes before and after the half sizes made ahead

| before | after |

## A section no run writes any more

| old |

### Its subsection

text

## The web

| wasm | native |
"""

NEW = """# Performance

Written today.

## Machine

- new CPU

## Sprite storm

| new storm table |

## Screen changes, drawn

| new change table |
"""


class MergeTest(unittest.TestCase):
    def test_measured_sections_are_new_and_the_rest_stays_where_it_stood(self):
        merged = performance_doc.merge(OLD, NEW)
        self.assertEqual(merged, """# Performance

Written today.

## Machine

- new CPU

## Sprite storm

| new storm table |

### Sprite storm before and after the copied leaves

| before | after |

## Screen changes, drawn

| new change table |

## Screen changes before and after the half sizes made ahead

| before | after |

## A section no run writes any more

| old |

### Its subsection

text

## The web

| wasm | native |
""")

    def test_a_section_before_the_measured_ones_stays_after_the_intro(self):
        old = "# P\n\nold intro\n\n## Notes\n\nnote\n\n## Machine\n\n- old\n"
        self.assertEqual(performance_doc.merge(old, "# P\n\nnew intro\n\n## Machine\n\n- new\n"),
                         "# P\n\nnew intro\n\n## Notes\n\nnote\n\n## Machine\n\n- new\n")

    def test_a_first_run_writes_the_measured_document(self):
        self.assertEqual(performance_doc.merge("", NEW), NEW)

    def test_a_second_run_changes_nothing_it_does_not_measure(self):
        once = performance_doc.merge(OLD, NEW)
        self.assertEqual(performance_doc.merge(once, NEW), once)


class StormTargetsTest(unittest.TestCase):
    def godot(self, fastest):
        return {"tween": fastest * 3, "animation": fastest * 2, "loop": fastest}

    def test_verdicts(self):
        cases = [
            # name, ns per sprite (Tiara, loop) at 1k / 10k / 100k, fastest Godot at 10k, verdicts
            ("all met", [(10, 7), (11, 7), (14, 7)], 1200, ["met", "met", "met"]),
            ("over 2x at 100 000", [(10, 7), (11, 7), (16, 7)], 1200, ["not met", "met", "not met"]),
            ("Godot too close", [(10, 7), (13, 7), (14, 7)], 1200, ["met", "not met", "met"]),
        ]
        for name, storm, fastest, verdicts in cases:
            with self.subTest(name):
                figures = {n: (u, l, self.godot(fastest)) for n, (u, l) in zip((1000, 10000, 100000), storm)}
                rows = performance_doc.storm_targets(figures)
                self.assertEqual([r.split(": ")[1].split(" (")[0] for r in rows], verdicts)

    def test_a_size_not_run_is_not_met(self):
        figures = {1000: (10, 5.5, self.godot(1200)), 10000: (11, 5.5, self.godot(1200)),
                   100000: (None, 5.5, self.godot(1200))}
        self.assertTrue(performance_doc.storm_targets(figures)[0].startswith(
            "- Tiara within 2x of the loop at every size: not met"))


if __name__ == "__main__":
    unittest.main()
