// Screenshots as PNG files, through the general picture library.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend.h"

namespace platform::internal {

bool imagesStart() {
  // The picture library only writes PNGs (screenshots); its PNG support
  // loads on first use anyway, so a failure here is not fatal.
  IMG_Init(IMG_INIT_PNG);
  return true;
}

void imagesStop() { IMG_Quit(); }

bool writePng(const char* path, const std::uint32_t* pixels, int width, int height) {
  // SDL only reads through the pointer it is given here.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGB888);
  if (view == nullptr) return false;
  const bool ok = IMG_SavePNG(view, path) == 0;
  SDL_FreeSurface(view);
  return ok;
}

}  // namespace platform::internal
