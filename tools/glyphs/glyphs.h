// The glyph atlas the browser draws its text from (platform/glyph_atlas.h),
// made here through the desktop's own text path so that both draw the very
// same pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/glyph_atlas.h"

namespace glyphs {

// Every fixed text the game draws (menus, messages, the clear screen).
// Formatted texts are digits and letters: all of printable ASCII is in the
// atlas anyway.
const std::vector<std::string>& gameTexts();

// The font sizes the game draws at: the default, the clear screen's results
// and the size every later scene keeps.
const std::vector<int>& gameFontSizes();

// The glyphs of every character of gameTexts() and of printable ASCII at
// every size, rendered by the running platform's text (the desktop's: start
// the platform first). Empty when the face cannot be opened.
platform::GlyphAtlas makeGlyphAtlas();

// The atlas as a C++ source defining
//   extern const unsigned char zanveltGlyphAtlas[]; extern const unsigned long zanveltGlyphAtlasSize;
std::string atlasSource(const std::vector<std::uint8_t>& bytes);

}  // namespace glyphs
