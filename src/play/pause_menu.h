// The pause overlay: dimmed screen, dash capacity, abilities, the play clock
// built from gliding blocks, the room map and the three-entry menu.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "play/play_clock.h"
#include "shell/game_loop.h"
#include "world/world_grid.h"

struct SaveData;

// One square of the clock.
struct ClockBlock {
  double x = 0;  // current left edge on screen, pixels
  double y = 0;  // current top edge
  std::int32_t targetX = 0;
  std::int32_t targetY = 0;
};

// A digit is drawn on 3 columns x 5 rows of cells; every digit uses all 13
// blocks, stacking several on one cell when it needs fewer cells.
constexpr int DigitBlockCount = 13;
constexpr int ClockDigitCount = 6;  // HH MM SS
constexpr int ColonDotCount = 4;

// Row of each block, the same for every digit, so blocks only glide sideways.
constexpr std::int8_t DigitBlockRow[DigitBlockCount] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};

// Column (0-2) of block i of digit v: DigitCells[i][v].
constexpr std::int8_t DigitCells[DigitBlockCount][10] = {
    //0  1  2  3  4  5  6  7  8  9
    {0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 2, 1, 1, 2, 1, 1, 1, 1, 1},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 2, 2, 2, 0, 0, 0, 2, 0, 0},
    {2, 2, 2, 2, 2, 0, 0, 2, 2, 2},
    {0, 2, 0, 0, 0, 0, 0, 2, 0, 0},
    {2, 2, 1, 1, 1, 1, 1, 2, 1, 1},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 2, 0, 2, 2, 2, 0, 2, 0, 2},
    {2, 2, 0, 2, 2, 2, 2, 2, 2, 2},
    {0, 2, 0, 0, 2, 0, 0, 2, 0, 0},
    {1, 2, 1, 1, 2, 1, 1, 2, 1, 1},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
};

// What the player chose; the entries' own numbers, -1 while the menu stays open.
enum class PauseChoice : std::int32_t { Stay = -1, Resume = 0, Restart = 1, Title = 2 };

struct PauseMenu {
  std::int32_t cursor = 0;  // 0-2, kept from one pause to the next
  // map, GPS, after-jump and gravity item images (copies of the start-up handles)
  platform::ImageHandle itemImages[4];
  platform::SoundHandle selectSound;
  // Rooms with content, room (rx, ry) at rx * 32 + ry; filled by map decoding.
  std::uint8_t roomMap[RoomMapSize] = {};
  ClockBlock clockBlocks[DigitBlockCount][ClockDigitCount];
  ClockBlock colonDots[ColonDotCount];

  // Cursor 0, the start-up images and sound, an empty room map. The clock is
  // laid out by the first open().
  PauseMenu();

  // Lays the clock out for the play clock (frames; clamped to 0-ClockCap)
  // with every block already in place. Called by the play scene each time
  // the menu opens. Leaves the cursor alone.
  void open(std::int32_t clock);
  // One frame of the open menu: the blocks glide toward the current clock,
  // the cursor moves, and a fresh press of A plays the select sound and
  // returns the entry under the cursor. Called every frame while paused,
  // also in the frame that opened the menu.
  PauseChoice update(std::int32_t clock, const InputCounters& input);
  // Draws the overlay at full brightness and then restores currentTint as
  // the draw brightness. (originX, originY): the camera's pixel origin, which
  // names the room on screen for the map.
  void draw(const SaveData& progress, int originX, int originY) const;

 private:
  // Points every clock block at its cell of the clock's digits; leaves x and y.
  void aimClock(std::int32_t clock);
};
