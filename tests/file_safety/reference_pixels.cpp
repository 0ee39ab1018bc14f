/*
 * Loads a picture with SDL_image, converts it to packed ARGB8888 so each 32-bit value reads
 * 0xAARRGGBB, and copies it row by row into one flat vector. Width and height are set only once
 * both the load and the conversion succeed.
 */
#include "file_safety/reference_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

namespace test {

std::vector<std::uint32_t> referencePixels(const std::string& path, int& width, int& height) {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return pixels;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return pixels;
  width = argb->w;
  height = argb->h;
  SDL_LockSurface(argb);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, not width times 4, because a surface row may carry padding after
    // its last pixel.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    pixels.insert(pixels.end(), row, row + width);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return pixels;
}

}  // namespace test
