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
# The Debian package: built, checked by lintian, installed with apt-get,
# started from its menu entry and removed again.
deb=$(scripts/package.sh | tail -n 1)
lintian --allow-root --fail-on error --info "$deb"
python3 tests/package/package_test.py "$deb"
