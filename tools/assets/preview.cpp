// zanvelt-assetpreview DATA OUT: draws the generated pictures the way the
// game draws them, through the headless platform, and writes 640x480
// screenshots into OUT for a person to look at:
//   tiles.png  gates and boosters in all four directions, the save block and
//              the items at rest and at the top of their bob, under four
//              room tints
//   shock.png  the impact sprite for the four dash directions as it shrinks
//   title.png  the title screen with its menu
//   pause.png  the pause menu's ability icons over a dimmed room
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/driver.h"
#include "platform/platform.h"

namespace {

using namespace platform;

constexpr int Cell = 32;               // px
constexpr double QuarterTurn = 1.570796;  // the game's own value of pi / 2

struct Images {
  ImageHandle gate, booster, save, shock, title, icon;
  ImageHandle items[6];  // map, GPS, dash-up, dash-down, after-jump, gravity
};

Images loadAll(const std::string& data) {
  auto load = [&](const char* name) { return loadImage((data + "/" + name).c_str()); };
  return {load("block_oneway.bmp"),
          load("block_dash.bmp"),
          load("block_save.bmp"),
          load("shock.bmp"),
          load("title.bmp"),
          load("icon.bmp"),
          {load("item_map.bmp"), load("item_gps.bmp"), load("item_dashup.bmp"), load("item_dashdown.bmp"),
           load("item_afterjump.bmp"), load("item_gravitydown.bmp")}};
}

// A gate or booster cell as the room drawing does it: the cell's outline,
// then the picture turned to its direction (0 up, 1 down, 2 left, 3 right).
void drawTurned(int sx, int sy, ImageHandle image, int direction) {
  drawBox(sx, sy, sx + Cell, sy + Cell, White, false);
  switch (direction) {
    case 0: drawImageRotated(sx, sy + Cell, 0, 0, 1.0, 3 * QuarterTurn, image, true, false); break;
    case 1: drawImageRotated(sx + Cell, sy, 0, 0, 1.0, QuarterTurn, image, true, false); break;
    case 2: drawImageRotated(sx, sy, 0, 0, 1.0, 0, image, true, true); break;
    default: drawImageRotated(sx, sy, 0, 0, 1.0, 0, image, true, false); break;
  }
}

void tiles(const Images& images) {
  clearScreen();
  const int tints[4][3] = {{255, 255, 255}, {255, 190, 120}, {120, 190, 255}, {140, 140, 140}};
  for (int row = 0; row < 4; ++row) {
    setDrawBrightness(tints[row][0], tints[row][1], tints[row][2]);
    const int sy = 16 + row * 118;
    for (int d = 0; d < 4; ++d) drawTurned(16 + d * Cell, sy, images.gate, d);
    for (int d = 0; d < 4; ++d) drawTurned(16 + d * Cell, sy + 48, images.booster, d);
    drawImage(160, sy, images.save, true);
    drawImage(160, sy + 48, images.save, true);
    drawImage(192, sy + 48, images.save, true);
    for (int k = 0; k < 6; ++k) {
      drawImage(240 + k * 64, sy, images.items[k], true);           // at rest
      drawImage(240 + k * 64, sy + 48 - 3, images.items[k], true);  // top of the bob
      drawBox(240 + k * 64 + 32, sy, 240 + k * 64 + 64, sy + 32, White, false);  // a wall beside it
    }
  }
  setDrawBrightness(255, 255, 255);
}

void shocks(const Images& images) {
  clearScreen();
  // Dash directions 1 up, 2 down, 3 left, 4 right and the sprite's angle.
  const double angles[4] = {3.141592, 0, 1.570796, 4.712388};
  const int frames[3] = {1, 4, 8};
  for (int d = 0; d < 4; ++d) {
    for (int f = 0; f < 3; ++f) {
      const int cx = 80 + f * 200, cy = 60 + d * 110;
      // The wall the dash struck, on the side the dash was heading.
      const int wall[4][4] = {{-60, -32, 60, 0}, {-60, 0, 60, 32}, {-32, -50, 0, 50}, {0, -50, 32, 50}};
      drawBox(cx + wall[d][0], cy + wall[d][1], cx + wall[d][2], cy + wall[d][3], White, false);
      setBlendMode(BlendMode::Alpha, 255 - frames[f] * 25);
      drawImageRotatedXY(cx, cy, 36, 48, 1.0, (10 - frames[f]) / 10.0, angles[d], images.shock, true, false);
      setBlendMode(BlendMode::None, 255);
    }
  }
}

void title(const Images& images) {
  clearScreen();
  drawImage(192, 64, images.title, true);
  const char* entries[4] = {"はじめから", "つづきから", "オプション", "おわる"};
  for (int i = 0; i < 4; ++i) drawText(200, 256 + 20 * i, entries[i], White);
  drawBox(164, 252, 188, 276, White, false);
  drawBox(166, 254, 186, 274, White, false);
  drawLine(160, 0, 160, 480, White);
  drawLine(192, 0, 192, 480, White);
  drawImage(600, 440, images.icon, true);
}

void pause(const Images& images) {
  clearScreen();
  for (int x = 0; x < 640; x += Cell) drawBox(x, 448, x + Cell, 480, White, false);
  setBlendMode(BlendMode::Alpha, 180);
  drawBox(0, 0, 640, 480, 0, true);
  setBlendMode(BlendMode::None, 255);
  drawCircle(336, 366, 16, White, false);
  drawText(328, 360, "3", White);
  const int shown[4] = {0, 1, 4, 5};  // map, GPS, after-jump, gravity
  for (int k = 0; k < 4; ++k) drawImage(352 + 32 * k, 350, images.items[shown[k]], true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zanvelt-assetpreview DATA-FOLDER OUT-FOLDER\n");
    return 1;
  }
  const std::string out = argv[2];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (initialise(Backend::Headless) != 0) return 1;
  const Images images = loadAll(argv[1]);
  bool ok = true;
  struct Shot {
    void (*draw)(const Images&);
    const char* file;
  };
  for (const Shot& shot : {Shot{tiles, "tiles.png"}, Shot{shocks, "shock.png"}, Shot{title, "title.png"},
                           Shot{pause, "pause.png"}}) {
    shot.draw(images);
    ok = driver::saveScreenPng((out + "/" + shot.file).c_str()) && ok;
  }
  shutdown();
  if (!ok) std::fprintf(stderr, "zanvelt-assetpreview: cannot write into %s\n", out.c_str());
  return ok ? 0 : 1;
}
