"""docs/PERFORMANCE.md from the results of bench/run.sh.

    python3 bench/performance_doc.py RESULTS ROUNDS OUT

The sections measured here are written anew; every other section of OUT and
every subsection under a measured one (before-and-after tables, the web's
figures, notes written by hand) stays where it stands.
"""
import datetime
import json
import pathlib
import platform
import statistics
import subprocess
import sys


def machine():
    cpu = "unknown"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mem = next((l.split()[1] for l in open("/proc/meminfo") if l.startswith("MemTotal")), "0")
    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    godot = subprocess.run(["godot3-server", "--version"], capture_output=True, text=True).stdout.strip()
    load = open("/proc/loadavg").read().split()[:3]
    return [f"- CPU: {cpu}, {subprocess.run(['nproc'], capture_output=True, text=True).stdout.strip()} threads",
            f"- Memory: {int(mem) // 1024} MiB; load average at the end: {' '.join(load)}",
            f"- System: {platform.platform()}",
            f"- Compiler: {compiler}; Release build",
            f"- Godot: {godot} (godot3-server, headless, fixed step of 1/60 s)"]


def storm_targets(figures):
    """The storm's three targets, each with its figures and whether this run meets it."""
    def verdict(ok):
        return "met" if ok else "not met"
    rows = []
    ratios = {n: u / l for n, (u, l, _) in figures.items() if u and l}
    if ratios:
        shown = ", ".join(f"{r:.2f} x at {n:,}".replace(",", " ") for n, r in ratios.items())
        rows.append(f"- Tiara within 2x of the loop at every size: {verdict(len(ratios) == len(figures) and max(ratios.values()) <= 2)} ({shown})")
    u, _, g = figures[10000]
    fastest = min((v for v in g.values() if v), default=None)
    if u and fastest:
        rows.append(f"- at least 100x the fastest Godot way at 10 000: {verdict(fastest / u >= 100)} ({fastest / u:.0f} x)")
    u1, u3 = figures[1000][0], figures[100000][0]
    if u1 and u3:
        rows.append(f"- cost per sprite at 100 000 within 1.5x of 1 000: {verdict(u3 / u1 <= 1.5)} ({u3 / u1:.2f})")
    return rows or ["- not run"]


def measured(results, rounds):
    """The measured document: its title, intro and sections, as lines."""
    storm = {}
    for f in sorted(results.glob("storm-*.json")) + sorted(results.glob("loop-*.json")):
        for b in json.loads(f.read_text())["benchmarks"]:
            storm.setdefault(b["name"], []).append(b)
    peer = {}
    ways = ("tween", "animation", "loop")
    if (results / "peer.txt").exists():
        for line in (results / "peer.txt").read_text().split("\n"):
            if line.startswith("storm "):
                _, way, n, ns = line.split()
                peer.setdefault((way, int(n)), []).append(float(ns))

    def med(values):
        return statistics.median(values)

    def per_sprite(name):
        runs = storm.get(name)
        return med([b["per_sprite"] * 1e9 for b in runs]) if runs else None

    def cell(v, digits=1):
        return f"{v:.{digits}f}" if v is not None else "not run"

    lines = ["# Performance", "",
             f"Written by `bench/run.sh` on {datetime.date.today().isoformat()}. Every figure is the median of "
             f"{rounds} runs; the sprite storm and its peers ran interleaved, round after round. Run again with "
             "`bench/run.sh` (optionally the number of rounds): it writes the sections it measures anew and keeps "
             "every other section, and every subsection written by hand under its own, where they stand.", "",
             "## Machine", ""] + machine() + ["", "## Sprite storm", "",
             "Each sprite runs a repeat-forever spawn of a move by (+40, 0) and back, a scale to 1.1 and back and a "
             "rotation to 5 degrees and back, 1.5 s each way, and holds a one-shot timer of 1 to 2 s that arms itself "
             "again. Time per sprite per frame, in ns. Tiara: bench/StormBench.cpp, its frame step alone and with the "
             "render-queue walk. Loop: the same storm written by hand in C++ on flat arrays, with the engine's "
             "arithmetic (bench/peer/LoopStorm.cpp), the three motions (of one length, started together) on one "
             "clock, the fastest way to write it; beside it the same loop with a clock for each motion. Godot 3 (bench/peer/storm.gd): a Tween node per sprite, an "
             "AnimationPlayer per sprite, and one script loop setting every sprite's position, scale and rotation.", "",
             "| N | Tiara update | Tiara update + render queue | loop | loop, a clock each | Godot tween | Godot animation "
             "| Godot script loop |",
             "|---|---|---|---|---|---|---|---|"]
    figures = {}
    for n in (1000, 10000, 100000):
        u = per_sprite(f"sprite_storm/{n}")
        q = per_sprite(f"sprite_storm_queue/{n}")
        l = per_sprite(f"loop_storm/{n}")
        each = per_sprite(f"loop_storm_clock_each/{n}")
        g = {w: med(peer[(w, n)]) if (w, n) in peer else None for w in ways}
        figures[n] = (u, l, g)
        lines.append(f"| {n:,} | {cell(u)} | {cell(q)} | {cell(l)} | {cell(each)} | ".replace(",", " ")
                     + " | ".join(cell(g[w], 0) for w in ways) + " |")
    lines += ["", "| N | Tiara / loop | fastest Godot / Tiara | Godot tween / Tiara |", "|---|---|---|---|"]
    for n, (u, l, g) in figures.items():
        fastest = min((v for v in g.values() if v), default=None)
        lines.append(f"| {n:,} | ".replace(",", " ")
                     + (f"{u / l:.2f} x" if u and l else "not run") + " | "
                     + (f"{fastest / u:.0f} x" if fastest and u else "not run") + " | "
                     + (f"{g['tween'] / u:.0f} x" if g["tween"] and u else "not run") + " |")
    u1, u3 = figures[1000][0], figures[100000][0]
    if u1 and u3:
        lines += ["", f"Tiara's cost per sprite at 100 000 over its cost at 1 000: {u3 / u1:.2f}."]
    lines += ["", "Targets, in this run:", ""] + storm_targets(figures)
    lines += ["", "## Entering and tearing down a layer of storm sprites", "",
              "Tearing down a fresh layer, and the same layer after 10 s of play (every timer has fired and armed "
              "itself again).", "",
              "| N | enter (ms) | tear down (ms) | tear down after play (ms) | after play / fresh |", "|---|---|---|---|---|"]
    for n in (1000, 10000, 100000):
        runs = storm.get(f"sprite_storm_enter_exit/{n}/manual_time")
        played = storm.get(f"sprite_storm_exit_after_play/{n}/iterations:3/manual_time")
        if runs:
            fresh = med([b['exit'] * 1e3 for b in runs])
            after = med([b['exit'] * 1e3 for b in played]) if played else None
            lines.append(f"| {n} | {med([b['enter'] * 1e3 for b in runs]):.2f} | {fresh:.2f} | {cell(after, 2)} | "
                         + (f"{after / fresh:.2f}" if after else "not run") + " |")

    def aggregates(name):
        f = results / f"{name}.json"
        if not f.exists():
            return []
        return [b for b in json.loads(f.read_text())["benchmarks"] if b.get("aggregate_name") == "median"]

    lines += ["", "## Screens (placeholder pack)", "",
              "One frame step of each screen in its steady state, and of the bath and the spa in their busiest "
              "frames; the build of each screen's scene (bench/ScreenBench.cpp).", "",
              "| Benchmark | median (us) |", "|---|---|"]
    for b in aggregates("ScreenBench"):
        t = b["cpu_time"]
        if "per_frame" in b:
            t = b["per_frame"] * 1e6
        lines.append(f"| {b['run_name']} | {t:.1f} |")
    # Counters the benchmarks report besides time (draw calls, pictures decoded
    # while a screen shows, decoded bytes kept, ...), by name.
    standard = {"name", "run_name", "run_type", "aggregate_name", "aggregate_unit", "family_index",
                "per_family_instance_index", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "label", "error_occurred", "error_message"}
    def counters(b):
        return ", ".join(f"{k} {v:g}" for k, v in sorted(b.items()) if k not in standard and isinstance(v, (int, float)))
    for name in ("EngineBench", "RenderBench"):
        rows = aggregates(name)
        if not rows:
            continue
        lines += ["", f"## {name}", "", "| Benchmark | median CPU time | unit | counters |", "|---|---|---|---|"]
        for b in rows:
            lines.append(f"| {b['run_name']} | {b['cpu_time']:.1f} | {b['time_unit']} | {counters(b)} |")
    # Screen changes (bench/ScreenChangeBench.cpp): the median over the rounds of
    # each change's longest frame, the most frames over 16.7 ms in a round.
    change = {}
    for f in sorted(results.glob("change-*-*.json")):
        pack = f.name.split("-")[1]
        for b in json.loads(f.read_text()).get("benchmarks", []):
            if not b.get("error_occurred"):
                change.setdefault(pack, []).append(b)
    if change:
        load = (results / "change-load.txt").read_text().split() if (results / "change-load.txt").exists() else []
        names = []
        for b in change.get("placeholder", []) + change.get("double", []):
            for k in b:
                if k.startswith("longest_ms/") and k[len("longest_ms/"):] not in names:
                    names.append(k[len("longest_ms/"):])
        def change_cells(pack, name):
            runs = [b for b in change.get(pack, []) if f"longest_ms/{name}" in b]
            if not runs:
                return "not run | not run"
            return f"{med([b[f'longest_ms/{name}'] for b in runs]):.1f} | {max(int(b[f'over_16ms/{name}']) for b in runs)}"
        lines += ["", "## Screen changes, drawn", "",
                  "Every screen change of the tour, forward and back, every frame drawn headless (llvmpipe) at 1024 x 768: "
                  "the longest frame of each change (from 1.5 s before its request to 10 frames after its new screen runs) "
                  "and the frames over 16.7 ms, in CPU time of the frame thread (the frame step and the drawing's "
                  "submission; llvmpipe's rasterising threads and the decoders' are not counted). "
                  f"The machine is shared: load average during the rounds {', '.join(load) or 'unknown'} on "
                  f"{subprocess.run(['nproc'], capture_output=True, text=True).stdout.strip()} threads, so single frames "
                  "are noisy.", "",
                  "| Change | longest (ms), placeholder | frames over 16.7 ms | longest (ms), 2x art | frames over 16.7 ms |",
                  "|---|---|---|---|---|"]
        for name in names:
            lines.append(f"| {name.replace('_to_', ' -> ')} | {change_cells('placeholder', name)} | {change_cells('double', name)} |")
        def figure(pack, key):
            runs = [b[key] for b in change.get(pack, []) if key in b]
            return f"{med(runs):.0f}" if runs else "not run"
        screens = sorted({k[len("gl_mb/"):] for bs in change.values() for b in bs for k in b if k.startswith("gl_mb/")})
        lines += ["", "| Figure | placeholder | 2x art |", "|---|---|---|",
                  f"| peak resident memory of the drawn tour (MB) | {figure('placeholder', 'peak_rss_mb')} | {figure('double', 'peak_rss_mb')} |",
                  f"| most GL texture bytes alive at once (MB) | {figure('placeholder', 'gl_peak_mb')} | {figure('double', 'gl_peak_mb')} |",
                  f"| pictures a frame waited for | {figure('placeholder', 'waits')} | {figure('double', 'waits')} |"]
        for screen in screens:
            lines.append(f"| GL texture MB alive, {screen} running | {figure('placeholder', 'gl_mb/' + screen)} | {figure('double', 'gl_mb/' + screen)} |")
    return lines


def blocks(text):
    """The document cut at its "## " and "### " headings: (heading or None, lines)."""
    cut = [(None, [])]
    for line in text.split("\n"):
        if line.startswith("## ") or line.startswith("### "):
            cut.append((line, []))
        cut[-1][1].append(line)
    return cut


def merge(old, new):
    """The new document with what the old one had besides the measured sections.

    A section the new one does not write, and a subsection under any section,
    comes after the measured section it followed before (or the intro)."""
    new_blocks = blocks(new)
    measured_headings = {h for h, _ in new_blocks if h}
    kept_after = {}
    last = None
    for heading, lines in blocks(old)[1:]:
        if heading in measured_headings:
            last = heading
            continue
        kept_after.setdefault(last, []).append(lines)
    merged = []
    for heading, lines in new_blocks:
        merged.append(lines)
        merged += kept_after.pop(heading, [])
    text = "\n\n".join("\n".join(lines).strip("\n") for lines in merged if any(lines))
    return text.rstrip("\n") + "\n"


def main():
    results, rounds, out = pathlib.Path(sys.argv[1]), int(sys.argv[2]), pathlib.Path(sys.argv[3])
    new = "\n".join(measured(results, rounds)) + "\n"
    old = out.read_text() if out.exists() else ""
    out.write_text(merge(old, new))
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
