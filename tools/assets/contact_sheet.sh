#!/usr/bin/env bash
# Makes the contact sheet of every generated picture (each scaled x4 without
# smoothing; the gate and the booster in all four directions as the game
# turns them) and screenshots of them as the game draws them at 1:1.
# Usage: tools/assets/contact_sheet.sh [BUILD-DIR] [OUT-DIR]
# Needs ImageMagick and a build of zanvelt-assetgen and zanvelt-assetpreview.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
out=${2:-docs/assets}
font=/usr/share/fonts/opentype/unifont/unifont.otf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/assets/zanvelt-assetgen" "$work/data"
mkdir -p "$out/screens"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tools/assets/zanvelt-assetpreview" "$work/data" "$out/screens"

cd "$work"
x4() { convert "data/$1.bmp" "${@:3}" -filter point -scale 400% -bordercolor '#404040' -border 1 "$2.png"; }
for name in block_oneway block_dash; do
  x4 "$name" "${name}_right"
  x4 "$name" "${name}_up" -rotate -90
  x4 "$name" "${name}_down" -rotate 90
  x4 "$name" "${name}_left" -flop
done
for name in block_save item_map item_gps item_dashup item_dashdown item_afterjump item_gravitydown icon shock; do
  x4 "$name" "$name"
done
convert data/title.bmp -filter point -scale 200% -bordercolor '#404040' -border 1 title_x2.png

common=(-background '#202020' -fill '#e0e0e0' -font "$font" -pointsize 16 -geometry +10+8)
montage "${common[@]}" -tile 4x \
  -label 'gate ↑' block_oneway_up.png -label 'gate ↓' block_oneway_down.png \
  -label 'gate ←' block_oneway_left.png -label 'gate →' block_oneway_right.png \
  -label 'booster ↑' block_dash_up.png -label 'booster ↓' block_dash_down.png \
  -label 'booster ←' block_dash_left.png -label 'booster →' block_dash_right.png \
  turns.png
montage "${common[@]}" -tile 4x \
  -label 'block_save' block_save.png -label 'icon' icon.png \
  -label 'item_map' item_map.png -label 'item_gps' item_gps.png \
  -label 'item_dashup' item_dashup.png -label 'item_dashdown' item_dashdown.png \
  -label 'item_afterjump' item_afterjump.png -label 'item_gravitydown' item_gravitydown.png \
  cells.png
montage "${common[@]}" -label 'shock (72x48)' shock.png burst.png
montage "${common[@]}" -label 'title (x2)' title_x2.png logo.png
convert -background '#202020' -gravity center turns.png cells.png burst.png logo.png -append \
  +repage -bordercolor '#202020' -border 8 contact-sheet.png
cd - >/dev/null
cp "$work/contact-sheet.png" "$out/contact-sheet.png"
echo "wrote $out/contact-sheet.png and $out/screens/"
