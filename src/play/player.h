// The player: a small square that stands, jumps, falls and dashes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct SaveData;
struct WorldGrid;
struct EffectList;
struct MessageLine;
struct InputCounters;

// Written into traces as numbers, hence the explicit values.
enum class Direction : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

// What a cell probe reports; the values combine.
namespace ContactFlags {
constexpr int Solid = 1;       // the cell blocks the body
constexpr int ClearCell = 2;   // the caller empties the cell
constexpr int StopInside = 4;  // the caller places the body inside the cell
}  // namespace ContactFlags

// How far the body reaches right of x and below y, in pixels: it covers x to
// x + 24 inclusive for collisions and is drawn as a 24 x 24 outline.
constexpr int BodyExtent = 24;

// A world pixel coordinate as a whole number, truncated toward zero; far
// outside the world (a body that has been falling for days) it saturates
// instead of overflowing.
int wholePixel(double pixel);
// The cell column or row holding a world pixel coordinate: truncated toward
// zero, then divided by 32 toward zero, so -31.99 to 31.99 all lie in cell 0.
int cellIndex(double pixel);

struct Player {
  double x;   // left edge of the body, world pixels
  double y;   // top edge, world pixels, down is positive
  double vx = 0;  // pixels per frame
  double vy = 0;
  std::uint8_t grounded = 0;  // 1: a jump is allowed
  std::int32_t dashCapacity;
  std::int32_t dashesUsed = 0;
  Direction direction = Direction::None;
  Direction previousDirection = Direction::None;
  Direction pendingDirection = Direction::None;  // dash forced by a mirror or booster
  platform::Colour colour = platform::White;
  std::uint8_t hasAfterJump;
  std::uint8_t hasGravityDown;
  std::uint8_t noRecharge = 0;
  SaveData* progress;
  WorldGrid* grid;
  EffectList* effects;
  MessageLine* message;

  // On the grid's start cell (x = startCellX * 32 + 4, y = startCellY * 32 + 7),
  // with the capacity and abilities of the progress record. Called by the play
  // scene after decoding; an unset start cell (-1, -1) gives a body just above
  // and left of the world, which the play scene then places.
  Player(SaveData& progress, WorldGrid& grid, EffectList& effects, MessageLine& message);

  // The contact rules: what the cell (column, row) does to the body, as
  // ContactFlags. dashing false is the walking probe of the movement, true the
  // dash probe (the dash's direction is `direction`). May take an item, break
  // a block, save, set a message or arm pendingDirection; never changes the
  // grid. A cell outside the world gives 0 and does nothing.
  int touch(int column, int row, bool dashing);
  // touch(), then the cell emptied when it asked for it: the way the dash and
  // the movement meet every cell.
  int probe(int column, int row, bool dashing);
  // Puts the body inside the cell, 4 pixels in from its top-left corner.
  void placeInside(int column, int row);
  // A dash in `direction`, at once, until something stops it; costs one dash
  // and leaves a trail. Called by control() only.
  void dash();
  // Stands the body on the row: used by the downward dash.
  void landOnRow(int row);
  // One frame, run by the play scene: forced dash or movement, direction,
  // jump, dash, camera.
  void control(const InputCounters& input);
  // Moves the body by its speeds and gravity against the cells; called by
  // control() only.
  void move();
  // The body, the direction it leans to and the dashes left, relative to the
  // room on screen. Called by the play scene's drawing after the tiles.
  void draw() const;
};
