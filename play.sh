#!/usr/bin/env bash
# Builds the game and plays it in a window on the placeholder assets.
# Arguments go to the player (for example --frame 1280 720 or --assets DIR).
# Without a display it plays a short headless tour and keeps a picture of each
# screen and a contact sheet of them all (scripts/tour.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/apps/tiara/tiara ]; then
  exec build/apps/tiara/tiara "$@"
fi
echo "No display found: playing a short headless tour with tiara-sim instead."
exec scripts/tour.sh
