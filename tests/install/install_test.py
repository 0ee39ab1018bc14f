#!/usr/bin/env python3
"""Installs the build into a temporary prefix and uses it as a player would.

- cmake --install puts the program in bin/, the data in share/zanvelt/data,
  the desktop entry, the icons (PNG, of their size), the metainfo and the
  manual page in their places; desktop-file-validate, appstreamcli validate
  and groff accept them; the desktop entry starts the program and the manual
  names the data folder under the prefix installed to;
- the installed program answers --help and --version with status 0 and an
  unknown option with the usage on standard error and status 2;
- started on a private X server from an empty, unrelated folder, it shows the
  title picture (so it found its data), says nothing on standard error, and
  what it saves (the settings, the full-screen choice) goes to
  $XDG_DATA_HOME/zanvelt/, never to the working folder;
- a copy of the program alone, with no data anywhere near, still starts and
  says in one line where it looked;
- uninstalling takes away exactly what was installed, DESTDIR or not, and
  the folders the install made, but keeps folders that hold anything else.

Every wait is bounded; Xvfb and the game are ended whatever happens.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from xsession import (BLACK, Failure, close_window, focused_window, pixel, run, run_test, screenshot,  # noqa: E402
                      start_game, stop, wait_for, wait_for_picture)

WIDTH, HEIGHT = 640, 480
OPTION_DEFAULTS = struct.pack("<8i", 128, 128, 44, 45, 1, 16, 32, 64)


def check_installed_files(prefix, args):
    expected = ["bin/zanvelt", "share/zanvelt/data/title.bmp", "share/zanvelt/data/map.bmp",
                "share/zanvelt/data/bgm.wav", "share/zanvelt/data/icon.bmp",
                f"share/applications/{args.app_id}.desktop", f"share/metainfo/{args.app_id}.metainfo.xml",
                "share/man/man6/zanvelt.6"]
    for name in expected:
        if not os.path.isfile(os.path.join(prefix, name)):
            raise Failure(f"{name} was not installed")
    if not os.access(os.path.join(prefix, "bin/zanvelt"), os.X_OK):
        raise Failure("the installed program is not executable")
    for size in args.icon_sizes.split(";"):
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{args.app_id}.png")
        with open(path, "rb") as png:
            head = png.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (int(size), int(size)):
            raise Failure(f"{path} is not a {size}x{size} PNG picture")

    desktop = os.path.join(prefix, f"share/applications/{args.app_id}.desktop")
    metainfo = os.path.join(prefix, f"share/metainfo/{args.app_id}.metainfo.xml")
    checks = [["desktop-file-validate", desktop],
              ["appstreamcli", "validate", "--no-net", metainfo],
              ["groff", "-man", "-ww", "-z", "-K", "utf8", "-T", "utf8", os.path.join(prefix, "share/man/man6/zanvelt.6")]]
    for command in checks:
        result = run(command, dict(os.environ), timeout=60)
        said = (result.stdout + result.stderr).decode(errors="replace")
        if result.returncode != 0 or (command[0] != "appstreamcli" and said.strip()):
            raise Failure(f"{command[0]} refused it:\n{said}")
    with open(desktop) as entry:
        text = entry.read()
    for line in [f"Exec={prefix}/bin/zanvelt\n", f"Icon={args.app_id}\n", "Categories=Game;"]:
        if line not in text:
            raise Failure(f"the desktop entry lacks {line!r}")
    with open(os.path.join(prefix, "share/man/man6/zanvelt.6")) as manual:
        if f".IR {prefix}/share/zanvelt/data ." not in manual.read():
            raise Failure("the manual does not name the installed data folder")


def check_command_line(program, env):
    result = run([program, "--help"], env)
    if result.returncode != 0 or not result.stdout.startswith(b"Usage: zanvelt") or result.stderr:
        raise Failure(f"--help: status {result.returncode}, {result.stdout[:80]!r}, {result.stderr[:80]!r}")
    result = run([program, "--version"], env)
    if result.returncode != 0 or result.stdout.decode() != f"zanvelt {ARGS.version}\n":
        raise Failure(f"--version: status {result.returncode}, {result.stdout!r}")
    result = run([program, "--bogus"], env)
    said = result.stderr.decode(errors="replace")
    if result.returncode != 2 or not said.startswith("zanvelt: unknown option --bogus\nUsage: zanvelt") or result.stdout:
        raise Failure(f"--bogus: status {result.returncode}, {said!r}")


def title_logo_shown(shot):
    """The title picture (from data/title.bmp) lights pixels right of the menu rules, above the menu."""
    return shot[:2] == (WIDTH, HEIGHT) and any(pixel(shot, x, y) != BLACK
                                                 for y in range(60, 200, 2) for x in range(200, 640, 2))


def title_rules_shown(shot):
    return shot[:2] == (WIDTH, HEIGHT) and all(pixel(shot, 160, y) != BLACK for y in range(0, HEIGHT, 8))


def press(env, key):
    run(["xdotool", "keydown", key], env)
    time.sleep(0.15)
    run(["xdotool", "keyup", key], env)
    time.sleep(0.15)


def start(program, cwd, env):
    return start_game(program, cwd, env, stderr=subprocess.PIPE)


def finish(game, env, window):
    """Closes the window; the game's exit status and what it wrote on standard error."""
    code = close_window(game, env, window)
    return code, game.stderr.read().decode(errors="replace")


def stop_game(game):
    stop(game)
    for stream in (game.stdout, game.stderr):
        if stream:
            stream.close()


def check_installed_game(program, root, env):
    work = os.path.join(root, "somewhere")  # an unrelated, empty folder
    xdg = os.path.join(root, "xdg")
    os.mkdir(work)
    env = dict(env, HOME=os.path.join(root, "home"), XDG_DATA_HOME=xdg)
    game = start(program, work, env)
    try:
        window = focused_window(env)
        wait_for("the title picture", lambda: title_logo_shown(screenshot(env, window)), 30)

        # Main menu -> オプション -> 戻る: the options screen writes option.dat.
        press(env, "z")
        press(env, "Down")
        press(env, "Down")
        press(env, "z")
        for _ in range(3):
            press(env, "Down")
        press(env, "z")
        saved = os.path.join(xdg, "zanvelt", "option.dat")
        wait_for("option.dat in the player's folder", lambda: os.path.isfile(saved), 15)
        press(env, "F11")
        code, said = finish(game, env, window)
    finally:
        stop_game(game)
    if code != 0:
        raise Failure(f"the installed game exited with {code}")
    if said:
        raise Failure(f"the installed game said on standard error: {said!r}")
    with open(saved, "rb") as options:
        if options.read() != OPTION_DEFAULTS:
            raise Failure("option.dat in the player's folder does not hold the default settings")
    with open(os.path.join(xdg, "zanvelt", "display.txt")) as display:
        if display.read() != "fullscreen\n":
            raise Failure("the full-screen choice was not kept in the player's folder")
    if os.listdir(work):
        raise Failure(f"the game wrote into its working folder: {os.listdir(work)}")
    if oct(os.stat(os.path.join(xdg, "zanvelt")).st_mode & 0o777) != "0o700":
        raise Failure("the player's folder is not private")


def check_lonely_program(program, root, env):
    lonely = os.path.join(root, "lonely")
    os.mkdir(lonely)
    copy = os.path.join(lonely, "zanvelt")
    shutil.copy2(program, copy)
    env = dict(env, HOME=os.path.join(root, "home"), XDG_DATA_HOME=os.path.join(root, "xdg2"))
    game = start(copy, lonely, env)
    try:
        window = focused_window(env, "the lonely game's window")
        shot = wait_for_picture(env, window, "the title without pictures", title_rules_shown, 30)
        if title_logo_shown(shot):
            raise Failure("the title picture shown with no data anywhere")
        code, said = finish(game, env, window)
    finally:
        stop_game(game)
    if code != 0:
        raise Failure(f"the lonely game exited with {code}")
    lines = said.splitlines()
    if len(lines) != 1 or not lines[0].startswith(f"zanvelt: no pictures or sounds found in {lonely}/data, "):
        raise Failure(f"the lonely game said {said!r}")


def tree(root):
    """Every file and folder under root, relative to it."""
    found = set()
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def uninstall(args, prefix, destdir=None):
    """What the uninstall target runs, for that prefix and DESTDIR."""
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    result = run([args.cmake, "-D", f"ZANVELT_INSTALL_RECORDS={args.records}", "-D", f"CMAKE_INSTALL_PREFIX={prefix}",
                  "-P", args.uninstall_script], env, timeout=120)
    if result.returncode != 0:
        raise Failure("uninstalling failed:\n" + result.stderr.decode(errors="replace"))


def check_staged_install_and_uninstall(root, args):
    """Installed twice under DESTDIR into a tree that already holds other
    files, then uninstalled: only the other files and their folders stay."""
    stage = os.path.join(root, "stage")
    base = stage + args.configured_prefix
    keep = {os.path.join(base, "share/applications/another-game.desktop"),  # someone else's
            os.path.join(base, "share/zanvelt/save.dat")}  # a player's, as with a ~/.local prefix
    os.makedirs(os.path.join(base, "share/applications"))
    with open(os.path.join(base, "share/applications/another-game.desktop"), "w") as other:
        other.write("[Desktop Entry]\n")
    env = dict(os.environ, DESTDIR=stage)
    for _ in range(2):
        result = run([args.cmake, "--install", args.build], env, timeout=120)
        if result.returncode != 0:
            raise Failure("cmake --install with DESTDIR failed:\n" + result.stderr.decode(errors="replace"))
    with open(os.path.join(base, "share/zanvelt/save.dat"), "wb") as save:
        save.write(b"\0" * 180)
    if not os.path.isfile(os.path.join(base, "bin/zanvelt")):
        raise Failure("the staged install put no program under DESTDIR")
    uninstall(args, args.configured_prefix, stage)
    left = {os.path.join(stage, path) for path in tree(stage)}
    expected = set(keep)
    for path in keep:
        while os.path.dirname(path) != stage:
            path = os.path.dirname(path)
            expected.add(path)
    if left != expected:
        raise Failure(f"after uninstalling, left over: {sorted(left - expected)}; gone: {sorted(expected - left)}")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--icon-sizes", required=True)
    parser.add_argument("--installed-data", required=True, help="the data folder of the configured prefix")
    parser.add_argument("--configured-prefix", required=True)
    parser.add_argument("--records", required=True, help="the build's folder of install records")
    parser.add_argument("--uninstall-script", required=True)
    ARGS = args = parser.parse_args()

    def session(root, env):
        prefix = os.path.join(root, "prefix")
        result = run([args.cmake, "--install", args.build, "--prefix", prefix], dict(os.environ), timeout=120)
        if result.returncode != 0:
            raise Failure("cmake --install failed:\n" + result.stderr.decode(errors="replace"))
        check_installed_files(prefix, args)

        program = os.path.join(prefix, "bin", "zanvelt")
        check_command_line(program, env)
        check_installed_game(program, root, env)
        # An installed copy in the configured prefix would rightly be found by the lonely program too.
        if os.path.isdir(args.installed_data):
            print(f"skipping the lonely program: {args.installed_data} exists on this machine")
        else:
            check_lonely_program(program, root, env)
        uninstall(args, prefix)
        if os.path.exists(prefix):
            raise Failure(f"uninstalling left {sorted(tree(prefix))} in the prefix it made")
        check_staged_install_and_uninstall(root, args)

    return run_test("install", ["Xvfb", "xdotool", "import", "desktop-file-validate", "appstreamcli", "groff"],
                    session)


if __name__ == "__main__":
    sys.exit(main())
