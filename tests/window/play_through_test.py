#!/usr/bin/env python3
"""Plays the whole game in a window on its own Xvfb server, with key presses.

title ("PRESS Z KEY") -> main menu -> new game -> a moment of play -> pause
menu -> back to the title -> new game -> one jump into the top room row ->
clear screen -> title -> "おわる": the game ends with exit code 0.

Each step is checked at pixels worked out from the layout of the scenes: the
title's rules at x 160 and 192 and its cursor boxes, the player's outline and
the floor in the room, the pause menu's rules at x 32 and 64 and its cursor
over the dimmed room, the white results page. The map is a tiny one written
here; the pictures and sounds come from the build's data folder when there is
one (the checks do not depend on them).

Every wait is bounded; Xvfb and the game are ended whatever happens.
"""
import os
import struct
import subprocess
import sys
import time

from xsession import (BLACK, WHITE, Failure, focused_window, game_arguments, pixel, run, run_test, start_game,
                      stop_and_report, wait_for_picture)

WIDTH, HEIGHT = 640, 480
DIMMED_WHITE = (75, 75, 75)  # black at strength 180 over white

# The map: the start cell over a short floor near the top of room (0, 1),
# open space above it up to the top room row, which one jump reaches.
START = (5, 16)
FLOOR_ROW = 17
FLOOR_COLUMNS = range(1, 12)


def write_map(path):
    """A 640 x 480 24-bit BMP: the start, the floor, column 0 white (untinted room rows)."""
    cells = {}
    for y in range(480):
        cells[(0, y)] = WHITE
    for x in FLOOR_COLUMNS:
        cells[(x, FLOOR_ROW)] = WHITE
    cells[START] = (128, 128, 128)
    rows = []
    for y in reversed(range(480)):  # bottom-up
        row = bytearray(640 * 3)
        for x in range(640):
            r, g, b = cells.get((x, y), BLACK)
            row[3 * x:3 * x + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 640, 480, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def column_all(shot, x, colour):
    return all(pixel(shot, x, y) == colour for y in range(HEIGHT))


def region_any(shot, x1, y1, x2, y2, test):
    return any(test(pixel(shot, x, y)) for y in range(y1, y2) for x in range(x1, x2))


def expect(shot, what, checks):
    """checks: (x, y, colour) or (x, y, None) for 'not white'."""
    for x, y, colour in checks:
        seen = pixel(shot, x, y)
        if colour is None and seen == WHITE or colour is not None and seen != colour:
            raise Failure(f"{what}: pixel ({x}, {y}) is {seen}, expected {colour or 'not white'}")


class Player:
    """Drives the focused game window and takes screenshots."""

    def __init__(self, env, window, screens):
        self.env, self.window, self.screens = env, window, screens

    def press(self, key, hold=0.12):
        # Held over several frames, so the frame loop surely samples it.
        run(["xdotool", "keydown", key], self.env)
        time.sleep(hold)
        run(["xdotool", "keyup", key], self.env)
        time.sleep(0.1)

    def wait(self, what, predicate, timeout=20):
        return wait_for_picture(self.env, self.window, what, predicate, timeout)

    def keep(self, name):
        if self.screens:
            run(["import", "-window", str(self.window), os.path.join(self.screens, name + ".png")], self.env)


def title_shown(shot):
    return column_all(shot, 160, WHITE) and column_all(shot, 192, WHITE)


def cursor_on_title_entry(shot, entry):
    top = 252 + 20 * entry
    return (pixel(shot, 164, top) == WHITE and pixel(shot, 187, top + 23) == WHITE and
            pixel(shot, 166, top + 2) == WHITE and pixel(shot, 165, top + 1) == BLACK and
            pixel(shot, 170, top + 8) == BLACK)


def second_entry_lit(shot):
    # "つづきから" at (200, 276) exists only in the main menu.
    return region_any(shot, 200, 276, 330, 294, lambda p: p != BLACK)


def player_at_start(shot):
    # The player stands on the floor: its outline's corner at (5 * 32 + 4, 16 * 32 + 7 - 480).
    return pixel(shot, 164, 39) == WHITE and not column_all(shot, 160, WHITE)


def pause_shown(shot, entry):
    top = 380 + 20 * entry
    return (column_all(shot, 32, WHITE) and column_all(shot, 64, WHITE) and
            pixel(shot, 36, top) == WHITE and pixel(shot, 38, top + 2) == WHITE and
            pixel(shot, 37, top + 1) != WHITE)


def results_shown(shot):
    corners = all(pixel(shot, x, y) == WHITE for x, y in [(0, 0), (639, 0), (0, 479), (639, 479), (320, 240)])
    # White letters edged in black: "Congratulation!" at (128, 64) and the rank at (128, 384).
    lines = (region_any(shot, 128, 64, 640, 112, lambda p: p == BLACK) and
             region_any(shot, 128, 384, 640, 432, lambda p: p == BLACK))
    return corners and lines


def play(game, player):
    # The title: the rules, the cursor on "PRESS Z KEY", no menu yet.
    shot = player.wait("the title", lambda s: title_shown(s) and cursor_on_title_entry(s, 0))
    if second_entry_lit(shot):
        raise Failure("the main menu shown before Z")
    player.keep("01-title")

    player.press("z")
    player.wait("the main menu", lambda s: title_shown(s) and second_entry_lit(s) and cursor_on_title_entry(s, 0))
    player.keep("02-main-menu")

    # "はじめから": the room with the player on its floor and the opening hint.
    player.press("z")
    shot = player.wait("the first room", player_at_start)
    expect(shot, "the floor", [(100, 64, WHITE), (32, 64, WHITE), (383, 64, WHITE)])
    if not region_any(shot, 16, 456, 624, 476, lambda p: p != BLACK):
        raise Failure("no opening hint")
    time.sleep(0.5)
    shot = player.wait("the room after a moment", player_at_start)
    player.keep("03-room")

    # The pause menu over the dimmed room.
    player.press("Escape")
    shot = player.wait("the pause menu", lambda s: pause_shown(s, 0))
    expect(shot, "the dimmed player", [(164, 39, DIMMED_WHITE)])
    player.keep("04-pause")
    player.press("Down")
    player.press("Down")
    player.wait("the cursor on タイトルに戻る", lambda s: pause_shown(s, 2))
    player.press("z")
    shot = player.wait("the title again", lambda s: title_shown(s) and cursor_on_title_entry(s, 0))
    if second_entry_lit(shot):
        raise Failure("the title came back past PRESS Z KEY")

    # A new game and one jump into the top room row: the clear screen.
    player.press("z")
    player.wait("the main menu", second_entry_lit)
    player.press("z")
    player.wait("the first room", player_at_start)
    time.sleep(0.3)
    player.press("z")
    shot = player.wait("the results page", results_shown, timeout=30)
    player.keep("05-clear")

    # Back to the title, and out through "おわる".
    player.press("z")
    player.wait("the title after the clear screen", lambda s: title_shown(s) and not second_entry_lit(s))
    player.press("z")
    player.wait("the main menu", second_entry_lit)
    player.press("Up")
    player.wait("the cursor on おわる", lambda s: cursor_on_title_entry(s, 3))
    player.press("z")
    try:
        code = game.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end after おわる")
    if code != 0:
        raise Failure(f"the game exited with {code}, expected 0")


def check(args, work, env):
    game = start_game(args.game, work, env)
    try:
        play(game, Player(env, focused_window(env), args.screens))
    finally:
        stop_and_report(game)


def main():
    args = game_arguments("the build's data folder; its files are used when present", [
        ("--screens", "a folder to keep PNG screenshots of the title, room, pause and clear screen")])

    def session(root, env):
        work = os.path.join(root, "work")
        data = os.path.join(work, "data")
        os.makedirs(data)
        if os.path.isdir(args.data):
            for name in os.listdir(args.data):
                if name not in ("map.bmp", "map.dat"):
                    os.symlink(os.path.join(os.path.abspath(args.data), name), os.path.join(data, name))
        write_map(os.path.join(data, "map.bmp"))
        if args.screens:
            os.makedirs(args.screens, exist_ok=True)
        check(args, work, env)

    return run_test("play-through", ["Xvfb", "xdotool", "import"], session)


if __name__ == "__main__":
    sys.exit(main())
