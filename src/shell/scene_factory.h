// Creating the scenes by name, so that a scene can start another one without
// reaching into its folder (the play scene hands over to the clear screen and
// the title, which live above it).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "shell/game_loop.h"

// Each returns the new scene, or null when there is no memory for it; a
// caller then finishes with no successor, which ends the program as if the
// player had quit. Called from a scene's update, when it finishes.

// The title scene (scenes/title_menu.cpp).
std::unique_ptr<GameLoop> makeTitleMenu();
// The clear screen for a play time in frames (scenes/game_clear.cpp). It
// captures the draw screen as it is at the call.
std::unique_ptr<GameLoop> makeGameClear(std::int32_t clearTime);
// The play scene, new or continued from "save.dat" (play/main_game.cpp).
std::unique_ptr<GameLoop> makeMainGame(bool loadProgress);

// Ends the scene with next as its successor (null: the program ends). What
// is held now stays held in the next scene rather than counting as a fresh
// press in its first frame, so the A that confirmed here does not confirm
// again there (the title would skip "PRESS Z KEY").
inline void finishScene(GameLoop& scene, std::unique_ptr<GameLoop> next) {
  if (next) next->input = scene.input;
  scene.successor = std::move(next);
  scene.done = true;
}
