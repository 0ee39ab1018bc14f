// Decoding picture files through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/canvas_hooks.h"

namespace platform::canvas {

namespace {

// Larger pictures than this are refused rather than risking a huge allocation.
constexpr int MaxPictureSide = 16384;  // pixels

}  // namespace

bool loadPictureFile(const char* path, int& width, int& height, std::vector<std::uint32_t>& argb) {
  if (path == nullptr) return false;
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return false;
  // No type hint: the format comes from the file's content, never its name.
  SDL_Surface* loaded = IMG_Load_RW(file, 1);
  if (loaded == nullptr) return false;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return false;
  bool ok = converted->w > 0 && converted->h > 0 && converted->w <= MaxPictureSide && converted->h <= MaxPictureSide;
  if (ok && SDL_LockSurface(converted) == 0) {
    width = converted->w;
    height = converted->h;
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto* bytes = static_cast<const std::uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::size_t>(y) * converted->pitch);
      std::copy(row, row + width, argb.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    SDL_UnlockSurface(converted);
  } else {
    ok = false;
  }
  SDL_FreeSurface(converted);
  return ok;
}

}  // namespace platform::canvas
