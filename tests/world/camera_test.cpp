#include "platform/platform.h"
#include "world_fixture.h"

namespace {

using toolkit::Picture;
using toolkit::rgb;
using worldtest::screenAt;
using worldtest::WorldTest;

using CameraTest = WorldTest;

TEST_F(CameraTest, TheCameraJumpsToTheRoomHoldingThePixel) {
  struct Case {
    int pixelX, pixelY;
    int cellX, cellY;
  };
  const Case cases[] = {
      {0, 0, 0, 0},         {639, 479, 0, 0},        {640, 0, 20, 0},        {0, 480, 0, 15},
      {640, 480, 20, 15},   {20479, 15359, 620, 465}, {1300, 1000, 40, 30},
      {-1, -479, 0, 0},     // toward zero, not down
      {-640, 0, -20, 0},    {0, 15360, 0, 480},      // out of the world
  };
  for (const Case& c : cases) {
    grid->snapCamera(c.pixelX, c.pixelY);
    EXPECT_EQ(grid->cameraCellX, c.cellX) << c.pixelX << "," << c.pixelY;
    EXPECT_EQ(grid->cameraCellY, c.cellY) << c.pixelX << "," << c.pixelY;
  }
}

// Rooms A = (0, 0) and B = (1, 0) hold the same cells: a break block, two orbs,
// a dash item, a map item and a wall.
class RescanTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    Picture picture(40, 15);
    for (int room = 0; room < 2; ++room) {
      int x = room * 20;
      picture.at(x + 2, 3) = rgb(0, 255, 0);
      picture.at(x + 3, 3) = rgb(0, 128, 0);
      picture.at(x + 4, 3) = rgb(128, 0, 0);
      picture.at(x + 5, 3) = rgb(0, 0, 255);
      picture.at(x + 6, 3) = rgb(0, 255, 255);
      picture.at(x + 7, 3) = rgb(255, 255, 255);
    }
    writeMap("map.bmp", picture);
    decode();
  }
  void emptyBothRooms() {
    for (int x : {2, 3, 4, 5, 6, 7, 22, 23, 24, 25, 26, 27}) grid->setCell(x, 3, TileCode::Empty);
  }
  std::vector<int> row3(int fromX) {
    std::vector<int> codes;
    for (int x = fromX + 2; x <= fromX + 7; ++x) codes.push_back(code(x, 3));
    return codes;
  }
};

TEST_F(RescanTest, LeavingARoomRestoresItsBlocksAndOrbsOnly) {
  emptyBothRooms();
  grid->setCell(10, 10, TileCode::Wall);  // not in the picture: a rescan clears nothing
  grid->snapCamera(700, 100);             // from A to B

  EXPECT_EQ(row3(0), (std::vector<int>{11, 33, 34, 0, 0, 0}));
  EXPECT_EQ(row3(20), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(code(10, 10), 10);

  emptyBothRooms();
  grid->snapCamera(10, 100);  // back from B to A
  EXPECT_EQ(row3(0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row3(20), (std::vector<int>{11, 33, 34, 0, 0, 0}));
}

TEST_F(RescanTest, ASnapInsideTheRoomOnScreenRestoresNothing) {
  emptyBothRooms();
  for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}}) grid->snapCamera(x, y);
  EXPECT_EQ(row3(0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(RescanTest, ACameraOutsideTheWorldReadsAndWritesNothingThere) {
  grid->snapCamera(0, 15360 * 3);  // a body falling on below the world
  grid->snapCamera(-700, -500);
  grid->snapCamera(20480, 0);
  grid->snapCamera(10, 100);
  EXPECT_EQ(grid->cameraCellX, 0);
  EXPECT_EQ(grid->cameraCellY, 0);
  EXPECT_EQ(row3(0), (std::vector<int>{11, 33, 34, 30, 31, 10}));
}

// Column 0 of the picture holds the tint of each room row in its first row.
TEST_F(CameraTest, TheTintOfTheRoomRowIsAppliedWhenItChanges) {
  Picture picture(60, 45);
  picture.at(0, 0) = rgb(200, 100, 50);
  picture.at(0, 14) = rgb(1, 2, 3);  // not a first row
  picture.at(0, 15) = rgb(255, 255, 255);
  picture.at(0, 30) = rgb(40, 80, 120);
  writeMap("map.bmp", picture);
  decode();

  // What a white pixel comes out as under the draw brightness now in force.
  auto drawnWhite = [] {
    platform::drawPixel(5, 5, platform::White);
    return screenAt(5, 5);
  };
  struct Step {
    int pixelX, pixelY;
    std::uint32_t tint;  // currentTint afterwards
    bool brightnessSet;
  };
  const Step steps[] = {
      {0, 0, rgb(200, 100, 50), true},
      {700, 0, rgb(200, 100, 50), false},  // the next room in the same row: no change
      {700, 480, rgb(255, 255, 255), true},
      {0, 960, rgb(40, 80, 120), true},
      {0, 960, rgb(40, 80, 120), false},
      {0, 480 * 40, rgb(40, 80, 120), false},  // no tint outside the picture: kept
  };
  int frames = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "camera at " << s.pixelX << "," << s.pixelY);
    grid->snapCamera(s.pixelX, s.pixelY);
    platform::setDrawBrightness(9, 9, 9);  // shows whether the step sets it
    grid->stepTint();
    ++frames;
    EXPECT_EQ(rgb(currentTint.r, currentTint.g, currentTint.b), s.tint);
    EXPECT_EQ(drawnWhite(), s.brightnessSet ? s.tint : rgb(9, 9, 9));
  }
  EXPECT_EQ(grid->frameCounter, frames);

  resetTint();
  EXPECT_EQ(rgb(currentTint.r, currentTint.g, currentTint.b), rgb(255, 255, 255));
  EXPECT_EQ(drawnWhite(), rgb(255, 255, 255));
}

}  // namespace
