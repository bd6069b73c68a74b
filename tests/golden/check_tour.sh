#!/usr/bin/env bash
# The headless tour of ./play.sh reaches every screen, in order, and leaves a
# picture of each and the contact sheet:  check_tour.sh BUILD OUT
set -euo pipefail
build=$1 out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
summary=$(TIARA_BUILD=$build "$root/scripts/tour.sh" "$out")
echo "$summary"
expected="title screen, activity chooser, bath, activity chooser, pool, activity chooser, spa and tea party, activity chooser, dance party."
grep -qF "headless: $expected" <<<"$summary" || { echo "the tour did not show every screen in order"; exit 1; }
for picture in 1-title 2-chooser 3-bath 4-pool 5-spa 6-party contact-sheet; do
  [ -s "$out/$picture.png" ] || { echo "no $picture.png"; exit 1; }
done
