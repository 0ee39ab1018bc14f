// The play scene's logic on its own: a copy of the player, its progress record
// and the grid, stepped a frame at a time with nothing drawn. States can be
// kept and taken back cheaply, since only the player, the record, the held
// counters, the camera and the cells that play can change (taken items,
// broken blocks, used orbs) differ between them. For the route helper's
// measures; the game never uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effects.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "replay/input_script.h"
#include "shell/game_loop.h"
#include "world/world_grid.h"

class MainGame;

namespace route {

// The cells that play can change: those holding something to take or break,
// and those whose map colour a room's rescan brings back. Cell indexes.
std::vector<int> changeableCells(const WorldGrid& grid);

class PlayCopy {
 public:
  struct State {
    Player player;
    SaveData progress;
    InputCounters counters;
    std::int32_t cameraX, cameraY;
    std::vector<TileCode> cells;  // the changeable cells, in the copy's order
  };

  // The play scene as it stands, before its next frame. Its map picture must
  // stay loaded while the copy runs (rooms restore their blocks from it).
  explicit PlayCopy(const MainGame& game);
  // A new game's player on a world, with that progress.
  PlayCopy(const WorldGrid& world, const SaveData& progress);

  State state() const;
  // Overwrites `into`, reusing its cell buffer.
  void keep(State& into) const;
  void restore(const State& state);

  // One frame of play with these controls held, as the play scene runs it as
  // far as the player is concerned (the streaks, the tint and the hint line
  // change nothing the player meets).
  void step(replay::HeldControls held);

  const Player& player() const { return player_; }
  const SaveData& progress() const { return progress_; }
  const WorldGrid& grid() const { return *grid_; }
  int roomX() const { return grid_->cameraCellX / RoomColumns; }
  int roomY() const { return grid_->cameraCellY / RoomRows; }
  int dashesLeft() const { return player_.dashCapacity - player_.dashesUsed; }
  // A key can change something: a jump or a dash can start in the next frame.
  bool canAct() const;
  // A digest of everything that decides the coming frames when nothing is
  // held: the player, the camera and the changeable cells of the room on screen.
  std::uint64_t digest() const;

 private:
  void findChangeable();
  void relink();

  std::unique_ptr<WorldGrid> grid_;
  std::vector<int> changeable_;  // cell indexes
  // The positions in changeable_ of each room's cells, by room (rx * RoomsDown + ry).
  std::vector<std::vector<int>> roomChangeable_;
  SaveData progress_;
  EffectList effects_;
  MessageLine message_;
  Player player_;
  InputCounters counters_;
};

}  // namespace route
