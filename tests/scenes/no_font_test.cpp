// Without any Japanese face the game says so once on standard error and plays
// on, its texts blank.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/driver.h"
#include "platform/sdl/font_lookup.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "scenes/scene_fixture.h"
#include "scenes/title_menu.h"

namespace {

using test::keys;
using test::pixel;

class NoFontTest : public test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::ofstream("empty-fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    platform::driver::setFontSources((workDir() + "/empty-fonts.conf").c_str(), (workDir() + "/absent.otf").c_str());
  }
  void TearDown() override {
    platform::driver::resetFontSources();
    SceneTest::TearDown();
  }

  static bool blank(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        if (pixel(x, y) != 0) return false;
      }
    }
    return true;
  }
};

TEST_F(NoFontTest, TheGameSaysSoOnceAndPlaysOnWithBlankTexts) {
  testing::internal::CaptureStderr();
  TitleMenu title;
  frame(title);
  // "PRESS Z KEY" is missing; the rules and the cursor beside it are drawn.
  EXPECT_TRUE(blank(200, 256, 400, 276));
  EXPECT_EQ(pixel(160, 300), 0xFFFFFFu);
  EXPECT_EQ(pixel(170, 252), 0xFFFFFFu);

  frame(title, keys("A"));  // the main menu, its entries blank
  frame(title);
  EXPECT_TRUE(blank(200, 256, 400, 336));
  frame(title, keys("A"));  // はじめから
  ASSERT_TRUE(title.done);
  auto* game = dynamic_cast<MainGame*>(title.successor.get());
  ASSERT_NE(game, nullptr);
  for (int k = 0; k < 30; ++k) frame(*game);
  EXPECT_GT(game->message->framesLeft, 0);  // the opening hint is up, its text blank
  EXPECT_FALSE(game->done);

  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(platform::internal::FontMissingMessage) + "\n");
}

}  // namespace
