#!/usr/bin/env python3
"""Full screen in a real window on its own Xvfb server, under a small window
manager (evilwm) that grants full-screen requests as desktops do.

- F11 fills the 1600x1200 screen: the 640x480 picture doubled (the largest
  whole multiple) in the middle, black bars around it, no mouse pointer;
- Alt+Return goes back to the 640x480 window, with the pointer;
- the game remembers full screen across starts in display.txt beside the
  player's files (here the working folder, which holds data/), and writes it
  only when the mode changed.

Every wait is bounded; Xvfb, the window manager and the game are ended whatever happens.
"""
import ctypes
import os
import sys

from xsession import (BLACK, WHITE, Failure, close_window, focused_window, game_arguments, load_xlib, pixel,
                      region_all, run, run_test, start_game, stop_and_report, wait_for, wait_for_picture)

SCREEN_W, SCREEN_H = 1600, 1200
WIDTH, HEIGHT = 640, 480
SCALE = 2
LEFT, TOP = (SCREEN_W - SCALE * WIDTH) // 2, (SCREEN_H - SCALE * HEIGHT) // 2  # 160, 120


def column_white(shot, x, y1, y2):
    return all(pixel(shot, x, y) == WHITE for y in range(y1, y2))


def title_in_window(shot):
    """The title's rules at x 160 and 192, the whole height of a 640x480 window."""
    return shot[:2] == (WIDTH, HEIGHT) and column_white(shot, 160, 0, HEIGHT) and column_white(shot, 192, 0, HEIGHT)


def title_full_screen(shot):
    """The same rules doubled and moved by the bars: exactly rows 120-1079 of columns 480-481 and 544-545."""
    if shot[:2] != (SCREEN_W, SCREEN_H):
        return False
    for x in (160, 192):
        sx = LEFT + SCALE * x
        if not (column_white(shot, sx, TOP, TOP + SCALE * HEIGHT) and column_white(shot, sx + 1, TOP, TOP + 4)):
            return False
    return True


def check_bars(shot):
    bars = [(0, 0, SCREEN_W, TOP), (0, TOP + SCALE * HEIGHT, SCREEN_W, SCREEN_H),
            (0, TOP, LEFT, TOP + SCALE * HEIGHT), (LEFT + SCALE * WIDTH, TOP, SCREEN_W, TOP + SCALE * HEIGHT)]
    for x1, y1, x2, y2 in bars:
        if not region_all(shot, x1, y1, x2, y2, BLACK):
            raise Failure(f"the bar ({x1}, {y1})-({x2}, {y2}) is not black")
    # The picture's own edge: the rule ends exactly where the bars begin.
    for x, y in [(LEFT + 2 * 160, TOP - 1), (LEFT + 2 * 160, TOP + SCALE * HEIGHT)]:
        if pixel(shot, x, y) != BLACK:
            raise Failure(f"the picture spills into the bars at ({x}, {y})")


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_visible(display):
    """Whether the pointer's current image has any pixel that is not clear."""
    xlib = load_xlib()
    xfixes = ctypes.cdll.LoadLibrary("libXfixes.so.3")
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the X display")
    try:
        image = xfixes.XFixesGetCursorImage(connection)
        if not image:
            raise Failure("no pointer image")
        cursor = image.contents
        visible = any(cursor.pixels[i] >> 24 for i in range(cursor.width * cursor.height))
        xlib.XFree(image)
        return visible
    finally:
        xlib.XCloseDisplay(connection)


def close_game(game, env, window):
    code = close_window(game, env, window)
    if code != 0:
        raise Failure(f"the game exited with {code}, expected 0")


def remembered(work):
    path = os.path.join(work, "display.txt")
    if not os.path.exists(path):
        return None
    with open(path) as text:
        return text.read()


def check(args, work, env):
    # First start: a window; F11 there and Alt+Return back.
    game = start_game(args.game, work, env)
    try:
        window = focused_window(env)
        wait_for_picture(env, window, "the title in a window", title_in_window, 30)
        run(["xdotool", "mousemove", "--window", str(window), "300", "300"], env)
        if not wait_for("the pointer over the window", lambda: pointer_visible(env["DISPLAY"]), 5):
            raise Failure("no pointer over the window")

        run(["xdotool", "key", "F11"], env)
        shot = wait_for_picture(env, window, "the title full screen", title_full_screen)
        check_bars(shot)
        run(["xdotool", "mousemove", "800", "600"], env)
        wait_for("the pointer to hide", lambda: not pointer_visible(env["DISPLAY"]), 5)

        run(["xdotool", "key", "alt+Return"], env)
        wait_for_picture(env, window, "the title back in a window", title_in_window)
        run(["xdotool", "mousemove", "--window", str(window), "300", "300"], env)
        wait_for("the pointer back", lambda: pointer_visible(env["DISPLAY"]), 5)
        if remembered(work) is not None:
            raise Failure("display.txt written while nothing is to remember")

        run(["xdotool", "key", "F11"], env)
        wait_for_picture(env, window, "full screen again", title_full_screen)
        close_game(game, env, window)
    finally:
        stop_and_report(game)
    if remembered(work) != "fullscreen\n":
        raise Failure(f"display.txt holds {remembered(work)!r} after leaving in full screen")

    # Second start: straight into full screen; back to a window is remembered too.
    game = start_game(args.game, work, env)
    try:
        window = focused_window(env)
        check_bars(wait_for_picture(env, window, "the title full screen from the start", title_full_screen, 30))
        run(["xdotool", "key", "F11"], env)
        wait_for_picture(env, window, "the title in a window", title_in_window)
        close_game(game, env, window)
    finally:
        stop_and_report(game)
    if remembered(work) != "window\n":
        raise Failure(f"display.txt holds {remembered(work)!r} after leaving in a window")


def main():
    args = game_arguments("the build's data folder, linked into the working folder")

    def session(root, env):
        work = os.path.join(root, "work")
        os.mkdir(work)
        os.symlink(os.path.abspath(args.data), os.path.join(work, "data"))
        check(args, work, env)

    return run_test("full-screen", ["Xvfb", "evilwm", "xdotool", "import"], session,
                    screen=f"{SCREEN_W}x{SCREEN_H}x24", window_manager=True)


if __name__ == "__main__":
    sys.exit(main())
