#!/usr/bin/env python3
"""Runs the game in a window on its own Xvfb server and checks it from outside.

- it carries data/icon.bmp as its icon, when the build made one;
- it shows the first scene (SDL focuses its window itself when there is no
  window manager);
- a key press reaches the scene (Z on the title opens the main menu);
- without the focus it stands still (its main thread sleeps), and with the
  focus back it goes on (down moves the menu's cursor);
- the picture is stretched when the window is resized;
- a second copy started meanwhile says the game is already running and
  exits with code 255;
- closing the window (WM_DELETE_WINDOW, as a window manager sends it) ends the
  game with exit code 0.

Every wait is bounded; Xvfb and the game are ended whatever happens.
"""
import os
import subprocess
import sys
import time

from xsession import (BLACK, WHITE, Failure, close_window, find_window, focus, game_arguments, load_xlib, pixel,
                      region_all, run, run_test, screenshot, start_game, stop_and_report, wait_for, wait_for_picture)

WIDTH, HEIGHT = 640, 480


def region_any_lit(shot, x1, y1, x2, y2):
    return any(pixel(shot, x, y) != (0, 0, 0) for y in range(y1, y2) for x in range(x1, x2))


def lit(shot, x1, y1, x2, y2):
    return shot if region_any_lit(shot, x1, y1, x2, y2) else None


def white(shot, x1, y1, x2, y2):
    return shot if region_all(shot, x1, y1, x2, y2, WHITE) else None


def main_thread_ticks(pid):
    """Processor time of the process's main thread so far, in clock ticks."""
    with open(f"/proc/{pid}/task/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def check_icon(env, window, path):
    """With data/icon.bmp the window carries that picture as its icon; without it, nothing is needed."""
    if not os.path.exists(path):
        return
    with open(path, "rb") as bmp:
        header = bmp.read(26)
    width = int.from_bytes(header[18:22], "little", signed=True)
    height = abs(int.from_bytes(header[22:26], "little", signed=True))
    result = run(["xprop", "-id", str(window), "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"], env)
    text = result.stdout.decode(errors="replace")
    values = text.split("=", 1)[1].split(",") if "=" in text else []
    if [v.strip() for v in values[:2]] != [str(width), str(height)] or len(values) != 2 + width * height:
        raise Failure(f"the window has no {width}x{height} icon: {text[:200]}")


def press_key(env, key):
    """Holds a key for a few frames, as a finger does (the game samples the key state once a frame)."""
    run(["xdotool", "keydown", key], env)
    time.sleep(0.2)
    run(["xdotool", "keyup", key], env)


def press_z(env):
    press_key(env, "z")


def set_focus_none(display):
    """Takes the keyboard focus from every window, as switching to another program does."""
    xlib = load_xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the X display")
    xlib.XSetInputFocus(connection, 0, 0, 0)  # None, RevertToNone, CurrentTime
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


def check(args, work, env):
    game = start_game(args.game, work, env)
    try:
        window = wait_for("the game's window", lambda: find_window(env), 60)
        shot = screenshot(env, window)
        if shot[:2] != (WIDTH, HEIGHT):
            raise Failure(f"window is {shot[0]}x{shot[1]}, expected {WIDTH}x{HEIGHT}")
        check_icon(env, window, os.path.join(work, "data", "icon.bmp"))
        focus(env, window)

        # The title: "PRESS Z KEY" at (200, 256); the main menu's second
        # entry at (200, 276) only after a press of Z.
        shot = wait_for("the first scene", lambda: lit(screenshot(env, window), 200, 256, 400, 276), 30)
        if not region_all(shot, 200, 276, 330, 294, BLACK):
            raise Failure("main menu shown before any key press")
        press_z(env)
        shot = wait_for("the main menu", lambda: lit(screenshot(env, window), 200, 276, 330, 294), 15)
        # The cursor's outer box on entry 0: exactly columns 164-187, rows 252-275.
        if not region_all(shot, 164, 252, 188, 253, WHITE):
            raise Failure("no cursor box on the first entry")
        for x, y in [(163, 260), (188, 260), (170, 251), (170, 276)]:
            if pixel(shot, x, y) != BLACK:
                raise Failure(f"cursor box spills to ({x}, {y})")

        # In the background the game stands still: its main thread waits for
        # events and uses no processor time.
        set_focus_none(env["DISPLAY"])
        time.sleep(0.5)
        before = main_thread_ticks(game.pid)
        time.sleep(1.5)
        used = main_thread_ticks(game.pid) - before
        if used > 3:
            raise Failure(f"the game kept running without the focus ({used} clock ticks in 1.5 s)")

        focus(env, window)
        press_key(env, "Down")
        wait_for("the cursor on the second entry", lambda: white(screenshot(env, window), 164, 272, 188, 273), 15)

        # Resized, the picture is stretched to the whole window.
        run(["xdotool", "windowmove", str(window), "0", "0"], env)  # all of it on the screen
        run(["xdotool", "windowsize", str(window), str(2 * WIDTH), str(2 * HEIGHT)], env)
        shot = wait_for_picture(env, window, "the doubled picture", lambda s: s[:2] == (2 * WIDTH, 2 * HEIGHT)
                                and region_all(s, 328, 544, 376, 546, WHITE), 15)
        # The cursor box's top edge, columns 164-187 of row 272, doubled.
        for x, y in [(327, 545), (376, 545), (350, 543), (350, 546)]:
            if pixel(shot, x, y) != BLACK:
                raise Failure(f"stretched cursor box spills to ({x}, {y})")

        # A second copy is refused while this one runs.
        try:
            second = run([args.game], env, timeout=60, cwd=work)
        except subprocess.TimeoutExpired:
            raise Failure("the second copy did not exit")
        if second.returncode != 255:
            raise Failure(f"the second copy exited with {second.returncode}, expected 255")
        said = second.stderr.decode(errors="replace")
        if said != "zanvelt: the game is already running\n":
            raise Failure(f"the second copy said {said!r}, expected one line that the game is already running")
        if game.poll() is not None:
            raise Failure(f"the game ended early with {game.returncode}")

        code = close_window(game, env, window)
        if code != 0:
            raise Failure(f"the game exited with {code} after its window was closed, expected 0")
    finally:
        stop_and_report(game)


def main():
    args = game_arguments("the build's data folder, linked into the working folder if present")

    def session(root, env):
        work = os.path.join(root, "work")
        os.mkdir(work)
        if os.path.isdir(args.data):
            os.symlink(os.path.abspath(args.data), os.path.join(work, "data"))
        check(args, work, env)

    return run_test("window", ["Xvfb", "xdotool", "import", "xprop"], session)


if __name__ == "__main__":
    sys.exit(main())
