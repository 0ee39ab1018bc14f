/*
 * Turns UTF-8 text into a one-bit ink mask by placing each stored glyph mask one advance after the
 * last, and turns the whole atlas into little-endian bytes and back. The encoder writes, in order:
 * the magic, the count of line heights, each (size, height) pair, the count of glyphs, and for
 * each glyph its size, code point, advance, width, height and packed ink. The decoder reads the
 * same order through Reader and empties the atlas on any mismatch. render needs a line height for
 * the size, and it cuts glyph rows below that height.
 */
#include "platform/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Every encoded atlas starts with these four bytes, and decoding refuses bytes that do not.
constexpr char Magic[4] = {'Z', 'G', 'A', '1'};
constexpr int MaxSide = 1024;  // pixels: far above the largest glyph of any size the game uses

// Low byte first, and only the low 16 bits are kept: 0x1234 is written as 0x34, 0x12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half then high half, so 0x00012345 becomes 45 23 01 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}

// A take that runs short sets ok to false and returns 0 without moving the cursor; ok never turns
// true again, so one check after several takes catches any short read.
struct Reader {
  const std::uint8_t* at;
  const std::uint8_t* end;
  bool ok = true;

  std::uint32_t take(int bytes) {
    if (end - at < bytes) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    at += bytes;
    return v;
  }
};

}  // namespace

// A lead byte announces zero to three continuation bytes, and only their 10xxxxxx form is checked;
// on false, out keeps the code points decoded before the bad byte. For example, C3 A9 gives (0x03
// << 6) | 0x29 = 0xE9.
bool decodeUtf8(const char* utf8, std::vector<char32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    const unsigned char lead = *p;
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminating zero fails this test, so a sequence cut off by the end of the string
      // returns false instead of reading past it.
      if ((*p & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*p & 0x3F);
    }
    out.push_back(cp);
  }
  return true;
}

bool GlyphAtlas::render(const char* utf8, int pixelSize, canvas::TextMask& out) const {
  out = canvas::TextMask{};
  std::vector<char32_t> text;
  if (utf8 == nullptr || utf8[0] == '\0' || !decodeUtf8(utf8, text)) return false;
  const auto line = lineHeights.find(pixelSize);
  if (line == lineHeights.end()) return false;

  // First the width: each glyph one advance after the last, the mask as wide
  // as the furthest ink reaches.
  std::vector<std::pair<int, const Glyph*>> placed;
  int pen = 0;
  int width = 0;
  for (char32_t cp : text) {
    const auto found = glyphs.find({pixelSize, cp});
    // A missing character is skipped without moving the pen.
    if (found == glyphs.end()) continue;
    const Glyph& glyph = found->second;
    placed.emplace_back(pen, &glyph);
    // The width follows ink, not the pen. Two glyphs with advance 8 and mask width 9 sit at 0 and
    // 8, so the width is max(9, 17) = 17.
    width = std::max(width, pen + glyph.mask.width);
    pen += glyph.advance;
  }
  // Text whose characters are all missing ends here, with out still empty.
  if (width <= 0) return false;
  out.width = width;
  out.height = line->second;
  out.ink.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(out.height), 0);
  for (const auto& [x0, glyph] : placed) {
    const canvas::TextMask& mask = glyph->mask;
    for (int y = 0; y < mask.height && y < out.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        // Overlapping glyphs OR together, and any nonzero ink becomes 1.
        if (mask.ink[static_cast<std::size_t>(y) * mask.width + x] != 0)
          out.ink[static_cast<std::size_t>(y) * width + x0 + x] = 1;
      }
    }
  }
  return true;
}

std::vector<std::uint8_t> encodeGlyphAtlas(const GlyphAtlas& atlas) {
  std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
  put32(out, static_cast<std::uint32_t>(atlas.lineHeights.size()));
  for (const auto& [size, height] : atlas.lineHeights) {
    put16(out, static_cast<std::uint32_t>(size));
    put16(out, static_cast<std::uint32_t>(height));
  }
  put32(out, static_cast<std::uint32_t>(atlas.glyphs.size()));
  // Map order is sorted by (size, code point), so equal atlases encode to equal bytes.
  for (const auto& [key, glyph] : atlas.glyphs) {
    put16(out, static_cast<std::uint32_t>(key.first));
    put32(out, key.second);
    put16(out, static_cast<std::uint32_t>(glyph.advance));
    put16(out, static_cast<std::uint32_t>(glyph.mask.width));
    put16(out, static_cast<std::uint32_t>(glyph.mask.height));
    // The ink eight pixels a byte, row after row.
    std::uint8_t byte = 0;
    int filled = 0;
    for (std::uint8_t ink : glyph.mask.ink) {
      // Pixel n of a byte goes to bit n, least significant first: ink 1, 0, 1 gives 0b101.
      byte = static_cast<std::uint8_t>(byte | ((ink != 0 ? 1 : 0) << filled));
      if (++filled == 8) {
        out.push_back(byte);
        byte = 0;
        filled = 0;
      }
    }
    // Each glyph's ink is padded to whole bytes, so a 3x3 mask of 9 pixels takes 2 bytes.
    if (filled > 0) out.push_back(byte);
  }
  return out;
}

bool decodeGlyphAtlas(const std::uint8_t* bytes, std::size_t size, GlyphAtlas& atlas) {
  atlas = GlyphAtlas{};
  if (bytes == nullptr || size < sizeof Magic || std::memcmp(bytes, Magic, sizeof Magic) != 0) return false;
  Reader in{bytes + sizeof Magic, bytes + size};
  const std::uint32_t sizes = in.take(4);
  for (std::uint32_t i = 0; i < sizes && in.ok; ++i) {
    const int pixelSize = static_cast<int>(in.take(2));
    atlas.lineHeights[pixelSize] = static_cast<int>(in.take(2));
  }
  const std::uint32_t count = in.take(4);
  for (std::uint32_t i = 0; i < count && in.ok; ++i) {
    const int pixelSize = static_cast<int>(in.take(2));
    const char32_t cp = in.take(4);
    Glyph glyph;
    glyph.advance = static_cast<int>(in.take(2));
    glyph.mask.width = static_cast<int>(in.take(2));
    glyph.mask.height = static_cast<int>(in.take(2));
    const std::size_t pixels = static_cast<std::size_t>(glyph.mask.width) * static_cast<std::size_t>(glyph.mask.height);
    // These checks come before resize, so a bad header cannot ask for more than 1024 x 1024 pixels
    // or more bytes than remain, which is (pixels + 7) / 8.
    if (!in.ok || glyph.mask.width > MaxSide || glyph.mask.height > MaxSide ||
        static_cast<std::size_t>(in.end - in.at) < (pixels + 7) / 8) {
      atlas = GlyphAtlas{};
      return false;
    }
    glyph.mask.ink.resize(pixels);
    for (std::size_t p = 0; p < pixels; ++p) glyph.mask.ink[p] = (in.at[p / 8] >> (p % 8)) & 1;
    in.at += (pixels + 7) / 8;
    // A repeated (size, code point) keeps the later glyph.
    atlas.glyphs[{pixelSize, cp}] = std::move(glyph);
  }
  // Trailing bytes after the last glyph make the atlas invalid as well.
  if (!in.ok || in.at != in.end) {
    atlas = GlyphAtlas{};
    return false;
  }
  return true;
}

}  // namespace platform
