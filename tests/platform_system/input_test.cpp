// The keyboard table (SDL scancodes, which are USB HID keyboard usages, to
// DirectInput scan codes) and the pad word.
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "platform/key_table.h"
#include "platform/pad_map.h"

namespace {

// Searches the table directly, apart from keyCodeOfScancode, and returns -1 when no entry has the
// usage.
int codeOf(int usage) {
  for (const platform::KeyCodeEntry& entry : platform::keyCodeTable())
    if (entry.scancode == usage) return entry.code;
  return -1;
}

TEST(KeyTable, PhysicalKeysGiveTheirDirectInputCodes) {
  struct Case {
    const char* key;
    int usage;  // USB HID keyboard usage
    int code;
  };
  const Case cases[] = {
      {"Z", 0x1D, 44},          {"X", 0x1B, 45},          {"Escape", 0x29, 1},     {"Up", 0x52, 200},
      {"Left", 0x50, 203},      {"Right", 0x4F, 205},     {"Down", 0x51, 208},     {"Space", 0x2C, 57},
      {"Enter", 0x28, 28},      {"A", 0x04, 30},          {"Q", 0x14, 16},         {"M", 0x10, 50},
      {"1", 0x1E, 2},           {"0", 0x27, 11},          {"F1", 0x3A, 59},        {"F10", 0x43, 68},
      {"F11", 0x44, 87},        {"F12", 0x45, 88},        {"Left Shift", 0xE1, 42}, {"Right Shift", 0xE5, 54},
      {"Left Ctrl", 0xE0, 29},  {"Right Ctrl", 0xE4, 157}, {"Left Alt", 0xE2, 56}, {"Right Alt", 0xE6, 184},
      {"Tab", 0x2B, 15},        {"Backspace", 0x2A, 14},  {"Keypad 0", 0x62, 82},  {"Keypad 8", 0x60, 72},
      {"Keypad Enter", 0x58, 156}, {"Keypad /", 0x54, 181}, {"Home", 0x4A, 199},   {"End", 0x4D, 207},
      {"Page Up", 0x4B, 201},   {"Delete", 0x4C, 211},    {"Insert", 0x49, 210},   {"Pause", 0x48, 197},
  };
  for (const Case& c : cases) EXPECT_EQ(codeOf(c.usage), c.code) << c.key;
}

TEST(KeyTable, CoversTheStandardKeyboardWithDistinctCodes) {
  std::set<int> scancodes;
  std::set<int> codes;
  for (const platform::KeyCodeEntry& entry : platform::keyCodeTable()) {
    // Scancodes and codes must each be unique, so the mapping is one-to-one in both directions.
    EXPECT_TRUE(scancodes.insert(entry.scancode).second) << "scancode " << entry.scancode << " twice";
    EXPECT_TRUE(codes.insert(entry.code).second) << "code " << int(entry.code) << " twice";
    EXPECT_GE(entry.scancode, 0);
    EXPECT_LT(entry.scancode, 512);
    // Code 0 stands for no key, so no entry may use it.
    EXPECT_GT(entry.code, 0);  // 0 is no key
  }
  struct Range {
    const char* keys;
    int first, last;  // USB HID usages
  };
  // Usage 0x32 is in none of these ranges, so the table need not map it.
  const Range ranges[] = {
      {"letters", 0x04, 0x1D},   {"digits", 0x1E, 0x27},      {"Enter to Slash", 0x28, 0x31},
      {"; to Caps Lock", 0x33, 0x39}, {"F1-F12", 0x3A, 0x45}, {"Print Screen to arrows", 0x46, 0x52},
      {"keypad", 0x53, 0x63},    {"modifiers", 0xE0, 0xE7},
  };
  for (const Range& range : ranges) {
    for (int usage = range.first; usage <= range.last; ++usage)
      EXPECT_NE(codeOf(usage), -1) << range.keys << ": usage " << usage;
  }
}

TEST(KeyTable, KeysOutsideTheTableHaveNoCode) {
  EXPECT_EQ(platform::keyCodeOfScancode(0x1D), 44);  // Z
  // Negative usages, usages 0x00 to 0x03 (the HID no-event and error usages) and usages from 512
  // upward all give -1.
  for (int usage : {-1, 0, 0x01, 0x03, 300, 512}) EXPECT_EQ(platform::keyCodeOfScancode(usage), -1) << usage;
}

TEST(PadMap, SticksDpadAndButtonsMakeThePadWord) {
  using platform::PadReading;
  // A stick value counts only when its magnitude is strictly past the dead zone; a value equal to
  // it gives nothing.
  constexpr int Edge = platform::StickDeadZone;
  auto stick = [](int x, int y) {
    PadReading p;
    p.stickX = x;
    p.stickY = y;
    return p;
  };
  auto dpad = [](bool up, bool down, bool left, bool right) {
    PadReading p;
    p.dpadUp = up;
    p.dpadDown = down;
    p.dpadLeft = left;
    p.dpadRight = right;
    return p;
  };
  auto buttons = [](std::uint32_t bits) {
    PadReading p;
    p.buttons = bits;
    return p;
  };
  // Bits 1, 2, 4 and 8 are down, left, right and up, with negative stick y as up; button n sets
  // bit n + 3, so button 28 takes bit 31 and button 29 is dropped.
  struct Case {
    const char* name;
    PadReading pad;
    std::uint32_t word;
  };
  const Case cases[] = {
      {"nothing", PadReading{}, 0},
      {"stick resting off centre", stick(3000, -2500), 0},
      {"stick at the dead zone's edge", stick(Edge, -Edge), 0},
      {"stick just past it", stick(Edge + 1, -Edge - 1), 4 | 8},
      {"stick left and down", stick(-Edge - 1, Edge + 1), 2 | 1},
      {"stick full corner", stick(-32768, -32768), 2 | 8},
      {"dpad up", dpad(true, false, false, false), 8},
      {"dpad down", dpad(false, true, false, false), 1},
      {"dpad left", dpad(false, false, true, false), 2},
      {"dpad right", dpad(false, false, false, true), 4},
      {"dpad and stick the same way", [] {
         // The d-pad and the stick are ORed together, so pointing both the same way sets the
         // direction bit once.
         PadReading p;
         p.dpadRight = true;
         p.stickX = 32767;
         return p;
       }(), 4},
      {"button 1", buttons(1), 16},
      {"button 2", buttons(2), 32},
      {"button 3", buttons(4), 64},
      {"buttons 1 and 11", buttons(1 | 1 << 10), 16 | 16 << 10},
      {"button 28, the last that fits", buttons(1u << 27), 1u << 31},
      {"button 29 does not fit", buttons(1u << 28), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::padWord(c.pad), c.word) << c.name;
}

}  // namespace
