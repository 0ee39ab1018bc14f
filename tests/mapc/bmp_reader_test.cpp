// Reading BMP files: the depths and layouts paint programs write, and files
// that are cut short or lie about themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapc/bmp_reader.h"

namespace {

using toolkit::rgb;

// Writes the low 16 bits of v little-endian, as BMP header fields are stored; b must already hold
// at least at + 2 bytes.
void put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 255);
  b[at + 1] = static_cast<char>((v >> 8) & 255);
}

// Two little-endian halves: 0x00010203 becomes the bytes 03 02 01 00.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// Offsets of the header fields a test changes.
constexpr std::size_t DataOffsetAt = 10, HeaderSizeAt = 14, WidthAt = 18, HeightAt = 22, PlanesAt = 26, BitsAt = 28,
                      CompressionAt = 30, PaletteCountAt = 46;

// A BMP with a 40-byte header; extra (palette entries or masks) follows the
// header, then the pixel bytes as they lie in the file, rows padded by the caller.
std::string makeBmp(int width, int height, int bits, std::uint32_t compression, const std::string& extra,
                    const std::string& pixels) {
  // The 14-byte file header plus the 40-byte info header make 54 bytes. Every field not set below
  // stays zero, including the palette count and the image size.
  std::string b(54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  // Offset 2 holds the whole file's size; the pixels start right after extra.
  put32(b, 2, static_cast<std::uint32_t>(54 + extra.size() + pixels.size()));
  put32(b, DataOffsetAt, static_cast<std::uint32_t>(54 + extra.size()));
  put32(b, HeaderSizeAt, 40);
  put32(b, WidthAt, static_cast<std::uint32_t>(width));
  // Height goes in as given, so a negative height is stored in two's complement and marks a
  // top-down file.
  put32(b, HeightAt, static_cast<std::uint32_t>(height));
  put16(b, PlanesAt, 1);
  put16(b, BitsAt, static_cast<std::uint32_t>(bits));
  put32(b, CompressionAt, compression);
  return b + extra + pixels;
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Palette entries lie blue, green, red, then a zero byte.
std::string paletteEntry(int r, int g, int b) { return bytes({b, g, r, 0}); }

TEST(BmpReader, ReadsBackWhatTheBmpWriterWrote) {
  toolkit::Picture picture(5, 3);  // 15 bytes a row: padding follows each
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) picture.at(x, y) = rgb(x * 50, y * 100, 255 - x * 7);
  }
  toolkit::Picture read;
  std::string error;
  // The file comes from toolkit::encodeBmp, so this checks the reader against the writer's own
  // layout, row padding included.
  ASSERT_TRUE(mapc::decodeBmp(toolkit::encodeBmp(picture), read, error)) << error;
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.pixels, picture.pixels);
}

struct LayoutCase {
  const char* name;
  std::string file;
  int width, height;
  std::vector<std::uint32_t> pixels;  // top row first
};

TEST(BmpReader, ReadsPaletteAndMaskedLayoutsExactly) {
  const std::string palette3 = paletteEntry(255, 0, 0) + paletteEntry(0, 255, 0) + paletteEntry(1, 2, 3);
  const std::string paletteOf3 = [&] {
    // Each 3-pixel row is padded to 4 bytes and rows run bottom-up. Indices 2,1,0 form the bottom
    // row and 0,9,1 the top row, matching the expected pixels listed top row first.
    std::string f = makeBmp(3, 2, 8, 0, palette3, bytes({2, 1, 0, 0, 0, 9, 1, 0}));
    // A count of 3 limits the palette to the three entries given, so index 9 lies beyond it.
    put32(f, PaletteCountAt, 3);
    return f;
  }();
  // In the 4-bit case, 13 empty entries fill the palette to 16, and 0x12 yields indices 1 then 2,
  // high nibble first. In the 1-bit case, 0xA0 sets pixels 0 and 2, and 0x80 sets the ninth. The
  // masks 0xFF, 0xFF00 and 0xFF0000 take red, green and blue from bytes 0, 1 and 2.
  const LayoutCase cases[] = {
      // Bottom-up rows; index 9 lies past the palette and reads as black.
      {"8-bit palette", paletteOf3, 3, 2, {rgb(255, 0, 0), 0, rgb(0, 255, 0), rgb(1, 2, 3), rgb(0, 255, 0), rgb(255, 0, 0)}},
      {"4-bit palette", makeBmp(3, 1, 4, 0, palette3 + std::string(13 * 4, '\0'), bytes({0x12, 0x00, 0, 0})), 3, 1,
       {rgb(0, 255, 0), rgb(1, 2, 3), rgb(255, 0, 0)}},
      {"1-bit palette", makeBmp(9, 1, 1, 0, paletteEntry(0, 0, 0) + paletteEntry(255, 255, 255), bytes({0xA0, 0x80, 0, 0})),
       9, 1, {rgb(255, 255, 255), 0, rgb(255, 255, 255), 0, 0, 0, 0, 0, rgb(255, 255, 255)}},
      // Top-down (negative height), blue-green-red-alpha; alpha plays no part.
      {"32-bit top-down", makeBmp(2, -2, 32, 0, "", bytes({1, 2, 3, 0, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12, 1})), 2, 2,
       {rgb(3, 2, 1), rgb(6, 5, 4), rgb(9, 8, 7), rgb(12, 11, 10)}},
      // Channel masks in red-green-blue-alpha byte order.
      {"32-bit masks", makeBmp(2, 1, 32, 3, bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}),
                               bytes({191, 159, 127, 0, 0, 64, 128, 255})),
       2, 1, {rgb(191, 159, 127), rgb(0, 64, 128)}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit::Picture read;
    std::string error;
    ASSERT_TRUE(mapc::decodeBmp(c.file, read, error)) << error;
    EXPECT_EQ(read.width, c.width);
    EXPECT_EQ(read.height, c.height);
    EXPECT_EQ(read.pixels, c.pixels);
  }
}

struct BadCase {
  const char* name;
  std::string file;
  const char* fragment;
};

TEST(BmpReader, RefusesFilesItCannotReadWithoutTouchingThePicture) {
  // A valid 2 by 2, 24-bit file: 6 bytes a row padded to 8, 16 pixel bytes in all, 70 bytes with
  // the headers.
  const std::string good = makeBmp(2, 2, 24, 0, "", std::string(16, '\x7f'));
  // Copies good with one field overwritten, 32 bits wide by default or 16 when wide is false.
  auto changed = [&](std::size_t at, std::uint32_t value, bool wide = true) {
    std::string f = good;
    wide ? put32(f, at, value) : put16(f, at, value);
    return f;
  };
  // 0xFFFFFFF0 as the data offset lies far past the 70-byte file, 0xFFFFFFFE as a width is -2, and
  // the 8-byte palette holds just two entries.
  const BadCase cases[] = {
      {"empty", "", "not a BMP"},
      {"another format", "\x89PNG\r\n\x1a\n" + std::string(60, '\0'), "not a BMP"},
      {"header cut short", good.substr(0, 30), "header cut short"},
      {"unknown header", changed(HeaderSizeAt, 20), "unknown BMP header"},
      {"pixels cut short", good.substr(0, good.size() - 1), "pixels cut short"},
      {"pixels past the end", changed(DataOffsetAt, 0xFFFFFFF0u), "pixels cut short"},
      {"no width", changed(WidthAt, 0), "size out of range"},
      {"negative width", changed(WidthAt, 0xFFFFFFFEu), "size out of range"},
      {"huge height", changed(HeightAt, 100000), "size out of range"},
      {"two planes", changed(PlanesAt, 2, false), "more than one plane"},
      {"16 bits", changed(BitsAt, 16, false), "bit depth"},
      {"run-length compressed", changed(CompressionAt, 1), "compressed"},
      {"24-bit with masks", changed(CompressionAt, 3), "only 32-bit"},
      {"palette cut short", makeBmp(2, 2, 8, 0, std::string(8, '\0'), ""), "palette cut short"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a 1 by 1 picture of rgb(9, 9, 9) lets the checks below catch any write made by
    // a failed decode.
    toolkit::Picture picture(1, 1, rgb(9, 9, 9));
    std::string error;
    EXPECT_FALSE(mapc::decodeBmp(c.file, picture, error));
    // Only a fragment of the error must appear, so the full message may carry more detail.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.at(0, 0), rgb(9, 9, 9));
  }
}

}  // namespace
