#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with address and undefined-
# behaviour sanitizers) and runs each one for SECONDS (default 60) on its
# corpus, one after another. Prints executions and findings per target and
# exits non-zero when anything was found; findings are kept in
# build/fuzz/findings/ and each target's log in build/fuzz/logs/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

scripts/setup-deps.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/findings" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

failed=0
printf '%-14s %12s %9s\n' target executions findings
for target in option_file save_file map_picture wav_file input_script map_text; do
  # New inputs go to the working corpus in the build folder; the seeds in
  # the repository stay as they are.
  work=$build/corpus/$target
  mkdir -p "$work"
  log=$build/logs/$target.log
  before=$(find "$build/findings" -name "$target-*" | wc -l)
  status=0
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -1)
  findings=$(( $(find "$build/findings" -name "$target-*" | wc -l) - before ))
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then findings=1; fi
  printf '%-14s %12s %9s\n' "$target" "${executions:-?}" "$findings"
  [ "$findings" -eq 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found faults: see $build/findings and $build/logs" >&2
  exit 1
fi
