/*
 * Tests a one-line message: set() takes a new text and restarts its count of frames to show, and
 * draw() paints it on the screen. Text is cut to at most 127 bytes without splitting a UTF-8
 * character. Drawing puts a half-strength black box over x 16 to 623 and y 456 to 475, then white
 * text that fades over the last 60 frames; at 0 frames it draws nothing. Afterwards a plain pixel
 * draws at full strength again, and the draw tests read all of this back from the headless
 * driver's screen.
 */
#include "play/message_line.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

TEST(MessageLineTest, ANewTextReplacesTheOneOnShowAndRestartsItsTime) {
  MessageLine line;
  EXPECT_EQ(line.framesLeft, 0);
  EXPECT_STREQ(line.text, "");

  line.set("セーブできたようだ。");
  // Each set() starts at 180 frames, even when a message is already on show.
  EXPECT_EQ(line.framesLeft, 180);
  line.framesLeft = 12;
  line.set("B");
  EXPECT_EQ(line.framesLeft, 180);
  EXPECT_STREQ(line.text, "B");
}

TEST(MessageLineTest, ATooLongTextIsCutBeforeTheCharacterThatWouldNotFitWhole) {
  const std::string a3 = "あ";          // 3 bytes in UTF-8
  const std::string e4 = "\xF0\x9F\x98\x80";  // 4 bytes
  struct Case {
    std::string text;
    std::string shown;
  };
  // The limit is 127 bytes. 124 + 3 ends exactly there, 125 + 3 would make 128 so the whole
  // character goes, and 123 + 4 + 4 = 131 keeps only the first 4-byte character.
  const Case cases[] = {
      {std::string(127, 'x'), std::string(127, 'x')},
      {std::string(128, 'x'), std::string(127, 'x')},
      {std::string(124, 'x') + a3, std::string(124, 'x') + a3},  // ends exactly at 127
      {std::string(125, 'x') + a3, std::string(125, 'x')},
      {std::string(126, 'x') + a3 + "y", std::string(126, 'x')},
      {std::string(125, 'x') + e4, std::string(125, 'x')},
      {std::string(123, 'x') + e4 + e4, std::string(123, 'x') + e4},
      {a3 + a3 + std::string(200, 'z'), a3 + a3 + std::string(121, 'z')},
  };
  for (const Case& c : cases) {
    MessageLine line;
    line.set(c.text.c_str());
    EXPECT_EQ(std::string(line.text), c.shown) << "from " << c.text.size() << " bytes";
  }
}

}  // namespace

namespace {

constexpr int Background = 200;

// Grey everywhere, so that the half-strength black box shows.
void greyScreen() {
  // Blending is switched off so the fill lands exactly as given.
  platform::setBlendMode(platform::BlendMode::None, 255);
  platform::drawBox(0, 0, 640, 480, platform::colourFromRgb(Background, Background, Background), true);
}

// Which pixels of the line's box differ from the box itself: the text's ink.
std::vector<std::pair<int, int>> inkIn(std::uint32_t boxColour) {
  std::vector<std::pair<int, int>> ink;
  // Only the box area is scanned, and the top byte of each pixel is masked off before comparing.
  for (int y = 456; y < 476; ++y) {
    for (int x = 16; x < 624; ++x) {
      if ((platform::driver::screenPixel(x, y) & 0xFFFFFF) != boxColour) ink.push_back({x, y});
    }
  }
  return ink;
}

// The same value goes in all three channels: grey(99) is 0x636363.
std::uint32_t grey(int v) { return static_cast<std::uint32_t>(v * 0x010101); }

using MessageDrawTest = test::HeadlessTest;

// Over grey 200 the box at strength 128 gives (200 * 127) / 255 = 99; white
// text at strength s over it gives (255 s + 99 (255 - s)) / 255.
TEST_F(MessageDrawTest, TheBoxStaysHalfStrongWhileTheTextFadesOverTheLastSixtyFrames) {
  struct Case {
    int framesLeft;
    int textValue;  // -1: nothing drawn at all
  };
  // The expected values fit a text strength of 255 * framesLeft / 60 rounded down, full from 60
  // frames up. For example, 30 frames gives 127, and (255 * 127 + 99 * 128) / 255 = 176.
  const Case cases[] = {{180, 255}, {60, 255}, {59, 251}, {30, 176}, {1, 101}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesLeft << " frames left");
    greyScreen();
    MessageLine line;
    line.set("セーブできたようだ。");
    line.framesLeft = c.framesLeft;
    line.draw();

    if (c.textValue < 0) {
      EXPECT_EQ(platform::driver::screenPixel(20, 460) & 0xFFFFFF, grey(Background));
      EXPECT_TRUE(inkIn(grey(Background)).empty());
      continue;
    }
    // (623, 475) is the box's last pixel; one step right or down is the untouched grey.
    EXPECT_EQ(platform::driver::screenPixel(16, 456) & 0xFFFFFF, grey(99));    // the box's corners
    EXPECT_EQ(platform::driver::screenPixel(623, 475) & 0xFFFFFF, grey(99));
    EXPECT_EQ(platform::driver::screenPixel(624, 475) & 0xFFFFFF, grey(Background));
    EXPECT_EQ(platform::driver::screenPixel(16, 476) & 0xFFFFFF, grey(Background));
    auto ink = inkIn(grey(99));
    ASSERT_FALSE(ink.empty());
    for (auto [x, y] : ink) {
      ASSERT_EQ(platform::driver::screenPixel(x, y) & 0xFFFFFF, grey(c.textValue)) << x << "," << y;
    }
    // The blend is put back afterwards.
    platform::drawPixel(0, 0, platform::White);
    EXPECT_EQ(platform::driver::screenPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST_F(MessageDrawTest, PercentSignsAreShownAsTheyStand) {
  const char* text = "100% %s%d%n%%";
  MessageLine line;
  line.set(text);
  line.draw();
  // The percent signs and what follows them must give the same ink as drawing the text directly,
  // so nothing in the text is read as a format.
  auto shown = inkIn(0);

  platform::clearScreen();
  platform::drawText(16, 456, text, platform::White);
  auto asText = inkIn(0);
  ASSERT_FALSE(asText.empty());
  EXPECT_EQ(shown, asText);
}

}  // namespace
