// Switching between a window and full screen: the keys that do it (F11,
// Alt+Return) and what the game's key state shows of them, and where the
// picture goes on a full screen.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/driver.h"
#include "platform/picture_fit.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using platform::driver::setKey;

// DirectInput scan codes, the same values the key table in input_test maps to.
constexpr int Return = 28, LeftCtrl = 29, LeftAlt = 56, F11 = 87, KeypadEnter = 156, RightAlt = 184, Z = 44;

// Reads the 256-entry key state the way a frame would and lists the held codes in ascending order;
// some tests call it only for that read.
std::vector<int> heldKeys() {
  std::uint8_t keys[256];
  platform::readKeyState(keys);
  std::vector<int> held;
  for (int code = 0; code < 256; ++code)
    if (keys[code]) held.push_back(code);
  return held;
}

class DisplayKeysTest : public test::HeadlessTest {};

TEST_F(DisplayKeysTest, TheChordsSwitchTheModeAndStayOutOfTheKeyState) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> keys;  // in order
    bool switches;
    std::vector<int> readAsHeld;  // in code order
  };
  const Case cases[] = {
      {"F11", {{F11, true}}, true, {}},
      {"Alt+Return", {{LeftAlt, true}, {Return, true}}, true, {}},
      {"right Alt+keypad Enter", {{RightAlt, true}, {KeypadEnter, true}}, true, {}},
      {"F11 tapped between frames", {{F11, true}, {F11, false}}, true, {}},
      {"Return alone", {{Return, true}}, false, {Return}},
      {"Return, then Alt", {{Return, true}, {LeftAlt, true}}, false, {Return, LeftAlt}},
      {"Alt let go before Return", {{LeftAlt, true}, {LeftAlt, false}, {Return, true}}, false, {Return, LeftAlt}},
      {"Ctrl+Return", {{LeftCtrl, true}, {Return, true}}, false, {Return, LeftCtrl}},
      {"a game key held through F11", {{Z, true}, {F11, true}}, true, {Z}},
  };
  // Each case starts with every key released and the windowed mode on, so cases cannot affect one
  // another.
  for (const Case& c : cases) {
    platform::driver::releaseAllKeys();
    platform::setWindowedMode(true);
    for (auto [key, held] : c.keys) setKey(key, held);
    // The mode is checked before any key-state read, so the switch happens on the key press
    // itself; the tapped-F11 case switches even though F11 is released first.
    EXPECT_EQ(platform::windowedMode(), !c.switches) << c.name;
    // Keys that formed a switching chord never appear as held, while the other keys still do.
    EXPECT_EQ(heldKeys(), c.readAsHeld) << c.name;
  }
}

// After a chord, Alt stays hidden until it is let go; a fresh press then shows it, and a new
// Alt+Return switches back.
TEST_F(DisplayKeysTest, ChordKeysCountAgainOnlyOnceReleased) {
  setKey(LeftAlt, true);
  setKey(Return, true);
  EXPECT_FALSE(platform::windowedMode());
  setKey(Return, false);
  EXPECT_EQ(heldKeys(), std::vector<int>{});  // Alt stays out until it is let go
  setKey(LeftAlt, false);
  setKey(LeftAlt, true);
  EXPECT_EQ(heldKeys(), std::vector<int>{LeftAlt});
  setKey(Return, true);  // the second chord switches back
  EXPECT_TRUE(platform::windowedMode());
  setKey(Return, false);
  setKey(LeftAlt, false);
  // With both keys released, Return alone shows as held and changes nothing.
  setKey(Return, true);
  EXPECT_EQ(heldKeys(), std::vector<int>{Return});
  EXPECT_TRUE(platform::windowedMode());
}

// Pressing F11 again while it is already held is not a new press, so the mode switches once and
// ends in full screen.
TEST_F(DisplayKeysTest, HoldingTheKeyDoesNotSwitchAgain) {
  for (int frame = 0; frame < 3; ++frame) {
    setKey(F11, true);
    heldKeys();
  }
  EXPECT_FALSE(platform::windowedMode());
}

// Uses the largest whole multiple of 640x480 that fits, centred with halves floored: for
// 1920x1080, 2× gives 1280x960 at ((1920−1280)/2, (1080−960)/2) = (320, 60). When even 1× does not
// fit, the largest 4:3 rectangle is used: for 600x400 the width is 400 * 4 / 3 = 533 and x = 33.
// Zero or negative sizes give an empty rectangle.
TEST(FullScreenPicture, LargestWholeMultipleCentredElseLargest4By3) {
  struct Case {
    int width, height;
    platform::PictureRect expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},          {800, 600, {80, 60, 640, 480}},
      {1600, 1200, {160, 120, 1280, 960}},   {1920, 1080, {320, 60, 1280, 960}},
      {1280, 1024, {0, 32, 1280, 960}},      {3840, 2160, {640, 120, 2560, 1920}},
      {1919, 1440, {319, 240, 1280, 960}},     {2560, 1440, {320, 0, 1920, 1440}},
      {600, 400, {33, 0, 533, 400}},         {320, 480, {0, 120, 320, 240}},
      {0, 0, {0, 0, 0, 0}},                  {-5, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    platform::PictureRect got = platform::fullScreenPicture(c.width, c.height);
    EXPECT_EQ((std::vector<int>{got.x, got.y, got.width, got.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.width << "x" << c.height;
  }
}

}  // namespace
