#include "common/bmp.h"

#include <fstream>

namespace toolkit {

namespace {

void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 255));
  out.push_back(static_cast<char>((value >> 8) & 255));
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::string encodeBmp(const Picture& picture) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
  const std::uint32_t headerBytes = 14 + 40;
  std::string out;
  out.reserve(headerBytes + imageBytes);
  out += "BM";
  put32(out, headerBytes + imageBytes);
  put32(out, 0);
  put32(out, headerBytes);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(picture.width));
  put32(out, static_cast<std::uint32_t>(picture.height));
  put16(out, 1);   // planes
  put16(out, 24);  // bits per pixel
  put32(out, 0);   // no compression
  put32(out, imageBytes);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t p = picture.at(x, y);
      out.push_back(static_cast<char>(p & 255));
      out.push_back(static_cast<char>((p >> 8) & 255));
      out.push_back(static_cast<char>((p >> 16) & 255));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back('\0');
  }
  return out;
}

bool writeBmp(const std::string& path, const Picture& picture) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  std::string bytes = encodeBmp(picture);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace toolkit
