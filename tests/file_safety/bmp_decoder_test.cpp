// Our own BMP decoder: every picture the game ships reads to the pixels the
// general picture library gave the desktop, and the kinds an editor may write read by the
// rules of the format (the colour of each kind worked out by hand).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_safety/reference_pixels.h"
#include "platform/picture_decoders.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using platform::picture::Decoded;

class BmpDecoder : public test::HeadlessTest {};

TEST_F(BmpDecoder, EveryShippedPictureReadsAsTheDesktopReadItBefore) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::generatedDataDir())) {
    if (entry.path().extension() != ".bmp") continue;
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = test::referencePixels(path, width, height);
    ASSERT_FALSE(expected.empty());
    const platform::PixelImageHandle image = platform::loadPixelImage(path.c_str());
    ASSERT_GE(image, 0);
    int w = 0, h = 0;
    const std::uint32_t* got = platform::pixelImagePixels(image, w, h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    EXPECT_EQ(std::vector<std::uint32_t>(got, got + static_cast<std::size_t>(w) * h), expected);
    ++checked;
  }
  EXPECT_GE(checked, 12);  // the pictures, the icon and the map
}

std::string le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 4 ? (value >> (8 * i)) & 0xFF : 0);
  return out;
}

// A BMP file: the 40-byte header (or headerBytes with zeros after the first
// 40), then extra (masks), the palette and the pixel bytes. The header
// counts the palette's entries.
std::string bmp(int width, int height, int bits, int compression, const std::string& palette,
                const std::string& pixels, const std::string& extra = "", int headerBytes = 40) {
  std::string header = le(headerBytes, 4) + le(static_cast<std::uint32_t>(width), 4) +
                       le(static_cast<std::uint32_t>(height), 4) + le(1, 2) + le(bits, 2) + le(compression, 4) +
                       le(0, 12) + le(static_cast<std::uint32_t>(palette.size() / 4), 4) + le(0, 4);
  header += extra;
  if (static_cast<int>(header.size()) < headerBytes) header.resize(headerBytes, '\0');
  const std::size_t pixelsAt = 14 + header.size() + palette.size();
  return "BM" + le(static_cast<std::uint32_t>(pixelsAt + pixels.size()), 4) + le(0, 4) +
         le(static_cast<std::uint32_t>(pixelsAt), 4) + header + palette + pixels;
}

// Palette entries blue, green, red, unused.
std::string entries(std::initializer_list<std::uint32_t> rgbs) {
  std::string out;
  for (std::uint32_t rgb : rgbs) out += le(rgb, 3) + std::string(1, '\x7F');  // the unused byte is no alpha
  return out;
}

const std::string Grey4 = entries({0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF});

TEST_F(BmpDecoder, EachKindReadsByTheRulesOfTheFormat) {
  struct Case {
    const char* name;
    std::string file;
    int width, height;
    std::vector<std::uint32_t> argb;  // top row first
  };
  const std::string palette8 = entries({0x000000, 0x102030, 0x405060});
  const Case cases[] = {
      // Two bits a pixel, top row first: 00 01 10 11 then 11 10 01 00.
      {"2-bit top-down", bmp(4, -2, 2, 0, Grey4, std::string("\x1B\0\0\0\xE4\0\0\0", 8)), 4, 2,
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000}},
      // Bottom row first; a 1-bit row is padded to four bytes.
      {"1-bit bottom-up", bmp(3, 2, 1, 0, entries({0x0000FF, 0xFFFF00}), std::string("\xA0\0\0\0\x40\0\0\0", 8)), 3, 2,
       {0xFF0000FF, 0xFFFFFF00, 0xFF0000FF, 0xFFFFFF00, 0xFF0000FF, 0xFFFFFF00}},
      // 5-5-5 by default: 1 becomes 1 * 255 / 31 = 8, 20 becomes 164.
      {"16-bit plain", bmp(2, 1, 16, 0, "", le(0x7FFF, 2) + le((1 << 10) | (20 << 5) | 31, 2)), 2, 1,
       {0xFFFFFFFF, 0xFF08A4FF}},
      // 5-6-5 masks: green 24 is 4 * 24 + 1 = 97, 63 is 254; red 31 is 255.
      {"16-bit 5-6-5", bmp(2, 1, 16, 3, "", le(24 << 5, 2) + le(0xFFFF, 2), le(0xF800, 4) + le(0x07E0, 4) + le(0x1F, 4)),
       2, 1, {0xFF006100, 0xFFFFFEFF}},
      // With masks and alpha (the 56-byte header holds all four): alpha as it stands, 0 too.
      {"16-bit 1-5-5-5 alpha", bmp(2, 1, 16, 3, "", le(0x7C00, 2) + le(0x801F, 2),
                                   le(0x7C00, 4) + le(0x03E0, 4) + le(0x1F, 4) + le(0x8000, 4), 56),
       2, 1, {0x00FF0000, 0xFF0000FF}},
      // Plain 32 bits: alpha 0 everywhere means none; any alpha is kept.
      {"32-bit no alpha", bmp(2, 1, 32, 0, "", le(0x00112233, 4) + le(0x00445566, 4)), 2, 1, {0xFF112233, 0xFF445566}},
      {"32-bit some alpha", bmp(2, 1, 32, 0, "", le(0x00112233, 4) + le(0x80445566, 4)), 2, 1, {0x00112233, 0x80445566}},
      {"32-bit masks keep alpha 0", bmp(1, 1, 32, 3, "", le(0x00112233, 4),
                                        le(0xFF0000, 4) + le(0xFF00, 4) + le(0xFF, 4) + le(0xFF000000, 4), 108),
       1, 1, {0x00112233}},
      // Run-length codes: a run of 5 in a row of 3 goes over the row's
      // padding (rows are 4 wide in memory) into the row below it; an index
      // past the palette is transparent black.
      {"RLE8 spill and stray index", bmp(3, 2, 8, 1, palette8, std::string("\0\0\x05\x01\0\x01", 6)), 3, 2,
       {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF000000, 0xFF000000}},
      {"RLE8 index past palette", bmp(2, 1, 8, 1, palette8, std::string("\x01\x09\x01\x02\0\x01", 6)), 2, 1,
       {0x00000000, 0xFF405060}},
      // Four-bit runs alternate their two nibbles; absolute runs are padded to two bytes.
      {"RLE4", bmp(5, 1, 4, 2, Grey4, std::string("\x03\x12\0\x03\x30\x10\0\x01", 8)), 5, 1,
       {0xFF555555, 0xFFAAAAAA, 0xFF555555, 0xFFFFFFFF, 0xFF000000}},
      // The OS/2 header: 16-bit sizes, three-byte palette entries.
      {"OS/2 1-bit", "BM" + le(0, 4) + le(0, 4) + le(14 + 12 + 6, 4) + le(12, 4) + le(2, 2) + le(1, 2) + le(1, 2) +
                         le(1, 2) + le(0x0000FF, 3) + le(0x00FF00, 3) + std::string("\x40\0\0\0", 4),
       2, 1, {0xFF0000FF, 0xFF00FF00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::picture::Pixels out;
    ASSERT_EQ(platform::picture::decodeBmp(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), out),
              Decoded::Ok);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    EXPECT_EQ(out.argb, c.argb);
  }
}

TEST_F(BmpDecoder, KindsItDoesNotReadAndDamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::string file;
    Decoded result;
  };
  const std::string palette2 = entries({0, 0xFFFFFF});
  const Case cases[] = {
      {"JPEG inside", bmp(1, 1, 24, 4, "", std::string(4, '\0')), Decoded::Unsupported},
      {"alpha masks after the 40-byte header", bmp(1, 1, 16, 6, "", std::string(4, '\0'), std::string(16, '\0')),
       Decoded::Unsupported},
      {"top-down RLE", bmp(1, -1, 8, 1, palette2, std::string("\0\x01", 2)), Decoded::Unsupported},
      {"4-4-4 masks without alpha", bmp(1, 1, 16, 3, "", std::string(4, '\0'), le(0xF00, 4) + le(0xF0, 4) + le(0xF, 4)),
       Decoded::Unsupported},
      {"7 bits a pixel", bmp(1, 1, 7, 0, "", std::string(4, '\0')), Decoded::Unsupported},
      {"index past the palette", bmp(1, 1, 8, 0, palette2, std::string("\x02\0\0\0", 4)), Decoded::Damaged},
      {"rows cut short", bmp(2, 2, 24, 0, "", std::string(12, '\0')), Decoded::Damaged},
      {"RLE without its end", bmp(2, 1, 8, 1, palette2, std::string("\x02\x01", 2)), Decoded::Damaged},
      {"palette past the end", bmp(1, 1, 8, 0, "", std::string(4, '\0')), Decoded::Damaged},
      {"header cut short", std::string("BM") + le(0, 8) + le(54, 4) + le(40, 4) + le(1, 4), Decoded::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::picture::Pixels out;
    EXPECT_EQ(platform::picture::decodeBmp(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), out),
              c.result);
    EXPECT_TRUE(out.argb.empty());
  }
}

}  // namespace
