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

}  // namespace worldtest
