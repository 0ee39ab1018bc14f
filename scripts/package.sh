#!/usr/bin/env bash
# Builds the Debian package of the game: zanvelt_VERSION_ARCH.deb in
# OUTPUT_FOLDER (default build/), installing to /usr. Its Depends are worked
# out from the program's libraries, the sound library it opens at run time
# and the font package. Needs what scripts/setup-deps.sh package installs.
# Usage: scripts/package.sh [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh package
out=$(realpath -m "${1:-build}")
mkdir -p "$out"

version=$(sed -n 's/^project(zanvelt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$packaged" ]; then
  echo "package.sh: debian/changelog is at $packaged but CMakeLists.txt at $version; add a changelog entry" >&2
  exit 1
fi
dpkg-checkbuilddeps

# debian/rules as dpkg-buildpackage would run it, without root and writing
# nothing outside this folder. The build itself stays in build/deb, so a
# second package builds only what changed.
export DEB_RULES_REQUIRES_ROOT=no
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-noddebs}"
umask 022
rm -rf debian/zanvelt debian/.debhelper debian/files debian/*.substvars debian/*.debhelper.log debian/debhelper-build-stamp
debian/rules build
debian/rules binary
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=zanvelt_${version}_${arch}.deb
if [ "$out" != "$(realpath build)" ]; then
  mv -f "build/$deb" "$out/$deb"
fi
rm -rf debian/zanvelt debian/.debhelper debian/files debian/*.substvars debian/*.debhelper.log debian/debhelper-build-stamp
echo "$out/$deb"
