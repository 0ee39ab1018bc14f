// The cursor of the title's and the pause menu's entry lists.
#pragma once

#include <cstdint>

#include "platform/platform.h"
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

// The menus' cursor and frame: a 24 x 24 box with a second box 2 px inside it,
// at (left, firstTop) moved down 20 px per entry, then the two full-height
// rules 4 px left of the box and 4 px right of it. The title and the pause
// menu draw the same shapes at different places.
void drawMenuCursor(int left, int firstTop, std::int32_t cursor, platform::Colour colour);
