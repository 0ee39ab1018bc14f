#!/usr/bin/env bash
# A long run of the whole game: the sanitizer build of the replay runner,
# fed a seeded random input script that goes through every scene (title,
# options, new game, play, pause, restart, continue, back to the title, the
# clear screen by the recorded route) for FRAMES frames (default 10^6), in one
# process. Fails on any sanitizer report or leak, on a run that ends early,
# or when resident memory grows over the run. Prints frames, peak memory and
# the result.
# Usage: scripts/soak.sh [FRAMES [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
seed=${2:-1}
case "$frames$seed" in '' | *[!0-9]*) echo "usage: scripts/soak.sh [FRAMES [SEED]]" >&2; exit 2 ;; esac

scripts/setup-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test --target zanvelt-replay zanvelt_data zanvelt_map

work=$(mktemp -d "${TMPDIR:-/tmp}/zanvelt-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
ln -s "$PWD/build/test/data" "$work/data"
python3 scripts/soak_input.py "$frames" "$seed" levels/route.txt >"$work/input.txt"

# No quarantine: the sanitizer keeps freed blocks back for a while, and the
# large ones the game frees at every scene change (the world grid, the map
# picture, a screen capture) come and go in it, which alone moves resident
# memory by tens of MB. Without it the memory measured is the game's.
# Use after free is the unit tests' to find, with the quarantine on.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

start=$(date +%s)
build/test/tools/replay/zanvelt-replay --dir "$work" --input "$work/input.txt" --frames "$frames" --seed "$seed" \
  >"$work/ended.txt" 2>"$work/errors.txt" &
pid=$!
: >"$work/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$work/rss.txt" || true
  sleep 2
done
status=0
wait "$pid" || status=$?
seconds=$(( $(date +%s) - start ))

ended=$(cat "$work/ended.txt")
echo "$ended"
# Early: the median sample of the second fifth of the run (the first one
# loads and warms up); late: the median of the last fifth.
median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'; }
samples=$(wc -l <"$work/rss.txt")
peak=$(sort -n "$work/rss.txt" | tail -1)
fifth=$(( samples / 5 > 0 ? samples / 5 : 1 ))
baseline=$(head -n $(( 2 * fifth )) "$work/rss.txt" | tail -n "$fifth" | median)
final=$(tail -n "$fifth" "$work/rss.txt" | median)
peak=${peak:-0}
echo "frames: $frames in ${seconds} s; resident memory: peak $((peak / 1024)) MB, median $((baseline / 1024)) MB early, $((final / 1024)) MB late"

result=pass
if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/errors.txt"; then
  echo "sanitizer report or failure (exit status $status):" >&2
  head -50 "$work/errors.txt" >&2
  result=fail
fi
if [ "$ended" != "${ended#ended frame=$frames }" ]; then :; else
  echo "the run did not reach frame $frames" >&2
  result=fail
fi
# Growth: more than 8 MB and a tenth above the early level.
if [ "$final" -gt $(( baseline + baseline / 10 )) ] && [ "$final" -gt $(( baseline + 8192 )) ]; then
  echo "resident memory grew from $((baseline / 1024)) MB to $((final / 1024)) MB" >&2
  result=fail
fi
echo "soak: $result"
[ "$result" = pass ]
