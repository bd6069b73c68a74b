#!/usr/bin/env bash
# Plays one shot script and compares every shot it takes with its reference:
#   check_golden.sh SIM PICTURES PACK SCRIPT REFERENCES OUT
# A shot that differs leaves, next to it in OUT, a copy of its reference
# (NAME.reference.png) and the difference picture (NAME.diff.png).
# The bounds: a channel may differ by 3, and at most 0.01 % of the pixels
# (78 of 1024 x 768) may differ beyond that, so a sprite moved by one row fails.
set -euo pipefail
sim=$1 pictures=$2 pack=$3 script=$4 references=$5 out=$6
rm -rf "$out" && mkdir -p "$out/writable"
(cd "$out" && "$sim" --assets "$pack" --writable writable --trace trace.jsonl "$script" >/dev/null)
status=0
for shot in $(sed -n 's/^shot[[:space:]]\+\([^[:space:]]\+\)[[:space:]]*$/\1/p' "$script"); do
  reference=$references/$shot
  if [ ! -f "$reference" ]; then
    echo "$shot: no reference picture $reference; make it with scripts/refresh-golden.sh"
    status=1
    continue
  fi
  if ! "$pictures" compare "$reference" "$out/$shot" "$out/${shot%.png}.diff.png" --tolerance 3 --max-share 0.0001; then
    cp "$reference" "$out/${shot%.png}.reference.png"
    status=1
  fi
done
exit $status
