/*
 * KeyboardTracker keeps three 256-byte flag arrays: held_ follows key events, pressed_ latches
 * downs until the next read, and heldBack_ hides display-chord keys until they are released.
 */
#include "platform/input_taps.h"

#include <cstring>

namespace platform {

namespace {
bool inRange(int code) { return code >= 0 && code < 256; }
}  // namespace

bool KeyboardTracker::keyDown(int code) {
  if (!inRange(code)) return false;
  bool altHeld = held_[KeyCodeLeftAlt] || held_[KeyCodeRightAlt];
  held_[code] = 1;
  bool toggle = code == KeyCodeF11 || (altHeld && (code == KeyCodeReturn || code == KeyCodeKeypadEnter));
  if (!toggle) {
    pressed_[code] = 1;
    return false;
  }
  // A toggling key sets heldBack_ but never pressed_, so read reports it as 0 until keyUp.
  heldBack_[code] = 1;
  if (code != KeyCodeF11) {
    // The Alt of the chord has done its work; it does not go on counting as held.
    heldBack_[KeyCodeLeftAlt] |= held_[KeyCodeLeftAlt];
    heldBack_[KeyCodeRightAlt] |= held_[KeyCodeRightAlt];
  }
  return true;
}

void KeyboardTracker::keyUp(int code) {
  if (!inRange(code)) return;
  held_[code] = 0;
  heldBack_[code] = 0;
}

void KeyboardTracker::reset() {
  std::memset(held_, 0, sizeof held_);
  std::memset(pressed_, 0, sizeof pressed_);
  std::memset(heldBack_, 0, sizeof heldBack_);
}

void KeyboardTracker::read(std::uint8_t keys[256]) {
  // Z (44) tapped between reads has held 0, pressed 1 and heldBack 0, which gives 1; Return
  // pressed after Alt has held 1 and heldBack 1, which gives 0.
  for (int code = 0; code < 256; ++code) keys[code] = (held_[code] | pressed_[code]) & (heldBack_[code] ^ 1);
  std::memset(pressed_, 0, sizeof pressed_);
}

}  // namespace platform
