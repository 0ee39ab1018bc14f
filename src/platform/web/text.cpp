// Text in the browser: drawn from the glyph atlas the build renders through
// the desktop's own text (zanvelt-glyphs), so it is the very same pixels.
#include "platform/backend.h"
#include "platform/canvas_hooks.h"
#include "platform/glyph_atlas.h"

// The atlas's bytes, a source the build makes.
extern const unsigned char zanveltGlyphAtlas[];
extern const unsigned long zanveltGlyphAtlasSize;

namespace platform {

namespace {

struct TextSystem {
  bool started = false;
  GlyphAtlas atlas;
};

TextSystem text;

}  // namespace

namespace internal {

bool textStart() {
  // Without the atlas the game still runs; its texts are simply not drawn.
  text.started = decodeGlyphAtlas(zanveltGlyphAtlas, zanveltGlyphAtlasSize, text.atlas);
  return true;
}

void textStop() {
  text.atlas = GlyphAtlas{};
  text.started = false;
  canvas::forgetPreparedTexts();
}

}  // namespace internal

namespace canvas {

bool renderText(const char* utf8, int pixelSize, TextMask& out) {
  out = TextMask{};
  if (!text.started) return false;
  return text.atlas.render(utf8, pixelSize, out);
}

}  // namespace canvas

}  // namespace platform
