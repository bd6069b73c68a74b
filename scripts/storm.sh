#!/usr/bin/env bash
# The long touch-storm campaign: seeded multi-finger storms (with cancels,
# waits, the back key, background and foreground, the host's callbacks with
# hostile texts) on every screen, each screen in its own process.
#
#   scripts/storm.sh [PHASES] [FIRST_SEED] [OUT_DIR]
#
# PHASES touch phases per screen (default 1000000), sessions seeded from
# FIRST_SEED on (default 1; a later campaign picks a fresh range, e.g. 1000000).
# Every failing session is written to OUT_DIR (default storm-failures/) as a
# script that replays with plain tiara-sim:
#   build/apps/tiara-sim/tiara-sim --assets build/assets/pack OUT_DIR/storm-pool-seed42.sim
# The figures of each screen (phases, sessions, faults, node counts) are
# printed and kept in OUT_DIR/figures.txt. Uses build/ (or $TIARA_BUILD); at
# most $STORM_JOBS screens at once (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
phases=${1:-1000000}
seed=${2:-1}
out=${3:-storm-failures}
jobs=${STORM_JOBS:-3}
build=${TIARA_BUILD:-build}

scripts/setup.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$jobs" --target tiara-storm tiara-sim asset_pack >/dev/null
mkdir -p "$out"
storm=$build/tests/tiara-storm
pack=$build/assets/pack

status=0
run_screen() {
  "$storm" --assets "$pack" --screen "$1" --phases "$phases" --seed "$seed" --out "$out" >"$out/$1.txt" 2>&1
}
pids=()
for screen in title chooser bath pool spa party; do
  run_screen "$screen" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/{title,chooser,bath,pool,spa,party}.txt | tee "$out/figures.txt"
exit $status
