// The window's keyboard and pads, from SDL's events, into the core's key
// state and pad word.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/key_table.h"
#include "platform/pad_map.h"
#include "platform/platform.h"
#include "platform/sdl/input_devices.h"

namespace platform {

// The key table is kept in SDL's scancodes without SDL's header.
static_assert(SDL_SCANCODE_Z == 0x1D && SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_AUDIONEXT == 0x102,
              "key_table.cpp numbers keys as SDL's scancodes do");

namespace {

// Game controller buttons in the order of the pad word's buttons 1, 2, 3 ...
// (see pad_map.h); the triggers come between the shoulders and the extras.
constexpr SDL_GameControllerButton ButtonsBeforeTriggers[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,   SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
};
// Triggers are axes, read as buttons: with 11 buttons before them they take bits 11 and 12 of the
// reading's buttons, and the buttons after them take bits 13 to 18.
constexpr SDL_GameControllerAxis Triggers[] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr SDL_GameControllerButton ButtonsAfterTriggers[] = {
    SDL_CONTROLLER_BUTTON_MISC1,   SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// Integer half of the axis range, 16383, so a trigger reading 16384 or more counts as pressed.
constexpr int TriggerPressed = 32767 / 2;
// Joystick buttons from 28 on are ignored, which keeps every 1u << b shift within an unsigned int.
constexpr int MaxJoystickButtons = 28;

// With a game controller open, joystick is its underlying joystick, owned by the controller; padId
// -1 means no pad.
struct InputState {
  // Pad 1: a game controller, or failing that a plain joystick.
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID padId = -1;
};

InputState input;

void closePad() {
  // Only the controller is closed when there is one, as its joystick belongs to it.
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
  // Stops at the first index that opens as a controller; an index whose open fails leaves
  // controller null and the search goes on.
  for (int i = 0; i < count && !input.controller; ++i) {
    if (SDL_IsGameController(i)) input.controller = SDL_GameControllerOpen(i);
  }
  if (input.controller) {
    input.joystick = SDL_GameControllerGetJoystick(input.controller);
  } else {
    // Only reached when no controller opened: the first index that opens as a joystick.
    for (int i = 0; i < count && !input.joystick; ++i) input.joystick = SDL_JoystickOpen(i);
  }
  // The instance id that later events carry in their which field; events from any other pad are
  // ignored.
  if (input.joystick) input.padId = SDL_JoystickInstanceID(input.joystick);
}

// Bits follow the order of the three arrays, so the bit number is the position across them:
// RIGHTSHOULDER 10, TRIGGERRIGHT 12, MISC1 13.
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

PadReading readJoystick(SDL_Joystick* pad) {
  PadReading reading;
  // Only the first hat becomes the d-pad; a joystick without hats leaves it released.
  if (SDL_JoystickNumHats(pad) > 0) {
    Uint8 hat = SDL_JoystickGetHat(pad, 0);
    reading.dpadUp = hat & SDL_HAT_UP;
    reading.dpadDown = hat & SDL_HAT_DOWN;
    reading.dpadLeft = hat & SDL_HAT_LEFT;
    reading.dpadRight = hat & SDL_HAT_RIGHT;
  }
  // Axes 0 and 1 are taken as the stick only when both exist.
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


// The bit of the pad word a game controller button sets; 0 for none.
std::uint32_t controllerButtonBits(int button) {
  // One button's bit numbered as readController numbers it, passed through padWord like a live
  // read so a press and a read map alike.
  PadReading reading;
  reading.dpadUp = button == SDL_CONTROLLER_BUTTON_DPAD_UP;
  reading.dpadDown = button == SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  reading.dpadLeft = button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  reading.dpadRight = button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  int bit = 0;
  for (SDL_GameControllerButton b : ButtonsBeforeTriggers) {
    if (b == button) reading.buttons = 1u << bit;
    ++bit;
  }
  // Skips the two trigger bits: PADDLE1 gives 11 + 2 + 1 = bit 14.
  bit += static_cast<int>(sizeof Triggers / sizeof Triggers[0]);
  for (SDL_GameControllerButton b : ButtonsAfterTriggers) {
    if (b == button) reading.buttons = 1u << bit;
    ++bit;
  }
  return padWord(reading);
}

std::uint32_t controllerAxisBits(int axis, int value) {
  PadReading reading;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) reading.stickX = value;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) reading.stickY = value;
  // The trigger bits start after the 11 buttons before them; any axis other than the left stick
  // and the triggers gives an empty reading.
  int bit = static_cast<int>(sizeof ButtonsBeforeTriggers / sizeof ButtonsBeforeTriggers[0]);
  for (SDL_GameControllerAxis trigger : Triggers) {
    if (trigger == axis && value > TriggerPressed) reading.buttons = 1u << bit;
    ++bit;
  }
  return padWord(reading);
}

std::uint32_t joystickHatBits(int hat) {
  PadReading reading;
  // The hat value is a mask, so a diagonal sets two directions.
  reading.dpadUp = hat & SDL_HAT_UP;
  reading.dpadDown = hat & SDL_HAT_DOWN;
  reading.dpadLeft = hat & SDL_HAT_LEFT;
  reading.dpadRight = hat & SDL_HAT_RIGHT;
  return padWord(reading);
}

std::uint32_t joystickAxisBits(int axis, int value) {
  PadReading reading;
  if (axis == 0) reading.stickX = value;
  if (axis == 1) reading.stickY = value;
  return padWord(reading);
}

std::uint32_t joystickButtonBits(int button) {
  PadReading reading;
  // A button number outside 0 to 27 gives an empty reading instead of an out-of-range shift.
  if (button >= 0 && button < MaxJoystickButtons) reading.buttons = 1u << button;
  return padWord(reading);
}

// What of pad 1 went down in this event: a press that is over before the
// next read still counts then. 0 for anything else.
std::uint32_t padPressOf(const SDL_Event& event) {
  // While a controller is open only controller events are read, even though its joystick shares
  // padId.
  if (input.controller) {
    switch (event.type) {
      case SDL_CONTROLLERBUTTONDOWN:
        return event.cbutton.which == input.padId ? controllerButtonBits(event.cbutton.button) : 0;
      case SDL_CONTROLLERAXISMOTION:
        return event.caxis.which == input.padId ? controllerAxisBits(event.caxis.axis, event.caxis.value) : 0;
      default:
        return 0;
    }
  }
  if (!input.joystick) return 0;
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
      return event.jbutton.which == input.padId ? joystickButtonBits(event.jbutton.button) : 0;
    case SDL_JOYHATMOTION:
      // Only hat 0, as readJoystick reads.
      return event.jhat.which == input.padId && event.jhat.hat == 0 ? joystickHatBits(event.jhat.value) : 0;
    case SDL_JOYAXISMOTION:
      return event.jaxis.which == input.padId ? joystickAxisBits(event.jaxis.axis, event.jaxis.value) : 0;
    default:
      return 0;
  }
}

}  // namespace

namespace internal {

void inputStart() {
  useLivePad(true);
  resetInput();
  openFirstPad();
}

void inputStop() {
  closePad();
  useLivePad(false);
  resetInput();
}

void inputHandleEvent(const SDL_Event& event) {
  // Every event goes to padPressed first, 0 for anything that is not a press of pad 1.
  padPressed(padPressOf(event));
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeated key downs are dropped, so a held key reports one change.
      if (!event.key.repeat) keyChanged(keyCodeOfScancode(event.key.keysym.scancode), true);
      break;
    case SDL_KEYUP:
      keyChanged(keyCodeOfScancode(event.key.keysym.scancode), false);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      // A game controller is preferred to a plain joystick plugged in first.
      if (!input.controller) openFirstPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only when pad 1 itself goes is a pad chosen again, from those still plugged in.
      if (event.cdevice.which == input.padId) openFirstPad();
      break;
    case SDL_JOYDEVICEREMOVED:
      if (event.jdevice.which == input.padId) openFirstPad();
      break;
    default:
      break;
  }
}

std::uint32_t livePadWord() {
  // The pad's state now, controller before joystick; 0 with no pad.
  if (input.controller) return padWord(readController(input.controller));
  if (input.joystick) return padWord(readJoystick(input.joystick));
  return 0;
}

}  // namespace internal

}  // namespace platform
