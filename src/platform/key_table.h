// Which DirectInput keyboard scan code each physical key has. The game's key
// codes (option.dat, the arrows) are these codes: PC/AT set-1 make codes, with
// 0x80 added for the extended keys (up arrow 200, Escape 1, Z 44).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct KeyCodeEntry {
  // SDL's scancode: the USB HID keyboard usage, and for the media keys,
  // which have none on the keyboard page, SDL's own numbers from 258 on.
  int scancode;
  std::uint8_t code;     // DirectInput scan code
  const char* codeName;  // the key's KeyboardEvent.code in a browser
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
// The DirectInput code of the key a browser names so (KeyboardEvent.code,
// "KeyZ"); -1 for a key not in the table or a null name.
int keyCodeOfCodeName(const char* codeName);

}  // namespace platform
