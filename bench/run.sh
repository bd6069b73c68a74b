#!/usr/bin/env bash
# Runs every benchmark in a Release build and the peers of the sprite storm
# side by side, and writes docs/PERFORMANCE.md: the machine, the median of
# repeated runs of each figure, and Tiara's ratios to its peers.
#   bench/run.sh [ROUNDS]      (default 5 rounds)
# The storm and its peers (the same storm written by hand on flat arrays,
# bench/peer/LoopStorm.cpp, and three ways of writing it in Godot 3,
# bench/peer/storm.gd) run interleaved, one round after the other, so a busy
# machine slows them alike. Environment: BENCH_BUILD (default build-release),
# BENCH_OUT (default docs/PERFORMANCE.md), PEER_SIZES (the storm sizes Godot
# runs, default "1000 10000": 100 000 takes Godot hours), PEER_WAYS (default
# "tween animation loop").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-5}
build=${BENCH_BUILD:-build-release}
out=${BENCH_OUT:-docs/PERFORMANCE.md}
peer_sizes=${PEER_SIZES:-"1000 10000"}
peer_ways=${PEER_WAYS:-"tween animation loop"}

scripts/setup.sh
if ! command -v godot3-server >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends godot3-server
  else
    echo "The Godot 3 peer needs the Debian package godot3-server."
    source scripts/install-hint.sh
    install_hint godot3-server
    exit 1
  fi
fi

launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j6 --target StormBench LoopStorm ScreenBench EngineBench asset_pack >/dev/null
cmake --build "$build" -j6 --target RenderBench >/dev/null 2>&1 || true

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  "$build/bench/StormBench" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$results/storm-$round.json" >/dev/null
  "$build/bench/LoopStorm" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$results/loop-$round.json" >/dev/null
  for n in $peer_sizes; do
    for way in $peer_ways; do
      godot3-server --no-window --fixed-fps 60 --path bench/peer -s storm.gd -- "$n" 120 "$way" 2>/dev/null |
        grep '^storm ' >>"$results/peer.txt"
    done
  done
done

# The rest once, each figure repeated; their medians.
for bench in ScreenBench EngineBench RenderBench; do
  [ -x "$build/bench/$bench" ] || continue
  "$build/bench/$bench" --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
    --benchmark_out_format=json --benchmark_out="$results/$bench.json" >/dev/null 2>&1 || true
done

python3 - "$results" "$rounds" "$out" <<'EOF'
import json, pathlib, platform, statistics, subprocess, sys, datetime
results, rounds, out = pathlib.Path(sys.argv[1]), int(sys.argv[2]), pathlib.Path(sys.argv[3])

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
         f"{rounds} runs; the sprite storm and its peers ran interleaved, round after round.", "",
         "## Machine", ""] + machine() + ["", "## Sprite storm", "",
         "Each sprite runs a repeat-forever spawn of a move by (+40, 0) and back, a scale to 1.1 and back and a "
         "rotation to 5 degrees and back, 1.5 s each way, and holds a one-shot timer of 1 to 2 s that arms itself "
         "again. Time per sprite per frame, in ns. Tiara: bench/StormBench.cpp, its frame step alone and with the "
         "render-queue walk. Loop: the same storm written by hand in C++ on flat arrays, with the engine's "
         "arithmetic (bench/peer/LoopStorm.cpp). Godot 3 (bench/peer/storm.gd): a Tween node per sprite, an "
         "AnimationPlayer per sprite, and one script loop setting every sprite's position, scale and rotation.", "",
         "| N | Tiara update | Tiara update + render queue | loop | Godot tween | Godot animation | Godot script loop |",
         "|---|---|---|---|---|---|---|"]
figures = {}
for n in (1000, 10000, 100000):
    u = per_sprite(f"sprite_storm/{n}")
    q = per_sprite(f"sprite_storm_queue/{n}")
    l = per_sprite(f"loop_storm/{n}")
    g = {w: med(peer[(w, n)]) if (w, n) in peer else None for w in ways}
    figures[n] = (u, l, g)
    lines.append(f"| {n:,} | {cell(u)} | {cell(q)} | {cell(l)} | ".replace(",", " ")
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
lines += ["", "Run again with `bench/run.sh` (optionally the number of rounds)."]
out.write_text("\n".join(lines) + "\n")
print(f"wrote {out}")
EOF
