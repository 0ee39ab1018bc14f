/*
 * Decodes a BMP byte string into a toolkit::Picture of 0x00RRGGBB pixels. It reads either the
 * 12-byte core header or an info header of 40 bytes or more, checks the size and format, and loads
 * the palette for depths up to 8. It then converts each row, flipping bottom-up files so that
 * picture row 0 is the top. The bounds checks before the pixel loop cover every byte the loop
 * reads. Any failure sets error and leaves picture as it was.
 */
#include "mapc/bmp_reader.h"

#include <cstdint>

namespace mapc {

namespace {

constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionBitfields = 3;
constexpr std::uint32_t CompressionAlphaBitfields = 6;
constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t CoreHeaderBytes = 12;  // the oldest header: 16-bit sizes, 3-byte palette entries
constexpr std::size_t InfoHeaderBytes = 40;

// Little-endian reads; callers must already have checked that the bytes are in range.
std::uint32_t get16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t get32(std::string_view b, std::size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

// One colour channel described by a bit mask, scaled to 0-255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t maximum = 0;

  // Finds the mask's lowest set bit. For mask 0x0000FF00, shift is 8 and maximum 255. A zero mask
  // leaves maximum at 0, which read turns into 0.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    maximum = mask >> shift;
  }
  std::uint32_t read(std::uint32_t pixel) const {
    if (maximum == 0) return 0;
    std::uint64_t value = (pixel & mask) >> shift;
    // Scales with rounding: for a 5-bit mask (maximum 31), a value of 16 gives (16 * 255 + 15) /
    // 31 = 132.
    return static_cast<std::uint32_t>((value * 255 + maximum / 2) / maximum);
  }
};

}  // namespace

bool decodeBmp(std::string_view bytes, toolkit::Picture& picture, std::string& error) {
  auto fail = [&](const char* reason) {
    error = reason;
    return false;
  };
  // The file header and the smallest header must both be present before any field is read.
  if (bytes.size() < FileHeaderBytes + CoreHeaderBytes || bytes.substr(0, 2) != "BM") return fail("not a BMP picture");
  const std::uint32_t dataOffset = get32(bytes, 10);
  const std::uint32_t headerBytes = get32(bytes, FileHeaderBytes);
  // Accepts only the core header or an info header of 40 bytes or more; a longer header is read
  // from its first 40 bytes.
  if (headerBytes != CoreHeaderBytes && headerBytes < InfoHeaderBytes) return fail("unknown BMP header");
  if (FileHeaderBytes + headerBytes > bytes.size()) return fail("BMP header cut short");
  const std::size_t h = FileHeaderBytes;

  std::int64_t width, height;
  std::uint32_t planes, bitsPerPixel, compression = CompressionNone, paletteCount = 0;
  std::size_t paletteEntryBytes = 4;
  if (headerBytes == CoreHeaderBytes) {
    width = get16(bytes, h + 4);
    // The core height is read as signed 16-bit, so a negative value still marks a top-down
    // picture.
    height = static_cast<std::int16_t>(get16(bytes, h + 6));
    planes = get16(bytes, h + 8);
    bitsPerPixel = get16(bytes, h + 10);
    paletteEntryBytes = 3;
  } else {
    width = static_cast<std::int32_t>(get32(bytes, h + 4));
    height = static_cast<std::int32_t>(get32(bytes, h + 8));
    planes = get16(bytes, h + 12);
    bitsPerPixel = get16(bytes, h + 14);
    compression = get32(bytes, h + 16);
    paletteCount = get32(bytes, h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (planes != 1) return fail("BMP with more than one plane");
  if (width <= 0 || height <= 0 || width > MaxBmpSide || height > MaxBmpSide) return fail("BMP size out of range");

  // Channel masks: the 32-bit default, or those the header or the bytes after it give.
  std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  if (compression == CompressionBitfields || compression == CompressionAlphaBitfields) {
    if (bitsPerPixel != 32) return fail("only 32-bit BMPs with channel masks are read");
    // The masks are read from the 12 bytes at offset 40 of the header, whatever size the header
    // states.
    if (FileHeaderBytes + InfoHeaderBytes + 12 > bytes.size()) return fail("BMP header cut short");
    for (int k = 0; k < 3; ++k) masks[k] = get32(bytes, h + InfoHeaderBytes + 4 * static_cast<std::size_t>(k));
  } else if (compression != CompressionNone) {
    return fail("compressed BMPs are not read");
  }
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
    return fail("BMP bit depth not read (1, 4, 8, 24 and 32 are)");
  }

  // The palette follows the header (and, in an info header, any masks).
  std::uint32_t palette[256] = {};
  if (bitsPerPixel <= 8) {
    const std::uint32_t most = 1u << bitsPerPixel;
    // A count of 0, or one larger than the depth can index, means 2^bits entries; for example, an
    // 8-bit file with count 0 reads 256.
    const std::uint32_t count = paletteCount == 0 || paletteCount > most ? most : paletteCount;
    const std::size_t start = FileHeaderBytes + headerBytes;
    if (start + count * paletteEntryBytes > bytes.size()) return fail("BMP palette cut short");
    for (std::uint32_t k = 0; k < count; ++k) {
      std::size_t at = start + k * paletteEntryBytes;
      palette[k] = toolkit::rgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                                static_cast<unsigned char>(bytes[at]));
    }
  }

  // Rows are padded to 4 bytes: 3 pixels at 24 bits make 72 bits, and (72 + 31) / 32 * 4 = 12
  // bytes.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // dataOffset is checked first so that the subtraction cannot wrap.
  if (dataOffset > bytes.size() || rowBytes * static_cast<std::uint64_t>(height) > bytes.size() - dataOffset) {
    return fail("BMP pixels cut short");
  }

  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  toolkit::Picture out(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < out.height; ++y) {
    // Bottom-up files store the bottom picture row first.
    const int fileRow = topDown ? y : out.height - 1 - y;
    const std::string_view row = bytes.substr(dataOffset + rowBytes * static_cast<std::uint64_t>(fileRow), rowBytes);
    for (int x = 0; x < out.width; ++x) {
      std::uint32_t colour;
      if (bitsPerPixel <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
        const std::uint32_t byte = static_cast<unsigned char>(row[bit / 8]);
        // Sub-byte pixels are packed from the high bit down: at 4 bits, x = 3 starts at bit 12, so
        // it reads byte 1 shifted by 8 - 4 - 4 = 0 and masked with 0xF.
        const std::uint32_t index = (byte >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
        colour = palette[index];  // indices past the palette read as black
      } else if (bitsPerPixel == 24) {
        const std::size_t at = static_cast<std::size_t>(x) * 3;
        // Stored blue, green, red, so a little-endian read gives 0x00RRGGBB directly.
        colour = get16(row, at) | static_cast<std::uint32_t>(static_cast<unsigned char>(row[at + 2])) << 16;
      } else {
        const std::uint32_t pixel = get32(row, static_cast<std::size_t>(x) * 4);
        colour = toolkit::rgb(static_cast<int>(red.read(pixel)), static_cast<int>(green.read(pixel)),
                              static_cast<int>(blue.read(pixel)));
      }
      out.at(x, y) = colour;
    }
  }
  picture = std::move(out);
  return true;
}

}  // namespace mapc
