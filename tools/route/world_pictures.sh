#!/usr/bin/env bash
# Draws the pictures of the world in docs/world/ from a build's map:
#   map.png       the whole 32 x 32 frame, each room with content small in
#                 its place, the main route (orange) traced over it and the
#                 full route's detours (blue) under it, the bands named
#   BAND.png      each band's rooms at full size, as the game draws them,
#                 laid out as they lie, with the routes over them
# Usage: tools/route/world_pictures.sh [BUILD-DIR]   (default build/release)
# Needs the build's data/ and route helper, and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/release}")
tool=$build/tools/route/zanvelt-route
out=$(realpath -m docs/world)
font=/usr/share/fonts/opentype/unifont/unifont.otf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$out"
ln -s "$build/data" "$work/game/data"

routes=(--input "$(realpath levels/route.txt)")
[ -f levels/route-full.txt ] && routes+=(--full "$(realpath levels/route-full.txt)")

# The bands of the tower: name, first and last room row.
bands=(
  "foot 27 31"
  "wind 22 26"
  "mirrors 17 21"
  "magenta 12 16"
  "feather 7 11"
  "summit 1 6"
)

"$tool" map --dir "$work/game" "${routes[@]}" --out "$work/map.png" | tee "$work/routes.txt"
labels=()
for band in "${bands[@]}"; do
  read -r name first last <<<"$band"
  labels+=(-annotate "+10+$(((first + last + 1) * 30 - 8))" "the $name")
  "$tool" sheet --dir "$work/game" "${routes[@]}" --rows "$first,$last" --out "$out/$name.png" >/dev/null
  echo "wrote $out/$name.png"
done
# Room rows are 60 pixels high on the map; the names go in a margin on its left.
convert "$work/map.png" -background '#0c0c10' -gravity west -splice 150x0 -gravity northwest \
  -fill '#e0e0e0' -font "$font" -pointsize 16 "${labels[@]}" \
  -gravity north -splice 0x32 -annotate +0+8 "$(paste -sd';' "$work/routes.txt" | sed 's/;/,  /g')" "$out/map.png"
echo "wrote $out/map.png"
