#!/usr/bin/env bash
# The game in the browser: installs what is missing (emscripten and flac to
# build, Chromium to play in and the npm driver its tests drive it with),
# builds the browser build (the web preset) and serves it on 127.0.0.1,
# printing one line with the address. The data come from a native build: build/release, or the one
# ZANVELT_HOST_BUILD names (scripts/test.sh uses its own).
# --build: build only. --test: build, then run the browser tests in headless
# Chromium (--measure: and print the browser build's figures).
# Usage: scripts/web.sh [--build | --test [--measure] | PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8000
measure=()
case "${1:-}" in
  --build) mode=build ;;
  --test) mode=test; [ "${2:-}" = --measure ] && measure=(--measure) ;;
  '') ;;
  *[!0-9]*) echo "usage: scripts/web.sh [--build | --test [--measure] | PORT]" >&2; exit 2 ;;
  *) port=$1 ;;
esac

scripts/setup-deps.sh web
# The npm driver, as package-lock.json has it, unless it is in place already.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.zanvelt-installed 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
   cp package-lock.json node_modules/.zanvelt-installed)
fi

host=${ZANVELT_HOST_BUILD:-build/release}
case "$host" in /*) ;; *) host=$PWD/$host ;; esac
if [ "$host" = "$PWD/build/release" ]; then
  targets=(zanvelt_data zanvelt_map zanvelt_icons zanvelt-glyphs)
  [ "$mode" = test ] && targets+=(zanvelt-replay)
  cmake --preset release >/dev/null
  cmake --build --preset release --target "${targets[@]}"
fi
cmake --preset web -DZANVELT_HOST_BUILD="$host" >/dev/null
cmake --build --preset web

case "$mode" in
  build) ;;
  serve) exec node tools/web/serve.js build/web/site "$port" ;;
  test)
    exec node tests/web/browser_test.js --site build/web/site --route levels/route.txt \
      --replay "$host/tools/replay/zanvelt-replay" "${measure[@]}"
    ;;
esac
