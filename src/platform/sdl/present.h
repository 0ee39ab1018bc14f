// Showing the draw screen in the window: the one place that decides how the
// 640x480 picture reaches the screen. Only window.cpp uses it.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::internal {

// Shows 640x480 pixels 0x00RRGGBB stretched over the window's client area,
// whole pixels when the window is an exact multiple of the picture; on a
// full screen kept 4:3 and as large as whole pixels allow, with black bars
// (picture_fit.h).
//
// The window surface path copies the picture into the window's own buffer
// and hands it to the windowing system (shared memory on X11): no graphics
// driver is loaded, which on a machine without a GPU saves the software
// OpenGL of the renderer path its processor time and memory. The renderer
// path (a streaming texture) is kept for a window whose surface cannot be had.
class Presenter {
 public:
  // After the window exists. false when neither path works.
  bool open(SDL_Window* window);
  // Shows the pixels now; also redraws an exposed or resized window.
  void show(const std::uint32_t* pixels);
  // How the next shows place the picture: fitted with bars, or stretched.
  void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
  void close();

 private:
  bool openSurface();
  bool openRenderer();

  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // wraps the caller's pixels at each show
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullScreen_ = false;
};

}  // namespace platform::internal
