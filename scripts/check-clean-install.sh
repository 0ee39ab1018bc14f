#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 and plays its first
# screens there, as a new player would: a minimal Debian 12 made with
# debootstrap (kept in build/clean-debian12.tar.gz for the next run), the
# package installed with apt-get, the command of its desktop entry started as
# an ordinary user on a virtual display, the title and the main menu shot
# into build/clean-install-title.png and build/clean-install-menu.png, then
# the package removed and its files looked for.
# Prints the packages apt-get added, the installed files and the verdict.
# Needs root, network access to Debian's archive, debootstrap, Xvfb, xdotool
# and ImageMagick. Takes a few minutes; scripts/test.sh does not run it.
# Usage: scripts/check-clean-install.sh [--no-install-recommends] [DEB]
set -euo pipefail
cd "$(dirname "$0")/.."
apt_options=()
if [ "${1:-}" = --no-install-recommends ]; then
  apt_options+=(--no-install-recommends)
  shift
fi
deb=$(realpath "${1:-$(ls build/zanvelt_*_amd64.deb | tail -n 1)}")
[ "$(id -u)" -eq 0 ] || { echo "check-clean-install.sh: run it as root (it uses chroot and mount)" >&2; exit 2; }
mirror=http://deb.debian.org/debian
cache=build/clean-debian12.tar.gz
root=$(mktemp -d /var/tmp/zanvelt-clean-XXXXXX)
display=:$((50 + RANDOM % 40))
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  for mounted in tmp/.X11-unix dev/pts dev proc; do
    mountpoint -q "$root/$mounted" && umount "$root/$mounted"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

mkdir -p build
if [ -f "$cache" ]; then
  tar -xzf "$cache" -C "$root"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
  tar -czf "$cache" -C "$root" .
fi
chmod 755 "$root"  # mktemp made it private: the player must reach /
cat > "$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }
apt=(apt-get -o DPkg::Lock::Timeout=600 -o APT::Sandbox::User=root -y -q)

in_root "${apt[@]}" update >/dev/null
before=$(in_root dpkg-query -W -f '${Package}\n' | sort)
cp "$deb" "$root/tmp/"
in_root "${apt[@]}" install "${apt_options[@]}" "/tmp/$(basename "$deb")" >/dev/null
added=$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f '${Package}\n' | sort) | tr '\n' ' ')
echo "apt-get added: $added"
echo "installed files:"
in_root dpkg-query -L zanvelt | while read -r path; do
  [ -d "$root$path" ] || echo "  $path"
done

# The player: an ordinary user with a login shell's PATH, on a display of
# its own, with the program the desktop entry names.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.zanvelt.Zanvelt.desktop")
in_root useradd -m player
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
mkdir -p "$root/tmp/.X11-unix"
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
chroot "$root" su - player -c "DISPLAY=$display $command" 2>"$root/tmp/said" &
window=""
for _ in $(seq 100); do
  window=$(DISPLAY=$display xdotool search --name Zanvelt 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: no window; the game said: $(cat "$root/tmp/said")"; exit 1; }
DISPLAY=$display xdotool windowfocus "$window"
sleep 2
DISPLAY=$display import -window root build/clean-install-title.png
press() { DISPLAY=$display xdotool keydown "$1"; sleep 0.15; DISPLAY=$display xdotool keyup "$1"; sleep 0.3; }
press z
DISPLAY=$display import -window root build/clean-install-menu.png
press Up
press z  # おわる
for _ in $(seq 50); do pgrep -f "^$command" >/dev/null || break; sleep 0.2; done
said=$(cat "$root/tmp/said")
# The title's logo and "PRESS Z KEY" drawn: lit pixels in both places.
lit() { convert build/clean-install-title.png -crop "$1" +repage -format '%[fx:maxima.r]' info:; }
if [ "$(lit 440x130+200+70)" = 0 ] || [ "$(lit 100x20+200+256)" = 0 ] || [ -n "$said" ]; then
  echo "FAIL: the title is not as it should be (see build/clean-install-title.png); the game said: $said"
  exit 1
fi

files=$(in_root dpkg-query -L zanvelt)
in_root "${apt[@]}" remove zanvelt >/dev/null
left=""
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$root$path" ]; then
    [ -z "$(ls -A "$root$path")" ] && ! in_root dpkg-query -S "$path" >/dev/null 2>&1 && left+=" $path"
  elif [ -e "$root$path" ]; then
    left+=" $path"
  fi
done <<<"$files"
if [ -n "$left" ] || in_root dpkg-query -W zanvelt >/dev/null 2>&1; then
  echo "FAIL: apt-get remove left:$left"
  exit 1
fi
echo "clean install passed: the title and the menu shown (build/clean-install-*.png), nothing left after removal"
