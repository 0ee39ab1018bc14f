"""What the window tests and the window measurements share: a private Xvfb
server (and a small window manager where a test needs one), the game's
window found, screenshots of it, closing it as a window manager does, and the
common way a test script sets up, reports and cleans up.

Every wait is bounded.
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
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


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


def game_arguments(data_help, options=()):
    """--game and --data as CMake passes them, and any further (option, help); the game's path made absolute."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True, help=data_help)
    for option, help_text in options:
        parser.add_argument(option, help=help_text)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    return args


def tools_missing(tools):
    """Says which tool is missing, if any, and how to get it."""
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"missing {tool}: run scripts/setup-deps.sh test")
            return True
    return False


def start_xvfb(env, screen="1600x1200x24", options=()):
    """Starts Xvfb on a free display that it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, *options, "-nolisten", "tcp"],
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


def start_window_manager(env):
    """evilwm, which grants full-screen requests as desktops do."""
    wm = subprocess.Popen(["evilwm", "-fn", "fixed"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, start_new_session=True)
    time.sleep(0.5)
    if wm.poll() is not None:
        raise Failure("the window manager did not start")
    return wm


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


def start_game(program, cwd, env, stderr=subprocess.STDOUT):
    return subprocess.Popen([program], cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=stderr,
                            start_new_session=True)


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


def focus(env, window):
    run(["xdotool", "windowfocus", "--sync", str(window)], env)


def focused_window(env, what="the game's window"):
    """Waits for the game's window and gives it the keyboard focus."""
    window = wait_for(what, lambda: find_window(env), 60)
    focus(env, window)
    return window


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


def wait_for_picture(env, window, what, predicate, timeout=20):
    """Takes screenshots until one satisfies predicate; returns that one."""
    return wait_for(what, lambda: (lambda s: s if predicate(s) else None)(screenshot(env, window)), timeout)


def pixel(shot, x, y):
    width, _, rgb = shot
    i = 3 * (y * width + x)
    return tuple(rgb[i:i + 3])


def region_all(shot, x1, y1, x2, y2, colour):
    """Every pixel of columns x1..x2-1, rows y1..y2-1 has this colour."""
    return all(pixel(shot, x, y) == colour for y in range(y1, y2) for x in range(x1, x2))


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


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


def close_window(game, env, window):
    """Closes the game's window and waits for the game to end; its exit code."""
    send_close(env["DISPLAY"], window)
    try:
        return game.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the game did not end after its window was closed")


def run_test(name, tools, check, screen="1600x1200x24", window_manager=False):
    """The common frame of a test script: the tools checked, a temporary
    folder with a private runtime folder, Xvfb (and the window manager) for
    check(root, env), one line of verdict, and everything ended and removed
    whatever happens. Returns the script's exit code."""
    # ctest ends an overlong test with SIGTERM; as an exit, it still runs the clean-up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if tools_missing(tools):
        return 1
    root = tempfile.mkdtemp(prefix=f"zanvelt-{name}-")
    xvfb = wm = None
    try:
        runtime = os.path.join(root, "runtime")  # a private lock, apart from any other copy on this machine
        os.mkdir(runtime, 0o700)
        env = game_environment(runtime)
        xvfb, env["DISPLAY"] = start_xvfb(env, screen)
        if window_manager:
            wm = start_window_manager(env)
        check(root, env)
        print(f"{name} test passed")
        return 0
    except (Failure, subprocess.TimeoutExpired, OSError) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        stop(wm)
        stop(xvfb)
        shutil.rmtree(root, ignore_errors=True)
