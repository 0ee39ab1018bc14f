// The control step and the movement, frame by frame: standing, jumping,
// resting against walls, ceilings, the held direction and the dash trigger.
#include <cmath>
#include <vector>

#include "player_fixture.h"

namespace playertest {
namespace {

using D = Direction;

constexpr double Standing = 295;  // top of a body standing on row 10: 10 * 32 - 25

class MoveTest : public PlayerTest {
 protected:
  // A floor on row 10 and the player created on the start cell (5, 9) above it.
  Player onFloor(std::uint8_t gravityDown = 0) {
    fill(0, 10, 30, 10, TileCode::Wall);
    progress.hasGravityDown = gravityDown;
    return createAt(5, 9);
  }
  // Runs frames with nothing held until the body has just landed (y at the
  // standing height, vy 0).
  void settle(Player& player) {
    for (int frame = 0; frame < 8; ++frame) {
      player.control(controls.next(None));
      if (player.vy == 0) return;
    }
    FAIL() << "the body never landed";
  }
  // Settles, then runs on up to the frame before the next landing, so that a
  // jump pressed next starts from exactly the standing height.
  void readyToJump(Player& player) {
    settle(player);
    const int sinkingFrames = player.hasGravityDown ? 3 : 2;
    for (int frame = 0; frame < sinkingFrames; ++frame) player.control(controls.next(None));
  }
};

TEST_F(MoveTest, StartCellIsTheStandingHeightAboveAFloor) {
  Player player = onFloor();
  EXPECT_EQ(player.x, 164);
  EXPECT_EQ(player.y, Standing);
}

// Gravity acts every frame: a standing body sinks into the floor row and lands again.
TEST_F(MoveTest, StandingBodySinksAndLandsAgain) {
  struct Case {
    std::uint8_t gravityDown;
    std::vector<double> sinks;  // below the standing height, frame by frame, one cycle
  };
  const Case cases[] = {{0, {0.2, 0.6, 0}}, {1, {0.1, 0.3, 0.6, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hasGravityDown " << int(c.gravityDown));
    grid = std::make_unique<WorldGrid>();
    Player player = onFloor(c.gravityDown);
    for (int cycle = 0; cycle < 3; ++cycle) {
      for (double sink : c.sinks) {
        player.control(controls.next(None));
        EXPECT_NEAR(player.y - Standing, sink, 1e-9) << "cycle " << cycle;
        EXPECT_EQ(player.x, 164);
        if (cycle > 0) {
          EXPECT_EQ(player.grounded, 1);
        }
      }
      EXPECT_EQ(player.vy, 0);
    }
  }
}

TEST_F(MoveTest, JumpIsAcceptedInEveryFrameOfStanding) {
  for (int wait = 0; wait < 3; ++wait) {
    SCOPED_TRACE(testing::Message() << "frames after landing " << wait);
    grid = std::make_unique<WorldGrid>();
    Player player = onFloor();
    settle(player);
    for (int frame = 0; frame < wait; ++frame) player.control(controls.next(None));
    player.control(controls.next(A));
    EXPECT_EQ(player.vy, -6.0);
    EXPECT_EQ(player.grounded, 0);
    controls.next(None);
  }
}

TEST_F(MoveTest, JumpRisesFallsAndCarriesSideways) {
  struct Case {
    std::uint8_t gravityDown;
    double jumpSpeed;
    double rise;
    int topFrame;     // the highest point
    int backFrame;    // first frame back at or below the standing height
    int landedFrame;  // the landing
  };
  const Case cases[] = {{0, -6.0, 87.0, 29, 59, 60},
                        {1, -4.242642374239241, 87.8909797180481, 42, 84, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hasGravityDown " << int(c.gravityDown));
    grid = std::make_unique<WorldGrid>();
    Player player = onFloor(c.gravityDown);
    readyToJump(player);
    const double startX = player.x;

    player.control(controls.next(A | Right));
    EXPECT_EQ(player.vy, c.jumpSpeed);
    EXPECT_EQ(player.vx, 1.5);
    EXPECT_EQ(player.y, Standing);  // the speeds act from the next frame on

    double highest = player.y;
    int topFrame = 0;
    int backFrame = 0;
    int frame = 0;
    while (player.grounded == 0 && frame < 200) {
      ++frame;
      // Holding the other way changes nothing: there is no steering in the air.
      player.control(controls.next(A | Left));
      if (player.grounded) break;
      EXPECT_EQ(player.vx, 1.5);
      EXPECT_NEAR(player.x, startX + 1.5 * frame, 1e-9);
      if (player.y < highest) {
        highest = player.y;
        topFrame = frame;
      }
      if (backFrame == 0 && topFrame > 0 && player.y >= Standing - 1e-9) backFrame = frame;
    }
    EXPECT_NEAR(Standing - highest, c.rise, 1e-9);
    EXPECT_EQ(topFrame, c.topFrame);
    EXPECT_EQ(backFrame, c.backFrame);
    EXPECT_EQ(frame, c.landedFrame);
    EXPECT_EQ(player.y, Standing);
    EXPECT_EQ(player.vx, 0);
    EXPECT_NEAR(player.x - startX, 1.5 * c.landedFrame, 1e-9);
  }
}

TEST_F(MoveTest, HeldJumpButtonDoesNotJumpAgain) {
  Player player = onFloor();
  settle(player);
  player.control(controls.next(A));
  for (int frame = 0; frame < 60; ++frame) player.control(controls.next(A));
  ASSERT_EQ(player.grounded, 1);
  for (int frame = 0; frame < 120; ++frame) {
    player.control(controls.next(A));
    EXPECT_GE(player.y, Standing);
  }
  player.control(controls.next(None));
  player.control(controls.next(A));
  EXPECT_EQ(player.vy, -6.0);
}

TEST_F(MoveTest, WithUpAndLeftHeldTheJumpGoesStraightUp) {
  Player player = onFloor();
  settle(player);
  player.control(controls.next(A | Up | Left));
  EXPECT_EQ(player.direction, D::Up);
  EXPECT_EQ(player.vx, 0);
  EXPECT_EQ(player.vy, -6.0);
}

// A wall in column c: the body rests at c * 32 + 33 on its right, c * 32 - 25 on its left.
TEST_F(MoveTest, JumpAgainstAWallRestsBesideItAndSlidesUp) {
  struct Case {
    const char* name;
    int held;
    int wallColumn;
    double restX;
  };
  const Case cases[] = {{"wall on the left", Left, 3, 3 * 32 + 33}, {"wall on the right", Right, 7, 7 * 32 - 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid = std::make_unique<WorldGrid>();
    fill(c.wallColumn, 0, c.wallColumn, 9, TileCode::Wall);
    Player player = onFloor();
    readyToJump(player);
    player.control(controls.next(A | c.held));
    // 35 pixels to the wall at 1.5 a frame: it is reached while rising.
    for (int frame = 1; frame <= 29; ++frame) player.control(controls.next(None));
    EXPECT_EQ(player.x, c.restX);
    EXPECT_NEAR(player.y, Standing - 87, 1e-9);  // the wall does not slow the rise
    EXPECT_EQ(std::abs(player.vx), 1.5);
    for (int frame = 0; frame < 40 && !player.grounded; ++frame) player.control(controls.next(None));
    EXPECT_EQ(player.x, c.restX);
    EXPECT_EQ(player.y, Standing);
  }
}

TEST_F(MoveTest, CeilingStopsTheRiseButNotTheSidewaysSpeed) {
  fill(3, 7, 8, 7, TileCode::Wall);
  Player player = onFloor();
  readyToJump(player);
  player.control(controls.next(A | Right));
  // 5.8 + 5.6 + ... : the top edge passes 256 in the eighth frame.
  for (int frame = 1; frame <= 7; ++frame) player.control(controls.next(None));
  EXPECT_GT(player.y, 256);
  player.control(controls.next(None));
  EXPECT_EQ(player.y, 256);
  EXPECT_EQ(player.vy, 0);
  EXPECT_EQ(player.vx, 1.5);
  player.control(controls.next(None));
  EXPECT_NEAR(player.y, 256.2, 1e-9);
}

TEST_F(MoveTest, HeldDirectionByPriority) {
  struct Case {
    int held;
    D direction;
  };
  const Case cases[] = {{None, D::None},         {Right, D::Right},       {Left | Right, D::Left},
                        {Down | Left, D::Down},  {Up | Left, D::Up},      {Up | Down | Left | Right, D::Up},
                        {Down | Right, D::Down}, {Right | A | B, D::Right}};
  Player player = onFloor();
  D before = D::None;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held);
    player.control(controls.next(c.held));
    EXPECT_EQ(player.direction, c.direction);
    EXPECT_EQ(player.previousDirection, before);
    before = c.direction;
  }
}

TEST_F(MoveTest, HeldDashButtonDashesAtEachChangeOfDirection) {
  struct Step {
    int held;
    int dashesUsed;  // after the frame
  };
  const Step steps[] = {
      {B, 0},          // no direction: nothing
      {B | Right, 1},  // a direction pressed while B is held dashes at once
      {B | Right, 1},  // held on: nothing more
      {B | Up, 2},     // a change of direction dashes again
      {B | Left, 2},   // none left
      {Left, 2},
      {B | Left, 2},   // a fresh press with none left
  };
  Player player = createAt(5, 9);  // in the air: no landing refills the dashes
  player.dashCapacity = 2;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "held " << step.held);
    player.control(controls.next(step.held));
    EXPECT_EQ(player.dashesUsed, step.dashesUsed);
  }
}

TEST_F(MoveTest, JumpAndDashInOneFrameEndWithTheDashSpeeds) {
  for (std::uint8_t afterJump : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "hasAfterJump " << int(afterJump));
    grid = std::make_unique<WorldGrid>();
    Player player = onFloor();
    player.dashCapacity = 1;
    player.hasAfterJump = afterJump;
    settle(player);
    player.control(controls.next(A | B | Right));
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.grounded, afterJump);
    EXPECT_EQ(player.dashesUsed, 1);
    controls.next(None);
  }
}

// When both probes of a stage ask to stop inside, the second wins; a block in
// the same stage comes before the placements.
TEST_F(MoveTest, StageReactsInItsFixedOrder) {
  struct Cell {
    int column, row;
    TileCode code;
  };
  struct Case {
    const char* name;
    double x, y, vx, vy;
    Cell first, second;
    double endX, endY;
    D pending;
  };
  const Case cases[] = {
      {"falling", 340, 228, 0, 0, {10, 9, TileCode::BoosterLeft}, {11, 9, TileCode::BoosterRight}, 356, 292,
       D::Right},
      {"rising", 340, 193, 0, -3, {10, 5, TileCode::BoosterDown}, {11, 5, TileCode::BoosterUp}, 356, 164, D::Up},
      {"moving right", 327, 240, 1.5, 0, {11, 7, TileCode::BoosterUp}, {11, 8, TileCode::BoosterDown}, 356, 260,
       D::Down},
      {"moving left", 353, 240, -1.5, 0, {10, 7, TileCode::BoosterRight}, {10, 8, TileCode::BoosterLeft}, 324,
       260, D::Left},
      // The landing clears what the booster armed; the body still ends inside it.
      {"landing beside a booster", 340, 228, 0, 0, {10, 9, TileCode::Wall}, {11, 9, TileCode::BoosterRight}, 356,
       292, D::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid = std::make_unique<WorldGrid>();
    put(c.first.column, c.first.row, c.first.code);
    put(c.second.column, c.second.row, c.second.code);
    Player player = createAt(3, 3);
    player.x = c.x;
    player.y = c.y;
    player.vx = c.vx;
    player.vy = c.vy;
    for (int frame = 0; frame < 30 && player.pendingDirection == D::None && player.grounded == 0; ++frame) {
      player.move();
    }
    EXPECT_EQ(player.x, c.endX);
    EXPECT_EQ(player.y, c.endY);
    EXPECT_EQ(player.pendingDirection, c.pending);
  }
}

TEST_F(MoveTest, CameraFollowsTheTopLeftCornerOfTheBody) {
  struct Case {
    double x, y;
    int cameraCellX, cameraCellY;
  };
  const Case cases[] = {
      {700, 500, 20, 15},
      {639.9, 479.5, 0, 0},  // whole pixels are truncated, not rounded
      {640, 480, 20, 15},
      {-10, -10, 0, 0},
      {5000, 3000, 140, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    grid = std::make_unique<WorldGrid>();
    Player player = createAt(3, 3);
    player.x = c.x;
    player.y = c.y;
    player.control(controls.next(None));
    EXPECT_EQ(grid->cameraCellX, c.cameraCellX);
    EXPECT_EQ(grid->cameraCellY, c.cameraCellY);
  }
}

}  // namespace
}  // namespace playertest
