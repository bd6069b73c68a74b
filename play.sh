#!/usr/bin/env bash
# Builds the game and plays it in a window on the placeholder assets.
# Arguments go to the player (for example --frame 1280 720 or --assets DIR).
# Without a display it plays a short headless tour and keeps a picture of each
# screen and a contact sheet of them all (scripts/tour.sh).
#   ./play.sh --web [--port N] [--assets DIR]   builds the game for the web
# (scripts/web.sh) and serves the page on 127.0.0.1 to play in a browser.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  port=8060
  web_args=()
  while [ $# -gt 0 ]; do
    case $1 in
      --port) port=${2:?--port needs a number}; shift 2 ;;
      --assets) web_args+=(--assets "${2:?--assets needs a directory}"); shift 2 ;;
      *) echo "play.sh --web: unknown argument $1" >&2; exit 1 ;;
    esac
  done
  scripts/web.sh "${web_args[@]}"
  echo "Open the address below in a browser with WebGL (Chromium, Firefox, Safari)."
  exec python3 build-web/serve.py --port "$port" --dir build-web
fi
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/apps/tiara/tiara ]; then
  exec build/apps/tiara/tiara "$@"
fi
echo "No display found: playing a short headless tour with tiara-sim instead."
exec scripts/tour.sh
