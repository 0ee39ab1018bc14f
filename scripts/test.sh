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
# The browser build, from this build's data, and its tests in headless
# Chromium: the same pictures as the desktop's runner, a save kept over a
# reload, 60 frames a second, keys, a pad, sound after the first key, full
# screen, a hidden tab, the page's messages.
ZANVELT_HOST_BUILD=build/test scripts/web.sh --test
# The Debian package: built, checked by lintian, installed with apt-get,
# started from its menu entry and removed again.
deb=$(scripts/package.sh | tail -n 1)
lintian --allow-root --fail-on error --info "$deb"
python3 tests/package/package_test.py "$deb"
