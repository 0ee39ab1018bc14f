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

// The DirectInput code of the key with this SDL scancode; -1 for a key not
// in the table.
int keyCodeOfScancode(int scancode);

}  // namespace platform
