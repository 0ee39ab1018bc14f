// The clear screen: the last play picture wiped away by a growing white bar,
// then the clear time and its rank, revealed from the top. A leaves for the title.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/game_loop.h"

// The rank letter of a clear time in frames: under 30 minutes 'A', under an
// hour 'B', under two hours 'C', else 'D'.
char rankFor(std::int32_t clearTime);

class GameClear : public GameLoop {
 public:
  // clearTime: the play time in frames (0-21599999). Created by the play
  // scene in its update, before that frame is drawn, so the capture holds
  // the play scene's last drawn frame. Sets the draw brightness to white and
  // the font to 48 pixels with edged glyphs.
  explicit GameClear(std::int32_t clearTime);
  // Releases the capture.
  ~GameClear() override;
  GameClear(const GameClear&) = delete;
  GameClear& operator=(const GameClear&) = delete;

  // A fresh press of A sets the font back to 18 pixels, plain, and leaves for
  // the title; that font stays for every later scene.
  void update() override;
  void draw() override;

  std::int32_t frame = 0;  // updates run so far
  std::int32_t clearTime;
  char rank;
  double barHalfWidth = 1.0;  // px
  platform::ImageHandle capture = -1;
};
