#include "world_fixture.h"

#include <filesystem>

#include "platform/driver.h"

namespace worldtest {

namespace {

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  putBigEndian(out, crc32(typed));
}

}  // namespace

std::string encodePng(const RgbaPicture& picture) {
  std::string raw;  // each row: filter 0, then R G B A per pixel
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      raw += static_cast<char>(p & 0xFF);
      raw += static_cast<char>(p >> 24);
    }
  }
  // A zlib stream of stored (uncompressed) blocks.
  std::string z = "\x78\x01";
  std::size_t at = 0;
  do {
    std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + length == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(length & 0xFF);
    z += static_cast<char>(length >> 8);
    z += static_cast<char>(~length & 0xFF);
    z += static_cast<char>((~length >> 8) & 0xFF);
    z += raw.substr(at, length);
    at += length;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(z, (b << 16) | a);

  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(picture.width));
  putBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header += std::string("\x08\x06\x00\x00\x00", 5);

  std::string png = "\x89PNG\r\n\x1a\n";
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", z);
  putChunk(png, "IEND", "");
  return png;
}

void WorldTest::SetUp() {
  test::HeadlessTest::SetUp();
  std::filesystem::create_directory("data");
  resetTint();
}

void WorldTest::TearDown() {
  resetTint();
  test::HeadlessTest::TearDown();
}

void WorldTest::writeMap(const std::string& name, const toolkit::Picture& picture) {
  ASSERT_TRUE(toolkit::writeBmp("data/" + name, picture));
}

void WorldTest::decode(const SaveData& progress) { grid->decode(progress, roomMap); }

std::uint32_t screenAt(int x, int y) { return platform::driver::screenPixel(x, y) & 0xFFFFFFu; }

}  // namespace worldtest
