// The first scene. For now a stand-in that shows the logo and counts presses
// of button A, until the real title menu arrives.
#pragma once

#include <cstdint>

#include "shell/game_loop.h"

class TitleMenu : public GameLoop {
 public:
  TitleMenu();
  void update() override;
  void draw() override;

  std::int32_t presses = 0;
};
