// The play scene: the world, the player, the effects, the hint line and the
// pause menu, run in a fixed order once per frame, with the play clock and
// the goal at the top room row.
#pragma once

#include <cstdint>
#include <memory>

#include "play/save_data.h"
#include "shell/game_loop.h"

struct Player;
struct WorldGrid;
struct PauseMenu;
struct EffectList;
struct MessageLine;

constexpr std::int32_t StreakInterval = 9;    // frames between ambient streaks
constexpr std::int32_t OpeningHintFrames = 660;
constexpr std::int32_t GoalSequenceFrames = 30;  // from the goal to the clear screen

class MainGame : public GameLoop {
 public:
  // A new game, or (loadProgress) one continued from "save.dat"; a missing
  // file starts a new one. Use makeMainGame(), which also reports a scene
  // that could not be built for want of memory.
  explicit MainGame(bool loadProgress);
  ~MainGame() override;
  MainGame(const MainGame&) = delete;
  MainGame& operator=(const MainGame&) = delete;

  // True when every owned object could be allocated.
  bool complete() const;

  // One frame: the goal sequence, or the pause button, the pause menu, a
  // frame of play, and the clock.
  void update() override;
  // Room, player, effects, hint line and, when paused, the pause menu.
  void draw() override;

  // Owned; the player links to the other four and to progress.
  std::unique_ptr<Player> player;
  std::unique_ptr<WorldGrid> grid;
  std::unique_ptr<PauseMenu> pauseMenu;
  std::unique_ptr<EffectList> effects;
  std::unique_ptr<MessageLine> message;
  std::int32_t clock = 0;  // frames of play, 0 to ClockCap
  bool paused = false;
  bool goalReached = false;
  std::int32_t goalFrames = 0;  // frames since the goal was reached
  SaveData progress;

 private:
  void playOneFrame();
};
