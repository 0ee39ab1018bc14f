#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into tests/fuzz/corpus/.

Seeds are small: files the game and its tools write, a few pictures as
editors save them, and crafted files that once crashed, hung or overflowed.
Run it again after changing it; the files are kept in the repository.
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CORPUS = os.path.join(HERE, "corpus")


def copy(target, source):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(source, os.path.join(folder, os.path.basename(source)))


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def words(*values):
    return b"".join(struct.pack("<i", v) for v in values)


# option.dat: the defaults, a short file, extremes, another key.
put("option_file", "defaults", words(128, 128, 44, 45, 1, 16, 32, 64))
put("option_file", "short", words(255, 0))
put("option_file", "extremes", words(-2**31, 2**31 - 1, -1, 256, 2**31 - 1, -1, 0, 2**31 - 1))
put("option_file", "space_bar", words(256, 300, 57, 45, 1, 1, 2, 4))


# save.dat, then one byte of controls a frame (bits U D L R A B C).
def save(play_time=0, cell=(-1, -1), capacity=0, abilities=(0, 0, 0, 0), items=()):
    xs = [-1] * 20
    ys = [-1] * 20
    for k, (x, y) in enumerate(items[:20]):
        xs[k], ys[k] = x, y
    return (words(play_time, cell[0], cell[1], capacity) + bytes(abilities) + words(*xs) + words(*ys))


U, D, L, R, A, B, C = 1, 2, 4, 8, 16, 32, 64
walk = bytes([0, R | A, 0, 0, R | B, R, L | B, U | B, D | B, A, 0, C, 0, D, A, C, 0, 0, L | A])
put("save_file", "new", save() + walk)
put("save_file", "saved_cell", save(3600, (10, 26), 2, (1, 1, 0, 1), [(12, 27)]) + walk)
put("save_file", "largest_capacity", save(capacity=2**31 - 1) + bytes([R | A, 0, 0, 0, R | B, B]) + walk)
put("save_file", "lowest_capacity", save(capacity=-2**31) + bytes([L | A, 0, 0, L | B]) + walk)
put("save_file", "out_of_world", save(2**31 - 1, (9999, -5), 5, (255, 2, 3, 4), [(-2, 7), (640, 480), (2**31 - 1, 0)]))
put("save_file", "eight_bytes", words(120, 10))
put("save_file", "goal_row", save(100, (10, 3), 1) + bytes([0] * 8))

# Map pictures: as editors save them, and crafted ones.
pictures = os.path.join(ROOT, "tests", "fixtures", "pictures")
for name in ["bmp_24.bmp", "bmp_rle8.bmp", "bmp_32_alpha.bmp", "bmp_os2.bmp", "png_rgba8.png",
             "png_palette_alpha.png", "png_interlaced.png", "png_rgb16.png", "jpg_420.jpg", "jpg_progressive.jpg",
             "jpg_gray.jpg"]:
    copy("map_picture", os.path.join(pictures, name))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def bmp_header(width, height, bits, compression):
    return (b"BM" + struct.pack("<IIII", 0, 0, 54, 40) + struct.pack("<iiHHI", width, height, 1, bits, compression)
            + bytes(20))


png = open(os.path.join(pictures, "png_rgb8.png"), "rb").read()
long_chunk = bytearray(chunk(b"tEXt", b"Comment\0hello"))
long_chunk[1] = 0xA0
put("map_picture", "png_long_chunk.png", png[:33] + bytes(long_chunk) + png[33:])
put("map_picture", "png_30000.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 2, 0, 0, 0)))
put("map_picture", "bmp_30000.bmp", bmp_header(30000, 30000, 24, 0))
put("map_picture", "bmp_rle8_100000.bmp", bmp_header(100000, 100000, 8, 1) + bytes(1024) + b"\x00\x01")
put("map_picture", "gif.gif", b"GIF89a\x01\x00\x01\x00\xf7\x00\x00" + b"\xff" * 40)
put("map_picture", "svg.svg", b'<svg xmlns="http://www.w3.org/2000/svg" width="640" height="480"/>')
put("map_picture", "pnm.ppm", b"P6\n30000 30000\n255\n")


# WAV files: the encodings the game plays and a few it refuses.
def wav(tag, channels, rate, bits, frames, extra=b"", extensible=False):
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * align, align, bits)
    if extensible:
        fmt += struct.pack("<HHI", 22, bits, 3) + struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    data = bytes((i * 37) & 0xFF for i in range(frames * align))
    body = b"WAVE" + extra + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


put("wav_file", "u8_mono", wav(1, 1, 8000, 8, 40))
put("wav_file", "s16_stereo", wav(1, 2, 44100, 16, 30))
put("wav_file", "s24_mono", wav(1, 1, 48000, 24, 20, extra=b"LIST\x04\x00\x00\x00INFO"))
put("wav_file", "f32_stereo", wav(3, 2, 22050, 32, 10))
put("wav_file", "extensible", wav(1, 2, 32000, 16, 12, extensible=True))
put("wav_file", "data_claims_more", wav(1, 1, 11025, 16, 8)[:-4])
put("wav_file", "adpcm", wav(2, 1, 8000, 4, 16))

# Input scripts.
put("input_script", "readme", b"# from the title into a new game, then a jump\n1 A\n1 -\n1 A\n10 -\n1 RA\n60 -\n")
put("input_script", "every_key", b"3 UDLRABC  # all at once\n\n   # only a comment\n9223372036854775807 -\n2 BA\n")
route = open(os.path.join(ROOT, "levels", "route.txt"), "rb").read().splitlines(keepends=True)
put("input_script", "route_start", b"".join(route[:60]))

# World texts.
copy("map_text", os.path.join(ROOT, "tests", "fixtures", "mapc", "every_tile.txt"))
put("map_text", "small", b"tint 1 10 20 30\n\nroom 3 1\n" + b"#" * 20 + b"\n" + (b"#" + b"." * 18 + b"#\n") * 12
    + b"#S.*..M.G..+-~H$X..#\n" + b"#" * 20 + b"\n")
