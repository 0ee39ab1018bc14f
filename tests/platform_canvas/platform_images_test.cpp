// The image and pixel-image operations of the platform on the draw screen:
// loading by content, bad handles, reading pixels, off-screen images and
// capturing the screen.
#include <gtest/gtest.h>

#include <string>

#include "common/bmp.h"
#include "pixels.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using namespace platform;
using canvas_test::rgb;

// Fixture for the image tests: a small picture with known colours and a check that the whole
// screen buffer is zero.
class PlatformImages : public test::HeadlessTest {
 protected:
  // A 3 x 2 picture with six different colours, written as a BMP.
  static toolkit::Picture smallPicture() {
    // Six different values, so a swapped, shifted or mirrored pixel shows as a mismatch rather
    // than passing by chance.
    toolkit::Picture picture(3, 2);
    picture.at(0, 0) = rgb(255, 0, 0);
    picture.at(1, 0) = rgb(0, 255, 0);
    picture.at(2, 0) = rgb(0, 0, 255);
    picture.at(0, 1) = rgb(10, 20, 30);
    picture.at(1, 1) = 0;
    picture.at(2, 1) = rgb(255, 255, 255);
    return picture;
  }

  // Scans ScreenWidth * ScreenHeight values of the driver's buffer and stops at the first non-zero
  // one.
  static bool screenIsBlack() {
    const std::uint32_t* pixels = driver::screenPixels();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
      if (pixels[i] != 0) return false;
    }
    return true;
  }
};

// A BMP is written under a ".dat" name, so both loaders must recognise it by its content. It is
// drawn opaque at (5, 7) and then read back channel by channel as a pixel image.
TEST_F(PlatformImages, LoadsByContentWhateverTheName) {
  const toolkit::Picture picture = smallPicture();
  ASSERT_TRUE(toolkit::writeBmp("x.dat", picture));
  const ImageHandle image = loadImage("x.dat");
  ASSERT_GE(image, 0);
  int width = 0, height = 0;
  ASSERT_TRUE(imageSize(image, width, height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  drawImage(5, 7, image, false);
  for (int y = 0; y < 2; ++y) {
    // Picture pixel (x, y) lands at screen (5 + x, 7 + y), offset by the draw position.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(driver::screenPixel(5 + x, 7 + y), picture.at(x, y)) << x << "," << y;
  }

  const PixelImageHandle pixels = loadPixelImage("x.dat");
  ASSERT_GE(pixels, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Outputs start at -1, so a readPixel that returned 0 without writing them would fail the
      // checks below.
      int r = -1, g = -1, b = -1, a = -1;
      ASSERT_EQ(readPixel(pixels, x, y, r, g, b, a), 0);
      // Packs the read channels the same way the picture stores them, so the two can be compared
      // directly.
      EXPECT_EQ(static_cast<std::uint32_t>(rgb(r, g, b)), picture.at(x, y));
      EXPECT_EQ(a, 255);  // a BMP without alpha is opaque
    }
  }
}

// Covers a missing file, text that is no picture, an empty file, a directory and an empty path.
// Both loaders must give -1 for each, and for a null path.
TEST_F(PlatformImages, MissingOrUnreadableFilesGiveMinusOne) {
  ASSERT_TRUE(test::writeFile("garbage.bmp", "this is not a picture"));
  ASSERT_TRUE(test::writeFile("empty.png", ""));
  for (const char* path : {"missing.bmp", "garbage.bmp", "empty.png", ".", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(loadImage(path), -1);
    EXPECT_EQ(loadPixelImage(path), -1);
  }
  EXPECT_EQ(loadImage(nullptr), -1);
  EXPECT_EQ(loadPixelImage(nullptr), -1);
}

// The fixture's alpha comes back unchanged from readPixel. As a drawable image the colours are
// already laid over black: blue at alpha 128 becomes 255 * 128 / 255 = 128, and white at 64
// becomes 64 per channel. None of this mixes with the grey box beneath.
TEST_F(PlatformImages, PngAlphaIsReadAndImagesLayItOverBlack) {
  // Pixels (r, g, b, a): (255,0,0,255) (0,255,0,0) (0,0,255,128) (255,255,255,64).
  const std::string path = test::fixture("rgba_4x1.png");
  const PixelImageHandle pixels = loadPixelImage(path.c_str());
  ASSERT_GE(pixels, 0);
  const int expected[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128}, {255, 255, 255, 64}};
  for (int x = 0; x < 4; ++x) {
    int r = -1, g = -1, b = -1, a = -1;
    ASSERT_EQ(readPixel(pixels, x, 0, r, g, b, a), 0);
    EXPECT_EQ(r, expected[x][0]);
    EXPECT_EQ(g, expected[x][1]);
    EXPECT_EQ(b, expected[x][2]);
    EXPECT_EQ(a, expected[x][3]);
  }

  const ImageHandle image = loadImage(path.c_str());
  ASSERT_GE(image, 0);
  // A non-black background tells a skipped pixel (it stays 9, 9, 9) apart from one drawn black.
  drawBox(0, 0, 8, 1, rgb(9, 9, 9), true);
  drawImage(0, 0, image, true);
  EXPECT_EQ(driver::screenPixel(0, 0), rgb(255, 0, 0));
  EXPECT_EQ(driver::screenPixel(1, 0), rgb(9, 9, 9));  // fully see-through: black, the key
  EXPECT_EQ(driver::screenPixel(2, 0), rgb(0, 0, 128));
  EXPECT_EQ(driver::screenPixel(3, 0), rgb(64, 64, 64));
}

TEST_F(PlatformImages, ReadPixelLeavesOutputsUntouchedOutsideOrForBadHandles) {
  ASSERT_TRUE(toolkit::writeBmp("p.bmp", smallPicture()));
  const PixelImageHandle pixels = loadPixelImage("p.bmp");
  ASSERT_GE(pixels, 0);
  // Coordinates just past each edge of the 3 x 2 image (-1, width 3, height 2), then handles that
  // were never issued. Each must fail without writing the outputs.
  const struct {
    PixelImageHandle handle;
    int x, y;
  } cases[] = {{pixels, -1, 0}, {pixels, 0, -1}, {pixels, 3, 0},  {pixels, 0, 2},
               {-1, 0, 0},      {pixels + 1, 0, 0}, {12345, 1, 1}};
  for (const auto& c : cases) {
    // Distinct seed values show which output, if any, was written.
    int r = 11, g = 22, b = 33, a = 44;
    EXPECT_EQ(readPixel(c.handle, c.x, c.y, r, g, b, a), -1);
    EXPECT_EQ(r, 11);
    EXPECT_EQ(g, 22);
    EXPECT_EQ(b, 33);
    EXPECT_EQ(a, 44);
  }
  // After this the handle loaded above is no longer valid, even though nothing else changed it.
  deleteAllPixelImages();
  int r = 11, g = 22, b = 33, a = 44;
  EXPECT_EQ(readPixel(pixels, 0, 0, r, g, b, a), -1);
  EXPECT_EQ(r, 11);
}

// One handle is freed with deleteImage and one with deleteAllImages. Every call below must then
// ignore both, along with -1 and a handle never issued. None may draw, write the size outputs,
// capture, or free anything else.
TEST_F(PlatformImages, BadHandlesDoNothing) {
  ASSERT_TRUE(toolkit::writeBmp("p.bmp", smallPicture()));
  const ImageHandle deleted = loadImage("p.bmp");
  ASSERT_GE(deleted, 0);
  deleteImage(deleted);
  const ImageHandle cleared = loadImage("p.bmp");
  ASSERT_GE(cleared, 0);
  deleteAllImages();
  // A handle deleted earlier never comes back to life as a later image.
  const ImageHandle later = loadImage("p.bmp");
  ASSERT_GE(later, 0);
  // Neither freed handle is handed out again by the next load.
  EXPECT_NE(later, deleted);
  EXPECT_NE(later, cleared);

  for (ImageHandle bad : {deleted, cleared, -1, later + 1000}) {
    SCOPED_TRACE(bad);
    drawImage(0, 0, bad, false);
    drawImageRotated(10, 10, 0, 0, 1.0, 0.5, bad, false, false);
    drawImageRotatedXY(10, 10, 0, 0, 1.0, 2.0, 0.5, bad, false, true);
    int width = 7, height = 9;
    EXPECT_FALSE(imageSize(bad, width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(captureDrawScreen(0, 0, 640, 480, bad), -1);
    deleteImage(bad);
    // None of the draws above may have touched the screen.
    EXPECT_TRUE(screenIsBlack());
  }
  int width = 0, height = 0;
  // The valid handle outlives all the deletes of bad handles.
  EXPECT_TRUE(imageSize(later, width, height));  // deleting bad handles touched nothing else
}

// makeScreenImage rejects a zero width and a negative height. A new screen image is black, so
// drawing it opaque over a grey screen gives 0 at both corners. Capturing then copies screen
// pixels into it.
TEST_F(PlatformImages, ScreenImageIsBlackAndCaptureCopiesTheScreen) {
  EXPECT_EQ(makeScreenImage(0, 480), -1);
  EXPECT_EQ(makeScreenImage(640, -1), -1);

  const ImageHandle capture = makeScreenImage(640, 480);
  ASSERT_GE(capture, 0);
  int width = 0, height = 0;
  ASSERT_TRUE(imageSize(capture, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  // A non-black fill, so the image's black pixels stand out.
  drawBox(0, 0, 640, 480, rgb(50, 60, 70), true);
  drawImage(0, 0, capture, false);
  EXPECT_EQ(driver::screenPixel(0, 0), 0u);
  EXPECT_EQ(driver::screenPixel(639, 479), 0u);

  // A picture in every corner, captured whole and drawn back after a clear.
  clearScreen();
  drawBox(0, 0, 3, 3, rgb(255, 0, 0), true);
  drawLine(100, 200, 300, 250, rgb(0, 255, 0));
  drawCircle(600, 440, 30, rgb(0, 0, 255), true);
  drawPixel(639, 0, White);
  // A full copy of the screen buffer, taken before the capture and the clear.
  const std::vector<std::uint32_t> before(driver::screenPixels(), driver::screenPixels() + ScreenWidth * ScreenHeight);
  // Returns 0 on success. The rectangle here is the whole 640 x 480 screen.
  ASSERT_EQ(captureDrawScreen(0, 0, 640, 480, capture), 0);
  clearScreen();
  drawImage(0, 0, capture, false);
  const std::vector<std::uint32_t> after(driver::screenPixels(), driver::screenPixels() + ScreenWidth * ScreenHeight);
  EXPECT_TRUE(before == after);

  // A part of the screen goes to the image's top-left corner.
  const ImageHandle part = makeScreenImage(4, 4);
  ASSERT_GE(part, 0);
  clearScreen();
  drawPixel(10, 20, rgb(1, 1, 1));
  drawPixel(12, 21, rgb(2, 2, 2));
  drawPixel(13, 21, rgb(3, 3, 3));  // outside the rectangle: x2 is left out
  // The rectangle (10, 20) to (13, 22) excludes its right and bottom edges: columns 10..12 and
  // rows 20..21 go to the image's (0, 0)..(2, 1).
  ASSERT_EQ(captureDrawScreen(10, 20, 13, 22, part), 0);
  clearScreen();
  drawImage(0, 0, part, false);
  EXPECT_EQ(driver::screenPixel(0, 0), rgb(1, 1, 1));
  // Screen (12, 21) minus the corner (10, 20) gives image (2, 1).
  EXPECT_EQ(driver::screenPixel(2, 1), rgb(2, 2, 2));
  // Column 13 was not captured, so the image's own black shows here.
  EXPECT_EQ(driver::screenPixel(3, 1), 0u);
}

// The saved PNG is loaded back by content under an unknown extension. Every pixel must match the
// screen with alpha 255, and saving into a folder that does not exist must fail.
TEST_F(PlatformImages, ScreenPngRoundTrips) {
  drawBox(10, 10, 50, 40, rgb(200, 100, 50), true);
  drawCircle(320, 240, 100, rgb(1, 2, 3), false);
  drawPixel(639, 479, White);
  ASSERT_TRUE(driver::saveScreenPng("shot.any"));
  const PixelImageHandle shot = loadPixelImage("shot.any");
  ASSERT_GE(shot, 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      ASSERT_EQ(readPixel(shot, x, y, r, g, b, a), 0);
      // ASSERT stops at the first mismatch instead of reporting every remaining pixel.
      ASSERT_EQ(rgb(r, g, b), driver::screenPixel(x, y)) << x << "," << y;
      ASSERT_EQ(a, 255);
    }
  }
  EXPECT_FALSE(driver::saveScreenPng("no-such-folder/shot.png"));
}

// A quarter turn about the picture's (0, 0) placed at (96, 96). Picture pixel (u, v) lands at (64
// + 31 - v, 96 + u), so the footprint is columns 64..95 and rows 96..127. The three neighbours
// checked at the end lie just outside it, on the left, the right and the bottom.
TEST_F(PlatformImages, TurnedGateThroughThePlatform) {
  // A loaded 32x32 picture drawn as a downward gate at cell (64, 96).
  toolkit::Picture picture(32, 32);
  for (int v = 0; v < 32; ++v)
    for (int u = 0; u < 32; ++u) picture.at(u, v) = rgb(u * 8, v * 8, 1);
  ASSERT_TRUE(toolkit::writeBmp("gate.bmp", picture));
  const ImageHandle gate = loadImage("gate.bmp");
  ASSERT_GE(gate, 0);
  // 1.570796 is just under pi / 2, a quarter turn.
  drawImageRotated(64 + 32, 96, 0, 0, 1.0, 1.570796, gate, true, false);
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) ASSERT_EQ(driver::screenPixel(64 + 31 - v, 96 + u), picture.at(u, v));
  }
  EXPECT_EQ(driver::screenPixel(63, 96), 0u);
  EXPECT_EQ(driver::screenPixel(96, 96), 0u);
  EXPECT_EQ(driver::screenPixel(64, 128), 0u);
}

// colourFromRgb clamps each channel to 0..255. Brightness (128, 255, 0) turns white into (128,
// 255, 0), and a full-strength add twice gives 128 + 128 = 256, clamped to 255. Alpha strength -5
// acts as 0, so the white box leaves the pixel unchanged. clearScreen ignores the draw state, and
// reads off the screen give 0.
TEST_F(PlatformImages, DrawStateAppliesToTheScreenButNotToClearing) {
  EXPECT_EQ(colourFromRgb(300, -5, 128), rgb(255, 0, 128));
  EXPECT_EQ(colourFromRgb(1, 2, 3), rgb(1, 2, 3));
  setDrawBrightness(128, 255, 0);
  setBlendMode(BlendMode::Add, 300);
  drawPixel(1, 1, White);
  drawPixel(1, 1, White);
  EXPECT_EQ(driver::screenPixel(1, 1), rgb(255, 255, 0));
  setBlendMode(BlendMode::Alpha, -5);
  drawBox(0, 0, 640, 480, White, true);
  EXPECT_EQ(driver::screenPixel(1, 1), rgb(255, 255, 0));
  clearScreen();
  EXPECT_TRUE(screenIsBlack());
  EXPECT_EQ(driver::screenPixel(-1, 0), 0u);
  EXPECT_EQ(driver::screenPixel(640, 0), 0u);
}

}  // namespace
