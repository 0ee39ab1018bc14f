#!/usr/bin/env python3
"""Installs the Debian package with apt-get, as a player would, and removes it.

- its Depends name the sound library the game opens at run time, the font
  and the libraries the program is linked with;
- apt-get install ./zanvelt_*.deb puts the game in place; the command of its
  desktop entry, started on a private X server from an unrelated folder,
  shows the title picture and the title's text and says nothing on standard
  error (so it found its data and its font);
- apt-get remove leaves none of the package's files and no trace in dpkg's
  records.

Needs root (or sudo), apt-get, Xvfb, xdotool, ImageMagick and python3. Run by
scripts/test.sh after scripts/package.sh. A zanvelt package that is already
installed is left alone: the check is skipped.

Usage: tests/package/package_test.py PATH/zanvelt_VERSION_ARCH.deb
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from xsession import (BLACK, Failure, close_window, focused_window, pixel, run, run_test,  # noqa: E402
                      screenshot, start_game, stop, wait_for)

WIDTH, HEIGHT = 640, 480
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", "-q"]


def as_root(command):
    return command if os.geteuid() == 0 else ["sudo", "-n"] + command


def dpkg_status():
    """zanvelt's status as dpkg knows it; empty when dpkg has no record."""
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Status}", "zanvelt"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    return result.stdout.decode().strip() if result.returncode == 0 else ""


def apt(*arguments):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    result = subprocess.run(as_root(APT + list(arguments)), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            env=env, timeout=900)
    if result.returncode != 0:
        raise Failure(f"apt-get {' '.join(arguments)} failed:\n" + result.stdout.decode(errors="replace"))


def owned(path):
    """Another package has path (a folder such as /usr/games) too."""
    return subprocess.run(["dpkg-query", "-S", path], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def check_depends(deb):
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], stdout=subprocess.PIPE,
                             check=True).stdout.decode()
    names = {part.split()[0] for alternative in depends.split(",") for part in alternative.split("|")}
    wanted = {"fonts-unifont", "libsdl2-mixer-2.0-0", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1",
              "libpng16-16", "libjpeg62-turbo"}
    if not wanted <= names:
        raise Failure(f"Depends lacks {sorted(wanted - names)}: {depends.strip()}")
    print("Depends: " + depends.strip())


def desktop_command():
    """The command of the installed desktop entry."""
    with open("/usr/share/applications/io.github.zanvelt.Zanvelt.desktop") as entry:
        for line in entry:
            if line.startswith("Exec="):
                return line[len("Exec="):].strip()
    raise Failure("the installed desktop entry has no Exec line")


def title_shown(shot):
    """The title picture right of the menu rules, and "PRESS Z KEY" at (200, 256)."""
    if shot[:2] != (WIDTH, HEIGHT):
        return False
    logo = any(pixel(shot, x, y) != BLACK for y in range(60, 200, 2) for x in range(200, 640, 2))
    text = any(pixel(shot, x, y) != BLACK for y in range(256, 276) for x in range(200, 300))
    return logo and text


def check_installed_game(root, env):
    command = desktop_command()
    if not os.path.isfile(command) or not os.access(command, os.X_OK):
        raise Failure(f"the desktop entry starts {command!r}, which is no program")
    work = os.path.join(root, "somewhere")
    os.mkdir(work)
    env = dict(env, HOME=os.path.join(root, "home"), XDG_DATA_HOME=os.path.join(root, "xdg"))
    game = start_game(command, work, env, stderr=subprocess.PIPE)
    try:
        window = focused_window(env)
        wait_for("the title with its text", lambda: title_shown(screenshot(env, window)), 30)
        code = close_window(game, env, window)
        said = game.stderr.read().decode(errors="replace")
    finally:
        stop(game)
        for stream in (game.stdout, game.stderr):
            if stream:
                stream.close()
    if code != 0 or said:
        raise Failure(f"the installed game ended with {code} and said {said!r}")


def main():
    deb = os.path.abspath(sys.argv[1])
    if dpkg_status():
        print(f"skipping the package check: a zanvelt package is on this machine already ({dpkg_status()})")
        return 0
    try:
        check_depends(deb)
        apt("install", "--no-install-recommends", deb)
        files = subprocess.run(["dpkg-query", "-L", "zanvelt"], stdout=subprocess.PIPE,
                               check=True).stdout.decode().split("\n")
        files = [path for path in files if path and path != "/."]
        print("installed:\n  " + "\n  ".join(path for path in files if not os.path.isdir(path)))
        status = run_test("package", ["Xvfb", "xdotool", "import"], check_installed_game)
        if status != 0:
            return status
    except Failure as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        if dpkg_status():
            apt("remove", "zanvelt")
    left = [path for path in files if os.path.lexists(path) and not (os.path.isdir(path) and (os.listdir(path) or owned(path)))]
    if left or dpkg_status():
        print(f"FAIL: apt-get remove left {left} and the status {dpkg_status()!r}")
        return 1
    print("package test passed: installed, started from its menu entry, removed without a trace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
