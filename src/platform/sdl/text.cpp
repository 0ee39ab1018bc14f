// Text through SDL2_ttf: the Japanese face of GNU Unifont, rendered without
// antialiasing into one-bit masks for the canvas.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>

#include "platform/backend.h"
#include "platform/canvas_hooks.h"

namespace platform {

namespace {

// A fixed-pitch Japanese gothic face (Debian's fonts-unifont).
constexpr const char* FontPath = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";

struct TextSystem {
  bool started = false;
  // One open face per pixel size; nullptr remembers a size that failed to
  // open, so a missing face is tried once, not every frame.
  std::map<int, TTF_Font*> fonts;
};

TextSystem text;

TTF_Font* fontFor(int pixelSize) {
  const auto found = text.fonts.find(pixelSize);
  if (found != text.fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(FontPath, pixelSize);
  if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_MONO);
  text.fonts.emplace(pixelSize, font);
  return font;
}

void closeFonts() {
  for (auto& entry : text.fonts) {
    if (entry.second != nullptr) TTF_CloseFont(entry.second);
  }
  text.fonts.clear();
  canvas::forgetPreparedTexts();
}

}  // namespace

namespace internal {

bool textStart() {
  // Without the font library the game still runs; its texts are simply not drawn.
  text.started = TTF_Init() == 0;
  return true;
}

void textStop() {
  closeFonts();
  if (text.started) TTF_Quit();
  text.started = false;
}

}  // namespace internal

namespace canvas {

bool renderText(const char* utf8, int pixelSize, TextMask& out) {
  out = TextMask{};
  if (!text.started || utf8 == nullptr || utf8[0] == '\0' || pixelSize <= 0) return false;
  TTF_Font* font = fontFor(pixelSize);
  if (font == nullptr) return false;
  // Solid rendering: an 8-bit surface, 0 where there is no ink.
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, utf8, SDL_Color{255, 255, 255, 255});
  if (glyphs == nullptr) return false;
  bool ok = false;
  if (glyphs->format->BytesPerPixel == 1 && glyphs->w > 0 && glyphs->h > 0 && SDL_LockSurface(glyphs) == 0) {
    out.width = glyphs->w;
    out.height = glyphs->h;
    out.ink.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const auto* bytes = static_cast<const std::uint8_t*>(glyphs->pixels);
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * glyphs->pitch;
      for (int x = 0; x < out.width; ++x) {
        out.ink[static_cast<std::size_t>(y) * out.width + x] = row[x] != 0 ? 1 : 0;
      }
    }
    SDL_UnlockSurface(glyphs);
    ok = true;
  }
  SDL_FreeSurface(glyphs);
  if (!ok) out = TextMask{};
  return ok;
}

}  // namespace canvas

}  // namespace platform
