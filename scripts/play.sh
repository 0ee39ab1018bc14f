#!/usr/bin/env bash
# Sets up, builds the game (Release) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
# The game reads data/ and keeps option.dat and save.dat in its working folder.
cd build/release
exec ./zanvelt "$@"
