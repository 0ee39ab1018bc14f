#!/usr/bin/env bash
# Makes the contact sheet of the world's rooms: levels/route.txt is played by
# the replay runner, and for each room it passes through, the picture from
# the middle of its time there, half size, laid out where the room lies in
# the world (room row 1 at the top), with the route's frame count.
# Usage: tools/route/contact_sheet.sh [BUILD-DIR] [OUT-FILE]
# Needs ImageMagick and a build (the runner and data/ with the map).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/release}")
out=$(realpath -m "${2:-docs/world/rooms.png}")
route=$(realpath levels/route.txt)
font=/usr/share/fonts/opentype/unifont/unifont.otf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/game"
ln -s "$build/data" "$work/game/data"
replay() { (cd "$work" && "$build/tools/replay/zanvelt-replay" --dir game --input "$route" "$@"); }
ended=$(replay --trace trace.txt)
echo "$ended"

# room -> the middle frame of the play frames with the camera there
awk '/scene=play/ {
  match($0, /cam=[0-9]+,[0-9]+/); split(substr($0, RSTART + 4, RLENGTH - 4), c, ",")
  key = c[1] / 20 " " c[2] / 15; sub(/frame=/, "", $1)
  if (!(key in first)) { first[key] = $1; order[n++] = key }
  last[key] = $1
}
END { for (i = 0; i < n; i++) print order[i], int((first[order[i]] + last[order[i]]) / 2) }' \
  "$work/trace.txt" >"$work/rooms.txt"

shots=()
while read -r rx ry frame; do shots+=(--shot "$frame=room_${rx}_${ry}.png"); done <"$work/rooms.txt"
replay "${shots[@]}" >/dev/null

read -r minx maxx miny maxy < <(awk 'NR == 1 { a = b = $1; c = d = $2 }
  { if ($1 < a) a = $1; if ($1 > b) b = $1; if ($2 < c) c = $2; if ($2 > d) d = $2 }
  END { print a, b, c, d }' "$work/rooms.txt")
tiles=()
for ((ry = miny; ry <= maxy; ry++)); do
  for ((rx = minx; rx <= maxx; rx++)); do
    if [[ -f "$work/room_${rx}_${ry}.png" ]]; then
      tiles+=(-label "room ($rx, $ry)" "$work/room_${rx}_${ry}.png")
    else
      tiles+=(-label "" "null:")
    fi
  done
done
frames=$(sed 's/.*ended frame=\([0-9]*\).*/\1/' <<<"$ended")
mkdir -p "$(dirname "$out")"
montage -background '#202020' -fill '#e0e0e0' -font "$font" -pointsize 16 \
  -tile "$((maxx - minx + 1))x" -geometry 320x240+6+6 "${tiles[@]}" "$work/sheet.png"
convert "$work/sheet.png" -background '#202020' -fill '#e0e0e0' -font "$font" -pointsize 16 \
  -gravity north -splice 0x28 -annotate +0+6 \
  "levels/world.txt, played by levels/route.txt: $frames frames from the title to the clear screen" "$out"
echo "wrote $out"
