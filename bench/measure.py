#!/usr/bin/env python3
"""Runs the benchmarks and the window measurements and prints one table:
each target, the measured value and whether it holds.

Each benchmark runs in a process of its own, so no result depends on which
ran before it. The window measurements run the game on a private virtual
display (Xvfb) with no sound device configured, as on a machine without one.

Usage: bench/measure.py --build build/bench [--quick]
"""
import argparse
import ctypes
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
from xsession import Failure, start_xvfb, stop, tools_missing  # noqa: E402

WIDTH, HEIGHT = 640, 480
FRAME_MS = 1000.0 / 60
STOP_SECONDS = 10


# --------------------------------------------------------------------------
# Benchmarks

def run_benchmark(binary, name, min_time, work):
    """One benchmark in its own process; its counters as a dict."""
    result = subprocess.run(
        [binary, f"--benchmark_filter=^{re.escape(name)}$", "--benchmark_format=json",
         f"--benchmark_min_time={min_time}"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=work, timeout=600)
    if result.returncode != 0:
        raise Failure(f"{name} failed: {result.stderr.decode(errors='replace')[-400:]}")
    runs = json.loads(result.stdout)["benchmarks"]
    if not runs or runs[0].get("error_occurred"):
        raise Failure(f"{name}: {runs[0].get('error_message') if runs else 'no result'}")
    return runs[0]


# --------------------------------------------------------------------------
# The window

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", ctypes.c_void_p * 6)]


class ShmSegment(ctypes.Structure):
    _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int), ("shmaddr", ctypes.c_void_p),
                ("readOnly", ctypes.c_int)]


ZPIXMAP = 2
COLOUR_PLANES = 0x00FFFFFF  # the padding byte of each 32-bit pixel reads as 0


class Screen:
    """Reads the root window's pixels straight from the X server: through
    shared memory where the server offers it, so a look costs about a
    millisecond and leaves the processor to the game being measured (a plain
    XGetImage moves 1.2 MB through the socket each time)."""

    def __init__(self, display):
        self.xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        x = self.xlib
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.connection = x.XOpenDisplay(display.encode())
        if not self.connection:
            raise Failure("cannot open the X display")
        self.root = x.XDefaultRootWindow(self.connection)
        self.black = None
        self.shm = None
        try:
            self._open_shared()
        except OSError:
            self.shm = None

    def _open_shared(self):
        ext = ctypes.cdll.LoadLibrary("libXext.so.6")
        libc = ctypes.CDLL(None, use_errno=True)
        x = self.xlib
        ext.XShmQueryExtension.argtypes = [ctypes.c_void_p]
        if not ext.XShmQueryExtension(self.connection):
            return
        x.XDefaultScreen.argtypes = [ctypes.c_void_p]
        x.XDefaultVisual.restype = ctypes.c_void_p
        x.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        ext.XShmCreateImage.restype = ctypes.POINTER(XImage)
        ext.XShmCreateImage.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_void_p, ctypes.POINTER(ShmSegment), ctypes.c_uint, ctypes.c_uint]
        ext.XShmAttach.argtypes = [ctypes.c_void_p, ctypes.POINTER(ShmSegment)]
        ext.XShmDetach.argtypes = [ctypes.c_void_p, ctypes.POINTER(ShmSegment)]
        ext.XShmGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XImage), ctypes.c_int,
                                     ctypes.c_int, ctypes.c_ulong]
        libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
        libc.shmat.restype = ctypes.c_void_p
        libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        libc.shmdt.argtypes = [ctypes.c_void_p]
        libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
        screen = x.XDefaultScreen(self.connection)
        segment = ShmSegment()
        image = ext.XShmCreateImage(self.connection, x.XDefaultVisual(self.connection, screen),
                                    x.XDefaultDepth(self.connection, screen), ZPIXMAP, None,
                                    ctypes.byref(segment), WIDTH, HEIGHT)
        if not image:
            return
        size = image.contents.bytes_per_line * image.contents.height
        segment.shmid = libc.shmget(0, size, 0o1600)  # IPC_PRIVATE, IPC_CREAT | 0600
        if segment.shmid < 0:
            return
        address = libc.shmat(segment.shmid, None, 0)
        libc.shmctl(segment.shmid, 0, None)  # IPC_RMID: gone once both sides detach
        if address in (None, ctypes.c_void_p(-1).value):
            return
        segment.shmaddr = address
        segment.readOnly = 0
        image.contents.data = address
        if not ext.XShmAttach(self.connection, ctypes.byref(segment)):
            libc.shmdt(address)
            return
        x.XSync(self.connection, 0)
        self.shm = (ext, libc, segment, image, size)

    def lit(self):
        """True when any pixel of the screen is not black."""
        if self.shm is not None:
            ext, _, _, image, size = self.shm
            if not ext.XShmGetImage(self.connection, self.root, image, 0, 0, COLOUR_PLANES):
                return False
            data = ctypes.string_at(image.contents.data, size)
        else:
            address = self.xlib.XGetImage(self.connection, self.root, 0, 0, WIDTH, HEIGHT, COLOUR_PLANES, ZPIXMAP)
            if not address:
                return False
            ximage = ctypes.cast(address, ctypes.POINTER(XImage)).contents
            data = ctypes.string_at(ximage.data, ximage.bytes_per_line * ximage.height)
            # XDestroyImage is a macro: the image frees itself through its own table.
            ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(ximage.f[1])(address)
        if self.black is None or len(self.black) != len(data):
            self.black = bytes(len(data))
        return data != self.black

    def close(self):
        if self.shm is not None:
            ext, libc, segment, _, _ = self.shm
            ext.XShmDetach(self.connection, ctypes.byref(segment))
            self.xlib.XSync(self.connection, 0)
            libc.shmdt(segment.shmaddr)
            self.shm = None
        self.xlib.XCloseDisplay(self.connection)


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def resident_kb(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(value.split()[0])
    return values


def wait_lit(screen, game, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if game.poll() is not None:
            raise Failure(f"the game ended with {game.returncode} before its first frame")
        if screen.lit():
            return time.monotonic()
        time.sleep(0.001)
    raise Failure("the game showed no picture")


def press(env, key):
    subprocess.run(["xdotool", "keydown", key], env=env, timeout=10)
    time.sleep(0.15)
    subprocess.run(["xdotool", "keyup", key], env=env, timeout=10)
    time.sleep(0.3)


def measure_window(build, quick):
    results = {}
    game_binary = os.path.abspath(os.path.join(build, "zanvelt"))
    probe_binary = os.path.abspath(os.path.join(build, "bench", "zanvelt-window-probe"))
    root = tempfile.mkdtemp(prefix="zanvelt-measure-")
    xvfb = None
    screen = None
    try:
        work = os.path.join(root, "work")
        runtime = os.path.join(root, "runtime")
        os.mkdir(work)
        os.mkdir(runtime, 0o700)
        os.symlink(os.path.abspath(os.path.join(build, "data")), os.path.join(work, "data"))
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_AUDIODRIVER", None)  # whatever sound the machine has, or none
        env["XDG_RUNTIME_DIR"] = runtime
        env["SDL_VIDEODRIVER"] = "x11"
        # The picture's size with a black root, so the game's window covers it
        # and its first lit pixel is the first frame.
        xvfb, display = start_xvfb(env, f"{WIDTH}x{HEIGHT}x24", ["-br"])
        env["DISPLAY"] = display
        screen = Screen(display)

        # Start-up: from starting the process to the first lit picture.
        startups = []
        for _ in range(3 if quick else 7):
            start = time.monotonic()
            game = subprocess.Popen([game_binary], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            try:
                startups.append((wait_lit(screen, game) - start) * 1000)
            finally:
                stop(game, STOP_SECONDS)
            while screen.lit():  # the window is gone before the next start
                time.sleep(0.01)
        startups.sort()
        results["startup_ms"] = startups[len(startups) // 2]

        # Processor time and memory of the game on the title, then in play.
        span = 5 if quick else 10
        game = subprocess.Popen([game_binary], cwd=work, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        try:
            wait_lit(screen, game)
            time.sleep(2)
            before = process_ticks(game.pid)
            time.sleep(span)
            results["cpu_title_percent"] = (process_ticks(game.pid) - before) / os.sysconf("SC_CLK_TCK") / span * 100
            window = subprocess.run(["xdotool", "search", "--name", "Zanvelt"], env=env, stdout=subprocess.PIPE,
                                    timeout=10).stdout.split()
            if window:
                subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env, timeout=10)
            press(env, "z")  # PRESS Z KEY
            press(env, "z")  # はじめから
            time.sleep(2)
            before = process_ticks(game.pid)
            time.sleep(span)
            results["cpu_play_percent"] = (process_ticks(game.pid) - before) / os.sysconf("SC_CLK_TCK") / span * 100
            memory = resident_kb(game.pid)
            results["rss_mb"] = memory["VmRSS"] / 1024
            results["rss_peak_mb"] = memory["VmHWM"] / 1024
        finally:
            stop(game, STOP_SECONDS)
            output = game.stdout.read().decode(errors="replace") if game.stdout else ""
            results["console_lines"] = len([line for line in output.splitlines() if line.strip()])
        while screen.lit():
            time.sleep(0.01)

        # The frame rate, from the game's own frame loop with every present timed.
        seconds = 20 if quick else 60
        probe = subprocess.run([probe_binary, str(seconds)], cwd=work, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=seconds + 120)
        line = probe.stdout.decode(errors="replace").strip().splitlines()
        if probe.returncode != 0 or not line:
            raise Failure("the window probe failed: " + probe.stderr.decode(errors="replace")[-300:])
        fields = dict(item.split("=", 1) for item in line[-1].split())
        results["fps"] = float(fields["fps"])
        results["fps_seconds"] = float(fields["seconds"])
        results["worst_interval_ms"] = float(fields["worst_interval_ms"])
        results["late_frames"] = int(fields["late_frames"])
    finally:
        if screen:
            screen.close()
        stop(xvfb, STOP_SECONDS)
        shutil.rmtree(root, ignore_errors=True)
    return results


# --------------------------------------------------------------------------
# The table

CANVAS_KINDS = ["fill", "outline", "straight_line", "slanted_line", "circle", "pixel", "image", "turned_image",
                "text"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--quick", action="store_true", help="shorter runs, for a first look")
    args = parser.parse_args()
    if tools_missing(["Xvfb", "xdotool"]):
        return 1

    binary = os.path.abspath(os.path.join(args.build, "bench", "zanvelt_bench"))
    min_time = "0.3" if args.quick else "1.0"
    load_before = os.getloadavg()[0]
    rows = []  # (what, measured, target, holds)

    def bench(name):
        return run_benchmark(binary, name, min_time, args.build)

    try:
        frame = bench("BM_WorstPlayFrame")
        rows.append(("worst play frame / full-screen clear",
                     f"{frame['ratio']:.1f}x ({frame['frame_us']:.0f} / {frame['clear_us']:.1f} us)",
                     "<= 3x", frame["ratio"] <= 3))
        pause = bench("BM_PauseFrame")
        rows.append(("pause frame / full-screen clear",
                     f"{pause['ratio']:.1f}x ({pause['frame_us']:.0f} / {pause['clear_us']:.1f} us)",
                     "<= 5x", pause["ratio"] <= 5))
        for index, kind in enumerate(CANVAS_KINDS):
            run = bench(f"BM_CanvasVsSdl/{index}")
            rows.append((f"canvas vs SDL software renderer: {kind}",
                         f"{run['speedup']:.2f}x faster ({run['ours_us']:.0f} / {run['sdl_us']:.0f} us)",
                         ">= 2x", run["speedup"] >= 2))
        total = bench("BM_CanvasVsSdlTotal")
        rows.append(("canvas vs SDL software renderer: total",
                     f"{total['speedup']:.2f}x faster ({total['ours_us']:.0f} / {total['sdl_us']:.0f} us)",
                     ">= 2x", total["speedup"] >= 2))
        for name, what in [("BM_NewGameScene", "new game"), ("BM_ContinueScene", "continue"),
                           ("BM_RestartScene", "restart from the pause menu")]:
            run = bench(name)
            measured = f"{run['scene_ms']:.2f} ms"
            worst = run["scene_ms"]
            if "first_ms" in run:  # the first game of a session, after the title
                measured += f" (first of a session {run['first_ms']:.2f} ms)"
                worst = max(worst, run["first_ms"])
            rows.append((f"map decode + play scene construction: {what}", measured, "< 4 ms", worst < 4))
        replay = bench("BM_RouteReplay")
        rows.append((f"headless replay of the route ({replay['frames']:.0f} frames, saves in memory)",
                     f"{replay['frames_per_s']:.0f} frames/s", ">= 10000 frames/s",
                     replay["frames_per_s"] >= 10000))

        window = measure_window(args.build, args.quick)
        rows.append(("start-up to the first title frame in a window", f"{window['startup_ms']:.0f} ms",
                     "<= 250 ms", window["startup_ms"] <= 250))
        rows.append(("CPU of the game in a window: title", f"{window['cpu_title_percent']:.1f} % of a core",
                     "<= 15 %", window["cpu_title_percent"] <= 15))
        rows.append(("CPU of the game in a window: play", f"{window['cpu_play_percent']:.1f} % of a core",
                     "<= 15 %", window["cpu_play_percent"] <= 15))
        rows.append(("resident memory of the game in a window",
                     f"{window['rss_mb']:.1f} MB (peak {window['rss_peak_mb']:.1f})", "<= 64 MB",
                     window["rss_peak_mb"] <= 64))
        rows.append(("console output of the game in a window", f"{window['console_lines']} lines", "none",
                     window["console_lines"] == 0))
        rows.append((f"frame rate in a window over {window['fps_seconds']:.0f} s", f"{window['fps']:.3f} fps",
                     "60.00 +- 0.1", abs(window["fps"] - 60) <= 0.1))
        rows.append(("latest frame in a window",
                     f"{window['worst_interval_ms']:.1f} ms ({window['worst_interval_ms'] / FRAME_MS:.2f} frames), "
                     f"{window['late_frames']} late", "<= 1.5 frames", window["worst_interval_ms"] <= 1.5 * FRAME_MS))
    except (Failure, subprocess.TimeoutExpired, OSError, KeyError, ValueError) as error:
        print(f"FAIL: {error}")
        return 1

    load_after = os.getloadavg()[0]
    width = max(len(row[0]) for row in rows)
    measured_width = max(len(row[1]) for row in rows)
    target_width = max(len(row[2]) for row in rows)
    print(f"{'what':<{width}}  {'measured':<{measured_width}}  {'target':<{target_width}}  holds")
    print("-" * (width + measured_width + target_width + 11))
    for what, measured, target, holds in rows:
        print(f"{what:<{width}}  {measured:<{measured_width}}  {target:<{target_width}}  {'yes' if holds else 'NO'}")
    print(f"\nload average {load_before:.2f} before, {load_after:.2f} after, on {os.cpu_count()} cores"
          " (other work on the machine makes the figures noisy)")
    return 0 if all(row[3] for row in rows) else 3


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
