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

# Each kind at an odd column of rows 1, 3 and 5; the player starts above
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
names=(wall break_block save_block no_recharge_wall mirror_top_right mirror_bottom_left mirror_top_left
       mirror_bottom_right)
for k in "${!names[@]}"; do cut "${names[k]}" $((1 + 2 * k)) 1; done
names=(gate_up gate_down gate_left gate_right booster_up booster_down booster_left booster_right)
for k in "${!names[@]}"; do cut "${names[k]}" $((1 + 2 * k)) 3; done
names=(dash_item map_item gps_item dash_up_orb dash_down_orb gravity_item after_jump_item)
for k in "${!names[@]}"; do cut "${names[k]}" $((1 + 2 * k)) 5; done
# The player has landed on the floor of row 11 with its 3 dashes: its
# 24 x 24 box with the digit.
cut player 10 10 landed
echo "$out"
