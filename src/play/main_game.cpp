#include "play/main_game.h"

#include <algorithm>
#include <new>

#include "effects/effects.h"
#include "platform/platform.h"
#include "play/message_line.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "shell/scene_factory.h"
#include "world/world_grid.h"

namespace {

constexpr const char* OpeningHint = "方向キーとＺキーを押せばジャンプできそうだ。";

// Ambient streaks start somewhere between 64 and 544 px down the screen.
constexpr int StreakLowestStart = 480;  // random range
constexpr int StreakStartOffset = 64;   // px

// Where the player starts when the map has no start cell and there is no
// usable saved position: the middle of room (0, 1). Never room row 0, which
// would end the game in its first frame.
constexpr int FallbackStartCellX = RoomColumns / 2;
constexpr int FallbackStartCellY = RoomRows + RoomRows / 2;

// The goal test puts the camera back on room row 1 through this world pixel row.
constexpr int BelowGoalRowPixelY = 481;

bool insideWorld(int cellX, int cellY) { return cellX >= 0 && cellX < GridColumns && cellY >= 0 && cellY < GridRows; }

}  // namespace

std::unique_ptr<GameLoop> makeMainGame(bool loadProgress) {
  std::unique_ptr<MainGame> game(new (std::nothrow) MainGame(loadProgress));
  if (game && !game->complete()) game.reset();
  return game;
}

MainGame::MainGame(bool loadProgress) {
  resetTint();

  if (loadProgress) loadSaveFile(progress);

  pauseMenu.reset(new (std::nothrow) PauseMenu());
  if (!pauseMenu) return;
  pauseMenu->open(0);

  grid.reset(new (std::nothrow) WorldGrid());
  if (!grid) return;
  grid->decode(progress, pauseMenu->roomMap);

  effects.reset(new (std::nothrow) EffectList());
  message.reset(new (std::nothrow) MessageLine());
  if (!effects || !message) return;

  // A map without a start cell, or a saved cell outside the world (a damaged
  // "save.dat"), must not put the player outside the grid.
  if (!insideWorld(grid->startCellX, grid->startCellY)) {
    grid->startCellX = FallbackStartCellX;
    grid->startCellY = FallbackStartCellY;
  }
  player.reset(new (std::nothrow) Player(progress, *grid, *effects, *message));

  // A damaged file may hold any play time; the clock and its displays stay in range.
  clock = std::clamp<std::int32_t>(progress.playTime, 0, ClockCap);
  progress.playTime = clock;
  goalReached = false;
  goalFrames = 0;
}

MainGame::~MainGame() = default;

bool MainGame::complete() const { return player && grid && pauseMenu && effects && message; }

void MainGame::update() {
  // The goal sequence: no input, the player stands, the clock has stopped.
  if (goalReached) {
    ++goalFrames;
    grid->stepTint();
    effects->updateAll();
    if (goalFrames == GoalSequenceFrames) {
      finishScene(*this, makeGameClear(clock));
    }
    return;
  }

  // The pause button opens and closes the menu.
  if (input.buttonC == 1) {
    paused = !paused;
    if (paused) pauseMenu->open(clock);
  }
  // A resume chosen below takes effect from the next frame.
  const bool playing = !paused;

  // The menu runs in the frame that opened it too, so A there already confirms.
  if (paused) {
    switch (pauseMenu->update(clock, input)) {
      case PauseChoice::Resume:
        paused = false;
        break;
      case PauseChoice::Restart:
        finishScene(*this, makeMainGame(true));
        break;
      case PauseChoice::Title:
        finishScene(*this, makeTitleMenu());
        break;
      case PauseChoice::Stay:
        break;
    }
  }

  if (playing) playOneFrame();

  // The clock runs while paused and stops at its cap.
  if (clock < ClockCap) {
    ++clock;
    progress.playTime = clock;
  }
}

void MainGame::playOneFrame() {
  // An ambient streak every 9 frames of play time.
  if (clock % StreakInterval == 0) {
    double startY = platform::randomInt(StreakLowestStart) + StreakStartOffset;
    std::unique_ptr<Effect_Base> streak(new (std::nothrow) Effect_Field(startY));
    if (streak) effects->add(std::move(streak));
  }
  // The tint of the room row; a newly entered row shows from the next frame.
  grid->stepTint();
  // The player moves, dashes, touches cells and moves the camera.
  player->control(input);
  effects->updateAll();
  // The opening hint, in a new game's first frame of play.
  if (clock == 0) {
    message->set(OpeningHint);
    message->framesLeft = OpeningHintFrames;
  }
  if (message->framesLeft > 0) --message->framesLeft;
  // The goal: the top room row. The camera goes back to room row 1 of the
  // same room column, since the top row is never shown.
  if (grid->cameraCellY / RoomRows == 0) {
    grid->snapCamera(grid->cameraCellX / RoomColumns * platform::ScreenWidth, BelowGoalRowPixelY);
    goalReached = true;
  }
}

void MainGame::draw() {
  int originX = grid->cameraCellX / RoomColumns * platform::ScreenWidth;
  int originY = grid->cameraCellY / RoomRows * platform::ScreenHeight;
  platform::clearScreen();
  grid->draw();
  player->draw();
  effects->drawAll(originX, originY);
  message->draw();
  if (paused) pauseMenu->draw(progress, originX, originY);
}
