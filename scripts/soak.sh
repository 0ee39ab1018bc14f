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

# A small quarantine, so that the sanitizer's own memory levels off early
# and what grows after that is the game's.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:abort_on_error=0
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
read -r peak baseline final < <(awk '
  { rss[NR] = $1; if ($1 > peak) peak = $1 }
  END {
    n = NR; if (n == 0) { print 0, 0, 0; exit }
    # Baseline: the highest sample of the second fifth of the run; final:
    # the highest of the last fifth.
    for (i = int(n / 5) + 1; i <= int(2 * n / 5) || i == int(n / 5) + 1; i++) if (rss[i] > base) base = rss[i]
    for (i = int(4 * n / 5) + 1; i <= n; i++) if (rss[i] > last) last = rss[i]
    print peak, base, last
  }' "$work/rss.txt")
echo "frames: $frames in ${seconds} s; resident memory: peak $((peak / 1024)) MB, $((baseline / 1024)) MB early, $((final / 1024)) MB late"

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
# Growth: more than 16 MB and a tenth above the early level.
if [ "$final" -gt $(( baseline + baseline / 10 )) ] && [ "$final" -gt $(( baseline + 16384 )) ]; then
  echo "resident memory grew from $((baseline / 1024)) MB to $((final / 1024)) MB" >&2
  result=fail
fi
echo "soak: $result"
[ "$result" = pass ]
