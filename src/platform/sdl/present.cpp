/*
 * Presenter shows the 640x480 picture in the window through one of two paths chosen by open: the
 * window surface first, a renderer with a streaming texture when that fails. Which one is open
 * shows in the members: picture_ set means the surface path, renderer_ set the renderer path, and
 * show takes whichever it finds. setFullScreen only changes how later shows place the picture,
 * fitted through fullScreenPicture with black bars or stretched over the client area. close frees
 * what either path made, and open calls it first.
 */
#include "platform/sdl/present.h"

#include "platform/picture_fit.h"
#include "platform/platform.h"

namespace platform::internal {

namespace {

constexpr int PictureBytesPerRow = ScreenWidth * 4;

SDL_Rect toSdl(const PictureRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The black bars around the picture on a full screen: above, below, left, right.
void fillBars(SDL_Surface* target, const SDL_Rect& picture) {
  // Bars of zero size are skipped: a picture at x 240, width 1440 on a 1920x1080 surface with y 0
  // and height 1080 gets only the left and right bars, 240 wide each.
  const SDL_Rect bars[] = {
      {0, 0, target->w, picture.y},
      {0, picture.y + picture.h, target->w, target->h - picture.y - picture.h},
      {0, picture.y, picture.x, picture.h},
      {picture.x + picture.w, picture.y, target->w - picture.x - picture.w, picture.h},
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, 0);
  }
}

}  // namespace

bool Presenter::open(SDL_Window* window) {
  close();
  window_ = window;
  // A failed surface attempt may leave picture_ null, so the renderer path is tried on its own.
  if (openSurface()) return true;
  return openRenderer();
}

bool Presenter::openSurface() {
  // The windowing system's own buffer, not a texture behind it: SDL would
  // otherwise bring up OpenGL just to show a surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return false;
  // Filled in at each show with the caller's pixels.
  picture_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, ScreenWidth, ScreenHeight, 32, PictureBytesPerRow,
                                                SDL_PIXELFORMAT_RGB888);
  if (picture_ == nullptr) return false;
  SDL_FillRect(target, nullptr, 0);
  SDL_UpdateWindowSurface(window_);
  return true;
}

bool Presenter::openRenderer() {
  // Whole pixels when the window is an exact multiple of the picture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                               ScreenHeight);
  if (texture_ == nullptr) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void Presenter::show(const std::uint32_t* pixels) {
  if (picture_ != nullptr) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (target == nullptr) return;
    // The surface points at the caller's pixels only for this blit.
    picture_->pixels = const_cast<std::uint32_t*>(pixels);
    SDL_Rect place{0, 0, target->w, target->h};
    if (fullScreen_) {
      place = toSdl(fullScreenPicture(target->w, target->h));
      fillBars(target, place);
    }
    // At exactly 640x480 a plain copy is enough; any other size needs scaling.
    if (place.w == ScreenWidth && place.h == ScreenHeight) {
      SDL_BlitSurface(picture_, nullptr, target, &place);
    } else {
      SDL_BlitScaled(picture_, nullptr, target, &place);
    }
    // Reset so the surface never keeps the caller's pointer past this show.
    picture_->pixels = nullptr;
    SDL_UpdateWindowSurface(window_);
    return;
  }
  if (renderer_ == nullptr) return;
  SDL_UpdateTexture(texture_, nullptr, pixels, PictureBytesPerRow);
  SDL_RenderClear(renderer_);
  SDL_Rect place{};
  int width = 0;
  int height = 0;
  // Without a full screen, or when the output size cannot be had, a null destination stretches the
  // texture over the whole output.
  bool fitted = fullScreen_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  if (fitted) place = toSdl(fullScreenPicture(width, height));
  SDL_RenderCopy(renderer_, texture_, nullptr, fitted ? &place : nullptr);
  SDL_RenderPresent(renderer_);
}

void Presenter::close() {
  // Each object is freed only if made, so close after a failed or no open does nothing harmful.
  if (picture_ != nullptr) SDL_FreeSurface(picture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  picture_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

}  // namespace platform::internal
