/*
 * Builds the pad word from one reading: a direction bit comes from its d-pad button or the stick
 * past StickDeadZone, and buttons shift above those four bits.
 */
#include "platform/pad_map.h"

namespace platform {

namespace {
constexpr std::uint32_t PadDown = 1;
constexpr std::uint32_t PadLeft = 2;
constexpr std::uint32_t PadRight = 4;
constexpr std::uint32_t PadUp = 8;
constexpr int FirstButtonBit = 4;
constexpr std::uint32_t ButtonsThatFit = (1u << (32 - FirstButtonBit)) - 1;
}  // namespace

std::uint32_t padWord(const PadReading& pad) {
  std::uint32_t word = 0;
  if (pad.dpadDown || pad.stickY > StickDeadZone) word |= PadDown;
  if (pad.dpadLeft || pad.stickX < -StickDeadZone) word |= PadLeft;
  if (pad.dpadRight || pad.stickX > StickDeadZone) word |= PadRight;
  if (pad.dpadUp || pad.stickY < -StickDeadZone) word |= PadUp;
  // Buttons 1 and 3 (0b101) with the stick pushed left give 80 | 2 = 82.
  return word | (pad.buttons & ButtonsThatFit) << FirstButtonBit;
}

}  // namespace platform
