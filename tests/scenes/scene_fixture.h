// A tiny game data folder for the scene tests: small pictures, one short
// sound for all five sounds, and a map picture built cell by cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "platform/driver.h"
#include "play/save_data.h"
#include "shell/game_loop.h"
#include "support/test_support.h"

namespace test {

// The map picture's colours used by the tests.
constexpr std::uint32_t MapWall = toolkit::rgb(255, 255, 255);
constexpr std::uint32_t MapStart = toolkit::rgb(128, 128, 128);

// Keys held in a frame: the arrows and Z, X, Escape.
struct Keys {
  bool up = false, down = false, left = false, right = false, a = false, b = false, c = false;
};
// The keys named by letters: U D L R for the arrows, A B C for the buttons.
Keys keys(const char* held);

// Writes data/ (every picture and sound the game loads, and the map picture
// given) and loads it the way start-up does. Resets the time of the last save
// and the room tint before and after each test.
class SceneTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An empty 640 x 480 map picture: every cell Empty, all room rows untinted
  // (column 0 white).
  static toolkit::Picture emptyMap();
  // A small world: the start cell at (StartCellX, StartCellY), in the top
  // cell row but one of room (0, 1), over a floor, with open space above it
  // up to room row 0: one jump reaches the goal.
  static toolkit::Picture standardMap();
  static void writeMap(const toolkit::Picture& map);

  static constexpr int StartCellX = 5;
  static constexpr int StartCellY = 16;

  // The play sound events of one sound, in order.
  static std::vector<platform::driver::SoundEvent> playsOf(platform::SoundHandle sound);
  // Writes "save.dat" holding the record.
  static void writeSave(const SaveData& progress);

  // Sets the keys for the next frame.
  static void hold(const Keys& keys);
  // One frame of a scene as the frame loop runs it, without presenting.
  static void frame(GameLoop& scene, const Keys& keys = {});
};

// The draw screen's pixel, without the unused top byte.
std::uint32_t pixel(int x, int y);

}  // namespace test
