#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format (Debian's
# clang-format, installed when missing):
#   scripts/format.sh            formats every tracked source in place
#   scripts/format.sh --check    lists the sources that are not formatted
# Lists whose line breaks carry meaning (frame lists grouped by rounds), runs
# of one-line accessors and JavaScript inside EM_JS sit between
# "clang-format off" and "on".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
command -v clang-format >/dev/null || install_packages clang-format
mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/web/')
if [ "${1:-}" = --check ]; then
  status=0
  for f in "${sources[@]}"; do
    clang-format "$f" | cmp -s - "$f" || { echo "$f"; status=1; }
  done
  exit $status
fi
clang-format -i "${sources[@]}"
