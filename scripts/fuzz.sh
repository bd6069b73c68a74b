#!/usr/bin/env bash
# Coverage-guided fuzzing with libFuzzer: builds the fuzz targets in a clang
# build (build-fuzz, address and undefined-behaviour sanitizers) and runs them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Runs each TARGET (default: all of picture particle_list settings script_line
# session) for SECONDS (default 600), at most $FUZZ_JOBS at once (default 4).
# Each works on its own corpus in build-fuzz/fuzz-work/TARGET/corpus, seeded from
# tests/libfuzzer/corpus/TARGET; a finding is saved beside it as crash-*,
# leak-*, timeout-* or oom-* and replays with
#   build-fuzz/tests/fuzz_TARGET build-fuzz/fuzz-work/TARGET/crash-...
# Logs: build-fuzz/fuzz-work/TARGET/log.txt. Exit status 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(picture particle_list settings script_line session)
jobs=${FUZZ_JOBS:-4}
build=build-fuzz

# clang and its libFuzzer runtime, from Debian.
source scripts/packages.sh
mapfile -t need < <(missing_packages clang libclang-rt-14-dev)
install_packages "${need[@]}" >&2
scripts/setup.sh

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIARA_LIBFUZZER=ON -DTIARA_WERROR=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target libfuzzer_targets

status=0
pids=()
for t in "${targets[@]}"; do
  work=$build/fuzz-work/$t
  mkdir -p "$work"
  tests/libfuzzer/run_target.sh "$build/tests/fuzz_$t" "$seconds" "$work" "tests/libfuzzer/corpus/$t" >"$work/log.txt" 2>&1 &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 2; done
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for t in "${targets[@]}"; do
  log=$build/fuzz-work/$t/log.txt
  runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  found=$(ls "$build/fuzz-work/$t" | grep -E '^(crash|leak|timeout|oom)-' || true)
  echo "$t: ${runs:-?} runs in ${seconds} s, corpus $(ls "$build/fuzz-work/$t/corpus" | wc -l) inputs, findings: ${found:-none}"
done
exit $status
