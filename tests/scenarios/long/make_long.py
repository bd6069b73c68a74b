#!/usr/bin/env python3
"""Writes the long runs: a few minutes of random-looking but fixed taps and
drags over each activity, for scripts/behaviour.sh to record and compare.
They check nothing by themselves; they widen what a comparison covers.

    tests/scenarios/long/make_long.py     rewrites the four NAME.sim files

The output depends only on the seeds below, so rerunning it gives the same
files."""
import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent

# Per activity: the chooser page, the seed, the visit of another scenario
# that the run plays in its middle (so it reaches the later steps), and the
# places worth touching
# (tools, props, the character) taken from the visits of the other scenarios.
ACTIVITIES = {
    "pool": (2, 2101, "pool_visit", [(700, 300), (900, 215), (807, 540), (700, 640), (659, 498),
                       (990, 100), (512, 200), (300, 300)]),
    "bath": (1, 2102, "bath_visit", [(597, 279), (51, 564), (206, 401), (46, 695), (380, 630),
                       (465, 560), (418, 742), (876, 80), (211, 486), (350, 350),
                       (420, 350), (387, 268)]),
    "spa": (3, 2103, "spa_tea_party", [(804, 196), (212, 530), (208, 417), (887, 151), (385, 136),
                      (348, 170), (212, 300), (963, 204), (911, 291), (812, 276),
                      (789, 145), (788, 146), (222, 169), (617, 400), (532, 158)]),
    "party": (4, 2104, "party_visit", [(695, 131), (950, 270), (545, 165), (380, 150), (512, 475),
                        (600, 400), (370, 324)]),
}
# The settings panel's fold button and its sound button; the others leave.
# Every DUMP_EVERY seconds the run writes the node tree into the trace, so a
# comparison sees where everything is, not only what was heard.
DUMP_EVERY = 10
PANEL = [(975, 700), (775, 700)]
PLAY_SECONDS = 200
NOISE_BEFORE_VISIT = 30


def enter(page):
    lines = ["wait 2", "tap 335 269", "wait 6"]
    for _ in range(page - 1):
        lines += ["drag 800 384 300 384 0.5", "wait 0.5"]
    return lines + ["tap 512 384", "wait 3"]


def point(rng, spots, jitter=40):
    while True:
        if rng.random() < 0.2:
            x, y = rng.randint(0, 1023), rng.randint(0, 767)
        else:
            x, y = rng.choice(spots)
            x = min(1023, max(0, x + rng.randint(-jitter, jitter)))
            y = min(767, max(0, y + rng.randint(-jitter, jitter)))
        # Clear of the settings panel's row, whose share and menu buttons
        # would end the run early.
        if not (x > 600 and y > 640):
            return x, y


def visit(scenario):
    """The commands of a visit once the activity is in, without the back key."""
    lines = [l.strip() for l in (HERE.parent / f"{scenario}.sim").read_text().splitlines()]
    lines = [l for l in lines if l and not l.startswith("#")]
    start = lines.index("tap 512 384") + 2
    end = lines.index("back") if "back" in lines else len(lines)
    return lines[start:end]


def play(name, page, seed, scenario, spots):
    rng = random.Random(seed)
    lines = [f"# A long seeded run over the {name}, written by make_long.py (seed {seed}).",
             f"seed {seed}"] + enter(page)
    elapsed, dumped, visited = 0.0, 0.0, False
    while elapsed < PLAY_SECONDS:
        if not visited and elapsed >= NOISE_BEFORE_VISIT:
            visited = True
            lines += ["dump"] + visit(scenario) + ["dump"]
        roll = rng.random()
        if roll < 0.35:
            lines.append("tap %d %d" % point(rng, spots))
        elif roll < 0.75:
            x, y = point(rng, spots)
            tx, ty = point(rng, spots)
            lines.append(f"down {x} {y}")
            for i in range(rng.randint(1, 30)):
                lines.append(f"move {tx + (i % 2) * rng.randint(20, 40)} {ty + rng.randint(-10, 10)}")
            lines.append(f"{'cancel' if rng.random() < 0.08 else 'up'} {tx} {ty}")
        elif roll < 0.82:
            x, y = point(rng, spots)
            lines.append(f"drag {x} {y} %d %d %.1f" % (*point(rng, spots), rng.uniform(0.1, 1.5)))
        elif roll < 0.87:
            # A second finger while the first is down.
            x, y = point(rng, spots)
            x2, y2 = point(rng, spots)
            lines += [f"down {x} {y} 0", f"down {x2} {y2} 1", f"move {x2 + 30} {y2} 1",
                      f"up {x2 + 30} {y2} 1", f"up {x} {y} 0"]
        elif roll < 0.92:
            lines.append("tap %d %d" % rng.choice(PANEL))
        wait = round(rng.choice([0.1, 0.3, 0.5, 1.0, 2.0, 3.5, 6.0]) * rng.uniform(0.5, 1.5), 2)
        lines.append(f"wait {wait}")
        elapsed += wait
        if elapsed - dumped >= DUMP_EVERY:
            lines.append("dump")
            dumped = elapsed
    lines += ["back", "wait 3"]
    (HERE / f"{name}.sim").write_text("\n".join(lines) + "\n")


for name, (page, seed, scenario, spots) in ACTIVITIES.items():
    play(name, page, seed, scenario, spots)
