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
import argparse
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Zanvelt"
WIDTH, HEIGHT = 640, 480


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout, interval=0.1):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def run(cmd, env, timeout=10, cwd=None):
    return subprocess.run(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)


def start_xvfb(env, screen="1600x1200x24"):
    """Starts Xvfb on a free display that it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
        start_new_session=True)
    os.close(write_end)
    text = b""
    end = time.monotonic() + 20
    while not text.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([read_end], [], [], left)[0]:
            break
        chunk = os.read(read_end, 64)
        if not chunk:
            break
        text += chunk
    os.close(read_end)
    if not text.strip().isdigit():
        stop(xvfb)
        raise Failure("Xvfb did not start")
    return xvfb, ":" + text.strip().decode()


def stop(process, timeout=5):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


def game_environment(runtime):
    """The environment the game runs in: X11, no sound device, a private lock folder."""
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    env["XDG_RUNTIME_DIR"] = runtime
    env["SDL_AUDIODRIVER"] = "dummy"
    env["SDL_VIDEODRIVER"] = "x11"
    # System libraries (X11, Mesa) keep memory until exit; leaks are checked headless.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    return env


def stop_and_report(game):
    """Stops the game if it still runs and shows anything it printed."""
    stop(game)
    output = game.stdout.read().decode(errors="replace") if game.stdout else ""
    if game.stdout:
        game.stdout.close()
    if output.strip():
        print("game output:\n" + output)


def find_window(env):
    result = run(["xdotool", "search", "--name", TITLE], env)
    ids = result.stdout.split()
    return int(ids[0]) if ids else None


def screenshot(env, window):
    """The window's picture as (width, height, bytes of RGB)."""
    # Generous: on a busy machine ImageMagick alone can take seconds.
    result = run(["import", "-window", str(window), "-depth", "8", "ppm:-"], env, timeout=60)
    if result.returncode != 0:
        raise Failure("screenshot failed: " + result.stderr.decode(errors="replace"))
    data = result.stdout
    fields = []
    position = 0
    while len(fields) < 4:  # magic, width, height, maximum
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    width, height, pixels = int(fields[1]), int(fields[2]), data[position + 1:]
    if fields[0] == b"P5":  # grey levels
        pixels = bytes(value for grey in pixels for value in (grey, grey, grey))
    elif fields[0] != b"P6":
        raise Failure("unexpected screenshot format")
    return width, height, pixels


def pixel(shot, x, y):
    width, _, rgb = shot
    i = 3 * (y * width + x)
    return tuple(rgb[i:i + 3])


def region_all(shot, x1, y1, x2, y2, colour):
    """Every pixel of columns x1..x2-1, rows y1..y2-1 has this colour."""
    return all(pixel(shot, x, y) == colour for y in range(y1, y2) for x in range(x1, x2))


def region_any_lit(shot, x1, y1, x2, y2):
    return any(pixel(shot, x, y) != (0, 0, 0) for y in range(y1, y2) for x in range(x1, x2))


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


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


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def set_focus_none(display):
    """Takes the keyboard focus from every window, as switching to another program does."""
    xlib = load_xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the X display")
    xlib.XSetInputFocus(connection, 0, 0, 0)  # None, RevertToNone, CurrentTime
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


def send_close(display, window):
    """Asks the window to close as a window manager does (WM_DELETE_WINDOW)."""
    xlib = load_xlib()

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(Event)]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open the X display to close the window")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    sent = xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)
    if not sent:
        raise Failure("XSendEvent failed")


def check(args, work, env):
    game = subprocess.Popen([args.game], cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    try:
        window = wait_for("the game's window", lambda: find_window(env), 60)
        shot = screenshot(env, window)
        if shot[:2] != (WIDTH, HEIGHT):
            raise Failure(f"window is {shot[0]}x{shot[1]}, expected {WIDTH}x{HEIGHT}")
        check_icon(env, window, os.path.join(work, "data", "icon.bmp"))
        run(["xdotool", "windowfocus", "--sync", str(window)], env)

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

        run(["xdotool", "windowfocus", "--sync", str(window)], env)
        press_key(env, "Down")
        wait_for("the cursor on the second entry", lambda: white(screenshot(env, window), 164, 272, 188, 273), 15)

        # Resized, the picture is stretched to the whole window.
        run(["xdotool", "windowmove", str(window), "0", "0"], env)  # all of it on the screen
        run(["xdotool", "windowsize", str(window), str(2 * WIDTH), str(2 * HEIGHT)], env)
        shot = wait_for("the doubled picture", lambda: (lambda s: s if s[:2] == (2 * WIDTH, 2 * HEIGHT)
                                                        and region_all(s, 328, 544, 376, 546, WHITE)
                                                        else None)(screenshot(env, window)), 15)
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

        send_close(env["DISPLAY"], window)
        try:
            code = game.wait(30)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end after its window was closed")
        if code != 0:
            raise Failure(f"the game exited with {code} after its window was closed, expected 0")
    finally:
        stop_and_report(game)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True, help="the build's data folder, linked into the working folder if present")
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)

    for tool in ["Xvfb", "xdotool", "import", "xprop"]:
        if shutil.which(tool) is None:
            print(f"missing {tool}: run scripts/setup-deps.sh test")
            return 1

    root = tempfile.mkdtemp(prefix="zanvelt-window-")
    xvfb = None
    try:
        work = os.path.join(root, "work")
        runtime = os.path.join(root, "runtime")  # a private lock, apart from any other copy on this machine
        os.mkdir(work)
        os.mkdir(runtime, 0o700)
        if os.path.isdir(args.data):
            os.symlink(os.path.abspath(args.data), os.path.join(work, "data"))

        env = game_environment(runtime)
        xvfb, display = start_xvfb(env)
        env["DISPLAY"] = display
        check(args, work, env)
        print("window test passed")
        return 0
    except (Failure, subprocess.TimeoutExpired, OSError) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        stop(xvfb)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
