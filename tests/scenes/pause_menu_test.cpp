#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "play/pause_menu.h"
#include "play/save_data.h"
#include "scenes/scene_fixture.h"
#include "shell/assets.h"
#include "world/world_grid.h"

namespace {

using test::pixel;

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Grey = 0x202020;
constexpr std::uint32_t Red = 0xFF0000;
// Black at strength 180 over white: 255 * (255 - 180) / 255.
constexpr std::uint32_t DimmedWhite = 0x4B4B4B;

// The ten digits as 3 x 5 pictures, the way a clock face shows them.
constexpr const char* DigitPictures[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {"..#", "..#", "..#", "..#", "..#"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

class PauseMenuTest : public test::SceneTest {
 protected:
  static InputCounters pressed(std::int32_t up, std::int32_t down, std::int32_t a) {
    InputCounters input;
    input.up = up;
    input.down = down;
    input.buttonA = a;
    return input;
  }
  static void fillScreen(std::uint32_t colour) {
    platform::drawBox(0, 0, platform::ScreenWidth, platform::ScreenHeight, colour, true);
  }
};

// Which pixels of the clock's area [320, 600) x [384, 440) an 8 x 8 outline
// covers for each '#' of the digits, plus the four colon dots.
std::set<std::pair<int, int>> expectedClockPixels(const std::string& digits) {
  const int offsets[6] = {0, 40, 100, 140, 200, 240};
  std::set<std::pair<int, int>> on;
  auto box = [&on](int left, int top) {
    for (int k = 0; k < 8; ++k) {
      on.insert({left + k, top});
      on.insert({left + k, top + 7});
      on.insert({left, top + k});
      on.insert({left + 7, top + k});
    }
  };
  for (int d = 0; d < 6; ++d) {
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (DigitPictures[digits[d] - '0'][row][column] == '#') box(320 + offsets[d] + 10 * column, 384 + 10 * row);
      }
    }
  }
  for (auto dot : {std::pair{400, 394}, {400, 414}, {500, 394}, {500, 414}}) box(dot.first, dot.second);
  return on;
}

TEST_F(PauseMenuTest, TheClockShowsHoursMinutesAndSecondsInBlocks) {
  struct Case {
    std::int32_t clock;
    const char* shown;
  };
  const Case cases[] = {
      {0, "000000"},
      {21599999, "995959"},                                   // the cap
      {76 * 216000 + 54 * 3600 + 32 * 60 + 59, "765432"},     // leftover frames dropped
      {18 * 216000 + 19 * 3600 + 8 * 60, "181908"},
      {-5, "000000"},                                         // out of range: clamped
  };
  SaveData progress;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    PauseMenu menu;
    menu.open(c.clock);
    platform::clearScreen();
    menu.draw(progress, 0, 0);
    std::set<std::pair<int, int>> on = expectedClockPixels(c.shown);
    int wrong = 0;
    for (int y = 384; y < 440; ++y) {
      for (int x = 320; x < 600; ++x) {
        std::uint32_t expected = on.count({x, y}) ? White : 0;
        if (pixel(x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PauseMenuTest, DigitOneStacksEveryBlockInColumnTwoAndEightUsesAllThirteenCells) {
  PauseMenu menu;
  menu.open(18 * 60);  // units of seconds: 8; tens of seconds: 1
  std::set<std::pair<int, int>> eightCells;
  for (int i = 0; i < DigitBlockCount; ++i) {
    EXPECT_EQ(menu.clockBlocks[i][4].targetX, 320 + 200 + 20) << "block " << i;
    eightCells.insert({menu.clockBlocks[i][5].targetX, menu.clockBlocks[i][5].targetY});
  }
  EXPECT_EQ(eightCells.size(), 13u);
}

TEST_F(PauseMenuTest, ABlockGlidesATenthOfTheWayPerFrameAndLandsExactly) {
  PauseMenu menu;
  menu.open(0);
  // From 0 to 1 second, block 0 of the units of seconds moves 20 px right: 560 to 580.
  ClockBlock& block = menu.clockBlocks[0][5];
  InputCounters idle;
  menu.update(60, idle);
  EXPECT_DOUBLE_EQ(block.x, 562.0);
  menu.update(60, idle);
  EXPECT_DOUBLE_EQ(block.x, 563.8);

  // Drawn one pixel short while it glides: x 563.8 is column 563.
  platform::clearScreen();
  menu.draw(SaveData{}, 0, 0);
  EXPECT_EQ(pixel(563, 388), White);
  EXPECT_EQ(pixel(564, 388), 0u);

  int landedAt = 2;
  while (block.x != 580.0 && landedAt < 100) {
    menu.update(60, idle);
    ++landedAt;
  }
  EXPECT_EQ(landedAt, 36);
  EXPECT_EQ(block.y, 384.0);

  // Opening again shows the clock formed at once, whatever it showed before.
  menu.open(120);
  EXPECT_EQ(block.x, 560.0);
}

TEST_F(PauseMenuTest, TheCursorWrapsAndAFreshPressOfAConfirms) {
  struct Case {
    std::int32_t cursor;
    InputCounters input;
    std::int32_t cursorAfter;
    PauseChoice result;
  };
  const Case cases[] = {
      {0, pressed(1, 0, 0), 2, PauseChoice::Stay},     // up from the first entry
      {2, pressed(0, 1, 0), 0, PauseChoice::Stay},     // down from the last
      {1, pressed(1, 1, 0), 1, PauseChoice::Stay},     // both cancel
      {1, pressed(5, 0, 0), 1, PauseChoice::Stay},     // held, no repeat
      {1, pressed(0, 0, 2), 1, PauseChoice::Stay},     // A held from before
      {1, pressed(0, 1, 1), 2, PauseChoice::Title},    // the moved cursor is confirmed
      {0, pressed(0, 0, 1), 0, PauseChoice::Resume},
      {1, pressed(0, 0, 1), 1, PauseChoice::Restart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " result " << static_cast<int>(c.result));
    platform::driver::clearSoundEvents();
    PauseMenu menu;
    menu.open(0);
    menu.cursor = c.cursor;
    EXPECT_EQ(menu.update(0, c.input), c.result);
    EXPECT_EQ(menu.cursor, c.cursorAfter);
    EXPECT_EQ(playsOf(seSelect).size(), c.result == PauseChoice::Stay ? 0u : 1u);
  }
}

TEST_F(PauseMenuTest, DrawsOverADimmedScreenAtFullBrightnessAndRestoresTheTint) {
  SaveData progress;
  PauseMenu menu;
  menu.open(0);
  menu.cursor = 1;
  fillScreen(White);
  // The play scene draws under the room's tint.
  currentTint = {100, 150, 200};
  platform::setDrawBrightness(100, 150, 200);
  menu.draw(progress, 0, 0);

  EXPECT_EQ(pixel(600, 300), DimmedWhite);
  // The two rules.
  EXPECT_EQ(pixel(32, 100), White);
  EXPECT_EQ(pixel(64, 479), White);
  EXPECT_EQ(pixel(33, 100), DimmedWhite);
  // The cursor on entry 1: outer box (36, 400)-(60, 424), inner (38, 402)-(58, 422).
  EXPECT_EQ(pixel(36, 400), White);
  EXPECT_EQ(pixel(59, 423), White);
  EXPECT_EQ(pixel(37, 401), DimmedWhite);
  EXPECT_EQ(pixel(38, 402), White);
  EXPECT_EQ(pixel(57, 421), White);
  EXPECT_EQ(pixel(39, 403), DimmedWhite);
  EXPECT_EQ(pixel(36, 380), DimmedWhite);  // not on entry 0
  // No capacity: no circle (its leftmost point would be at (320, 366)).
  EXPECT_EQ(pixel(320, 366), DimmedWhite);

  // The brightness is the room's tint again.
  platform::clearScreen();
  fillScreen(White);
  EXPECT_EQ(pixel(10, 10), 0x6496C8u);
  resetTint();
}

TEST_F(PauseMenuTest, ShowsTheCapacityCircleAndTheHeldAbilities) {
  SaveData progress;
  progress.dashCapacity = 1;
  progress.hasAfterJump = 1;
  PauseMenu menu;
  menu.open(0);
  platform::clearScreen();
  menu.draw(progress, 0, 0);
  EXPECT_EQ(pixel(320, 366), White);  // the circle's leftmost point
  EXPECT_EQ(pixel(336, 350), White);  // its top
  // Only the after-jump icon, at x 416 (the test pictures have an outline).
  EXPECT_EQ(pixel(416, 350), 0x00C8FFu);
  EXPECT_EQ(pixel(352, 350), 0u);
  EXPECT_EQ(pixel(384, 350), 0u);
  EXPECT_EQ(pixel(448, 350), 0u);
}

TEST_F(PauseMenuTest, TheRoomMapShowsWhatTheMapAndTheGpsItemReveal) {
  struct Case {
    bool hasMap;
    bool hasGps;
  };
  const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  // Rooms with content: (0, 1) and (31, 31). On screen: room (3, 2).
  const int originX = 3 * 640;
  const int originY = 2 * 480;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << c.hasMap << " gps " << c.hasGps);
    SaveData progress;
    progress.hasMap = c.hasMap;
    progress.hasGps = c.hasGps;
    PauseMenu menu;
    menu.open(0);
    menu.roomMap[0 * 32 + 1] = 1;
    menu.roomMap[31 * 32 + 31] = 1;
    platform::clearScreen();
    menu.draw(progress, originX, originY);
    int wrong = 0;
    for (int rx = 0; rx < 32; ++rx) {
      for (int ry = 0; ry < 32; ++ry) {
        bool content = (rx == 0 && ry == 1) || (rx == 31 && ry == 31);
        std::uint32_t expected = 0;
        if (c.hasGps) expected = Grey;
        if (c.hasMap && content) expected = White;
        if (c.hasGps && rx == 3 && ry == 2) expected = Red;
        int x = 112 + 13 * rx;
        int y = 10 + 10 * ry;
        // The box's corners and a point inside, which stays dark.
        bool right = pixel(x, y) == expected && pixel(x + 11, y + 8) == expected && pixel(x + 5, y + 4) == 0;
        if (!right && ++wrong <= 5) ADD_FAILURE() << "room " << rx << "," << ry;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
