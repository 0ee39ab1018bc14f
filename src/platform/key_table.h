// Which DirectInput keyboard scan code each physical key has. The game's key
// codes (option.dat, the arrows) are these codes: PC/AT set-1 make codes, with
// 0x80 added for the extended keys (up arrow 200, Escape 1, Z 44).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct KeyCodeEntry {
  int scancode;       // SDL scancode, which is the USB HID keyboard usage
  std::uint8_t code;  // DirectInput scan code
};

struct KeyCodeTable {
  const KeyCodeEntry* entries;
  std::size_t size;
  const KeyCodeEntry* begin() const { return entries; }
  const KeyCodeEntry* end() const { return entries + size; }
};

// Every key of a standard keyboard (letters, digits, punctuation, F-keys,
// modifiers, keypad, navigation, Japanese keys, common media keys).
KeyCodeTable keyCodeTable();

// keys[code] = 1 for every key held in pressed (a keyboard state indexed by
// SDL scancode, count entries), 0 for the rest. Keys not in the table are
// never reported.
void keyStateFromScancodes(const std::uint8_t* pressed, int count, std::uint8_t keys[256]);

}  // namespace platform
