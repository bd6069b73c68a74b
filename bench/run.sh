#!/usr/bin/env bash
# Runs every benchmark in a Release build and the Godot 3 peer of the sprite
# storm side by side, and writes docs/PERFORMANCE.md: the machine, the median
# of repeated runs of each figure, and Tiara's ratio to Godot.
#   bench/run.sh [ROUNDS]      (default 5 rounds)
# The storm and its Godot peer run interleaved, one round after the other, so
# a busy machine slows both alike. Environment: BENCH_BUILD (default
# build-release), BENCH_OUT (default docs/PERFORMANCE.md), PEER_SIZES (the
# storm sizes Godot runs, default "1000 10000": 100 000 takes Godot hours).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-5}
build=${BENCH_BUILD:-build-release}
out=${BENCH_OUT:-docs/PERFORMANCE.md}
peer_sizes=${PEER_SIZES:-"1000 10000"}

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
cmake --build "$build" -j6 --target StormBench ScreenBench EngineBench asset_pack >/dev/null
cmake --build "$build" -j6 --target RenderBench >/dev/null 2>&1 || true

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  "$build/bench/StormBench" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$results/storm-$round.json" >/dev/null
  for n in $peer_sizes; do
    godot3-server --no-window --fixed-fps 60 --path bench/peer -s storm.gd -- "$n" 120 2>/dev/null |
      grep '^storm ' >>"$results/peer.txt"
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
for f in sorted(results.glob("storm-*.json")):
    for b in json.loads(f.read_text())["benchmarks"]:
        storm.setdefault(b["name"], []).append(b)
peer = {}
if (results / "peer.txt").exists():
    for line in (results / "peer.txt").read_text().split("\n"):
        if line.startswith("storm "):
            _, n, ns = line.split()
            peer.setdefault(int(n), []).append(float(ns))

def med(values):
    return statistics.median(values)

lines = ["# Performance", "",
         f"Written by `bench/run.sh` on {datetime.date.today().isoformat()}. Every figure is the median of "
         f"{rounds} runs; the sprite storm and its Godot 3 peer ran interleaved, round after round.", "",
         "## Machine", ""] + machine() + ["", "## Sprite storm", "",
         "Each sprite runs a repeat-forever spawn of a move by (+40, 0) and back, a scale to 1.1 and back and a "
         "rotation to 5 degrees and back, 1.5 s each way, and holds a one-shot timer of 1 to 2 s that arms itself "
         "again. Time per sprite per frame, in ns (bench/StormBench.cpp; bench/peer/storm.gd for Godot).", "",
         "| N | Tiara update | Tiara update + render queue | Godot 3 | Godot / Tiara update |",
         "|---|---|---|---|---|"]
for n in (1000, 10000, 100000):
    up = storm.get(f"sprite_storm/{n}")
    q = storm.get(f"sprite_storm_queue/{n}")
    u = med([b["per_sprite"] * 1e9 for b in up]) if up else None
    qq = med([b["per_sprite"] * 1e9 for b in q]) if q else None
    g = med(peer[n]) if n in peer else None
    ratio = f"{g / u:.0f} x" if g and u else "not run"
    lines.append(f"| {n:,} | {u:.1f} | {qq:.1f} | {f'{g:.0f}' if g else 'not run'} | {ratio} |".replace(",", " ")
                 if u and qq else f"| {n} | missing | missing | | |")
u1 = storm.get("sprite_storm/1000"); u3 = storm.get("sprite_storm/100000")
if u1 and u3:
    a = med([b["per_sprite"] for b in u1]); c = med([b["per_sprite"] for b in u3])
    lines += ["", f"Cost per sprite at 100 000 over its cost at 1 000: {c / a:.2f}."]
lines += ["", "## Entering and tearing down a layer of storm sprites", "",
          "| N | enter (ms) | tear down (ms) |", "|---|---|---|"]
for n in (1000, 10000, 100000):
    runs = storm.get(f"sprite_storm_enter_exit/{n}/manual_time")
    if runs:
        lines.append(f"| {n} | {med([b['enter'] * 1e3 for b in runs]):.2f} | {med([b['exit'] * 1e3 for b in runs]):.2f} |")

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
