// Placeholder until the canvas, images and text land: every operation is
// accepted and does nothing. Deleted with their arrival.
#include <cstdarg>

#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {
// Gives the drawing, image and text calls a body in which draws do nothing, loads and captures
// return -1 and queries report failure; only colourFromRgb computes a value. screen is the 640 x
// 480 buffer that both screenPixels functions return; it is zero-initialised and nothing here
// writes it.
std::uint32_t screen[ScreenWidth * ScreenHeight];
}

namespace internal {
// Both start hooks report success with nothing to start.
bool imagesStart() { return true; }
void imagesStop() {}
bool textStart() { return true; }
void textStop() {}
std::uint32_t* screenPixels() { return screen; }
}  // namespace internal

void clearScreen() {}
// Each channel keeps its low 8 bits, so (300, 0, 255) gives 0x002C00FF, with no alpha byte.
Colour colourFromRgb(int r, int g, int b) {
  return static_cast<Colour>(((r & 255) << 16) | ((g & 255) << 8) | (b & 255));
}
void setDrawBrightness(int, int, int) {}
void setBlendMode(BlendMode, int) {}
void setFontSize(int) {}
void setFontType(int) {}
void drawBox(int, int, int, int, Colour, bool) {}
void drawLine(int, int, int, int, Colour, int) {}
void drawCircle(int, int, int, Colour, bool) {}
void drawPixel(int, int, Colour) {}
void drawImage(int, int, ImageHandle, bool) {}
void drawImageRotated(int, int, int, int, double, double, ImageHandle, bool, bool) {}
void drawImageRotatedXY(int, int, int, int, double, double, double, ImageHandle, bool, bool) {}
void drawText(int, int, const char*, Colour, Colour) {}
void drawFormattedText(int, int, Colour, const char*, ...) {}
void deleteAllImages() {}
ImageHandle loadImage(const char*) { return -1; }
ImageHandle makeScreenImage(int, int) { return -1; }
int captureDrawScreen(int, int, int, int, ImageHandle) { return -1; }
void deleteImage(ImageHandle) {}
// Returns false and leaves the width and height untouched.
bool imageSize(ImageHandle, int&, int&) { return false; }
void deleteAllPixelImages() {}
PixelImageHandle loadPixelImage(const char*) { return -1; }
int readPixel(PixelImageHandle, int, int, int&, int&, int&, int&) { return -1; }

namespace driver {
const std::uint32_t* screenPixels() { return screen; }
// Any coordinate, on the screen or off it, reads 0.
std::uint32_t screenPixel(int, int) { return 0; }
bool saveScreenPng(const char*) { return false; }
}  // namespace driver

}  // namespace platform
