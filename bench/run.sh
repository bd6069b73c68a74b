#!/usr/bin/env bash
# Runs every benchmark in a Release build and the peers of the sprite storm
# side by side, and writes docs/PERFORMANCE.md (bench/performance_doc.py): the
# machine, the median of repeated runs of each figure, Tiara's ratios to its
# peers and the storm's targets. Sections and subsections it does not measure
# (before-and-after tables, the web's figures) are kept where they stand.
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
# The Godot 3 peer.
source scripts/packages.sh
command -v godot3-server >/dev/null || install_packages godot3-server

launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j6 --target StormBench LoopStorm ScreenBench EngineBench asset_pack >/dev/null
cmake --build "$build" -j6 --target RenderBench >/dev/null 2>&1 || true
# Screen changes: the tour drawn, on the placeholder pack and at twice the size.
cmake --build "$build" -j6 --target ScreenChangeBench asset_pack_2x >/dev/null 2>&1 || true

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

# Screen changes: each pack in a process of its own (its peak memory is the
# pack's alone), the rounds interleaved; the load of the machine beside them.
if [ -x "$build/bench/ScreenChangeBench" ]; then
  for round in $(seq 1 "$rounds"); do
    for pack in placeholder double; do
      "$build/bench/ScreenChangeBench" --benchmark_filter="ScreenChange/$pack" --benchmark_format=json \
        --benchmark_out_format=json --benchmark_out="$results/change-$pack-$round.json" >/dev/null 2>&1 || true
    done
    cut -d' ' -f1 /proc/loadavg >>"$results/change-load.txt"
  done
fi

python3 bench/performance_doc.py "$results" "$rounds" "$out"
