#!/usr/bin/env bash
# Sets up a folder in which part of the world can be played from a chosen
# state, for building a band of the tower on its own: the build's pictures and
# sounds, a map compiled from the given world texts, and a "save.dat" that a
# continued game starts from.
#
# Usage: tools/route/playground.sh DIR [options] WORLD.txt...
#   --build B        the build whose data/ and tools are used (default build/release)
#   --entry X,R      start as a player arriving from below into room row R
#                    through world column X: a stub room under (X/20, R) holds
#                    an up-booster in column X that throws the player up into
#                    room row R, exactly as the band below hands over
#   --cell X,Y       start standing in cell (X, Y) instead
#   --capacity N     dash capacity (default 0)
#   --items LIST     held items, comma-separated: map,gps,gravity,afterjump
#   --time T         play clock at the start, frames (default 3600)
# Without --entry or --cell the saved cell is unset: the map's start cell.
# Then play it from the title with "つづきから": begin an input script with
#   1 A / 1 - / 1 D / 1 A   (press a key, cursor down, confirm), one per line.
# A run that reaches a save block rewrites DIR/save.dat; DIR/start.dat keeps
# the state set up here: copy it back to start again from it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
usage() { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
dir=$1; shift
build=$top/build/release
entry="" cell="" capacity=0 items="" time=3600
texts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(realpath "$2"); shift 2 ;;
    --entry) entry=$2; shift 2 ;;
    --cell) cell=$2; shift 2 ;;
    --capacity) capacity=$2; shift 2 ;;
    --items) items=$2; shift 2 ;;
    --time) time=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "playground.sh: unknown option $1" >&2; exit 2 ;;
    *) texts+=("$(realpath "$1")"); shift ;;
  esac
done
[ ${#texts[@]} -gt 0 ] || usage
mapc=$build/tools/mapc/zanvelt-mapc
[ -x "$mapc" ] || { echo "playground.sh: no map compiler in $build (build it first)" >&2; exit 2; }

mkdir -p "$dir/data"
dir=$(realpath "$dir")
rm -f "$dir/save.dat" "$dir/data/map.dat"
for f in "$build"/data/*; do
  name=$(basename "$f")
  [ "$name" = map.bmp ] && continue
  ln -sfn "$f" "$dir/data/$name"
done

if [ -n "$entry" ]; then
  IFS=, read -r x r <<<"$entry"
  rx=$((x / 20)) col=$((x % 20))
  {
    echo "; stub: the band below hands over through an up-booster in column $x"
    echo "room $rx $((r + 1))"
    for row in $(seq 0 14); do
      line=""
      for c in $(seq 0 19); do
        if [ "$c" -eq "$col" ] && [ "$row" -le 12 ]; then line+="."
        elif [ "$c" -eq "$col" ] && [ "$row" -eq 13 ]; then line+="A"
        else line+="#"; fi
      done
      echo "$line"
    done
  } >"$dir/stub.txt"
  texts+=("$dir/stub.txt")
  cell="$x,$(((r + 1) * 15 + 12))"
fi
"$mapc" compile "${texts[@]}" "$dir/data/map.bmp"

IFS=, read -r cx cy <<<"${cell:--1,-1}"
python3 - "$dir/save.dat" "$time" "$cx" "$cy" "$capacity" "$items" <<'PY'
import struct, sys
path, time, cx, cy, capacity, items = sys.argv[1:]
held = set(filter(None, items.split(",")))
unknown = held - {"map", "gps", "gravity", "afterjump"}
if unknown:
    sys.exit("playground.sh: unknown items: " + ",".join(sorted(unknown)))
flags = [int(name in held) for name in ("map", "gps", "afterjump", "gravity")]
record = struct.pack("<4i4B20i20i", int(time), int(cx), int(cy), int(capacity), *flags, *([-1] * 40))
open(path, "wb").write(record)
PY
cp "$dir/save.dat" "$dir/start.dat"
echo "playground ready in $dir: saved cell ${cell:-none}, capacity $capacity, items ${items:-none}"
