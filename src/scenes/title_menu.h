// The first scene: the logo with "PRESS Z KEY", the main menu (new game,
// continue, options, quit) and the options screen with the two volumes.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"

// Numbers kept as the original states were numbered.
enum class TitleState : std::int32_t { PressKey = 0, MainMenu = 1, OptionsMenu = 2 };

class TitleMenu : public GameLoop {
 public:
  // Reads and applies "option.dat", resets the room tint and restarts the
  // background music from its beginning. Created by start-up, the clear
  // screen and the pause menu's way back to the title.
  TitleMenu();
  void update() override;
  // Draws in the current font: the platform's default at the first start,
  // 18 px plain once a clear screen has been left.
  void draw() override;

  OptionData options;  // working copy of the settings, written back by "戻る"
  TitleState state = TitleState::PressKey;
  std::int32_t cursor = 0;  // 0-3
  platform::ImageHandle titleImage;
  platform::SoundHandle bgmHandle;
  platform::SoundHandle selectHandle;
  platform::Colour textColour;  // white: every text, box and line of the scene

 private:
  void updateMainMenu();
  void updateOptionsMenu();
  void playSelect() const;
};
