// "save.dat" (its first 180 bytes) continued into a play scene on a small
// world that holds every kind of cell, then a short play: each byte after
// the 180th holds the controls of one frame (bits U D L R A B C).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/bmp.h"
#include "fuzz_support.h"
#include "platform/driver.h"
#include "play/main_game.h"
#include "play/save_data.h"
#include "shell/scene_factory.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"
#include "world/world_grid.h"

namespace {

constexpr std::size_t MaxFrames = 48;

// Room (0, 1) and its neighbours: a floor, walls and one cell of each kind
// near the start, so that a few frames of random controls meet them.
void writeWorld() {
  toolkit::Picture map(GridColumns, GridRows);
  for (int y = 0; y < GridRows; ++y) map.at(0, y) = toolkit::rgb(255, 255, 255);
  const int floorY = 28;
  for (int x = 1; x < 40; ++x) map.at(x, floorY) = toolkit::rgb(255, 255, 255);
  map.at(10, floorY - 1) = toolkit::rgb(128, 128, 128);  // start
  const struct {
    int x, y;
    std::uint32_t colour;
  } cells[] = {
      {12, 27, toolkit::rgb(0, 0, 255)},     {13, 27, toolkit::rgb(0, 0, 255)},     {8, 27, toolkit::rgb(0, 128, 0)},
      {7, 27, toolkit::rgb(128, 0, 0)},      {14, 26, toolkit::rgb(191, 159, 127)}, {14, 22, toolkit::rgb(127, 159, 191)},
      {6, 25, toolkit::rgb(159, 111, 63)},   {5, 27, toolkit::rgb(111, 159, 63)},   {16, 27, toolkit::rgb(255, 255, 0)},
      {10, 24, toolkit::rgb(0, 255, 0)},     {11, 20, toolkit::rgb(0, 255, 255)},   {9, 20, toolkit::rgb(255, 0, 0)},
      {12, 24, toolkit::rgb(0, 0, 128)},     {8, 24, toolkit::rgb(128, 0, 128)},    {3, 27, toolkit::rgb(255, 0, 255)},
      {10, 16, toolkit::rgb(128, 64, 0)},    {18, 27, toolkit::rgb(64, 128, 0)},    {10, 14, toolkit::rgb(128, 128, 128)},
  };
  for (const auto& cell : cells) map.at(cell.x, cell.y) = cell.colour;
  if (!toolkit::writeBmp("data/map.bmp", map)) __builtin_trap();
}

void hold(std::uint8_t controls) {
  platform::driver::releaseAllKeys();
  const int keys[] = {KeyCodeUp, KeyCodeDown, KeyCodeLeft, KeyCodeRight, keyCodeA, keyCodeB, keyCodeC};
  for (int k = 0; k < 7; ++k) {
    if (controls & (1 << k)) platform::driver::setKey(keys[k], true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzz::startOnce();
    writeWorld();
    applyOptions(OptionData{});
    return true;
  }();
  (void)ready;
  const std::size_t saveBytes = size < SaveDataSize ? size : SaveDataSize;
  if (!fuzz::writeFile("save.dat", data, saveBytes)) return 0;
  lastSaveTime = 0;

  std::unique_ptr<GameLoop> scene = makeMainGame(true);
  if (!scene) return 0;
  const std::size_t frames = size > SaveDataSize ? std::min(size - SaveDataSize, MaxFrames) : 4;
  for (std::size_t frame = 0; frame < frames && !scene->done; ++frame) {
    hold(size > SaveDataSize ? data[SaveDataSize + frame] : 0);
    sampleInput(scene->input);
    scene->update();
  }
  if (!scene->done) scene->draw();
  platform::driver::releaseAllKeys();
  platform::driver::clearSoundEvents();
  return 0;
}
