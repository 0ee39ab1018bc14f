// The one-line hint box at the bottom of the play screen.
#pragma once

#include <cstdint>

constexpr std::int32_t MessageFrames = 180;  // frames a new text stays up

struct MessageLine {
  std::int32_t framesLeft = 0;  // 0: nothing shown
  char text[128] = {};          // NUL-terminated UTF-8

  // Shows text for 180 frames, replacing what is shown. A text too long for
  // the buffer is cut at a character boundary.
  void set(const char* newText);
  // Draws the box and the text (fading over the last 60 frames) when
  // framesLeft is above 0.
  void draw() const;
};
