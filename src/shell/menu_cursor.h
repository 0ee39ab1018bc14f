// The cursor of the title's and the pause menu's entry lists.
#pragma once

#include <cstdint>

#include "shell/game_loop.h"

// One frame of cursor movement over entryCount entries: a fresh press of up
// goes back one, of down forward one (both in one frame cancel out), and the
// cursor wraps from the first entry to the last and back. Held keys do not
// repeat. Called by the menus' updates before they look at button A.
constexpr std::int32_t moveCursor(std::int32_t cursor, std::int32_t entryCount, const InputCounters& input) {
  if (input.up == 1) --cursor;
  if (input.down == 1) ++cursor;
  if (cursor < 0) cursor = entryCount - 1;
  if (cursor > entryCount - 1) cursor = 0;
  return cursor;
}
