/*
 * Drives MainGame frame by frame through the scene fixture and checks the opening hint, the streak
 * effect every nine clock frames, the pause menu that freezes play while the clock runs,
 * restarting from the save file, the goal hand-off to GameClear, the clock cap and the handling of
 * damaged saves and maps without a start cell. Each test writes a save or map first and then
 * builds MainGame with load true or false, so the files at construction decide the starting clock
 * and cell. Helpers count streak effects among the effect slots and read the message line to tell
 * whether the opening hint is up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "effects/effects.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "scenes/game_clear.h"
#include "scenes/scene_fixture.h"
#include "scenes/title_menu.h"
#include "world/world_grid.h"

namespace {

using test::keys;
using test::pixel;

// Compared with strcmp against the message text, so it must match the game's string byte for byte.
constexpr const char* OpeningHintText = "方向キーとＺキーを押せばジャンプできそうだ。";

class MainGameTest : public test::SceneTest {
 protected:
  // A save whose position is in room row 0: the first frame reaches the goal.
  static SaveData saveAtTheGoal(std::int32_t playTime) {
    SaveData progress;
    progress.playTime = playTime;
    progress.savedCellX = 5;
    progress.savedCellY = 5;
    return progress;
  }
  // With no cell given the save places the player on the map's start cell.
  static SaveData saveAt(std::int32_t playTime, int cellX = StartCellX, int cellY = StartCellY) {
    SaveData progress;
    progress.playTime = playTime;
    progress.savedCellX = cellX;
    progress.savedCellY = cellY;
    return progress;
  }
  static int streaks(const MainGame& game) {
    int count = 0;
    // A null slot casts to null as well, so empty slots and other effect types add nothing to the
    // count.
    for (const auto& slot : game.effects->slots) count += dynamic_cast<Effect_Field*>(slot.get()) != nullptr;
    return count;
  }
  static bool showsOpeningHint(const MainGame& game) {
    // framesLeft must be above 0 too, so a hint whose time ran out counts as hidden even while its
    // text stays.
    return game.message->framesLeft > 0 && std::strcmp(game.message->text, OpeningHintText) == 0;
  }
};

TEST_F(MainGameTest, TheOpeningHintShowsOnlyInANewGamesFirstFrameOfPlay) {
  struct Case {
    const char* name;
    bool load;
    std::int32_t savedPlayTime;  // -1: no save file
    const char* firstFrameKeys;
    bool hint;
  };
  const Case cases[] = {
      {"new game", false, -1, "", true},
      {"continued from a clock of 500", true, 500, "", false},
      {"continued from a save at clock 0", true, 0, "", true},
      {"continued with no save file", true, -1, "", true},
      {"first frame opens the pause menu", false, -1, "C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("save.dat");
    // std::remove above clears any file from an earlier case, so -1 really means no save file.
    if (c.savedPlayTime >= 0) writeSave(saveAt(c.savedPlayTime));
    MainGame game(c.load);
    frame(game, keys(c.firstFrameKeys));
    if (game.paused) {
      frame(game);
      frame(game, keys("C"));  // resume
      ASSERT_FALSE(game.paused);
    }
    EXPECT_EQ(showsOpeningHint(game), c.hint);
    if (c.hint) {
      // 659 frames are left after the first frame; the check after 20 more frames shows the hint
      // still up.
      EXPECT_EQ(game.message->framesLeft, 659);
    }
    for (int i = 0; i < 20; ++i) frame(game);
    EXPECT_EQ(showsOpeningHint(game), c.hint);
  }
}

TEST_F(MainGameTest, AStreakEveryNineFramesOfPlayTimeFromTheFirstMultipleOfNine) {
  struct Case {
    std::int32_t startClock;
    int frames;
    int streaks;
  };
  // Streaks follow the clock before each frame: from clock 5, four frames see 5 to 8 and none is a
  // multiple of nine, while the fifth sees 9.
  const Case cases[] = {
      {0, 1, 1},   // at clock 0, the first frame
      {0, 9, 1},   // clocks 0-8
      {0, 10, 2},  // and 9
      {5, 4, 0},   // clocks 5-8
      {5, 5, 1},   // clock 9
      {9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.startClock << ", " << c.frames << " frames");
    writeSave(saveAt(c.startClock));
    MainGame game(true);
    for (int i = 0; i < c.frames; ++i) frame(game);
    EXPECT_EQ(streaks(game), c.streaks);
  }
}

TEST_F(MainGameTest, WhilePausedPlayStandsStillButTheClockRuns) {
  MainGame game(false);
  frame(game);
  frame(game);
  frame(game, keys("C"));
  ASSERT_TRUE(game.paused);
  const double x = game.player->x, y = game.player->y, vy = game.player->vy;
  const std::int32_t framesLeft = game.message->framesLeft;
  const std::int32_t tiles = game.grid->frameCounter;
  const std::int32_t streakFrame = game.effects->slots[0]->frame;
  const int streakCount = streaks(game);

  for (int i = 0; i < 20; ++i) frame(game);  // across clock 9 and 18
  EXPECT_TRUE(game.paused);
  // 23 is the two frames of play, the frame that paused and the 20 paused frames, while the streak
  // count stays put across clocks 9 and 18.
  EXPECT_EQ(game.clock, 23);
  EXPECT_EQ(game.progress.playTime, 23);
  EXPECT_EQ(game.player->x, x);
  EXPECT_EQ(game.player->y, y);
  EXPECT_EQ(game.player->vy, vy);
  EXPECT_EQ(game.message->framesLeft, framesLeft);
  EXPECT_EQ(game.grid->frameCounter, tiles);
  EXPECT_EQ(game.effects->slots[0]->frame, streakFrame);
  EXPECT_EQ(streaks(game), streakCount);

  // The pause button closes the menu without running it: A there does nothing.
  game.pauseMenu->cursor = 2;
  frame(game, keys("CA"));
  EXPECT_FALSE(game.paused);
  EXPECT_FALSE(game.done);
  EXPECT_EQ(game.grid->frameCounter, tiles + 1);  // and plays this frame
}

TEST_F(MainGameTest, AInTheFrameThatOpensThePauseMenuAlreadyConfirms) {
  struct Case {
    std::int32_t cursor;
    bool resumes;
    bool restarts;
    bool toTitle;
  };
  // Cursor 0 resumes, 1 restarts as a new MainGame and 2 goes to the title.
  const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    writeSave(saveAt(100));
    MainGame game(false);
    frame(game);
    game.pauseMenu->cursor = c.cursor;
    const std::int32_t tiles = game.grid->frameCounter;
    frame(game, keys("CA"));
    EXPECT_EQ(game.paused, !c.resumes);
    EXPECT_EQ(game.grid->frameCounter, tiles);  // no play in that frame, even when resuming
    // Two frames have passed, the pausing one included, whether or not the menu then closed.
    EXPECT_EQ(game.clock, 2);
    EXPECT_EQ(game.done, !c.resumes);
    EXPECT_EQ(dynamic_cast<MainGame*>(game.successor.get()) != nullptr, c.restarts);
    EXPECT_EQ(dynamic_cast<TitleMenu*>(game.successor.get()) != nullptr, c.toTitle);
    if (c.resumes) {
      frame(game);
      EXPECT_EQ(game.grid->frameCounter, tiles + 1);
    }
  }
}

TEST_F(MainGameTest, RestartingRereadsTheSaveFileAndStartsAtTheSavedCell) {
  MainGame game(false);
  frame(game);
  SaveData saved = saveAt(4321, 8, 16);
  saved.dashCapacity = 2;
  saved.hasAfterJump = 1;
  // The save is written after the game started, so the restart must read the file again rather
  // than keep the record it started with.
  writeSave(saved);
  // C opens the menu, D moves the cursor to item 1, restart, and A confirms it.
  frame(game, keys("C"));
  frame(game, keys("D"));
  frame(game, keys("A"));
  ASSERT_TRUE(game.done);
  auto* restarted = dynamic_cast<MainGame*>(game.successor.get());
  ASSERT_NE(restarted, nullptr);
  EXPECT_EQ(restarted->clock, 4321);
  // A cell maps to x = 32 * cellX + 4 and y = 32 * cellY + 7, so cell (8, 16) puts the player at
  // (260, 519).
  EXPECT_EQ(restarted->player->x, 8 * 32 + 4);
  EXPECT_EQ(restarted->player->y, 16 * 32 + 7);
  EXPECT_EQ(restarted->player->dashCapacity, 2);
  EXPECT_EQ(restarted->player->hasAfterJump, 1);
  EXPECT_EQ(restarted->grid->cell(StartCellX, StartCellY), TileCode::Empty);  // no Start tile with a saved cell
}

TEST_F(MainGameTest, WithoutASaveFileContinuingStartsLikeANewGame) {
  MainGame game(true);
  EXPECT_EQ(game.clock, 0);
  EXPECT_EQ(game.player->x, StartCellX * 32 + 4);
  EXPECT_EQ(game.player->y, StartCellY * 32 + 7);
  frame(game);
  EXPECT_TRUE(showsOpeningHint(game));
}

TEST_F(MainGameTest, TheGoalHandsTheClockOfItsFrameToTheClearScreenThirtyFramesLater) {
  struct Case {
    std::int32_t savedPlayTime;
    std::int32_t clearTime;
  };
  // The goal frame still adds one to the clock, 1000 to 1001, but a clock at the cap of 21599999
  // stays there.
  const Case cases[] = {{1000, 1001}, {21599998, 21599999}, {21599999, 21599999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedPlayTime);
    writeSave(saveAtTheGoal(c.savedPlayTime));
    MainGame game(true);
    frame(game);
    ASSERT_TRUE(game.goalReached);
    EXPECT_EQ(game.grid->cameraCellY, 15);  // shown from room row 1
    EXPECT_EQ(game.clock, c.clearTime);
    // The goal frame and 29 more keep the scene; the thirtieth frame after the goal ends it,
    // whatever C or A does in between.
    for (int i = 1; i < 30; ++i) {
      frame(game, keys(i % 2 ? "C" : "A"));  // the pause button does nothing now
      EXPECT_FALSE(game.paused);
      ASSERT_FALSE(game.done) << i;
    }
    EXPECT_EQ(game.clock, c.clearTime);
    frame(game);
    ASSERT_TRUE(game.done);
    auto* clear = dynamic_cast<GameClear*>(game.successor.get());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->clearTime, c.clearTime);
  }
}

TEST_F(MainGameTest, TheClockStopsAtItsCap) {
  writeSave(saveAt(21599998));
  MainGame game(true);
  frame(game);
  EXPECT_EQ(game.clock, 21599999);
  frame(game, keys("C"));
  frame(game);
  // The pausing frame and a paused frame do not push the clock past the cap either.
  EXPECT_EQ(game.clock, 21599999);
  EXPECT_EQ(game.progress.playTime, 21599999);
}

TEST_F(MainGameTest, AMapWithoutAStartCellStartsInTheMiddleOfRoomZeroOne) {
  writeMap(emptyMap());
  MainGame game(false);
  // Cell (10, 22) is the middle of room (0, 1): 20 columns, and room row 1 holds cell rows 15 to
  // 29 as the camera row of 15 shows.
  EXPECT_EQ(game.player->x, 10 * 32 + 4);
  EXPECT_EQ(game.player->y, 22 * 32 + 7);
  for (int i = 0; i < 3; ++i) frame(game);
  EXPECT_FALSE(game.goalReached);
}

TEST_F(MainGameTest, ADamagedSaveFileNeitherPlacesThePlayerOutsideTheWorldNorBreaksTheClock) {
  struct Case {
    std::int32_t playTime;
    int cellX, cellY;
    std::int32_t clock;
  };
  // An out-of-world cell falls back to the start cell, a negative clock to 0 and an int32 maximum
  // to the cap.
  const Case cases[] = {
      {-50, 5000, 3, 0},                                            // the map's start cell instead
      {std::numeric_limits<std::int32_t>::max(), -7, 99999, 21599999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playTime);
    writeSave(saveAt(c.playTime, c.cellX, c.cellY));
    MainGame game(true);
    EXPECT_EQ(game.player->x, StartCellX * 32 + 4);
    EXPECT_EQ(game.player->y, StartCellY * 32 + 7);
    EXPECT_EQ(game.clock, c.clock);
    frame(game, keys("C"));  // the pause menu's clock stays in range
    ASSERT_TRUE(game.paused);
  }
}

TEST_F(MainGameTest, ThePauseMenuIsDrawnOverTheRoomAndThePlayer) {
  MainGame game(false);
  frame(game);
  // The player's outline at (x - 0, y - 480) on screen: (164, 39).
  const int sx = static_cast<int>(game.player->x);
  // The camera shows room row 1, which starts 480 px down, so the player's screen row is y - 480.
  const int sy = static_cast<int>(game.player->y) - 480;
  EXPECT_EQ(pixel(sx, sy), 0xFFFFFFu);
  EXPECT_EQ(pixel(32, 100), 0u);
  frame(game, keys("C"));
  EXPECT_EQ(pixel(sx, sy), 0x4B4B4Bu);  // dimmed
  // The room's black at (32, 100) turns white, so the menu is drawn there, over the room.
  EXPECT_EQ(pixel(32, 100), 0xFFFFFFu);
}

}  // namespace
