/*
 * The program's folder as SDL reports it, empty when SDL cannot.
 */
#include <SDL.h>

#include "platform/platform.h"

namespace platform {

std::string programFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder(base);
  SDL_free(base);
  return folder;
}

}  // namespace platform
