#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "scenes/game_clear.h"
#include "scenes/scene_fixture.h"
#include "scenes/title_menu.h"

namespace {

using test::keys;
using test::pixel;

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Red = 0xFF0000;

class GameClearTest : public test::SceneTest {
 protected:
  // The last play picture: red all over.
  static void drawPlayPicture() {
    platform::drawBox(0, 0, platform::ScreenWidth, platform::ScreenHeight, platform::colourFromRgb(255, 0, 0), true);
  }

  // Runs the scene without input until its update count reaches n.
  static void runTo(GameClear& scene, int n) {
    while (scene.frame < n) frame(scene);
  }

  // The pixels of rows [top, top + height) of the screen.
  static std::vector<std::uint32_t> rows(int top, int height) {
    std::vector<std::uint32_t> out;
    for (int y = top; y < top + height; ++y) {
      for (int x = 0; x < platform::ScreenWidth; ++x) out.push_back(pixel(x, y));
    }
    return out;
  }

  // The same rows with only the text drawn on a white page, as the results
  // page should show it: white letters edged in black, 48 px.
  static std::vector<std::uint32_t> expectedTextRows(int y, const char* text) {
    platform::drawBox(0, 0, platform::ScreenWidth, platform::ScreenHeight, White, true);
    platform::drawText(128, y, text, platform::White, 0);
    return rows(y, 48);
  }
};

TEST_F(GameClearTest, RankLimits) {
  struct Case {
    std::int32_t clearTime;
    char rank;
  };
  const Case cases[] = {
      {0, 'A'},      {107999, 'A'}, {108000, 'B'}, {215999, 'B'},
      {216000, 'C'}, {431999, 'C'}, {432000, 'D'}, {21599999, 'D'},
  };
  for (const Case& c : cases) EXPECT_EQ(rankFor(c.clearTime), c.rank) << c.clearTime;
}

TEST_F(GameClearTest, TheResultsPageShowsTheTimeAndRankOnceUncovered) {
  struct Case {
    std::int32_t clearTime;
    const char* time;
    const char* rank;
  };
  const Case cases[] = {
      {21599999, "99:59 :59", "Rank:D"},
      {3661 * 60 + 59, "01:01 :01", "Rank:C"},  // leftover frames dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    GameClear scene(c.clearTime);
    runTo(scene, 120);
    std::vector<std::uint32_t> time = rows(256, 48);
    std::vector<std::uint32_t> rank = rows(384, 48);
    std::vector<std::uint32_t> title = rows(64, 48);
    EXPECT_NE(title, std::vector<std::uint32_t>(title.size(), White));  // "Congratulation!" shows
    EXPECT_EQ(time, expectedTextRows(256, c.time));
    EXPECT_EQ(rank, expectedTextRows(384, c.rank));
  }
}

TEST_F(GameClearTest, TheBarGrowsFromTheMiddleOverTheCapturedPicture) {
  drawPlayPicture();
  GameClear scene(1000);
  platform::clearScreen();  // the capture, not the screen, holds the picture now
  frame(scene);
  // Frame 1: half width 1.2 -> 1, the bar covers columns 319 and 320.
  EXPECT_EQ(pixel(318, 100), Red);
  EXPECT_EQ(pixel(319, 100), White);
  EXPECT_EQ(pixel(320, 479), White);
  EXPECT_EQ(pixel(321, 100), Red);
  frame(scene);  // 1.44 -> 1
  frame(scene);  // 1.728 -> 1
  frame(scene);  // 2.0736 -> 2
  EXPECT_EQ(pixel(318, 0), White);
  EXPECT_EQ(pixel(317, 0), Red);
  runTo(scene, 31);  // 1.2^31 = 284.8: columns 36 to 603
  EXPECT_EQ(pixel(35, 240), Red);
  EXPECT_EQ(pixel(36, 240), White);
  EXPECT_EQ(pixel(604, 240), Red);
  frame(scene);  // 1.2^32 = 341.8: all white
  EXPECT_EQ(pixel(0, 240), White);
  EXPECT_EQ(pixel(639, 240), White);
}

TEST_F(GameClearTest, ThePageIsRevealedFromTheTop) {
  GameClear scene(1000);
  runTo(scene, 60);  // all covered
  const std::vector<std::uint32_t> blank(640 * 48, White);
  EXPECT_EQ(rows(64, 48), blank);
  runTo(scene, 75);  // cover from row 120: the first line shows, the time not yet
  EXPECT_NE(rows(64, 48), blank);
  EXPECT_EQ(rows(256, 48), blank);
  EXPECT_EQ(pixel(0, 119), White);
}

TEST_F(GameClearTest, AFreshPressOfALeavesOnceForTheTitle) {
  GameClear scene(1000);
  frame(scene);
  frame(scene, keys("A"));  // during the bar: straight to the title
  ASSERT_TRUE(scene.done);
  EXPECT_NE(dynamic_cast<TitleMenu*>(scene.successor.get()), nullptr);
  EXPECT_EQ(scene.frame, 2);

  // Held from before the scene: never.
  GameClear held(1000);
  held.input.buttonA = 5;
  for (int i = 0; i < 200 && !held.done; ++i) frame(held, keys("A"));
  EXPECT_FALSE(held.done);
}

TEST_F(GameClearTest, HeldALeavesOnceAndTheTitleDoesNotTakeItAsAPress) {
  platform::driver::setKey(44, true);
  std::unique_ptr<GameLoop> title = runScene(*std::make_unique<GameClear>(1000));
  ASSERT_NE(title, nullptr);
  auto* menu = dynamic_cast<TitleMenu*>(title.get());
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 5; ++i) frame(*menu, keys("A"));
  EXPECT_EQ(menu->state, TitleState::PressKey);
  platform::driver::releaseAllKeys();
}

TEST_F(GameClearTest, LeavesTheFontAt18PixelsPlainAndReleasesTheCapture) {
  platform::ImageHandle capture;
  {
    GameClear scene(1000);
    capture = scene.capture;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::imageSize(capture, width, height));
    EXPECT_EQ(width, 640);
    frame(scene, keys("A"));
    ASSERT_TRUE(scene.done);
  }
  int width = 0, height = 0;
  EXPECT_FALSE(platform::imageSize(capture, width, height));

  platform::clearScreen();
  platform::drawText(200, 256, "はじめから", platform::White);
  std::vector<std::uint32_t> left = rows(256, 24);
  platform::setFontSize(18);
  platform::setFontType(0);
  platform::clearScreen();
  platform::drawText(200, 256, "はじめから", platform::White);
  EXPECT_EQ(left, rows(256, 24));
}

}  // namespace
