#!/usr/bin/env bash
# Makes the golden pictures anew after an intended change to what the screens
# show: plays every shot script of tests/scenarios/shots/ on the placeholder
# pack of build/ (or $TIARA_BUILD) and stores each shot, strongly compressed,
# as its reference in tests/golden/, and the contact sheet docs/contact-sheet.png
# from the headless tour. Look at the pictures before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${TIARA_BUILD:-build}" && pwd)
cmake --build "$build" --target tiara-sim tiara-pictures asset_pack >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
for script in tests/scenarios/shots/*.sim; do
  mkdir -p "$work/writable"
  (cd "$work" && "$build/apps/tiara-sim/tiara-sim" --assets "$build/assets/pack" --writable writable \
     --trace /dev/null "$root/$script" >/dev/null)
  for shot in $(sed -n 's/^shot[[:space:]]\+\([^[:space:]]\+\)[[:space:]]*$/\1/p' "$script"); do
    "$build/tests/tiara-pictures" pack "$work/$shot" "tests/golden/$shot"
    count=$((count + 1))
  done
done
echo "Refreshed $count reference pictures in tests/golden/ ($(du -ch tests/golden/*.png | tail -1 | cut -f1) in all)."
# The README's contact sheet shows the same pack: the tour's sheet, anew.
scripts/tour.sh "$work/tour" >/dev/null
cp "$work/tour/contact-sheet.png" docs/contact-sheet.png
echo "Refreshed docs/contact-sheet.png from the headless tour."
