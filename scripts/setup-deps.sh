#!/usr/bin/env bash
# Installs what the project needs on Debian 12, only what is missing.
# Usage: scripts/setup-deps.sh play|package|test
set -euo pipefail

common=(g++ cmake ninja-build pkg-config
        libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
        libpng-dev libjpeg62-turbo-dev zlib1g-dev libfontconfig-dev
        fonts-unifont)
# clang and its runtime build the fuzz targets that the tests run briefly;
# evilwm grants the full-screen test's requests as a desktop does; the
# validators and groff check what cmake --install puts in place.
testing=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils sox python3
         clang libclang-rt-14-dev evilwm desktop-file-utils appstream groff-base)

# scripts/package.sh builds the Debian package with debhelper; lintian
# checks it.
packaging=(debhelper dpkg-dev lintian)

packages=("${common[@]}")
case "${1:-play}" in
  package) packages+=("${packaging[@]}") ;;
  test) packages+=("${testing[@]}" "${packaging[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
