// The player's control step and its movement under speed, gravity and the cells.
#include "play/player.h"
#include "shell/game_loop.h"
#include "world/world_grid.h"

namespace {

// Jump: rises 87 pixels over 29 frames and lands after 59.
constexpr double JumpSpeed = -6.0;  // px per frame, upwards
// With the gravity item: about the same height, reached over 42 frames.
constexpr double GravityDownJumpSpeed = -4.242642374239241;  // px per frame
constexpr double JumpSideSpeed = 1.5;  // px per frame, fixed for the whole flight
constexpr double Gravity = 0.2;             // px per frame²
constexpr double GravityDownGravity = 0.1;  // px per frame², with the gravity item
// Below one cell per frame, so each stage of a move only meets its leading edge.
constexpr double MaxFallSpeed = 20.0;  // px per frame

using namespace ContactFlags;

}  // namespace

void Player::control(const InputCounters& input) {
  // A forced dash left by a mirror or booster takes the whole frame and costs
  // nothing: the dash adds back the one taken here.
  if (pendingDirection != Direction::None) {
    previousDirection = direction;
    dashesUsed -= 1;
    direction = pendingDirection;
    pendingDirection = Direction::None;
    dash();
    direction = previousDirection;
  } else {
    move();

    // The held direction, by priority up, down, left, right.
    previousDirection = direction;
    if (input.up > 0) {
      direction = Direction::Up;
    } else if (input.down > 0) {
      direction = Direction::Down;
    } else if (input.left > 0) {
      direction = Direction::Left;
    } else if (input.right > 0) {
      direction = Direction::Right;
    } else {
      direction = Direction::None;
    }

    // Jump: only on the press, acting from the next frame's move on.
    if (grounded == 1 && input.buttonA == 1) {
      grounded = 0;
      noRecharge = 0;
      vy = hasGravityDown ? GravityDownJumpSpeed : JumpSpeed;
      vx = direction == Direction::Left ? -JumpSideSpeed
           : direction == Direction::Right ? JumpSideSpeed
                                           : 0.0;
    }

    // Dash: on the press of B, and again at each change of direction while B is held.
    const bool asked = (input.buttonB > 0 && direction != previousDirection) || input.buttonB == 1;
    if (asked && dashesUsed < dashCapacity && direction != Direction::None) dash();
  }

  // The camera follows to the room holding the body's top-left corner.
  grid->snapCamera(wholePixel(x), wholePixel(y));
}

void Player::move() {
  // Sideways. A block keeps vx, so a jump pressing on a wall slides along it.
  x += vx;
  int left = cellIndex(x);
  int right = cellIndex(x + BodyExtent);
  int top = cellIndex(y);
  int bottom = cellIndex(y + BodyExtent);
  if (vx >= 0) {
    const int upper = probe(right, top, false);
    const int lower = probe(right, bottom, false);
    if ((upper | lower) & Solid) {
      pendingDirection = Direction::None;
      x = right * static_cast<double>(CellSize) - (BodyExtent + 1);
    }
    if (upper & StopInside) placeInside(right, top);
    if (lower & StopInside) placeInside(right, bottom);
  }
  if (vx <= 0) {
    const int upper = probe(left, top, false);
    const int lower = probe(left, bottom, false);
    if ((upper | lower) & Solid) {
      pendingDirection = Direction::None;
      // One pixel column stays free between the cell and the body.
      x = left * static_cast<double>(CellSize) + CellSize + 1;
    }
    if (upper & StopInside) placeInside(left, top);
    if (lower & StopInside) placeInside(left, bottom);
  }

  // Gravity acts every frame, standing or not: a standing body sinks into the
  // floor row and lands again every third frame.
  vy += hasGravityDown ? GravityDownGravity : Gravity;
  if (vy > MaxFallSpeed) vy = MaxFallSpeed;

  // Vertically.
  y += vy;
  left = cellIndex(x);
  right = cellIndex(x + BodyExtent);
  top = cellIndex(y);
  bottom = cellIndex(y + BodyExtent);
  if (vy > 0) {
    const int leftFlags = probe(left, bottom, false);
    const int rightFlags = probe(right, bottom, false);
    if ((leftFlags | rightFlags) & Solid) {
      y = bottom * static_cast<double>(CellSize) - (BodyExtent + 1);
      grounded = 1;
      vx = 0;
      vy = 0;
      if (!noRecharge) dashesUsed = 0;
      pendingDirection = Direction::None;
    }
    if (leftFlags & StopInside) placeInside(left, bottom);
    if (rightFlags & StopInside) placeInside(right, bottom);
  }
  if (vy < 0) {
    const int leftFlags = probe(left, top, false);
    const int rightFlags = probe(right, top, false);
    if ((leftFlags | rightFlags) & Solid) {
      y = (top + 1) * static_cast<double>(CellSize);
      vy = 0;
      pendingDirection = Direction::None;
    }
    if (leftFlags & StopInside) placeInside(left, top);
    if (rightFlags & StopInside) placeInside(right, top);
  }
}
