/*
 * Draws a WorldGrid on the cleared headless screen and compares every pixel with an ExpectedScreen
 * built by hand. Cells are 32 px, so the 640 x 480 screen shows 20 x 15 cells starting at the
 * camera cell. Cell (x, y) lands at ((x - cameraX) * 32, (y - cameraY) * 32). Tests place tiles
 * with place, set frameCounter, lineColour, tileImages or the random seed as needed, and then call
 * drawAt.
 */
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"
#include "world_fixture.h"

namespace {

using toolkit::rgb;
using worldtest::ExpectedScreen;
using worldtest::screenAt;
using worldtest::screenMatches;
using worldtest::WorldTest;

// screenAt drops the top byte, so expected colours are plain 24-bit values.
constexpr std::uint32_t White = 0xFFFFFF;

class DrawTest : public WorldTest {
 protected:
  // Writes the tile straight into the grid, with no map picture involved.
  void place(int x, int y, TileCode code) { grid->setCell(x, y, code); }
  // Clearing first means every pixel this call does not draw must read black in screenMatches.
  void drawAt(int cameraCellX, int cameraCellY) {
    grid->cameraCellX = cameraCellX;
    grid->cameraCellY = cameraCellY;
    platform::clearScreen();
    grid->draw();
  }
};

// Rooms below the top two, so that no glow is drawn over the cells.
constexpr int Row2 = 30;

// A run of pixels for ExpectedScreen: horizontal when y1 equals y2, otherwise vertical.
struct Segment {
  int x1, y1, x2, y2;  // inclusive ends of a horizontal or vertical run
};

TEST_F(DrawTest, WallEdgesShowWhereNoWallJoinsAndNotOnTheBorderOfTheWorld) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> walls;  // in room row 2 unless below
    int cameraX, cameraY;
    std::vector<Segment> lines;
  };
  // With camera (0, Row2), cell (5, Row2 + 5) covers pixels 160..191 both ways, so a lone wall
  // shows all four edges. An edge is dropped where another wall touches it, even across a room
  // border, and on the world's outer column 0, column 639 and row 479. A camera below the world
  // draws nothing.
  const Case cases[] = {
      {"a lone wall", {{5, Row2 + 5}}, 0, Row2,
       {{160, 160, 160, 191}, {191, 160, 191, 191}, {160, 160, 191, 160}, {160, 191, 191, 191}}},
      {"a wall in column 0", {{0, Row2 + 3}}, 0, Row2,
       {{31, 96, 31, 127}, {0, 96, 31, 96}, {0, 127, 31, 127}}},
      {"a wall in row 479", {{3, 479}}, 0, 465, {{96, 448, 96, 479}, {127, 448, 127, 479}, {96, 448, 127, 448}}},
      {"a wall in column 639", {{639, Row2}}, 620, Row2, {{608, 0, 608, 31}, {608, 0, 639, 0}, {608, 31, 639, 31}}},
      {"a row of two", {{5, Row2 + 5}, {6, Row2 + 5}}, 0, Row2,
       {{160, 160, 160, 191}, {223, 160, 223, 191}, {160, 160, 223, 160}, {160, 191, 223, 191}}},
      {"a block of nine: the middle draws nothing",
       {{1, Row2 + 1}, {2, Row2 + 1}, {3, Row2 + 1}, {1, Row2 + 2}, {2, Row2 + 2}, {3, Row2 + 2}, {1, Row2 + 3},
        {2, Row2 + 3}, {3, Row2 + 3}},
       0, Row2, {{32, 32, 32, 127}, {127, 32, 127, 127}, {32, 32, 127, 32}, {32, 127, 127, 127}}},
      {"joined across a room border, left room", {{19, Row2 + 5}, {20, Row2 + 5}}, 0, Row2,
       {{608, 160, 608, 191}, {608, 160, 639, 160}, {608, 191, 639, 191}}},
      {"joined across a room border, right room", {{19, Row2 + 5}, {20, Row2 + 5}}, 20, Row2,
       {{31, 160, 31, 191}, {0, 160, 31, 160}, {0, 191, 31, 191}}},
      {"a room below the world", {{3, 479}}, 0, 480, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh grid per case, since walls left from one case would join those of the next.
    grid = std::make_unique<WorldGrid>();
    for (auto [x, y] : c.walls) place(x, y, TileCode::Wall);
    drawAt(c.cameraX, c.cameraY);

    ExpectedScreen expected;
    for (const Segment& s : c.lines) {
      if (s.y1 == s.y2) {
        expected.hline(s.x1, s.x2, s.y1, White);
      } else {
        expected.vline(s.x1, s.y1, s.y2, White);
      }
    }
    EXPECT_TRUE(screenMatches(expected));
  }
}

TEST_F(DrawTest, ABreakBlockIsAnOutlineWithACrossThroughItsMiddle) {
  // Cell (2, 3) on screen covers pixels 64..95 by 96..127, and the cross runs along x = 80 and y =
  // 112, 16 px into the cell.
  place(2, Row2 + 3, TileCode::BreakBlock);
  drawAt(0, Row2);
  ExpectedScreen expected;
  expected.rim(64, 96, 96, 128, White);
  expected.vline(80, 96, 127, White);
  expected.hline(64, 95, 112, White);
  EXPECT_TRUE(screenMatches(expected));
}

// Each mirror: its outline, then two hollow bars with a dot running in each.
TEST_F(DrawTest, MirrorsShowTheirTwoFacesWithDotsRunningAlongThem) {
  struct Bar {
    int x1, y1, x2, y2;  // box corners, relative to the cell
    int dotX, dotY;      // the dot at run 0
    int stepX, stepY;    // how the dot moves per run step
  };
  // For example, the top bar's box is columns 4..27 by rows 0..2, and its dot starts at (4, 1) and
  // moves right.
  const Bar top = {4, 0, 28, 3, 4, 1, 1, 0};
  const Bar right = {29, 4, 32, 28, 30, 4, 0, 1};
  const Bar bottom = {4, 29, 28, 32, 28, 30, -1, 0};
  const Bar left = {0, 4, 3, 28, 1, 28, 0, -1};
  struct Case {
    TileCode code;
    Bar first, second;
  };
  const Case cases[] = {
      {TileCode::MirrorTopRight, top, right},
      {TileCode::MirrorBottomLeft, bottom, left},
      {TileCode::MirrorTopLeft, left, top},
      {TileCode::MirrorBottomRight, right, bottom},
  };
  struct Time {
    int frameCounter, run;
  };
  // The cases fit a run of frameCounter / 2 mod 24: frame 47 gives 23, 48 wraps to 0, and 1000
  // gives 500 mod 24 = 20.
  const Time times[] = {{0, 0}, {11, 5}, {47, 23}, {48, 0}, {1000, 20}};
  for (const Case& c : cases) {
    for (const Time& time : times) {
      SCOPED_TRACE(testing::Message() << "mirror " << static_cast<int>(c.code) << " frame " << time.frameCounter);
      // A fresh grid so that only this mirror is drawn.
      grid = std::make_unique<WorldGrid>();
      place(4, Row2 + 2, c.code);
      grid->frameCounter = time.frameCounter;
      drawAt(0, Row2);

      // Cell (4, 2) on screen: 4 * 32 = 128 and 2 * 32 = 64.
      const int sx = 128, sy = 64;
      ExpectedScreen expected;
      expected.rim(sx, sy, sx + 32, sy + 32, White);
      // Each bar's rim plus its single dot; every other pixel of the cell must be black.
      for (const Bar& bar : {c.first, c.second}) {
        expected.rim(sx + bar.x1, sy + bar.y1, sx + bar.x2, sy + bar.y2, White);
        expected.pixel(sx + bar.dotX + bar.stepX * time.run, sy + bar.dotY + bar.stepY * time.run, White);
      }
      EXPECT_TRUE(screenMatches(expected));
    }
  }
}

// Both pictures point right; each direction is a quarter turn or a mirror
// image that covers the cell exactly. Black marks transparency, so the
// outline shows through it.
TEST_F(DrawTest, GatesAndBoostersAreTurnedOrMirroredToTheirDirection) {
  using Marks = std::vector<std::pair<std::pair<int, int>, std::uint32_t>>;
  // The marks are placed off the diagonals, with two in the corners, so any wrong turn or flip
  // moves at least one of them.
  const Marks gateMarks = {{{28, 2}, rgb(255, 0, 0)}, {{3, 20}, rgb(0, 255, 0)}, {{16, 9}, rgb(0, 0, 255)},
                           {{0, 0}, rgb(10, 20, 30)}, {{31, 31}, rgb(40, 50, 60)}};
  const Marks boosterMarks = {{{28, 2}, rgb(255, 255, 0)}, {{3, 20}, rgb(0, 255, 255)},
                              {{16, 9}, rgb(255, 0, 255)}, {{5, 30}, rgb(70, 80, 90)}};
  // tileImages[0] and [1] are the pictures these gate and booster codes are expected to use.
  grid->tileImages[0] = worldtest::loadMarkerImage("gate.bmp", gateMarks);
  grid->tileImages[1] = worldtest::loadMarkerImage("booster.bmp", boosterMarks);
  ASSERT_NE(grid->tileImages[0], -1);
  ASSERT_NE(grid->tileImages[1], -1);

  enum class Turn { None, Mirror, Up, Down };
  struct Case {
    TileCode code;
    const Marks* marks;
    Turn turn;
  };
  const Case cases[] = {
      {TileCode::DashGateUp, &gateMarks, Turn::Up},         {TileCode::DashGateDown, &gateMarks, Turn::Down},
      {TileCode::DashGateLeft, &gateMarks, Turn::Mirror},   {TileCode::DashGateRight, &gateMarks, Turn::None},
      {TileCode::BoosterUp, &boosterMarks, Turn::Up},       {TileCode::BoosterDown, &boosterMarks, Turn::Down},
      {TileCode::BoosterLeft, &boosterMarks, Turn::Mirror}, {TileCode::BoosterRight, &boosterMarks, Turn::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // The grid is shared across cases, so the cells around (7, Row2 + 4) are emptied before each
    // tile is placed.
    for (int x = 0; x < 3; ++x) place(x + 6, Row2 + 4, TileCode::Empty);
    place(7, Row2 + 4, c.code);
    drawAt(0, Row2);

    // Cell (7, 4) on screen: 224, 128.
    const int sx = 224, sy = 128;
    ExpectedScreen expected;
    // The rim is set first and the marks after, because image pixels that land on the rim, such as
    // the corner marks, are expected to cover it.
    expected.rim(sx, sy, sx + 32, sy + 32, White);
    for (const auto& [at, colour] : *c.marks) {
      auto [u, v] = at;
      switch (c.turn) {
        case Turn::None: expected.pixel(sx + u, sy + v, colour); break;
        case Turn::Mirror: expected.pixel(sx + 31 - u, sy + v, colour); break;
        // For example, the mark at (28, 2), near the right end, goes to (2, 3), near the top.
        case Turn::Up: expected.pixel(sx + v, sy + 31 - u, colour); break;     // right-hand side up
        // For example, the mark at (28, 2) goes to (29, 28), near the bottom.
        case Turn::Down: expected.pixel(sx + 31 - v, sy + u, colour); break;   // right-hand side down
      }
    }
    EXPECT_TRUE(screenMatches(expected));
  }
}

TEST_F(DrawTest, TheDashItemsOuterRingGrowsAndFadesOnceASecond) {
  struct Case {
    int frameCounter;
    int radius;  // of the outer ring
    int strength;
  };
  // The cases fit, in integers, radius 16 + (f mod 60) * 8 / 60 and strength 255 - 4 * (f mod 60).
  // Frame 68 gives 8, so radius 17 and strength 223, the same as frame 8.
  const Case cases[] = {{0, 16, 255}, {7, 16, 227}, {8, 17, 223}, {30, 20, 135}, {59, 23, 19}, {68, 17, 223}};
  // The centre of cell (3, 4) on screen: 112, 144.
  const int cx = 3 * 32 + 16, cy = 4 * 32 + 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frameCounter);
    place(3, Row2 + 4, TileCode::DashItem);
    grid->frameCounter = c.frameCounter;
    drawAt(0, Row2);

    // Where a ring crosses the axes through the centre.
    auto axisPixels = [&](int r) {
      return std::vector<std::uint32_t>{screenAt(cx + r, cy), screenAt(cx - r, cy), screenAt(cx, cy + r),
                                        screenAt(cx, cy - r)};
    };
    std::uint32_t grey = rgb(c.strength, c.strength, c.strength);
    EXPECT_EQ(axisPixels(16), std::vector<std::uint32_t>(4, White));  // the fixed ring, at full strength
    // At radius 16 the outer ring lies on the fixed ring, which shows white.
    if (c.radius != 16) {
      EXPECT_EQ(axisPixels(c.radius), std::vector<std::uint32_t>(4, grey));
    }
    // Rings are one pixel thick where they cross the axes, so one pixel past the outer ring and
    // one pixel inside the fixed ring stay black.
    EXPECT_EQ(axisPixels(c.radius + 1), std::vector<std::uint32_t>(4, 0u));
    EXPECT_EQ(axisPixels(15), std::vector<std::uint32_t>(4, 0u));
  }
}

// Each picture has one mark at (10, 10) in a colour of its own.
TEST_F(DrawTest, ItemsBobUpByUpToThreePixelsWhileTheSaveBlockStandsStill) {
  // The marker colours differ in red by k, so each pixel shows which image was drawn.
  for (int k = 0; k < 9; ++k) {
    grid->tileImages[k] =
        worldtest::loadMarkerImage("tile" + std::to_string(k) + ".bmp", {{{10, 10}, rgb(100 + k, 50, 200)}});
  }
  struct Item {
    TileCode code;
    int image;  // index into tileImages
    bool bobs;
  };
  const Item items[] = {
      {TileCode::SaveBlock, 2, false}, {TileCode::GpsItem, 3, true},     {TileCode::MapItem, 4, true},
      {TileCode::DashUpOrb, 5, true},  {TileCode::DashDownOrb, 6, true}, {TileCode::AfterJumpItem, 7, true},
      {TileCode::GravityItem, 8, true},
  };
  // Items sit on every other cell from x = 1, so their pictures never overlap.
  for (int i = 0; i < 7; ++i) place(1 + 2 * i, Row2 + 5, items[i].code);

  struct Time {
    int frameCounter, offset;
  };
  // The offset steps every 20 frames through 0, -1, -2, -3, -2 and -1, a 120-frame cycle. Frame
  // 180 is step 9, which is 3 mod 6, giving -3.
  const Time times[] = {{0, 0},   {19, 0},  {20, -1},  {40, -2}, {60, -3},  {79, -3},
                        {80, -2}, {99, -2}, {100, -1}, {119, -1}, {120, 0}, {180, -3}};
  for (const Time& time : times) {
    SCOPED_TRACE(testing::Message() << "frame " << time.frameCounter);
    grid->frameCounter = time.frameCounter;
    drawAt(0, Row2);
    ExpectedScreen expected;
    for (int i = 0; i < 7; ++i) {
      int sx = (1 + 2 * i) * 32, sy = 5 * 32;
      // Negative offsets move the mark up; the save block, image 2, stays in place.
      expected.pixel(sx + 10, sy + 10 + (items[i].bobs ? time.offset : 0), rgb(100 + items[i].image, 50, 200));
    }
    EXPECT_TRUE(screenMatches(expected));
  }
}

// Thirty additive boxes of strength 5 from the top, 0 to 58 rows tall.
TEST_F(DrawTest, TheGlowLiesOverTheTopOfTheScreenInTheTopTwoRoomRows) {
  struct Case {
    int cameraY;
    bool glow;
  };
  // Camera rows 0 and 15 are in the top two room rows; 30 and 465 are not.
  for (const Case& c : {Case{0, true}, Case{15, true}, Case{30, false}, Case{465, false}}) {
    SCOPED_TRACE(testing::Message() << "camera row " << c.cameraY);
    drawAt(20, c.cameraY);
    ExpectedScreen expected;
    if (c.glow) {
      for (int y = 0; y < 58; ++y) {
        // Row y lies under every box taller than y, which is 29 - y / 2 boxes. So row 0 gets 145,
        // rows 56 and 57 get 5, and rows from 58 down stay black.
        int v = 5 * (29 - y / 2);
        expected.hline(0, 639, y, rgb(v, v, v));
      }
    }
    EXPECT_TRUE(screenMatches(expected));
  }
  // The blend is put back: a later box is drawn as it is.
  platform::drawBox(0, 100, 10, 110, platform::White, true);
  EXPECT_EQ(screenAt(5, 105), White);
}

// The walls' lines here are red, so the white pixels are the sparkles alone:
// five per frame in the band of rows 1 to 3 of the cell, a new place each time.
TEST_F(DrawTest, NoRechargeWallsJoinWallsAndSparkleJustBelowTheirTop) {
  // The two cells join: one rim surrounds both, with no line between them.
  place(5, Row2 + 5, TileCode::NoRechargeWall);
  place(6, Row2 + 5, TileCode::Wall);
  grid->lineColour = rgb(255, 0, 0);
  for (std::uint32_t seed : {1u, 2u, 99u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Seeding before drawing and again before predicting replays the same random sequence. The
    // prediction assumes the draw asks for a row and then a column, five times.
    platform::driver::seedRandom(seed);
    drawAt(0, Row2);

    ExpectedScreen expected;
    // Cells (5, 5) and (6, 5) on screen cover 160..223 by 160..191.
    expected.rim(160, 160, 224, 192, rgb(255, 0, 0));
    platform::driver::seedRandom(seed);
    for (int k = 0; k < 5; ++k) {
      int dy = platform::randomInt(2);
      int dx = platform::randomInt(32);
      // Sparkles fall only over the no-recharge cell, starting one row below its top. A sparkle on
      // the rim replaces the red pixel there.
      expected.pixel(160 + dx, 160 + 1 + dy, White);
    }
    EXPECT_TRUE(screenMatches(expected));
  }
}

}  // namespace
