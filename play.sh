#!/usr/bin/env bash
# Builds the game and plays it in a window on the placeholder assets.
# Arguments go to the player (for example --frame 1280 720 or --assets DIR).
# Without a display it runs a short headless session and prints its trace.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/apps/tiara/tiara ]; then
  exec build/apps/tiara/tiara "$@"
fi
echo "No display found: running a short headless session with tiara-sim instead." >&2
exec build/apps/tiara-sim/tiara-sim scripts/demo.sim
