#!/usr/bin/env bash
# Pictures of each kind of cell and of the player, as the game draws them,
# for the README: one room holding one cell of every kind is compiled into a
# map picture, played headless for a moment, and each cell is cut out of the
# screenshot (of the first frame, before the ambient streaks pile up) and
# doubled without smoothing.
# Usage: tools/assets/tile_pictures.sh [BUILD-DIR] [OUT-DIR]
# Needs ImageMagick and a build (zanvelt-mapc, zanvelt-replay and the data).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/release}")
out=$(realpath -m "${2:-docs/assets/tiles}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each kind at an odd column of rows 1, 3 and 5, one empty cell between
# them; the player starts above
# three dash items and lands on the floor holding 3 dashes.
cat > "$work/cells.txt" <<'WORLD'
room 0 31
#...................
.#.X.$.%.7.L.F.J....
....................
.^.v.<.>.A.V.{.}....
....................
.*.M.G.+.-.~.H......
....................
..........S.........
..........*.........
..........*.........
..........*.........
.........###........
....................
....................
....................
WORLD
mkdir -p "$work/game/data" "$out"
for file in "$build"/data/*; do
  [ "$(basename "$file")" = map.bmp ] || ln -s "$file" "$work/game/data/"
done
"$build/tools/mapc/zanvelt-mapc" compile "$work/cells.txt" "$work/game/data/map.bmp" >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tools/replay/zanvelt-replay" \
  --dir "$work/game" --start new --frames 120 --shot "1=$work/room.png" --shot "120=$work/landed.png" >/dev/null

cut() {  # name, column, row[, screenshot]
  convert "$work/${4:-room}.png" -crop "32x32+$(($2 * 32))+$(($3 * 32))" +repage -filter point -scale 200% \
    "PNG24:$out/$1.png"
}
row() {  # screenshot row, then name:column pairs
  local y=$1
  shift
  for pair in "$@"; do cut "${pair%%:*}" "${pair##*:}" "$y"; done
}
row 1 wall:1 break_block:3 save_block:5 no_recharge_wall:7
row 5 dash_item:1 map_item:3 gps_item:5 dash_up_orb:7 dash_down_orb:9 gravity_item:11 after_jump_item:13
# The kinds that come in four directions: one picture each, the four side
# by side with a grey gap, in the order of their names.
strip() {  # name, screenshot row, column of the first
  local parts=()
  for k in 0 1 2 3; do
    convert "$work/room.png" -crop "32x32+$((($3 + 2 * k) * 32))+$(($2 * 32))" +repage -filter point -scale 200% \
      "$work/$1-$k.png"
    parts+=("$work/$1-$k.png")
  done
  convert "${parts[@]}" -background '#808080' -splice 8x0 +append -chop 8x0 +repage "PNG24:$out/$1.png"
}
strip mirrors 1 9
strip gates 3 1
strip boosters 3 9
# The player has landed on the floor of row 11 with its 3 dashes: its
# 24 x 24 box with the digit.
cut player 10 10 landed
echo "$out"
