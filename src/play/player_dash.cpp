// The dash: an instant straight move along the band of cells the body covers.
#include <algorithm>
#include <memory>

#include "effects/effects.h"
#include "play/player.h"
#include "world/world_grid.h"

namespace {

using namespace ContactFlags;

// How a dash walks in one direction. The walk runs over lines of cells (rows
// for a vertical dash, columns for a sideways one) from the line next to the
// body up to the first line outside the world, probing the two cells of each
// line that the body's band covers.
struct DashWalk {
  bool vertical;
  int step;                 // -1 towards row or column 0, +1 away from it
  double blockedOffset;     // a body blocked by line k rests at k * 32 + this
  double impactX, impactY;  // middle of the body's side that meets the block
};

constexpr DashWalk walkOf(Direction direction) {
  switch (direction) {
    case Direction::Up: return {true, -1, 32, 12, 0};
    case Direction::Down: return {true, +1, -25, 12, 24};
    case Direction::Left: return {false, -1, 33, 0, 12};
    case Direction::Right: return {false, +1, -25, 24, 12};
    case Direction::None: break;
  }
  return {true, 0, 0, 0, 0};
}

}  // namespace

void Player::landOnRow(int row) {
  y = row * static_cast<double>(CellSize) - (BodyExtent + 1);
  grounded = 1;
  vx = 0;
  vy = 0;
  if (!noRecharge) dashesUsed = 0;
}

void Player::dash() {
  const double startX = x;
  const double startY = y;
  const int left = cellIndex(x);
  const int right = cellIndex(x + BodyExtent);
  const int top = cellIndex(y);
  const int bottom = cellIndex(y + BodyExtent);
  dashesUsed += 1;
  const bool horizontal = direction == Direction::Left || direction == Direction::Right;

  const DashWalk walk = walkOf(direction);
  const int lines = walk.vertical ? GridRows : GridColumns;
  const int leading = walk.vertical ? (walk.step < 0 ? top : bottom) : (walk.step < 0 ? left : right);
  // A body whose leading edge already lies beyond the far side of the world
  // does not move.
  const bool runs = walk.step < 0 ? leading >= 0 : walk.step > 0 && leading < lines;
  // The walk ends on the first line outside the world. Lines outside it yield
  // nothing, so a body far outside may start at the world's edge.
  const int endLine = walk.step < 0 ? -1 : lines;
  const int startLine = walk.step < 0 ? std::min(leading - 1, lines) : std::max(leading + 1, -1);
  for (int line = startLine; runs && line != endLine + walk.step; line += walk.step) {
    const int column1 = walk.vertical ? left : line;
    const int row1 = walk.vertical ? line : top;
    const int column2 = walk.vertical ? right : line;
    const int row2 = walk.vertical ? line : bottom;
    const int firstFlags = probe(column1, row1, true);
    const int secondFlags = probe(column2, row2, true);

    if ((firstFlags | secondFlags) & Solid) {
      pendingDirection = Direction::None;
      const double rest = line * static_cast<double>(CellSize) + walk.blockedOffset;
      if (direction == Direction::Down) {
        landOnRow(line);
      } else if (walk.vertical) {
        y = rest;
        vy = 0;
      } else {
        x = rest;
      }
      effects->add(std::make_unique<Effect_Shock>(x + walk.impactX, y + walk.impactY,
                                                  static_cast<int>(direction)));
      break;
    }
    if (secondFlags & StopInside) {
      placeInside(column2, row2);
      break;
    }
    if (firstFlags & StopInside) {
      placeInside(column1, row1);
      break;
    }
  }

  vx = 0;
  vy = 0;
  grounded = hasAfterJump ? 1 : 0;
  noRecharge = 0;
  effects->add(std::make_unique<Effect_Dash>(startX, startY, x, y, horizontal));
}
