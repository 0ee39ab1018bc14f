// Keyboard and pad state: from SDL in a window, from the driver headless.
#include <SDL.h>

#include <cstring>

#include "platform/driver.h"
#include "platform/input_devices.h"
#include "platform/internal.h"
#include "platform/key_table.h"
#include "platform/pad_map.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Game controller buttons in the order of the pad word's buttons 1, 2, 3 ...
// (see pad_map.h); the triggers come between the shoulders and the extras.
constexpr SDL_GameControllerButton ButtonsBeforeTriggers[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,   SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
};
// The triggers are axes but count as buttons, taking the two bits after the eleven buttons above,
// bits 11 and 12.
constexpr SDL_GameControllerAxis Triggers[] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr SDL_GameControllerButton ButtonsAfterTriggers[] = {
    SDL_CONTROLLER_BUTTON_MISC1,   SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// Half the largest positive axis value, 16383: a trigger reads as held once pressed past about
// halfway.
constexpr int TriggerPressed = 32767 / 2;
// Only joystick buttons 0-27 are read into the pad word.
constexpr int MaxJoystickButtons = 28;

// readKeyState and readPadState return headlessKeys and headlessPad while devices is false; the
// pad fields matter only while it is true.
struct InputState {
  std::uint8_t headlessKeys[256] = {};
  std::uint32_t headlessPad = 0;
  bool devices = false;  // the window backend's keyboard and pads are in use
  // Pad 1: a game controller, or failing that a plain joystick.
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;
  // The instance id of pad 1, or -1 with no pad; removal events are matched against it.
  SDL_JoystickID padId = -1;
};

InputState input;

// When a controller is open, joystick is the one it owns, so only the controller is closed.
void closePad() {
  if (input.controller) SDL_GameControllerClose(input.controller);
  else if (input.joystick) SDL_JoystickClose(input.joystick);
  input.controller = nullptr;
  input.joystick = nullptr;
  input.padId = -1;
}

// Pad 1 is the first game controller plugged in, else the first joystick.
void openFirstPad() {
  closePad();
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count && !input.controller; ++i) {
    if (SDL_IsGameController(i)) input.controller = SDL_GameControllerOpen(i);
  }
  if (input.controller) {
    input.joystick = SDL_GameControllerGetJoystick(input.controller);
  } else {
    // With no controller, the first joystick that opens becomes pad 1.
    for (int i = 0; i < count && !input.joystick; ++i) input.joystick = SDL_JoystickOpen(i);
  }
  // Removal events carry the instance id, not the device index, so the instance id is what is
  // kept.
  if (input.joystick) input.padId = SDL_JoystickInstanceID(input.joystick);
}

// ButtonsBeforeTriggers fill bits 0-10, the triggers bits 11-12 and ButtonsAfterTriggers bits
// 13-18. For example, Start is bit 6 and the touchpad bit 18.
PadReading readController(SDL_GameController* pad) {
  PadReading reading;
  reading.dpadUp = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  reading.dpadDown = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  reading.dpadLeft = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  reading.dpadRight = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  reading.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  reading.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  int bit = 0;
  for (SDL_GameControllerButton button : ButtonsBeforeTriggers) {
    if (SDL_GameControllerGetButton(pad, button)) reading.buttons |= 1u << bit;
    ++bit;
  }
  for (SDL_GameControllerAxis trigger : Triggers) {
    if (SDL_GameControllerGetAxis(pad, trigger) > TriggerPressed) reading.buttons |= 1u << bit;
    ++bit;
  }
  for (SDL_GameControllerButton button : ButtonsAfterTriggers) {
    if (SDL_GameControllerGetButton(pad, button)) reading.buttons |= 1u << bit;
    ++bit;
  }
  return reading;
}

// The first hat serves as the d-pad, axes 0 and 1 as the stick, and buttons go by their own index.
PadReading readJoystick(SDL_Joystick* pad) {
  PadReading reading;
  if (SDL_JoystickNumHats(pad) > 0) {
    Uint8 hat = SDL_JoystickGetHat(pad, 0);
    reading.dpadUp = hat & SDL_HAT_UP;
    reading.dpadDown = hat & SDL_HAT_DOWN;
    reading.dpadLeft = hat & SDL_HAT_LEFT;
    reading.dpadRight = hat & SDL_HAT_RIGHT;
  }
  if (SDL_JoystickNumAxes(pad) >= 2) {
    reading.stickX = SDL_JoystickGetAxis(pad, 0);
    reading.stickY = SDL_JoystickGetAxis(pad, 1);
  }
  int buttons = SDL_JoystickNumButtons(pad);
  for (int b = 0; b < buttons && b < MaxJoystickButtons; ++b) {
    if (SDL_JoystickGetButton(pad, b)) reading.buttons |= 1u << b;
  }
  return reading;
}

}  // namespace

namespace internal {

void inputStart() {
  input.devices = true;
  openFirstPad();
}

void inputStop() {
  closePad();
  input.devices = false;
}

void inputHandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      // A game controller is preferred to a plain joystick plugged in first.
      if (!input.controller) openFirstPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only the removal of pad 1 makes the pad be chosen again.
      if (event.cdevice.which == input.padId) openFirstPad();
      break;
    case SDL_JOYDEVICEREMOVED:
      if (event.jdevice.which == input.padId) openFirstPad();
      break;
    default:
      break;
  }
}

}  // namespace internal

void readKeyState(std::uint8_t keys[256]) {
  if (!input.devices) {
    std::memcpy(keys, input.headlessKeys, sizeof input.headlessKeys);
    return;
  }
  int count = 0;
  const Uint8* pressed = SDL_GetKeyboardState(&count);
  // SDL's scancode array is mapped into the game's 256 key codes by keyStateFromScancodes.
  keyStateFromScancodes(pressed, count, keys);
}

std::uint32_t readPadState() {
  if (!input.devices) return input.headlessPad;
  // A controller is read before a bare joystick; with neither, the word is 0.
  if (input.controller) return padWord(readController(input.controller));
  if (input.joystick) return padWord(readJoystick(input.joystick));
  return 0;
}

namespace driver {

void setKey(int code, bool held) {
  // Codes outside 0-255 are dropped, and the key's slot simply holds the latest state.
  if (code >= 0 && code < 256) input.headlessKeys[code] = held ? 1 : 0;
}

// Only the keys are cleared here; the headless pad word stays as set.
void releaseAllKeys() { std::memset(input.headlessKeys, 0, sizeof input.headlessKeys); }

// The word is stored as given and returned by readPadState while headless.
void setPad(std::uint32_t bits) { input.headlessPad = bits; }

}  // namespace driver

}  // namespace platform
