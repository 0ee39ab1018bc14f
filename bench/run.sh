#!/usr/bin/env bash
# Builds the benchmarks (bench preset), runs them and the window measurements
# (start-up, processor time, memory, frame rate under a virtual display) and
# prints one table of the performance targets and whether each holds.
# Usage: bench/run.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench
exec python3 bench/measure.py --build build/bench "$@"
