/*
 * Builds small map pictures, writes them into data/ and runs the grid's decode through the
 * fixture, then checks the cell codes, start cell, room marks and reset fields that come out. Most
 * tests draw a toolkit::Picture that writeMap saves as a BMP; the alpha test builds an RgbaPicture
 * and writes its PNG bytes directly. decode() reads data/ and fills the fixture's grid and
 * roomMap. Within a test the grid and roomMap carry over from case to case unless a case replaces
 * them, so some cases also check that a second decode rewrites cells from the picture and only
 * adds room marks.
 */
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/assets.h"
#include "world_fixture.h"

namespace {

using toolkit::Picture;
using toolkit::rgb;
using worldtest::WorldTest;

using DecodeTest = WorldTest;

// An RGB triple and the tile code the decoder should give for it.
struct ListedColour {
  int r, g, b;
  int code;
};

// The map colours, written out independently of the game's table.
constexpr ListedColour Listed[] = {
    {128, 128, 128, 1}, {255, 255, 255, 10}, {0, 255, 0, 11},     {255, 255, 0, 12},  {255, 0, 255, 13},
    {191, 159, 127, 14}, {127, 159, 191, 15}, {159, 127, 191, 16}, {159, 191, 127, 17}, {128, 64, 0, 18},
    {0, 64, 128, 19},   {64, 0, 128, 20},    {64, 128, 0, 21},    {159, 111, 63, 22},  {63, 111, 159, 23},
    {111, 63, 159, 24}, {111, 159, 63, 25},  {0, 0, 255, 30},     {0, 255, 255, 31},   {255, 0, 0, 32},
    {0, 128, 0, 33},    {128, 0, 0, 34},     {0, 0, 128, 35},     {128, 0, 128, 36},
};
// There are 24 entries, so the picture in the first test is 25 columns wide.
constexpr int ListedCount = sizeof(Listed) / sizeof(Listed[0]);

// Linear search of Listed. It returns 0, the empty code, for any colour not in the table. That is
// what a colour one unit off normally decodes to, unless it lands on another listed colour.
int listedCode(int r, int g, int b) {
  for (const ListedColour& c : Listed) {
    if (c.r == r && c.g == g && c.b == b) return c.code;
  }
  return 0;
}

// Column k + 1 holds colour k: row 0 exact, rows 1-6 one unit off in one
// component, row 7 exact again. Alphas vary, down to fully transparent; the
// picture is a PNG under the name map.dat.
TEST_F(DecodeTest, EveryListedColourGivesItsCodeAndOneUnitOffGivesEmptyWhateverTheAlpha) {
  // Every pixel starts as opaque black, so column 0 and any skipped variant stay black and are
  // expected to decode to 0.
  worldtest::RgbaPicture picture(ListedCount + 1, 8);
  const int offsets[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int k = 0; k < ListedCount; ++k) {
    const ListedColour& c = Listed[k];
    // Row 0's alpha cycles with k; for example, k = 7 gives 259 % 256 = 3. Nearly transparent
    // pixels must still decode by colour alone.
    picture.set(k + 1, 0, c.r, c.g, c.b, (k * 37) % 256);
    picture.set(k + 1, 7, c.r, c.g, c.b, 0);
    for (int v = 0; v < 6; ++v) {
      int r = c.r + offsets[v][0], g = c.g + offsets[v][1], b = c.b + offsets[v][2];
      // For example, white plus one in red would be 256, so that variant is skipped and its cell
      // keeps its black.
      if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;  // stays black
      // The six variants get alphas of 255, 205, 155, 105, 55 and 5.
      picture.set(k + 1, v + 1, r, g, b, 255 - v * 50);
    }
  }
  // The PNG bytes go under the .dat name, so this also checks that a PNG is accepted as map.dat.
  ASSERT_TRUE(test::writeFile("data/map.dat", worldtest::encodePng(picture)));
  decode();

  // A value of -1 means no picture was loaded; anything else shows map.dat was read.
  ASSERT_NE(grid->mapImage, -1);
  for (int k = 0; k < ListedCount; ++k) {
    const ListedColour& c = Listed[k];
    SCOPED_TRACE(testing::Message() << "colour " << c.r << "," << c.g << "," << c.b);
    EXPECT_EQ(code(k + 1, 0), c.code);
    EXPECT_EQ(code(k + 1, 7), c.code);
    for (int v = 0; v < 6; ++v) {
      int r = c.r + offsets[v][0], g = c.g + offsets[v][1], b = c.b + offsets[v][2];
      bool valid = r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
      // Out-of-range variants were left black, so they must read 0. In-range variants go through
      // listedCode, which also covers an offset that happens to hit another listed colour.
      EXPECT_EQ(code(k + 1, v + 1), valid ? listedCode(r, g, b) : 0) << "variant " << v;
    }
  }
  // Column 0 was never set, so its opaque black decodes to empty.
  EXPECT_EQ(code(0, 0), 0);
}

TEST_F(DecodeTest, TheStartCellComesFromTheLastStartPixelOrFromAValidSavedPosition) {
  struct Case {
    const char* name;
    int savedX, savedY;
    std::vector<std::pair<int, int>> startPixels;
    int startX, startY;
    bool startTilesPlaced;
  };
  // The world is 640 x 480 cells, so 639 and 479 are the last valid column and row, and 640, 480
  // or a negative value is rejected. A saved position is used only when both coordinates are
  // valid. Start pixels are read row by row, left to right, so (7, 6) comes after (3, 6) and after
  // rows 2 and 4.
  const Case cases[] = {
      {"one start pixel", -1, -1, {{5, 3}}, 5, 3, true},
      {"the last in reading order wins", -1, -1, {{9, 2}, {30, 4}, {3, 6}, {7, 6}}, 7, 6, true},
      {"a saved position replaces it", 10, 11, {{5, 3}}, 10, 11, false},
      {"only the column saved", 10, -1, {{5, 3}}, 5, 3, true},
      {"only the row saved", -1, 11, {{5, 3}}, 5, 3, true},
      {"a column outside the world", 640, 11, {{5, 3}}, 5, 3, true},
      {"a row outside the world", 10, 480, {{5, 3}}, 5, 3, true},
      {"a negative column", -7, 11, {{5, 3}}, 5, 3, true},
      {"neither", -1, -1, {}, -1, -1, true},
      {"saved in the far corner", 639, 479, {}, 639, 479, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(40, 20);
    // rgb(128, 128, 128) is the listed colour with code 1, the start tile.
    for (auto [x, y] : c.startPixels) picture.at(x, y) = rgb(128, 128, 128);
    writeMap("map.bmp", picture);
    SaveData progress;
    progress.savedCellX = c.savedX;
    progress.savedCellY = c.savedY;
    // The grid is reused between cases, so each decode has to replace the previous case's start;
    // the "neither" case expects -1 again.
    decode(progress);

    EXPECT_EQ(grid->startCellX, c.startX);
    EXPECT_EQ(grid->startCellY, c.startY);
    // When the start comes from pixels, every start pixel becomes a code 1 tile, not just the
    // chosen one. With a saved start they all read 0.
    for (auto [x, y] : c.startPixels) EXPECT_EQ(code(x, y), c.startTilesPlaced ? 1 : 0);
  }
}

// Rooms of a 60 x 45 picture, 3 x 3 rooms; each case fills one room.
TEST_F(DecodeTest, ARoomIsMarkedByAColourWithNoZeroComponentOutsideColumnZero) {
  struct Case {
    const char* name;
    int rx, ry;
    std::vector<std::uint32_t> colours;  // placed along the room's second row
    bool marked;
  };
  // Every colour in the last case has a zero component, including the unlisted rgb(200, 0, 5), so
  // that room stays unmarked. The first five cases mark their rooms whether or not the colour is
  // listed.
  const Case cases[] = {
      {"a wall", 1, 0, {rgb(255, 255, 255)}, true},
      {"a start", 2, 0, {rgb(128, 128, 128)}, true},
      {"a mirror", 0, 1, {rgb(159, 127, 191)}, true},
      {"a booster", 2, 1, {rgb(111, 63, 159)}, true},
      {"an unlisted colour", 0, 2, {rgb(1, 1, 1)}, true},
      {"colours with a zero component", 1, 1,
       {rgb(255, 255, 0), rgb(255, 0, 255), rgb(0, 255, 0), rgb(128, 64, 0), rgb(0, 64, 128), rgb(64, 0, 128),
        rgb(64, 128, 0), rgb(0, 0, 255), rgb(0, 255, 255), rgb(255, 0, 0), rgb(0, 128, 0), rgb(128, 0, 0),
        rgb(0, 0, 128), rgb(128, 0, 128), rgb(200, 0, 5)},
       false},
  };
  Picture picture(60, 45);
  for (const Case& c : cases) {
    // Rooms are 20 x 15 cells here. For example, room (1, 1) gets its colours from x = 21 along
    // row 16.
    int x = c.rx * 20 + 1;
    for (std::uint32_t colour : c.colours) picture.at(x++, c.ry * 15 + 1) = colour;
  }
  // Room (0, 0) has walls only in column 0, the column of the tints.
  for (int y = 0; y < 15; ++y) picture.at(0, y) = rgb(255, 255, 255);
  writeMap("map.bmp", picture);
  // roomMap is indexed rx * RoomsDown + ry. Room (2, 2) gets no pixels in this picture.
  roomMap[2 * RoomsDown + 2] = 1;  // a mark made before stays: the decoder only adds
  decode();

  for (const Case& c : cases) EXPECT_EQ(roomMarked(c.rx, c.ry), c.marked) << c.name;
  EXPECT_FALSE(roomMarked(0, 0));
  // Column 0 is left out only when marking rooms; its white pixels still decode to wall code 10.
  EXPECT_EQ(code(0, 3), 10);  // decoded all the same
  EXPECT_TRUE(roomMarked(2, 2));
  int marks = 0;
  for (std::uint8_t m : roomMap) marks += m;
  // Five marked cases plus the preset mark at (2, 2) make 6. This also shows that no other room
  // was marked and that each mark counts as 1.
  EXPECT_EQ(marks, 6);
}

TEST_F(DecodeTest, ItemsTakenBeforeAreNotPlacedAgainWhileBlocksAndOrbsAlwaysAre) {
  Picture picture(10, 1);
  const std::uint32_t colours[] = {rgb(0, 255, 255), rgb(255, 0, 0), rgb(128, 0, 128), rgb(0, 0, 128),
                                   rgb(0, 255, 0),   rgb(0, 128, 0), rgb(128, 0, 0),   rgb(0, 0, 255)};
  for (int x = 0; x < 8; ++x) picture.at(x + 1, 0) = colours[x];
  writeMap("map.bmp", picture);

  struct Case {
    const char* name;
    // A pointer to member lets one loop set a different progress flag in each case.
    std::uint8_t SaveData::*flag;
    int column;  // the item's column
  };
  const Case cases[] = {
      {"map", &SaveData::hasMap, 1},
      {"gps", &SaveData::hasGps, 2},
      {"after-jump", &SaveData::hasAfterJump, 3},
      {"gravity", &SaveData::hasGravityDown, 4},
  };
  // These are the codes each column decodes to with no flag set, from the Listed table; for
  // example, rgb(0, 255, 255) is 31 and rgb(0, 0, 255) is 30. Columns 5 to 8 have no flag and are
  // expected in every case.
  const int allPlaced[] = {31, 32, 36, 35, 11, 33, 34, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData progress;
    progress.*(c.flag) = 1;
    // The same grid is decoded four times. The item cleared by the previous case must come back,
    // so decode writes each cell from the picture again.
    decode(progress);
    for (int x = 1; x <= 8; ++x) EXPECT_EQ(code(x, 0), x == c.column ? 0 : allPlaced[x - 1]) << "column " << x;
  }
}

TEST_F(DecodeTest, ATakenDashItemIsClearedOnlyWhenBothItsCoordinatesNameACell) {
  Picture picture(8, 8);
  // rgb(0, 0, 255) decodes to code 30, the dash item, at each diagonal cell (x, x) for x from 1 to
  // 7.
  for (int x = 1; x < 8; ++x) picture.at(x, x) = rgb(0, 0, 255);
  picture.at(1, 0) = rgb(255, 255, 255);
  writeMap("map.bmp", picture);
  SaveData progress;
  progress.dashItemX[0] = 2, progress.dashItemY[0] = 2;    // cleared
  progress.dashItemX[1] = 3, progress.dashItemY[1] = -1;   // one coordinate: skipped
  progress.dashItemX[2] = -1, progress.dashItemY[2] = 4;   // skipped
  progress.dashItemX[3] = 5 + 640, progress.dashItemY[3] = 5;  // outside the world: skipped
  progress.dashItemX[4] = 6, progress.dashItemY[4] = 6 + 480;
  progress.dashItemX[19] = 7, progress.dashItemY[19] = 7;  // the last slot counts too
  progress.dashItemX[5] = 1, progress.dashItemY[5] = 0;    // whatever the cell holds
  decode(progress);

  // Index 0 is unused. Item 1 is named by no slot and stays 30. Items 2 and 7 are cleared by valid
  // slots. Items 3 to 6 survive because their slot has a missing or out-of-range coordinate.
  const int expected[8] = {0, 30, 0, 30, 30, 30, 30, 0};
  for (int x = 1; x < 8; ++x) EXPECT_EQ(code(x, x), expected[x]) << "item " << x;
  // Slot 5 named the wall at (1, 0), and a named cell is emptied even though it holds no dash
  // item.
  EXPECT_EQ(code(1, 0), 0);
}

TEST_F(DecodeTest, TheMapIsReadFromMapDatOrElseMapBmpAndAbsentOrShortPicturesLeaveEmptyCells) {
  // Rooms are 20 cells wide and 15 tall, so this picture covers x 0..29 of room columns 0 and 1,
  // and y 0..19 of room rows 0 and 1.
  Picture walls(30, 20, rgb(255, 255, 255));  // one room and a half across
  // rgb(255, 255, 0) is code 12. It has a zero component, so it marks no room.
  Picture doors(30, 20, rgb(255, 255, 0));
  struct Case {
    const char* name;
    const Picture* dat;
    bool datIsGarbage;
    const Picture* bmp;
    int expectedCode;
  };
  // map.dat is preferred whenever it loads. An unreadable map.dat falls back to map.bmp just like
  // a missing one.
  const Case cases[] = {
      {"both: map.dat", &walls, false, &doors, 10},
      {"map.dat alone", &walls, false, nullptr, 10},
      {"map.bmp alone", nullptr, false, &doors, 12},
      {"an unreadable map.dat", nullptr, true, &doors, 12},
      {"neither", nullptr, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a clean data folder, so a file written for an earlier case cannot be picked
    // up.
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    if (c.dat) writeMap("map.dat", *c.dat);
    if (c.datIsGarbage) {
      ASSERT_TRUE(test::writeFile("data/map.dat", "not a picture"));
    }
    if (c.bmp) writeMap("map.bmp", *c.bmp);
    std::fill(std::begin(roomMap), std::end(roomMap), 0);
    // A fresh grid and room map mean the checks below see only this case's decode.
    grid = std::make_unique<WorldGrid>();
    decode();

    // mapImage stays -1 exactly when neither file gave a picture.
    EXPECT_EQ(grid->mapImage == -1, c.expectedCode == 0);
    EXPECT_EQ(code(0, 0), c.expectedCode);
    EXPECT_EQ(code(29, 19), c.expectedCode);
    // Cells beyond the picture never take the colour of the last pixel read.
    EXPECT_EQ(code(30, 0), 0);
    EXPECT_EQ(code(29, 20), 0);
    EXPECT_EQ(code(639, 479), 0);
    // Only the wall picture marks rooms, since yellow has a zero blue component.
    EXPECT_EQ(roomMarked(0, 0), c.expectedCode == 10);
    EXPECT_EQ(roomMarked(1, 0), c.expectedCode == 10);
    // Room column 2 starts at cell x 40 and room row 2 at y 30, both beyond the picture.
    EXPECT_FALSE(roomMarked(2, 0));
    EXPECT_FALSE(roomMarked(0, 2));
    EXPECT_FALSE(roomMarked(31, 31));
  }
}

TEST_F(DecodeTest, DecodingResetsTheClockAndLineColourAndCopiesTheTileImagesInOrder) {
  // Distinct fake handles make the order of the copy into tileImages checkable.
  const platform::ImageHandle handles[9] = {101, 102, 103, 104, 105, 106, 107, 108, 109};
  platform::ImageHandle* startup[9] = {&imgBlockOneway, &imgBlockDash,    &imgBlockSave,
                                       &imgItemGps,     &imgItemMap,      &imgItemDashUp,
                                       &imgItemDashDown, &imgItemAfterJump, &imgItemGravityDown};
  // These set the nine global handles that decode copies. They go back to -1 right after decode so
  // no other test sees the fake values.
  for (int k = 0; k < 9; ++k) *startup[k] = handles[k];
  grid->frameCounter = 77;
  grid->lineColour = 0x123456;
  grid->cameraCellX = 40;
  grid->cameraCellY = 45;
  // The fields were preset to unusual values so that a reset shows.
  decode();
  for (int k = 0; k < 9; ++k) *startup[k] = -1;

  EXPECT_EQ(grid->frameCounter, 0);
  EXPECT_EQ(grid->lineColour, platform::White);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(grid->tileImages[k], handles[k]) << k;
  EXPECT_EQ(grid->cameraCellX, 40);  // the camera is left to the first snap
  EXPECT_EQ(grid->cameraCellY, 45);
}

}  // namespace
