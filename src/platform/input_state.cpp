// The key state and pad word the game reads: fed by the window backend's
// keyboard and pads, or by the driver headless.
#include "platform/backend.h"
#include "platform/driver.h"
#include "platform/input_taps.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

struct InputState {
  KeyboardTracker keyboard;
  PadTaps padTaps;
  std::uint32_t headlessPad = 0;  // the word the driver set
  bool livePad = false;           // the backend's pads are in use
};

InputState input;

}  // namespace

namespace internal {

void keyChanged(int code, bool down) {
  if (!down) {
    input.keyboard.keyUp(code);
  } else if (input.keyboard.keyDown(code)) {
    toggleDisplayMode();
  }
}

void padPressed(std::uint32_t bits) { input.padTaps.press(bits); }

void resetInput() {
  input.keyboard.reset();
  input.padTaps.reset();
}

void useLivePad(bool live) { input.livePad = live; }

}  // namespace internal

void readKeyState(std::uint8_t keys[256]) { input.keyboard.read(keys); }

std::uint32_t readPadState() {
  const std::uint32_t now = input.livePad ? internal::livePadWord() : input.headlessPad;
  return input.padTaps.read(now);
}

namespace driver {

void setKey(int code, bool held) {
  if (held == input.keyboard.held(code)) return;
  internal::keyChanged(code, held);
}

void releaseAllKeys() { internal::resetInput(); }

void setPad(std::uint32_t bits) {
  input.padTaps.press(bits & ~input.headlessPad);
  input.headlessPad = bits;
}

}  // namespace driver

}  // namespace platform
