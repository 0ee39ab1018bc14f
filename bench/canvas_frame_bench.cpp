// How long the canvas takes to draw a busy frame of play: a full room of
// tiles, a full effect list and the texts on top.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/platform.h"

namespace {

using namespace platform;

// Each cell is 32 px square, so the 20 columns and 15 rows that drawRoom walks span 640 by 480 px.
constexpr int Cell = 32;  // pixels

// The headless platform and two 32x32 tile pictures, made once.
struct Fixture {
  ImageHandle tile = -1;
  ImageHandle arrow = -1;
  ImageHandle shock = -1;

  // Each picture is drawn on a freshly cleared screen and then copied from the screen's top-left
  // corner into its image. Without the clear before each one, a picture would also pick up the
  // strokes of the one before it.
  Fixture() {
    initialise(Backend::Headless);
    tile = makeScreenImage(Cell, Cell);
    arrow = makeScreenImage(Cell, Cell);
    shock = makeScreenImage(72, 48);
    clearScreen();
    drawCircle(16, 16, 12, colourFromRgb(255, 255, 0), true);
    captureDrawScreen(0, 0, Cell, Cell, tile);
    clearScreen();
    for (int i = 0; i < 16; ++i) drawLine(4, 16 + i / 2, 28 - i, 16 + i / 2, colourFromRgb(0, 200, 255));
    captureDrawScreen(0, 0, Cell, Cell, arrow);
    clearScreen();
    drawCircle(36, 48, 40, colourFromRgb(255, 128, 0), true);
    captureDrawScreen(0, 0, 72, 48, shock);
  }
};

// The function-local static builds the fixture once, on the first benchmark that asks for it, and
// all four benchmarks then share it. BM_Texts calls it only so that the platform is up.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// 300 cells: walls with outlines, break blocks, mirrors, items, gates and boosters.
void drawRoom(const Fixture& f, int frame) {
  const Colour line = White;
  setDrawBrightness(200, 220, 255);
  // The index gives 20 columns and 15 rows of cells. For example, i = 47 gives column 7 and row 2,
  // so sx = 224 and sy = 64, and since 47 % 6 = 5 that cell holds a booster.
  for (int i = 0; i < 300; ++i) {
    const int sx = (i % 20) * Cell;
    const int sy = (i / 20) * Cell;
    switch (i % 6) {
      case 0:  // wall edges
        drawLine(sx, sy, sx, sy + Cell, line);
        drawLine(sx + 31, sy, sx + 31, sy + Cell, line);
        drawLine(sx, sy, sx + Cell, sy, line);
        drawLine(sx, sy + 31, sx + Cell, sy + 31, line);
        break;
      case 1:  // break block
        drawBox(sx, sy, sx + Cell, sy + Cell, line, false);
        drawLine(sx + 16, sy, sx + 16, sy + Cell, line);
        drawLine(sx, sy + 16, sx + Cell, sy + 16, line);
        break;
      case 2:  // mirror
        drawBox(sx, sy, sx + Cell, sy + Cell, line, false);
        drawBox(sx + 4, sy, sx + 28, sy + 3, line, false);
        drawBox(sx + 29, sy + 4, sx + 32, sy + 28, line, false);
        // The mirror's glint moves along the top rim, 0 to 23 px from its start, one pixel per
        // frame.
        drawPixel(sx + 4 + frame % 24, sy + 1, line);
        break;
      case 3:  // item
        // The item bobs up by 0 to 3 px, moving one step every 20 frames.
        drawImage(sx, sy - (frame / 20) % 4, f.tile, true);
        break;
      case 4:  // gate turned down
        drawBox(sx, sy, sx + Cell, sy + Cell, line, false);
        drawImageRotated(sx + Cell, sy, 0, 0, 1.0, 1.570796, f.arrow, true, false);
        break;
      default:  // booster turned up, dash item rings
        drawImageRotated(sx, sy + Cell, 0, 0, 1.0, 3 * 1.570796, f.arrow, true, false);
        drawCircle(sx + 16, sy + 16, 16, line, false);
        // The outer ring fades and grows over 60 frames. At frame % 60 = 0 it has alpha 255 and
        // radius 16; at 59 it has alpha 19 and radius 179 * 16 / 120 = 23.
        setBlendMode(BlendMode::Alpha, 255 - 4 * (frame % 60));
        drawCircle(sx + 16, sy + 16, (frame % 60 + 120) * 16 / 120, line, false);
        setBlendMode(BlendMode::None, 255);
        break;
    }
  }
  // The top glow is made of 30 additive boxes of strength 5 with heights 0, 2, …, 58. Row 0 is
  // covered by 29 of them, while rows 56 and 57 are covered only by the last one.
  for (int h = 0; h <= 58; h += 2) {
    setBlendMode(BlendMode::Add, 5);
    drawBox(0, 0, ScreenWidth, h, line, true);
  }
  // The blend mode is reset so the layers drawn after this one are not blended.
  setBlendMode(BlendMode::None, 255);
}

// 128 effects of ten fading streaks each, plus an impact sprite.
void drawEffects(const Fixture& f, int frame) {
  for (int e = 0; e < 128; ++e) {
    setBlendMode(BlendMode::Alpha, 255 - (e % 10) * 25);
    const int x = (e * 37) % 600;
    const int y = (e * 53) % 440;
    for (int l = 0; l < 10; ++l) {
      if (e % 2 == 0) {
        drawLine(x + 12, y + l * 2, x + 12 + 200, y + l * 2, White);
      } else {
        drawLine(x + l * 2, y + 12, x + l * 2, y + 12 + 150, White);
      }
    }
  }
  setBlendMode(BlendMode::Alpha, 255 - (frame % 10) * 25);
  // The impact sprite is pivoted at 36, 48 and turned half a turn. Its Y scale shrinks from 1.0 to
  // 0.1 over each 10 frames.
  drawImageRotatedXY(320, 240, 36, 48, 1.0, (10 - frame % 10) / 10.0, 3.141592, f.shock, true, false);
  setBlendMode(BlendMode::None, 255);
}

void drawTexts(int frame) {
  // A half-transparent black bar is drawn under the message line before its text.
  setBlendMode(BlendMode::Alpha, 128);
  drawBox(16, 456, 624, 476, colourFromRgb(0, 0, 0), true);
  setBlendMode(BlendMode::None, 255);
  drawFormattedText(16, 456, White, "%s", "ダッシュアイテムを手に入れた！ ダッシュできる回数が増えた");
  // The counter text cycles through 12 different strings, one per frame.
  drawFormattedText(300, 200, White, "%d", frame % 12);
}

// Each iteration clears the screen and then draws the room, the effects and the texts, in that
// back-to-front order.
void BM_TypicalFrame(benchmark::State& state) {
  const Fixture& f = fixture();
  int frame = 0;
  for (auto _ : state) {
    clearScreen();
    drawRoom(f, frame);
    drawEffects(f, frame);
    drawTexts(frame);
    ++frame;
  }
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

// There is no clear between iterations here, so only the room layer's drawing is timed.
void BM_RoomTiles(benchmark::State& state) {
  const Fixture& f = fixture();
  int frame = 0;
  for (auto _ : state) drawRoom(f, frame++);
}
BENCHMARK(BM_RoomTiles)->Unit(benchmark::kMicrosecond);

void BM_EffectLines(benchmark::State& state) {
  const Fixture& f = fixture();
  int frame = 0;
  for (auto _ : state) drawEffects(f, frame++);
}
BENCHMARK(BM_EffectLines)->Unit(benchmark::kMicrosecond);

void BM_Texts(benchmark::State& state) {
  fixture();
  int frame = 0;
  for (auto _ : state) drawTexts(frame++);
}
BENCHMARK(BM_Texts)->Unit(benchmark::kMicrosecond);

}  // namespace
