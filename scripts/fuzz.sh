#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with address and undefined-
# behaviour sanitizers) and runs each one on its corpus for SECONDS (default
# 60), or until it has run RUNS inputs when RUNS comes first, one after
# another. Prints executions and findings per target and exits non-zero
# when anything was found; findings are kept in build/fuzz/findings/ and
# each target's log in build/fuzz/logs/.
# --brief (scripts/test.sh): only the seeds of the repository, and what the
# run finds new is not kept, so the time stays the same from run to run.
# TARGETs pick some of the targets (option_file save_file map_picture
# wav_file input_script map_text); all of them by default.
# Usage: scripts/fuzz.sh [--brief] [SECONDS [RUNS [TARGET...]]]
set -euo pipefail
cd "$(dirname "$0")/.."
brief=0
if [ "${1:-}" = --brief ]; then brief=1; shift; fi
seconds=${1:-60}
runs=${2:--1}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(option_file save_file map_picture wav_file input_script map_text)
case "$seconds${runs#-1}" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [--brief] [SECONDS [RUNS [TARGET...]]]" >&2; exit 2 ;; esac

scripts/setup-deps.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Absolute paths: each target works in a folder of its own.
build=$PWD/build/fuzz
seeds=$PWD/tests/fuzz/corpus
out=$build
# A brief run keeps its logs apart, so it can run beside a long one.
[ "$brief" -eq 0 ] || out=$build/brief
mkdir -p "$out/findings" "$out/logs"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The targets write a file for every input; a folder in memory keeps that
# off the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

failed=0
printf '%-14s %12s %9s\n' target executions findings
for target in "${targets[@]}"; do
  if [ ! -x "$build/tests/fuzz/fuzz_$target" ]; then echo "no fuzz target $target" >&2; exit 2; fi
  # New inputs go to the working corpus in the build folder; the seeds in
  # the repository stay as they are.
  work=$build/corpus/$target
  if [ "$brief" -eq 1 ]; then work=$out/corpus/$target; rm -rf "$work"; fi
  mkdir -p "$work"
  log=$out/logs/$target.log
  before=$(find "$out/findings" -name "$target-*" | wc -l)
  status=0
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    "$work" "$seeds/$target" >"$log" 2>&1 || status=$?
  executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -1)
  findings=$(( $(find "$out/findings" -name "$target-*" | wc -l) - before ))
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then findings=1; fi
  printf '%-14s %12s %9s\n' "$target" "${executions:-?}" "$findings"
  [ "$findings" -eq 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found faults: see $out/findings and $out/logs" >&2
  exit 1
fi
