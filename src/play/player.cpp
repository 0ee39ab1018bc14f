// The player record: creation, cell geometry and drawing.
#include "play/player.h"

#include <climits>

#include "play/save_data.h"
#include "world/world_grid.h"

int wholePixel(double pixel) {
  if (pixel >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (pixel <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(pixel);
}

int cellIndex(double pixel) { return wholePixel(pixel) / CellSize; }

Player::Player(SaveData& progressRecord, WorldGrid& worldGrid, EffectList& effectList,
               MessageLine& messageLine)
    : x(worldGrid.startCellX * static_cast<double>(CellSize) + 4),
      y(worldGrid.startCellY * static_cast<double>(CellSize) + 7),
      // A damaged "save.dat" may hold a negative capacity; no game reaches one.
      dashCapacity(progressRecord.dashCapacity > 0 ? progressRecord.dashCapacity : 0),
      hasAfterJump(progressRecord.hasAfterJump),
      hasGravityDown(progressRecord.hasGravityDown),
      progress(&progressRecord),
      grid(&worldGrid),
      effects(&effectList),
      message(&messageLine) {}

int Player::probe(int column, int row, bool dashing) {
  const int flags = touch(column, row, dashing);
  if (flags & ContactFlags::ClearCell) grid->setCell(column, row, TileCode::Empty);
  return flags;
}

void Player::placeInside(int column, int row) {
  x = column * static_cast<double>(CellSize) + 4;
  y = row * static_cast<double>(CellSize) + 4;
}

namespace {

struct Lean {
  int dx, dy;
};
// Where the inner box sits inside the outline, by Direction code: it leans
// towards the held direction.
constexpr Lean Leans[] = {{2, 2}, {2, 0}, {2, 4}, {0, 2}, {4, 2}};

}  // namespace

void Player::draw() const {
  const int originX = grid->cameraCellX / RoomColumns * platform::ScreenWidth;
  const int originY = grid->cameraCellY / RoomRows * platform::ScreenHeight;
  const int sx = wholePixel(x) - originX;
  const int sy = wholePixel(y) - originY;
  platform::drawBox(sx, sy, sx + BodyExtent, sy + BodyExtent, colour, false);

  const int code = static_cast<int>(direction);
  const Lean lean = code >= 0 && code <= 4 ? Leans[code] : Leans[0];
  const int ix = sx + lean.dx;
  const int iy = sy + lean.dy;
  platform::drawBox(ix, iy, ix + 20, iy + 20, colour, false);

  // Two digits need the room of one more digit to stay centred in the box.
  const int dashesLeft = dashCapacity - dashesUsed;
  const int textX = ix + (dashesLeft >= 10 ? 2 : 6);
  platform::drawFormattedText(textX, iy + 2, colour, "%d", dashesLeft);
}
