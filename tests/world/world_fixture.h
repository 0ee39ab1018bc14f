// Shared by the world tests: a fresh grid and room map per test, map pictures
// written into data/, and reading back the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "play/save_data.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace worldtest {

// An RGBA picture: width x height pixels 0xAARRGGBB, row by row.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  RgbaPicture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xFF000000u) {}
  void set(int x, int y, int r, int g, int b, int a) {
    pixels[static_cast<std::size_t>(y) * width + x] = (std::uint32_t(a) << 24) | toolkit::rgb(r, g, b);
  }
};

// The bytes of an uncompressed PNG file (8-bit RGBA) of the picture.
std::string encodePng(const RgbaPicture& picture);

class WorldTest : public test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes data/<name> as a 24-bit BMP.
  static void writeMap(const std::string& name, const toolkit::Picture& picture);
  void decode(const SaveData& progress = SaveData());
  int code(int x, int y) const { return static_cast<int>(grid->cell(x, y)); }
  bool roomMarked(int rx, int ry) const { return roomMap[rx * RoomsDown + ry] != 0; }

  std::unique_ptr<WorldGrid> grid = std::make_unique<WorldGrid>();
  std::uint8_t roomMap[RoomMapSize] = {};
};

// The screen pixel without its top byte.
std::uint32_t screenAt(int x, int y);

// A picture of the whole screen worked out by hand, to compare with what was drawn.
struct ExpectedScreen {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(640 * 480, 0);
  void pixel(int x, int y, std::uint32_t colour);
  void hline(int x1, int x2, int y, std::uint32_t colour);  // columns x1..x2 inclusive
  void vline(int x, int y1, int y2, std::uint32_t colour);  // rows y1..y2 inclusive
  // The rim of the box (x1, y1)-(x2, y2): columns x1 and x2 - 1, rows y1 and y2 - 1.
  void rim(int x1, int y1, int x2, int y2, std::uint32_t colour);
};

// Every screen pixel equals the expected one; names the first few that differ.
::testing::AssertionResult screenMatches(const ExpectedScreen& expected);

// A black 32 x 32 image with the given pixels, loaded as an image handle.
int loadMarkerImage(const std::string& name,
                    const std::vector<std::pair<std::pair<int, int>, std::uint32_t>>& marks);

}  // namespace worldtest
