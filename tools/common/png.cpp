/*
 * Encodes a picture as a PNG file. Each row gets a filter byte of 0 followed by R, G, B, A per
 * pixel, and zlib compresses the rows at its highest level. The result is wrapped in IHDR, IDAT
 * and IEND chunks behind the PNG signature. Each chunk carries a big-endian length and a CRC-32,
 * as the format requires. A compression failure returns an empty string.
 */
#include "common/png.h"

#include <zlib.h>

namespace toolkit {

namespace {

void putBe32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the four type bytes and the data but not the length, so type and data are joined
// before crc32 runs over them.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  putBe32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string encodePng(const Picture& picture, const std::vector<std::uint8_t>& alpha) {
  std::string raw;  // each row: filter type 0, then R G B A per pixel
  raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 4 * static_cast<std::size_t>(picture.width)));
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t p = picture.at(x, y);
      std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      raw += static_cast<char>(p & 0xFF);
      // A pixel past the end of alpha is opaque, so an empty alpha gives an all-opaque picture.
      raw += static_cast<char>(i < alpha.size() ? alpha[i] : 0xFF);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return "";
  packed.resize(packedSize);

  std::string header;
  putBe32(header, static_cast<std::uint32_t>(picture.width));
  putBe32(header, static_cast<std::uint32_t>(picture.height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter choice, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace toolkit
