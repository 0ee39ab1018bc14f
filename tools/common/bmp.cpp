/*
 * Serialises a Picture as a 24-bit BMP. It writes a 14-byte file header and a 40-byte info header,
 * then the rows bottom-up as blue, green, red bytes, each row padded to a multiple of four bytes.
 */
#include "common/bmp.h"

#include "common/bytes.h"

namespace toolkit {

std::string encodeBmp(const Picture& picture) {
  // Rows are padded to four bytes. A width of 5 gives 15 bytes, rounded up to 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
  const std::uint32_t headerBytes = 14 + 40;
  std::string out;
  out.reserve(headerBytes + imageBytes);
  out += "BM";
  putLe32(out, headerBytes + imageBytes);
  putLe32(out, 0);
  putLe32(out, headerBytes);
  putLe32(out, 40);
  putLe32(out, static_cast<std::uint32_t>(picture.width));
  putLe32(out, static_cast<std::uint32_t>(picture.height));
  putLe16(out, 1);   // planes
  putLe16(out, 24);  // bits per pixel
  putLe32(out, 0);   // no compression
  putLe32(out, imageBytes);
  // 2835 pixels per metre is about 72 dpi.
  putLe32(out, 2835);  // 72 dpi
  putLe32(out, 2835);
  // Colour counts are zero, so no palette follows.
  putLe32(out, 0);
  putLe32(out, 0);
  // A positive height means bottom-up, so the picture's last row is written first.
  for (int y = picture.height - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t p = picture.at(x, y);
      // The low byte of 0x00RRGGBB is blue, which BMP stores first.
      out.push_back(static_cast<char>(p & 255));
      out.push_back(static_cast<char>((p >> 8) & 255));
      out.push_back(static_cast<char>((p >> 16) & 255));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back('\0');
  }
  return out;
}

bool writeBmp(const std::string& path, const Picture& picture) { return writeFileBytes(path, encodeBmp(picture)); }

}  // namespace toolkit
