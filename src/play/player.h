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

  // On the grid's start cell, with the capacity and abilities of the progress record.
  Player(SaveData& progress, WorldGrid& grid, EffectList& effects, MessageLine& message);

  // The contact rules: what the cell (column, row) does to the body, as ContactFlags.
  int touch(int column, int row, bool dashing);
  // A dash in direction, at once, until something stops it.
  void dash();
  // Stands the body on the row: used by the downward dash.
  void landOnRow(int row);
  // One frame: forced dash or movement, direction, jump, dash, camera.
  void control(const InputCounters& input);
  // Moves the body by its speeds and gravity against the cells.
  void move();
  // The body, the direction it leans to and the dashes left.
  void draw() const;
};
