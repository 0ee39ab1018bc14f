// Text through SDL2_ttf: the Japanese face of GNU Unifont (or another
// fixed-width Japanese face, see font_lookup.h), rendered without
// antialiasing into one-bit masks for the canvas.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <system_error>

#include "platform/backend.h"
#include "platform/canvas_hooks.h"
#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/sdl/font_lookup.h"

namespace platform {

namespace {

struct TextSystem {
  bool started = false;
  // Where the face is looked for, and what was found. The face is looked
  // for once a process (fonts do not come and go while a game runs).
  internal::FontSources sources = internal::defaultFontSources();
  std::future<internal::FontFace> lookup;  // under way on a thread (window)
  bool looked = false;
  internal::FontFace face;
  // One open face per pixel size; nullptr remembers a size that failed to
  // open, so a missing face is tried once, not every frame.
  std::map<int, TTF_Font*> fonts;
};

TextSystem text;

// The face, once it is known: waits for the look-up under way, or makes it.
// Says once on standard error when there is none.
const internal::FontFace& gameFace() {
  if (text.looked) return text.face;
  text.face = text.lookup.valid() ? text.lookup.get() : internal::findFontFace(text.sources);
  text.looked = true;
  if (text.face.path.empty()) std::fprintf(stderr, "%s\n", internal::FontMissingMessage);
  return text.face;
}

TTF_Font* fontFor(int pixelSize) {
  const auto found = text.fonts.find(pixelSize);
  if (found != text.fonts.end()) return found->second;
  const internal::FontFace& face = gameFace();
  TTF_Font* font = face.path.empty() ? nullptr : TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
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
  // The window looks for the face while the rest starts up and the first
  // pictures load; headless, the first text looks for it.
  if (text.started && !text.looked && !text.lookup.valid() && backend() == Backend::Window) {
    try {
      text.lookup = std::async(std::launch::async, internal::findFontFace, text.sources);
    } catch (const std::system_error&) {
      // No thread to be had: the first text looks for the face itself.
    }
  }
  return true;
}

void textStop() {
  if (text.lookup.valid()) text.lookup.wait();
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

namespace driver {

void setFontSources(const char* fontconfigFile, const char* fallbackPath) {
  internal::FontSources sources{fontconfigFile ? fontconfigFile : "", fallbackPath ? fallbackPath : ""};
  if (sources.fontconfigFile == text.sources.fontconfigFile && sources.fallbackPath == text.sources.fallbackPath) return;
  if (text.lookup.valid()) text.lookup.get();
  closeFonts();
  text.sources = sources;
  text.looked = false;
  text.face = internal::FontFace{};
}

void resetFontSources() {
  const internal::FontSources usual = internal::defaultFontSources();
  setFontSources(usual.fontconfigFile.c_str(), usual.fallbackPath.c_str());
}

}  // namespace driver

}  // namespace platform
