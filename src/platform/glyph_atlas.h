// Text from a glyph atlas: the masks of the glyphs the game draws, rendered
// once through the desktop's own text path, put side by side again. Unifont
// is a bitmap face at heart, so a text is exactly its glyphs one after
// another, each one advance further; a build step makes the atlas and the
// browser, which has no font library, draws from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace platform {

struct Glyph {
  int advance = 0;  // pixels the pen moves on
  canvas::TextMask mask;  // as a text of this one character renders
};

struct GlyphAtlas {
  // By (pixel size, code point).
  std::map<std::pair<int, char32_t>, Glyph> glyphs;
  // The line height of each size: the height of every text's mask.
  std::map<int, int> lineHeights;

  // Renders UTF-8 text at pixelSize from the glyphs: false, with out empty,
  // for empty text, a size the atlas lacks or text that is not UTF-8. A
  // character the atlas lacks takes no room.
  bool render(const char* utf8, int pixelSize, canvas::TextMask& out) const;
};

// The code points of UTF-8 text; false for bytes that are not UTF-8.
bool decodeUtf8(const char* utf8, std::vector<char32_t>& out);

// The atlas as bytes and back; decode is false for bytes that are not an atlas.
std::vector<std::uint8_t> encodeGlyphAtlas(const GlyphAtlas& atlas);
bool decodeGlyphAtlas(const std::uint8_t* bytes, std::size_t size, GlyphAtlas& atlas);

}  // namespace platform
