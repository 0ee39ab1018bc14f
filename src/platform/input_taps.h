// The key state and pad word the game reads, built so that nothing the player
// does between two reads is lost, and so that the display keys stay out of play.
//
// The game reads its input once a frame. A key or pad button pressed and
// released between two reads still reads as held in the next one. F11 and
// Alt+Return toggle full screen; the keys of that chord read as not held
// until they are released, so a binding to Return or F11 never fires with it.
// No SDL here: both backends feed these from their own events.
#pragma once

#include <cstdint>

namespace platform {

// DirectInput codes of the keys the display chords use.
constexpr int KeyCodeReturn = 28;
constexpr int KeyCodeLeftAlt = 56;
constexpr int KeyCodeF11 = 87;
constexpr int KeyCodeKeypadEnter = 156;
constexpr int KeyCodeRightAlt = 184;

class KeyboardTracker {
 public:
  // A key went down (not an auto-repeat). Codes outside 0-255 are ignored.
  // true when the press toggles the display; that press never reaches the game.
  bool keyDown(int code);
  void keyUp(int code);
  // Every key up, nothing pending, nothing held back.
  void reset();
  bool held(int code) const { return code >= 0 && code < 256 && held_[code] != 0; }
  // keys[k] = 1 while key k is held or was pressed since the last read, unless
  // it is held back; then forgets the presses. Once a frame.
  void read(std::uint8_t keys[256]);

 private:
  std::uint8_t held_[256] = {};
  std::uint8_t pressed_[256] = {};  // went down since the last read
  std::uint8_t heldBack_[256] = {};
};

class PadTaps {
 public:
  // Bits of the pad word that went down since the last read.
  void press(std::uint32_t bits) { pressed_ |= bits; }
  void reset() { pressed_ = 0; }
  // The word now, with every bit pressed since the last read; forgets them.
  std::uint32_t read(std::uint32_t now) {
    std::uint32_t word = now | pressed_;
    pressed_ = 0;
    return word;
  }

 private:
  std::uint32_t pressed_ = 0;
};

}  // namespace platform
