// Pictures as map editors write them (BMP of every depth, RLE, PNG of every
// colour type, interlaced and 16-bit, JPEG baseline, progressive and grey)
// read to exactly the pixels the general picture library gives for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_safety/reference_pixels.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

class PictureFormats : public test::HeadlessTest {};

TEST_F(PictureFormats, EveryEditorFormatReadsAsTheGeneralLibraryReadsIt) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(test::fixture("pictures"))) {
    // The general library reads this one wrong (below).
    if (entry.path().filename() != "png_gray_trns.png") files.push_back(entry.path().string());
  }
  ASSERT_GE(files.size(), 20u);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = test::referencePixels(path, width, height);
    ASSERT_EQ(expected.size(), 13u * 7u);
    const platform::PixelImageHandle image = platform::loadPixelImage(path.c_str());
    ASSERT_GE(image, 0);
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int r = -1, g = -1, b = -1, a = -1;
        ASSERT_EQ(platform::readPixel(image, x, y, r, g, b, a), 0);
        const std::uint32_t got = (std::uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
        const std::uint32_t want = expected[static_cast<std::size_t>(y) * width + x];
        if (got != want && ++mismatches <= 3) ADD_FAILURE() << x << "," << y << std::hex << " got " << got << " want " << want;
      }
    }
    int w = 0, h = 0;
    EXPECT_EQ(platform::readPixel(image, width, 0, w, w, w, w), -1);
    EXPECT_EQ(platform::readPixel(image, 0, height, h, h, h, h), -1);
  }
}

// A grey PNG with a transparent grey level: the general library gave it
// colours of no grey at all; the game now reads the grey, and that level
// see-through.
TEST_F(PictureFormats, GreyWithATransparentLevelReadsAsGrey) {
  const std::string path = test::fixture("pictures/png_gray_trns.png");
  const platform::PixelImageHandle image = platform::loadPixelImage(path.c_str());
  ASSERT_GE(image, 0);
  const int transparentLevel = 43;  // the grey of pixel (2, 1)
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) {
      const int grey = (x * 20 + y * 3) % 256;  // as the fixture was made
      int r = -1, g = -1, b = -1, a = -1;
      ASSERT_EQ(platform::readPixel(image, x, y, r, g, b, a), 0);
      EXPECT_EQ(r, grey) << x << "," << y;
      EXPECT_EQ(g, grey);
      EXPECT_EQ(b, grey);
      EXPECT_EQ(a, grey == transparentLevel ? 0 : 255);
    }
  }
}

}  // namespace
