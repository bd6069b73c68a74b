#!/usr/bin/env bash
# Art for denser screens shows as the design says: a script played on the pack
# at scale 2 (every picture twice as wide and as high, with its scale file)
# writes the very trace it writes on the scale-1 pack, and every shot it takes
# equals the scale-1 shot within the golden bounds.
#   check_density.sh SIM PICTURES PACK PACK_2X SCRIPT OUT
set -euo pipefail
sim=$1 pictures=$2 pack=$3 pack2x=$4 script=$5 out=$6
rm -rf "$out" && mkdir -p "$out/1x/writable" "$out/2x/writable"
(cd "$out/1x" && "$sim" --assets "$pack" --writable writable --trace trace.jsonl "$script" >/dev/null) &
one=$!
(cd "$out/2x" && "$sim" --assets "$pack2x" --writable writable --trace trace.jsonl "$script" >/dev/null)
wait $one
status=0
if ! cmp -s "$out/1x/trace.jsonl" "$out/2x/trace.jsonl"; then
  echo "the traces differ:"
  diff "$out/1x/trace.jsonl" "$out/2x/trace.jsonl" | head -20 || true
  status=1
fi
shots=$(sed -n 's/^shot[[:space:]]\+\([^[:space:]]\+\)[[:space:]]*$/\1/p' "$script")
for shot in $shots; do
  "$pictures" compare "$out/1x/$shot" "$out/2x/$shot" "$out/${shot%.png}.diff.png" --tolerance 3 --max-share 0.0001 ||
    status=1
done
exit $status
