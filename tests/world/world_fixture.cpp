/*
 * Helpers behind the world tests: a minimal PNG writer for RGBA pictures, the WorldTest fixture's
 * setup and map writing, and the hand-built expected screen that is compared pixel by pixel with
 * the driver's screen. encodePng wraps raw scanlines in a zlib stream of stored blocks and frames
 * it as IHDR, IDAT and IEND chunks, each closed by a CRC. WorldTest makes data/ before each test
 * and resets the tint at both ends, and decode feeds the fixture's grid and roomMap to
 * WorldGrid::decode.
 */
#include "world_fixture.h"

#include <filesystem>

#include "platform/driver.h"

namespace worldtest {

namespace {

// The CRC-32 used by PNG chunks, computed a bit at a time. 0u - (crc & 1u) is all ones when the
// low bit is set and 0 otherwise, so the polynomial is XORed in only then.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG lengths and the zlib checksum require.
void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts only the data, while the CRC covers the four type bytes plus the data.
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
      // Alpha is the top byte of 0xAARRGGBB but goes last in the file.
      raw += static_cast<char>(p >> 24);
    }
  }
  // A zlib stream of stored (uncompressed) blocks.
  std::string z = "\x78\x01";
  std::size_t at = 0;
  // Stored blocks hold at most 65535 bytes, and the do-while emits a block even when raw is empty.
  // The decode test's 25 x 8 picture has 8 rows of 1 + 25 * 4 = 101 bytes, 808 in all, so it fits
  // in one final block.
  do {
    std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + length == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(length & 0xFF);
    z += static_cast<char>(length >> 8);
    // LEN and its ones' complement NLEN, both little-endian, unlike the rest of the file.
    z += static_cast<char>(~length & 0xFF);
    z += static_cast<char>((~length >> 8) & 0xFF);
    z += raw.substr(at, length);
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, appended big-endian to close the zlib stream.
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
  // decode reads from data/, so the folder must exist before any map is written.
  std::filesystem::create_directory("data");
  resetTint();
}

void WorldTest::TearDown() {
  // The tint is reset before the base teardown, the reverse of the order in SetUp.
  resetTint();
  test::HeadlessTest::TearDown();
}

void WorldTest::writeMap(const std::string& name, const toolkit::Picture& picture) {
  // A failed assertion here ends only writeMap; the calling test records the failure and carries
  // on.
  ASSERT_TRUE(toolkit::writeBmp("data/" + name, picture));
}

// Passes the fixture's roomMap, so marks build up over repeated calls until a test clears it.
void WorldTest::decode(const SaveData& progress) { grid->decode(progress, roomMap); }

std::uint32_t screenAt(int x, int y) { return platform::driver::screenPixel(x, y) & 0xFFFFFFu; }

void ExpectedScreen::pixel(int x, int y, std::uint32_t colour) {
  // Pixels off the 640 x 480 screen are dropped, so expected shapes may run past its edges.
  if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
  pixels[static_cast<std::size_t>(y) * 640 + x] = colour;
}

void ExpectedScreen::hline(int x1, int x2, int y, std::uint32_t colour) {
  for (int x = x1; x <= x2; ++x) pixel(x, y, colour);
}

void ExpectedScreen::vline(int x, int y1, int y2, std::uint32_t colour) {
  for (int y = y1; y <= y2; ++y) pixel(x, y, colour);
}

// A half-open box: for example, rim(64, 96, 96, 128) draws columns 64 and 95 and rows 96 and 127.
void ExpectedScreen::rim(int x1, int y1, int x2, int y2, std::uint32_t colour) {
  hline(x1, x2 - 1, y1, colour);
  hline(x1, x2 - 1, y2 - 1, colour);
  vline(x1, y1, y2 - 1, colour);
  vline(x2 - 1, y1, y2 - 1, colour);
}

::testing::AssertionResult screenMatches(const ExpectedScreen& expected) {
  int wrong = 0;
  ::testing::Message report;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      std::uint32_t want = expected.pixels[static_cast<std::size_t>(y) * 640 + x];
      std::uint32_t got = screenAt(x, y);
      if (got == want) continue;
      // Every differing pixel is counted, but only the first six in reading order are named.
      if (++wrong <= 6) report << " (" << x << "," << y << ") is " << std::hex << got << " not " << want << std::dec;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << report;
}

int loadMarkerImage(const std::string& name,
                    const std::vector<std::pair<std::pair<int, int>, std::uint32_t>>& marks) {
  toolkit::Picture picture(32, 32);
  for (const auto& [at, colour] : marks) picture.at(at.first, at.second) = colour;
  // The file goes to the current folder, not data/. The result is -1 when it cannot be written,
  // otherwise whatever loadImage returns.
  if (!toolkit::writeBmp(name, picture)) return -1;
  return platform::loadImage(name.c_str());
}

}  // namespace worldtest
