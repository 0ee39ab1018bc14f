// The player record: creation from the start cell and the progress record,
// and the cell geometry of the body.
#include <climits>

#include "player_fixture.h"

namespace playertest {
namespace {

class PlayerRecordTest : public PlayerTest {};

TEST_F(PlayerRecordTest, CreatedOnTheStartCellWithTheProgressRecordsAbilities) {
  progress.dashCapacity = 3;
  progress.hasAfterJump = 1;
  progress.hasGravityDown = 1;
  progress.hasMap = 1;
  const Player player = createAt(5, 7);

  EXPECT_EQ(player.x, 5 * 32 + 4);
  EXPECT_EQ(player.y, 7 * 32 + 7);
  EXPECT_EQ(player.vx, 0);
  EXPECT_EQ(player.vy, 0);
  EXPECT_EQ(player.grounded, 0);
  EXPECT_EQ(player.dashCapacity, 3);
  EXPECT_EQ(player.dashesUsed, 0);
  EXPECT_EQ(player.direction, Direction::None);
  EXPECT_EQ(player.previousDirection, Direction::None);
  EXPECT_EQ(player.pendingDirection, Direction::None);
  EXPECT_EQ(player.colour, 0xFFFFFFFFu);
  EXPECT_EQ(player.hasAfterJump, 1);
  EXPECT_EQ(player.hasGravityDown, 1);
  EXPECT_EQ(player.noRecharge, 0);
  EXPECT_EQ(player.progress, &progress);
  EXPECT_EQ(player.grid, grid.get());
  EXPECT_EQ(player.effects, &effects);
  EXPECT_EQ(player.message, &message);
}

TEST_F(PlayerRecordTest, CellIndexTruncatesTowardZero) {
  struct Case {
    double pixel;
    int cell;
  };
  const Case cases[] = {
      {0, 0},       {31.99, 0},  {32, 1},         {-10, 0},          {-31.99, 0},
      {-32, -1},    {-64.5, -2}, {20479.9, 639},  {20480, 640},      {15359.5, 479},
      {1e300, INT_MAX / 32},     {-1e300, INT_MIN / 32},
  };
  for (const Case& c : cases) EXPECT_EQ(cellIndex(c.pixel), c.cell) << c.pixel;
}

// No start cell in the map and no saved position: the body starts above the
// world's corner and, left alone, falls through the world without end.
TEST_F(PlayerRecordTest, WithoutAStartCellTheBodyFallsForeverUnharmed) {
  Player player = createAt(-1, -1);
  EXPECT_EQ(player.x, -28);
  EXPECT_EQ(player.y, -25);
  player.dashCapacity = 1;

  // Below the world a downward dash has nowhere to go.
  for (int frame = 0; frame < 2000; ++frame) player.control(controls.next(frame == 1000 ? B | Down : None));
  EXPECT_EQ(player.dashesUsed, 1);
  EXPECT_EQ(player.vy, 20);
  EXPECT_EQ(player.x, -28);
  EXPECT_GT(player.y, 480 * 32);
  EXPECT_EQ(grid->cameraCellX, 0);
  EXPECT_EQ(grid->cameraCellY, static_cast<int>(player.y) / 480 * 15);
}

}  // namespace
}  // namespace playertest
