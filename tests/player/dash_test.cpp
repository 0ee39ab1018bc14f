// The dash: where it stops, what it breaks, passes and collects, the forced
// dashes of mirrors and boosters, its effects and the refill of dashes.
#include <filesystem>

#include "player_fixture.h"

namespace playertest {
namespace {

using D = Direction;

// The body inside cell (10, 7), and the cells two and four steps away from it
// in each direction with where the body rests when each of them blocks it.
struct Way {
  // Each row describes the body sitting inside cell (10, 7), at x 324 = 10 * 32 + 4 and y 228 = 7
  // * 32 + 4. Up and left rest one cell edge past a blocking cell: row 5 ends at 191, so up stops
  // at 192. Down and right rest 25 pixels before one: row 9 starts at 288, so down stops at 263.
  D direction;
  int nearColumn, nearRow;  // two steps away
  int farColumn, farRow;    // four steps away
  double beforeNearX, beforeNearY;
  double beforeFarX, beforeFarY;
};
// Ordered Up, Down, Left, Right so that way() can index the array with the direction's value minus
// one.
const Way Ways[] = {
    {D::Up, 10, 5, 10, 3, 324, 192, 324, 128},
    {D::Down, 10, 9, 10, 11, 324, 263, 324, 327},
    {D::Left, 8, 7, 6, 7, 289, 228, 225, 228},
    {D::Right, 12, 7, 14, 7, 359, 228, 423, 228},
};
// Maps Up, Down, Left and Right to entries 0 to 3. Only those four directions are passed in by the
// tests.
const Way& way(D direction) { return Ways[static_cast<int>(direction) - 1]; }

class DashTest : public PlayerTest {
 protected:
  // Starts every dash test from the body inside cell (10, 7) with a default of five dashes, so
  // running out never decides a case unless a test lowers the capacity.
  Player dasher(int capacity = 5) {
    Player player = insideCell(10, 7);
    player.dashCapacity = capacity;
    return player;
  }
  // Calls dash() straight after setting the direction, without a control frame, so held buttons
  // and the usual trigger rules play no part.
  void dashTo(Player& player, D direction) {
    player.direction = direction;
    player.dash();
  }
};

// The impact point is on the body's leading edge at its middle. Right into the wall of column 14
// rests at 423 and shocks at 423 + 24 = 447, 240. Up into row 3 rests at 128 and shocks at 324 +
// 12 = 336, 128.
TEST_F(DashTest, WallStopsTheDashWithTheImpactAtTheTouchingSide) {
  struct Case {
    const char* name;
    D direction;
    double startX, startY;
    int wallColumn, wallRow;
    double endX, endY;
    double impactX, impactY;
    double impactAngle;  // the impact sprite turned to face the dash
  };
  const Case cases[] = {
      {"up", D::Up, 324, 228, 10, 3, 324, 128, 336, 128, 3.141592},
      {"down", D::Down, 324, 228, 10, 11, 324, 327, 336, 351, 0},
      {"left", D::Left, 324, 228, 6, 7, 225, 228, 225, 240, 1.570796},
      {"right", D::Right, 324, 228, 14, 7, 423, 228, 447, 240, 4.712388},
      {"right, next cell", D::Right, 324, 228, 11, 7, 327, 228, 351, 240, 4.712388},
      // The band of the body: a wall under only one of its columns or rows still blocks.
      {"up, right column only", D::Up, 340, 228, 11, 3, 340, 128, 352, 128, 3.141592},
      {"left, bottom row only", D::Left, 324, 240, 6, 8, 225, 240, 225, 252, 1.570796},
      {"right, bottom row only", D::Right, 324, 240, 14, 8, 423, 240, 447, 252, 4.712388},
      {"down, left column only", D::Down, 300, 228, 9, 11, 300, 327, 312, 351, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh grid and a cleared effect list for each case, so walls and effects from an earlier
    // case cannot block or be counted here.
    grid = std::make_unique<WorldGrid>();
    clearEffects();
    put(c.wallColumn, c.wallRow, TileCode::Wall);
    Player player = dasher();
    player.x = c.startX;
    player.y = c.startY;
    // Speeds, the no-recharge flag and a pending direction are set to non-zero values first, so
    // the checks below prove that the dash itself resets each of them.
    player.vx = 1.5;
    player.vy = -3;
    player.noRecharge = 1;
    player.pendingDirection = D::Left;
    dashTo(player, c.direction);

    EXPECT_EQ(player.x, c.endX);
    EXPECT_EQ(player.y, c.endY);
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.grounded, 0);
    EXPECT_EQ(player.noRecharge, 0);
    EXPECT_EQ(player.pendingDirection, D::None);
    const auto shocks = effectsOf<Effect_Shock>();
    ASSERT_EQ(shocks.size(), 1u);
    EXPECT_EQ(shocks[0]->x, c.impactX);
    EXPECT_EQ(shocks[0]->y, c.impactY);
    EXPECT_EQ(shocks[0]->angle, c.impactAngle);
    const auto trails = effectsOf<Effect_Dash>();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0]->x, c.startX);
    EXPECT_EQ(trails[0]->y, c.startY);
    EXPECT_EQ(trails[0]->endX, c.endX);
    EXPECT_EQ(trails[0]->endY, c.endY);
    // Streaks run along the dash, between the middles of the start and end positions.
    const Effect_Dash::Line& streak = trails[0]->lines[0];
    // Horizontal dashes leave level streaks whose ends sit at each position's x plus 12. Vertical
    // dashes leave upright ones using y plus 12. From 324 the left streak starts at 336.
    if (c.direction == D::Left || c.direction == D::Right) {
      EXPECT_EQ(streak.y1, streak.y2);
      EXPECT_EQ(streak.x1, static_cast<int>(c.startX) + 12);
      EXPECT_EQ(streak.x2, static_cast<int>(c.endX) + 12);
    } else {
      EXPECT_EQ(streak.x1, streak.x2);
      EXPECT_EQ(streak.y1, static_cast<int>(c.startY) + 12);
      EXPECT_EQ(streak.y2, static_cast<int>(c.endY) + 12);
    }
    // Exactly the shock and the trail: a wall stop makes no other effect.
    EXPECT_EQ(effectCount(), 2);
  }
}

// With no cell to stop it, the dash ends where it began, yet dashesUsed still goes from 2 to 3 and
// a zero-length trail is drawn. Only a shock is absent.
TEST_F(DashTest, DashThatMeetsNothingLeavesTheBodyWhereItWasButCostsADash) {
  struct Case {
    const char* name;
    D direction;
    double x, y;
  };
  // The out-of-world cases sit at a 640 by 480 cell edge. The last position case starts at 639 *
  // 32 + 10 = 20458, whose right edge reaches past 640 * 32 = 20480.
  const Case cases[] = {
      {"up out of the world", D::Up, 324, 228},
      {"down out of the world", D::Down, 324, 228},
      {"left out of the world", D::Left, 324, 228},
      {"right out of the world", D::Right, 324, 228},
      {"up from above the world", D::Up, 324, -40},
      {"down from below the world", D::Down, 324, 480 * 32},
      {"left from left of the world", D::Left, -40, 228},
      {"right with the right edge outside", D::Right, 639 * 32 + 10, 228},
      {"no direction", D::None, 324, 228},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearEffects();
    Player player = dasher();
    player.dashesUsed = 2;
    player.x = c.x;
    player.y = c.y;
    dashTo(player, c.direction);

    EXPECT_EQ(player.x, c.x);
    EXPECT_EQ(player.y, c.y);
    EXPECT_EQ(player.dashesUsed, 3);
    EXPECT_TRUE(effectsOf<Effect_Shock>().empty());
    const auto trails = effectsOf<Effect_Dash>();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0]->endX, c.x);
    EXPECT_EQ(trails[0]->endY, c.y);
  }
}

// A body far outside travels back in and stops at the first wall met. From y 1e6 going up, the
// wall in row 400 leaves it at 401 * 32 = 12832. From -1e6 going down, the wall in row 2 leaves it
// at 2 * 32 - 25 = 39.
TEST_F(DashTest, BodyFarOutsideTheWorldDashesBackIntoIt) {
  struct Case {
    D direction;
    double x, y;
    int wallColumn, wallRow;
    double endX, endY;
  };
  const Case cases[] = {
      {D::Up, 324, 1e6, 10, 400, 324, 401 * 32},
      {D::Down, 324, -1e6, 10, 2, 324, 2 * 32 - 25},
      {D::Right, -1e5, 228, 3, 7, 3 * 32 - 25, 228},
      {D::Left, 1e5, 228, 600, 7, 600 * 32 + 33, 228},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction));
    grid = std::make_unique<WorldGrid>();
    put(c.wallColumn, c.wallRow, TileCode::Wall);
    Player player = dasher();
    player.x = c.x;
    player.y = c.y;
    dashTo(player, c.direction);
    EXPECT_EQ(player.x, c.endX);
    EXPECT_EQ(player.y, c.endY);
  }
}

// The dash empties the break block in row 5 but still stops against it at 192, before the wall in
// row 3. The break effect sits at the cell's corner, 320, 160.
TEST_F(DashTest, DashUpBreaksTheBlockTwoCellsAboveAndStopsBelowIt) {
  put(10, 5, TileCode::BreakBlock);
  put(10, 3, TileCode::Wall);
  Player player = dasher();
  dashTo(player, D::Up);

  EXPECT_EQ(player.y, 192);
  EXPECT_EQ(player.x, 324);
  EXPECT_EQ(at(10, 5), TileCode::Empty);
  const auto breaks = effectsOf<Effect_Break>();
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0]->x, 320);
  EXPECT_EQ(breaks[0]->y, 160);
  const auto shocks = effectsOf<Effect_Shock>();
  ASSERT_EQ(shocks.size(), 1u);
  EXPECT_EQ(shocks[0]->x, 336);
  EXPECT_EQ(shocks[0]->y, 192);
}

// Every gate is tried against all four dashes. A matching gate lets the dash reach the wall two
// cells on; any other gate blocks like a wall. The gate stays in the grid in both cases.
TEST_F(DashTest, GatesPassOnlyTheirOwnDirection) {
  const struct {
    TileCode gate;
    D opens;
  } gates[] = {{TileCode::DashGateUp, D::Up},
               {TileCode::DashGateDown, D::Down},
               {TileCode::DashGateLeft, D::Left},
               {TileCode::DashGateRight, D::Right}};
  for (const auto& gate : gates) {
    for (const Way& w : Ways) {
      SCOPED_TRACE(testing::Message() << "gate " << static_cast<int>(gate.gate) << ", dash "
                                      << static_cast<int>(w.direction));
      grid = std::make_unique<WorldGrid>();
      put(w.nearColumn, w.nearRow, gate.gate);
      put(w.farColumn, w.farRow, TileCode::Wall);
      Player player = dasher();
      dashTo(player, w.direction);
      const bool passes = gate.opens == w.direction;
      EXPECT_EQ(player.x, passes ? w.beforeFarX : w.beforeNearX);
      EXPECT_EQ(player.y, passes ? w.beforeFarY : w.beforeNearY);
      EXPECT_EQ(at(w.nearColumn, w.nearRow), gate.gate);
    }
  }
}

// A dash meeting a mirror or booster: blocked before it, or stopped inside it
// with a forced dash armed.
TEST_F(DashTest, MirrorsAndBoostersTurnOrBlockAsTheirFacesSay) {
  // A turnedTo of None means a mirror's back or side, which stops the body before the cell and
  // makes a shock. Any other value means the body is put inside the cell with that direction
  // pending and no shock.
  struct Case {
    TileCode cell;
    D dash;
    D turnedTo;  // None: blocked before the cell
  };
  const Case cases[] = {
      {TileCode::MirrorTopRight, D::Up, D::None},      {TileCode::MirrorTopRight, D::Down, D::Right},
      {TileCode::MirrorTopRight, D::Left, D::Up},      {TileCode::MirrorTopRight, D::Right, D::None},
      {TileCode::MirrorBottomLeft, D::Up, D::Left},    {TileCode::MirrorBottomLeft, D::Down, D::None},
      {TileCode::MirrorBottomLeft, D::Left, D::None},  {TileCode::MirrorBottomLeft, D::Right, D::Down},
      {TileCode::MirrorTopLeft, D::Up, D::None},       {TileCode::MirrorTopLeft, D::Down, D::Left},
      {TileCode::MirrorTopLeft, D::Left, D::None},     {TileCode::MirrorTopLeft, D::Right, D::Up},
      {TileCode::MirrorBottomRight, D::Up, D::Right},  {TileCode::MirrorBottomRight, D::Down, D::None},
      {TileCode::MirrorBottomRight, D::Left, D::Down}, {TileCode::MirrorBottomRight, D::Right, D::None},
      {TileCode::BoosterUp, D::Down, D::Up},           {TileCode::BoosterUp, D::Left, D::Up},
      {TileCode::BoosterUp, D::Right, D::Up},          {TileCode::BoosterDown, D::Up, D::Down},
      {TileCode::BoosterDown, D::Left, D::Down},       {TileCode::BoosterDown, D::Right, D::Down},
      {TileCode::BoosterLeft, D::Up, D::Left},         {TileCode::BoosterLeft, D::Down, D::Left},
      {TileCode::BoosterLeft, D::Right, D::Left},      {TileCode::BoosterRight, D::Up, D::Right},
      {TileCode::BoosterRight, D::Down, D::Right},     {TileCode::BoosterRight, D::Left, D::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << static_cast<int>(c.cell) << ", dash " << static_cast<int>(c.dash));
    grid = std::make_unique<WorldGrid>();
    clearEffects();
    const Way& w = way(c.dash);
    put(w.nearColumn, w.nearRow, c.cell);
    Player player = dasher();
    dashTo(player, c.dash);

    if (c.turnedTo == D::None) {
      EXPECT_EQ(player.x, w.beforeNearX);
      EXPECT_EQ(player.y, w.beforeNearY);
      EXPECT_EQ(effectsOf<Effect_Shock>().size(), 1u);
    } else {
      // Inside the cell at the same +4 offset as the start cell: the left mirror in column 8 puts
      // x at 260.
      EXPECT_EQ(player.x, w.nearColumn * 32 + 4);
      EXPECT_EQ(player.y, w.nearRow * 32 + 4);
      EXPECT_TRUE(effectsOf<Effect_Shock>().empty());
    }
    EXPECT_EQ(player.pendingDirection, c.turnedTo);
    // Blocked on the way down is a landing, which refills.
    EXPECT_EQ(player.dashesUsed, c.turnedTo == D::None && c.dash == D::Down ? 0 : 1);
  }
}

// A body across two columns (or rows) meets two cells per step: a block beats a
// stop inside, and of two stops the second cell's wins.
TEST_F(DashTest, TwoCellsOfOneStepReactInOrder) {
  // x 340 spans columns 10 and 11, and y 240 spans rows 7 and 8, so each step meets two cells.
  struct Case {
    const char* name;
    D direction;
    double x, y;
    TileCode first, second;  // left then right column, or top then bottom row
    int column1, row1, column2, row2;
    double endX, endY;
    D pending;
  };
  // Two boosters end at cell (11, 5), 356, 164, with Right pending, so the second cell wins. A
  // wall beside a booster blocks at 192 with nothing pending. A mirror's back in row 8 beats its
  // face in row 7, and the body rests at 13 * 32 - 25 = 391.
  const Case cases[] = {
      {"up into two boosters", D::Up, 340, 228, TileCode::BoosterLeft, TileCode::BoosterRight, 10, 5, 11, 5, 356,
       164, D::Right},
      {"up into a wall and a booster", D::Up, 340, 228, TileCode::BoosterLeft, TileCode::Wall, 10, 5, 11, 5, 340,
       192, D::None},
      {"right into two mirrors", D::Right, 324, 240, TileCode::MirrorTopLeft, TileCode::MirrorBottomLeft, 13, 7,
       13, 8, 420, 260, D::Down},
      {"right into a mirror's face and its back", D::Right, 324, 240, TileCode::MirrorTopLeft,
       TileCode::MirrorBottomRight, 13, 7, 13, 8, 391, 240, D::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid = std::make_unique<WorldGrid>();
    put(c.column1, c.row1, c.first);
    put(c.column2, c.row2, c.second);
    Player player = dasher();
    player.x = c.x;
    player.y = c.y;
    dashTo(player, c.direction);
    EXPECT_EQ(player.x, c.endX);
    EXPECT_EQ(player.y, c.endY);
    EXPECT_EQ(player.pendingDirection, c.pending);
  }
}

// A booster facing the dash's own way neither stops nor turns it: the dash runs on to the wall two
// cells further, with nothing pending.
TEST_F(DashTest, BoosterPassesADashInItsOwnDirection) {
  const TileCode boosters[] = {TileCode::BoosterUp, TileCode::BoosterDown, TileCode::BoosterLeft,
                               TileCode::BoosterRight};
  for (const Way& w : Ways) {
    SCOPED_TRACE(testing::Message() << "dash " << static_cast<int>(w.direction));
    grid = std::make_unique<WorldGrid>();
    put(w.nearColumn, w.nearRow, boosters[static_cast<int>(w.direction) - 1]);
    put(w.farColumn, w.farRow, TileCode::Wall);
    Player player = dasher();
    dashTo(player, w.direction);
    EXPECT_EQ(player.x, w.beforeFarX);
    EXPECT_EQ(player.y, w.beforeFarY);
    EXPECT_EQ(player.pendingDirection, D::None);
  }
}

// With a capacity of 0, the dash item in row 5 raises it to 1 and records column 10 as the first
// taken item. The orb in row 4 refunds the dash just spent, and the body goes on up to 96, below
// the wall in row 2.
TEST_F(DashTest, ItemsOnThePathAreTakenOnceAndTheDashGoesOn) {
  // A body within one column probes each cell of its column twice per step.
  put(10, 5, TileCode::DashItem);
  put(10, 4, TileCode::DashUpOrb);
  put(10, 2, TileCode::Wall);
  Player player = dasher(0);
  dashTo(player, D::Up);

  EXPECT_EQ(player.y, 96);
  EXPECT_EQ(player.dashCapacity, 1);
  EXPECT_EQ(progress.dashCapacity, 1);
  // The second slot keeps -1, so probing the same cell twice records the item only once.
  EXPECT_EQ(progress.dashItemX[0], 10);
  EXPECT_EQ(progress.dashItemX[1], -1);
  EXPECT_STREQ(message.text, "これがあれば方向キーとＸキーでダッシュができるはずだ。");
  EXPECT_EQ(player.dashesUsed, 0);  // the orb gave back the dash just spent
  EXPECT_EQ(at(10, 5), TileCode::Empty);
  EXPECT_EQ(at(10, 4), TileCode::Empty);
  EXPECT_EQ(effectsOf<Effect_ItemGet>().size(), 2u);
}

// The save block is not broken: the dash stops under it at 192. The save copies playTime 300 into
// lastSaveTime, stores cell (10, 4) in progress and writes save.dat.
TEST_F(DashTest, DashIntoASaveBlockFromBelowSavesOnceAndStops) {
  progress.playTime = 300;
  put(10, 5, TileCode::SaveBlock);
  Player player = dasher();
  dashTo(player, D::Up);

  EXPECT_EQ(player.y, 192);
  EXPECT_EQ(progress.savedCellX, 10);
  EXPECT_EQ(progress.savedCellY, 4);
  EXPECT_EQ(lastSaveTime, 300);
  EXPECT_TRUE(std::filesystem::is_regular_file("save.dat"));
  EXPECT_STREQ(message.text, "セーブできたようだ。");
  EXPECT_EQ(at(10, 5), TileCode::SaveBlock);
}

// Right meets the top-left mirror at (12, 7) and stops inside at 12 * 32 + 4 = 388 with Up
// pending. The next frame runs that forced dash alone: it spends nothing, skips the jump and
// gravity, and stops below the wall in row 3 at 128.
TEST_F(DashTest, ForcedDashStartsNextFrameFromInsideTheCellForFree) {
  put(12, 7, TileCode::MirrorTopLeft);
  put(12, 3, TileCode::Wall);
  Player player = dasher(1);
  player.hasAfterJump = 1;  // grounded after each dash, so a jump would be allowed

  player.control(controls.next(Right | B));
  EXPECT_EQ(player.x, 388);
  EXPECT_EQ(player.y, 228);
  EXPECT_EQ(player.pendingDirection, D::Up);
  EXPECT_EQ(player.dashesUsed, 1);

  // No dash is left, A is pressed: the forced dash runs all the same, alone.
  player.control(controls.next(A));
  EXPECT_EQ(player.x, 388);
  EXPECT_EQ(player.y, 128);
  // vy is 0 here, yet one frame later it is 0.2. That difference shows the forced-dash frame
  // applied no gravity, while the next ordinary frame does.
  EXPECT_EQ(player.vy, 0);  // no jump, no gravity in this frame
  EXPECT_EQ(player.grounded, 1);
  EXPECT_EQ(player.dashesUsed, 1);
  EXPECT_EQ(player.pendingDirection, D::None);
  EXPECT_EQ(player.direction, D::Right);  // the held direction of the frame before
  EXPECT_EQ(effectsOf<Effect_Dash>().size(), 2u);  // one trail per leg
  EXPECT_EQ(effectsOf<Effect_Shock>().size(), 1u);

  // The next frame is an ordinary one again: A is still held, so no jump.
  player.control(controls.next(A));
  EXPECT_NEAR(player.vy, 0.2, 1e-12);
}

// Falling from 228, the body is caught by the booster at (10, 9) and placed at 9 * 32 + 4 = 292.
// On the next frame it is sent right to 14 * 32 - 25 = 423, and with a capacity of 0 no dash is
// ever counted.
TEST_F(DashTest, FallingBodyIsCaughtByABoosterAndSentOn) {
  put(10, 9, TileCode::BoosterRight);
  put(14, 9, TileCode::Wall);
  Player player = dasher(0);
  int frames = 0;
  // The cap of 60 frames ends the loop even if no booster ever catches the body.
  while (player.pendingDirection == D::None && frames < 60) {
    player.control(controls.next(None));
    ++frames;
  }
  EXPECT_EQ(player.pendingDirection, D::Right);
  EXPECT_EQ(player.x, 324);
  EXPECT_EQ(player.y, 292);

  player.control(controls.next(None));
  EXPECT_EQ(player.x, 423);
  EXPECT_EQ(player.y, 292);
  EXPECT_EQ(player.dashesUsed, 0);
  EXPECT_EQ(player.pendingDirection, D::None);
}

// The floor of row 11 starts at 352, so each case ends at 352 - 25 = 327. A dash down onto
// no-recharge ground leaves dashesUsed at 3 rather than 2, because its own dash is counted and not
// refunded.
TEST_F(DashTest, DashesRefillOnLandingButNotAfterANoRechargeWall) {
  enum How { Fall, DashDown };
  struct Case {
    const char* name;
    TileCode floor;
    How how;
    bool noRechargeBefore;
    int usedAfter;
    bool noRechargeAfter;  // a dash always clears it; a fall keeps it until a jump
  };
  const Case cases[] = {
      {"fall onto a wall", TileCode::Wall, Fall, false, 0, false},
      {"dash down onto a wall", TileCode::Wall, DashDown, false, 0, false},
      {"fall onto a no-recharge wall", TileCode::NoRechargeWall, Fall, false, 2, true},
      {"dash down onto a no-recharge wall", TileCode::NoRechargeWall, DashDown, false, 3, false},
      {"fall after touching a no-recharge wall", TileCode::Wall, Fall, true, 2, true},
      {"dash down after touching a no-recharge wall", TileCode::Wall, DashDown, true, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid = std::make_unique<WorldGrid>();
    fill(8, 11, 12, 11, c.floor);
    Player player = dasher();
    player.dashesUsed = 2;
    player.noRecharge = c.noRechargeBefore;
    if (c.how == DashDown) {
      dashTo(player, D::Down);
    } else {
      // move() is called alone, with no control step, so no jump can clear noRecharge during the
      // fall.
      for (int frame = 0; frame < 60 && player.grounded == 0; ++frame) player.move();
    }
    EXPECT_EQ(player.y, 327);
    EXPECT_EQ(player.dashesUsed, c.usedAfter);
    EXPECT_EQ(player.noRecharge, c.noRechargeAfter);
  }
}

// After landing on no-recharge ground the count stays at 2. The floor is then replaced by plain
// walls, so only the jump's clearing of the flag can explain the refill on the next landing.
TEST_F(DashTest, JumpClearsNoRechargeSoTheNextLandingRefills) {
  fill(5, 11, 15, 11, TileCode::NoRechargeWall);
  Player player = dasher();
  player.dashesUsed = 2;
  for (int frame = 0; frame < 60 && player.grounded == 0; ++frame) player.control(controls.next(None));
  EXPECT_EQ(player.noRecharge, 1);
  EXPECT_EQ(player.dashesUsed, 2);

  fill(5, 11, 15, 11, TileCode::Wall);
  player.control(controls.next(A));
  EXPECT_EQ(player.noRecharge, 0);
  for (int frame = 0; frame < 70 && player.dashesUsed != 0; ++frame) player.control(controls.next(None));
  EXPECT_EQ(player.dashesUsed, 0);
}

TEST_F(DashTest, AfterJumpLeavesTheBodyAbleToJumpAfterADashInTheAir) {
  // The dash from the ground leaves grounded equal to hasAfterJump. Only with it set does the A
  // pressed next frame jump at -6; without it, that frame just adds gravity, 0.2.
  for (std::uint8_t afterJump : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "hasAfterJump " << int(afterJump));
    Player player = dasher(1);
    player.hasAfterJump = afterJump;
    player.grounded = 1;
    player.control(controls.next(Right | B));
    EXPECT_EQ(player.grounded, afterJump);
    player.control(controls.next(A));
    if (afterJump) {
      EXPECT_EQ(player.vy, -6.0);
      EXPECT_EQ(player.grounded, 0);
    } else {
      EXPECT_NEAR(player.vy, 0.2, 1e-12);
    }
    // Releasing every button here means the A in the next case is a fresh press rather than a held
    // one.
    controls.next(None);
  }
}

}  // namespace
}  // namespace playertest
