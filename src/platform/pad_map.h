// How pad 1's controls become the game's pad word: bits 1 down, 2 left,
// 4 right, 8 up, and 16 << k while button k + 1 is held.
//
// A game controller's buttons are numbered A, B, X, Y, Back, Guide, Start,
// left stick press, right stick press, left shoulder, right shoulder (1-11),
// then left and right trigger pressed past half way (12, 13), then the
// extra button, four paddles and the touchpad (14-19). So buttons 1, 2 and 3
// (masks 16, 32, 64, the game's defaults) are A, B and X. A joystick that is
// not a known game controller gives its buttons in its own order.
#pragma once

#include <cstdint>

namespace platform {

// A stick counts as pushed a direction beyond a third of its travel.
constexpr int StickDeadZone = 32767 / 3;

struct PadReading {
  bool dpadUp = false;
  bool dpadDown = false;
  bool dpadLeft = false;
  bool dpadRight = false;
  int stickX = 0;  // left stick, -32768 to 32767, right positive
  int stickY = 0;  // down positive
  std::uint32_t buttons = 0;  // bit k: button k + 1 held; buttons past 28 are dropped
};

std::uint32_t padWord(const PadReading& pad);

}  // namespace platform
