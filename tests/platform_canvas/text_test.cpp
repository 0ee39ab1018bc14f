// Text: the face's size, plain and edged glyphs, and formatted text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/canvas.h"
#include "platform/canvas_hooks.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using namespace platform;
using canvas_test::Point;
using canvas_test::PointSet;
using canvas_test::rgb;

// Mid grey background for the edged-text tests, so ink, edge and untouched pixels each have a
// colour of their own.
constexpr std::uint32_t Grey = rgb(64, 64, 64);
constexpr std::uint32_t EdgeRed = rgb(255, 0, 0);

class PlatformText : public test::HeadlessTest {
 protected:
  // Snapshots the whole driver framebuffer so that two drawings, each made on a cleared screen,
  // can be compared pixel for pixel.
  static std::vector<std::uint32_t> screenCopy() {
    return std::vector<std::uint32_t>(driver::screenPixels(), driver::screenPixels() + ScreenWidth * ScreenHeight);
  }

  // Renders the reference mask through canvas::renderText; a failed render marks the test failed
  // but still returns the mask, so the caller's loops simply find no ink.
  static canvas::TextMask mask(const char* text, int size) {
    canvas::TextMask out;
    EXPECT_TRUE(canvas::renderText(text, size, out)) << "is the font installed? " << text;
    return out;
  }

  // Coordinates outside the mask count as no ink, so callers can probe neighbours and screen
  // positions far from the text without bounds checks; ink is row-major with width entries per
  // row.
  static bool inkAt(const canvas::TextMask& m, int x, int y) {
    return x >= 0 && y >= 0 && x < m.width && y < m.height && m.ink[static_cast<std::size_t>(y) * m.width + x];
  }

  // The sum equals the number of inked pixels only because each entry is 0 or 1, which the size
  // test checks.
  static int inkCount(const canvas::TextMask& m) {
    int count = 0;
    for (std::uint8_t i : m.ink) count += i;
    return count;
  }
};

// Half-width glyphs are size/2 wide and full-width ones size wide: "PRESS Z KEY" is 11 × 8 = 88,
// "続ける" is 3 × 18 = 54, and "Rank:A" is 6 × 24 = 144.
TEST_F(PlatformText, GlyphsAreAsHighAsTheFontSizeAndFixedPitch) {
  const struct {
    const char* text;
    int size, width;
  } cases[] = {
      {"A", 16, 8}, {"続", 16, 16}, {"PRESS Z KEY", 16, 88}, {"A", 18, 9}, {"続ける", 18, 54}, {"Rank:A", 48, 144},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
    const canvas::TextMask m = mask(c.text, c.size);
    EXPECT_EQ(m.height, c.size);
    EXPECT_EQ(m.width, c.width);
    EXPECT_GT(inkCount(m), 0);
    // The mask is strictly binary, with no partial coverage.
    for (std::uint8_t i : m.ink) ASSERT_LE(i, 1);
  }
  // Empty text and null text both report failure rather than an empty mask.
  canvas::TextMask empty;
  EXPECT_FALSE(canvas::renderText("", 16, empty));
  EXPECT_FALSE(canvas::renderText(nullptr, 16, empty));
}

TEST_F(PlatformText, PlainTextIsInkOnlyInsideItsBox) {
  // The edge colour is ignored by plain glyphs; brightness still applies.
  setDrawBrightness(128, 128, 128);
  // The reference mask is at size 16, so this relies on the default drawing size being 16.
  drawText(100, 50, "はじめから", White, EdgeRed);
  const canvas::TextMask m = mask("はじめから", 16);
  // Every screen pixel is checked: ink is White scaled by brightness 128, and everything else,
  // including where an edge would fall, stays 0.
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool ink = inkAt(m, x - 100, y - 50);
      ASSERT_EQ(driver::screenPixel(x, y), ink ? rgb(128, 128, 128) : 0u) << x << "," << y;
    }
  }
}

TEST_F(PlatformText, EdgedTextHasAOnePixelEdgeAroundTheInk) {
  // Font type 1 is the edged style these expectations describe.
  setFontType(1);
  const struct {
    const char* name;
    std::uint32_t edge;
    std::uint32_t drawnEdge;
  } cases[] = {{"red edge", EdgeRed, EdgeRed}, {"edge colour 0 is black", 0, 0}};
  for (const auto& c : cases) {
    for (int size : {16, 48}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
      setFontSize(size);
      // Repainting the background each round keeps the previous case's pixels from leaking into
      // this one.
      drawBox(0, 0, 640, 480, Grey, true);
      drawText(200, 100, "Ag続", White, c.edge);
      const canvas::TextMask m = mask("Ag続", size);
      int edges = 0;
      // This window covers the box plus a one-pixel margin at both sizes: at 48, "Ag続" is 24 + 24
      // + 48 = 96 wide, so ink spans x 200..295 and y 100..147.
      for (int y = 90; y < 200; ++y) {
        for (int x = 190; x < 320; ++x) {
          const int mx = x - 200, my = y - 100;
          // A non-ink pixel is edge if any of its eight neighbours, diagonals included, is ink.
          bool nearInk = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) nearInk = nearInk || inkAt(m, mx + dx, my + dy);
          std::uint32_t expected = Grey;
          if (inkAt(m, mx, my)) {
            // Screen pixels hold only 24 bits, so White's top byte is masked off.
            expected = White & 0xFFFFFFu;
          } else if (nearInk) {
            expected = c.drawnEdge;
            ++edges;
          }
          ASSERT_EQ(driver::screenPixel(x, y), expected) << x << "," << y;
        }
      }
      EXPECT_GT(edges, 0);
    }
  }
}

TEST_F(PlatformText, EdgedWhiteTextShowsAsOutlineOnWhite) {
  // The results page: white letters with a black edge on a white page.
  setFontSize(48);
  setFontType(1);
  drawBox(0, 0, 640, 480, White, true);
  drawText(128, 64, "Congratulation!", White, 0);
  int black = 0;
  // "Congratulation!" is 15 characters of 24 pixels at size 48, giving 360; adding one edge pixel
  // on each side gives x 127..488 and y 63..112.
  for (int y = 63; y < 64 + 49; ++y)
    for (int x = 127; x < 128 + 15 * 24 + 1; ++x) black += driver::screenPixel(x, y) == 0 ? 1 : 0;
  EXPECT_GT(black, 100);
  // Nothing outside the text's box and its one-pixel edge.
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(driver::screenPixel(x, 62), 0xFFFFFFu);
    EXPECT_EQ(driver::screenPixel(x, 64 + 49), 0xFFFFFFu);
  }
}

TEST_F(PlatformText, FormattedTextDrawsLikeTheSameLiteral) {
  const struct {
    const char* name;
    const char* literal;
    std::function<void()> drawFormatted;
  } cases[] = {
      // A hint text holding format characters goes through "%s" untouched.
      {"percent inside %s", "100%d%% done %s", [] { drawFormattedText(16, 456, White, "%s", "100%d%% done %s"); }},
      {"number", "42", [] { drawFormattedText(16, 456, White, "%d", 42); }},
      {"clock", "01:01 :01", [] { drawFormattedText(16, 456, White, "%02d:%02d :%02d", 1, 1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearScreen();
    // The literal is drawn with drawText's default edge argument.
    drawText(16, 456, c.literal, White);
    const std::vector<std::uint32_t> literal = screenCopy();
    clearScreen();
    c.drawFormatted();
    const std::vector<std::uint32_t> formatted = screenCopy();
    EXPECT_TRUE(literal == formatted);
    // At least one white pixel is required, so two blank frames cannot pass as equal.
    EXPECT_NE(std::count(formatted.begin(), formatted.end(), 0xFFFFFFu), 0);
  }
}

TEST_F(PlatformText, FormattedTextUsesEdgeColourZero) {
  setFontType(1);
  drawBox(0, 0, 640, 480, Grey, true);
  // The formatted call takes no edge colour, yet under font type 1 it must match drawText with
  // edge 0.
  drawFormattedText(100, 100, White, "%c", 'A');
  const std::vector<std::uint32_t> formatted = screenCopy();
  drawBox(0, 0, 640, 480, Grey, true);
  drawText(100, 100, "A", White, 0);
  EXPECT_TRUE(formatted == screenCopy());
}

TEST_F(PlatformText, LongFormattedTextIsCutSafely) {
  // Far beyond the formatting buffer, and cut through a three-byte character
  // once the leading "x" shifts it: what shows on screen is the same as the
  // start of the text drawn whole.
  std::string longText;
  // "あ" is three bytes in UTF-8, so longText is 6000 bytes.
  for (int i = 0; i < 2000; ++i) longText += "あ";
  // The reference is "x" plus the first 60 characters, 180 bytes.
  drawText(0, 0, ("x" + longText.substr(0, 3 * 60)).c_str(), White);
  const std::vector<std::uint32_t> expected = screenCopy();
  clearScreen();
  drawFormattedText(0, 0, White, "x%s", longText.c_str());
  EXPECT_TRUE(expected == screenCopy());
}

TEST_F(PlatformText, FadingTextBlendsWithTheBox) {
  // The hint line at 30 frames left: box at alpha 128, text at 127.
  drawBox(0, 0, 640, 480, colourFromRgb(100, 100, 100), true);
  setBlendMode(BlendMode::Alpha, 128);
  drawBox(16, 456, 624, 476, colourFromRgb(0, 0, 0), true);
  // 30 * 255 / 60 = 7650 / 60 = 127 in integer division.
  setBlendMode(BlendMode::Alpha, 30 * 255 / 60);
  drawFormattedText(16, 456, colourFromRgb(255, 255, 255), "%s", "Saved");
  // Box: 100 * 127 / 255 = 49; ink: (255 * 127 + 49 * 128) / 255 = 151.
  const canvas::TextMask m = mask("Saved", 16);
  // Only the 16 rows of text height are checked; the box runs on to 476.
  for (int y = 456; y < 472; ++y) {
    for (int x = 16; x < 16 + m.width; ++x) {
      const std::uint32_t expected = inkAt(m, x - 16, y - 456) ? rgb(151, 151, 151) : rgb(49, 49, 49);
      ASSERT_EQ(driver::screenPixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
