#!/usr/bin/env bash
# Sets up, builds the test configuration (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j"$(nproc)"
# Each fuzz target for a few seconds on its corpus: the crafted files of the
# corpus must still be met calmly.
scripts/fuzz.sh --brief 5
