/*
 * Centres the 640x480 picture on an output at the largest whole-number scale, or the largest 4:3
 * size on smaller outputs.
 */
#include "platform/picture_fit.h"

#include <algorithm>

#include "platform/platform.h"

namespace platform {

PictureRect fullScreenPicture(int outputWidth, int outputHeight) {
  PictureRect rect;
  if (outputWidth <= 0 || outputHeight <= 0) return rect;
  // For example, a 1920x1080 output gives min(3, 2) = 2, so the picture is 1280x960 at (320, 60).
  int scale = std::min(outputWidth / ScreenWidth, outputHeight / ScreenHeight);
  if (scale >= 1) {
    rect.width = ScreenWidth * scale;
    rect.height = ScreenHeight * scale;
  } else if (static_cast<long>(outputWidth) * ScreenHeight <= static_cast<long>(outputHeight) * ScreenWidth) {
    rect.width = outputWidth;
    rect.height = outputWidth * ScreenHeight / ScreenWidth;
  } else {
    rect.height = outputHeight;
    rect.width = outputHeight * ScreenWidth / ScreenHeight;
  }
  rect.x = (outputWidth - rect.width) / 2;
  rect.y = (outputHeight - rect.height) / 2;
  return rect;
}

}  // namespace platform
