// Writes pictures as uncompressed 24-bit BMP files, the form every picture
// loader reads and that keeps exact colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// A picture in memory: width x height pixels 0x00RRGGBB, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Picture() = default;
  Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r & 255) << 16) | (static_cast<std::uint32_t>(g & 255) << 8) |
         static_cast<std::uint32_t>(b & 255);
}

// The bytes of a 24-bit bottom-up BMP file of the picture.
std::string encodeBmp(const Picture& picture);
// Writes the BMP file; false on failure.
bool writeBmp(const std::string& path, const Picture& picture);

}  // namespace toolkit
