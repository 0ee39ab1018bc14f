#!/usr/bin/env python3
"""Writes the input script of the soak: at least FRAMES frames of seeded
random play that goes through every scene and always knows where it is.

Usage: soak_input.py FRAMES SEED ROUTE_FILE

Every cycle starts on a fresh title ("PRESS Z KEY") and ends on one:
  - a new game or a continued one: random steering, jumps and dashes,
    pauses that resume, restart from the save or go back to the title;
  - the options screen: volumes up and down, the reset, back, then a short
    new game back to the title;
  - now and then the recorded route to the clear screen, and back.
The pause menu keeps its cursor while its play scene lives, so the script
follows it; a new play scene starts it at the top.
"""
import random
import sys

frames_wanted = int(sys.argv[1])
rng = random.Random(int(sys.argv[2]))
route = [line.split("#")[0].strip() for line in open(sys.argv[3])]
route = [line for line in route if line]
route_frames = sum(int(line.split()[0]) for line in route)

lines = []
total = 0


def hold(count, keys="-"):
    global total
    lines.append(f"{count} {keys or '-'}")
    total += count


def press(keys):
    hold(1, keys)
    hold(1)


RESUME, RESTART, TITLE = 0, 1, 2
pause_cursor = 0


def pause_and_choose(entry):
    global pause_cursor
    press("C")
    hold(rng.randint(1, 40))
    while pause_cursor != entry:
        press("D")
        pause_cursor = (pause_cursor + 1) % 3
    press("A")


def random_play(steps):
    for _ in range(steps):
        keys = "".join(k for k in "UDLRAB" if rng.random() < 0.25)
        if rng.random() < 0.5:
            press(keys)  # a fresh press: a jump or a dash
        else:
            hold(rng.randint(1, 30), keys)


def play_session():
    global pause_cursor
    pause_cursor = 0
    hold(3)
    for _ in range(rng.randint(1, 6)):
        random_play(rng.randint(5, 60))
        if rng.random() < 0.3:
            pause_and_choose(RESTART)
            pause_cursor = 0  # a new play scene, with a new menu
            hold(3)
        else:
            pause_and_choose(RESUME)
    pause_and_choose(TITLE)
    hold(3)


def title_to_main_menu():
    hold(rng.randint(1, 30))
    press("A")  # PRESS Z KEY


while total < frames_wanted:
    choice = rng.random()
    if choice < 0.4:
        title_to_main_menu()
        press("A")  # はじめから
        play_session()
    elif choice < 0.75:
        title_to_main_menu()
        press("D")
        press("A")  # つづきから
        play_session()
    elif choice < 0.93:
        title_to_main_menu()
        press("D")
        press("D")
        press("A")  # オプション
        cursor = 0
        for _ in range(rng.randint(2, 12)):
            move = rng.choice("UDLR")
            if move in "UD":
                press(move)
                cursor = (cursor + (1 if move == "D" else -1)) % 4
            else:
                hold(rng.randint(1, 200), move)  # a volume, on the first two entries
            if cursor == 2 and rng.random() < 0.3:
                press("A")  # the defaults again
        while cursor != 3:
            press("D")
            cursor = (cursor + 1) % 4
        press("A")  # 戻る: writes "option.dat"; the main menu, at its top
        press("A")  # はじめから
        play_session()
    else:
        # The route starts at PRESS Z KEY and ends on the clear screen.
        hold(rng.randint(1, 30))
        for line in route:
            count, keys = line.split()
            hold(int(count), keys)
        hold(rng.randint(300, 900))
        press("A")  # back to the title
        hold(3)

sys.stdout.write("# soak: %d frames\n" % total)
sys.stdout.write("\n".join(lines) + "\n")
