#!/usr/bin/env bash
# Plays the headless tour (scripts/tour.sim) on the placeholder pack of build/
# (or $TIARA_BUILD), keeps a picture of each screen and a contact sheet of them
# all, and says what it played and where the pictures are:
#   scripts/tour.sh [OUT]     (OUT defaults to build/tour)
# ./play.sh runs it when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${TIARA_BUILD:-build}" && pwd)
out=${1:-$build/tour}
rm -rf "$out" && mkdir -p "$out/writable"
out=$(cd "$out" && pwd)
(cd "$out" && "$build/apps/tiara-sim/tiara-sim" --assets "$build/assets/pack" --writable writable \
   --trace trace.jsonl "$root/scripts/tour.sim" >/dev/null)
rm -rf "$out/writable"
shots=$(sed -n 's/^shot[[:space:]]\+\([^[:space:]]\+\)[[:space:]]*$/\1/p' scripts/tour.sim)
(cd "$out" && "$build/tests/tiara-pictures" sheet contact-sheet.png 3 320 $shots)

# The screens in the order they were shown, by the names a person knows them by.
played=$(sed -n 's/.*"ev":"scene","class":"\([A-Za-z_0-9]*\)".*/\1/p' "$out/trace.jsonl" | sed \
  -e 's/^HomeScreen$/title screen/' -e 's/^LevelSelection$/activity chooser/' -e 's/^BathView$/bath/' \
  -e 's/^Pool_View$/pool/' -e 's/^Princess_Phase3$/spa and tea party/' -e 's/^DancePartyView$/dance party/' |
  paste -sd, - | sed 's/,/, /g')
seconds=$(sed -n 's/.*"t":\([0-9.]*\),"ev":"exit".*/\1/p' "$out/trace.jsonl")
sounds=$(grep -c '"ev":"effect","op":"play"' "$out/trace.jsonl" || true)
echo "Played ${seconds:-?} s of game time headless: $played."
echo "Heard $sounds sound effects; the whole trace is $out/trace.jsonl."
echo "Pictures of each screen, in $out/:"
for s in $shots; do echo "  $s"; done
echo "All of them on one contact sheet: $out/contact-sheet.png"
