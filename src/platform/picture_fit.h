// Where the 640x480 picture goes on a full screen.
#pragma once

namespace platform {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest whole multiple of the picture that fits the output, centred;
// on an output smaller than the picture, the largest 4:3 size that fits.
// The rest of the output is the black bars. Outputs of no size give an empty rectangle.
PictureRect fullScreenPicture(int outputWidth, int outputHeight);

}  // namespace platform
