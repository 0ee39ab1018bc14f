// A small world for driving the player frame by frame: an empty grid the test
// fills cell by cell, the progress record, the effect list and the message line.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/effects.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "shell/game_loop.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace playertest {

// Controls held in one frame, combined with |.
enum Held : int { None = 0, Up = 1, Down = 2, Left = 4, Right = 8, A = 16, B = 32 };

// Keeps the hold counters as the frame loop does: a held control counts the
// frames it has been held, a released one is 0.
class Controls {
 public:
  const InputCounters& next(int held) {
    bump(counters_.up, held & Up);
    bump(counters_.down, held & Down);
    bump(counters_.left, held & Left);
    bump(counters_.right, held & Right);
    bump(counters_.buttonA, held & A);
    bump(counters_.buttonB, held & B);
    return counters_;
  }

 private:
  static void bump(std::int32_t& counter, int held) { counter = held ? counter + 1 : 0; }
  InputCounters counters_;
};

class PlayerTest : public test::HeadlessTest {
 protected:
  void SetUp() override {
    test::HeadlessTest::SetUp();
    lastSaveTime = 0;
    grid->mapImage = -1;  // room rescans read nothing
  }

  // A player created on the start cell (column, row) with the progress record as it is now.
  Player createAt(int column, int row) {
    grid->startCellX = column;
    grid->startCellY = row;
    return Player(progress, *grid, effects, message);
  }
  // A player whose body lies inside cell (column, row), as a mirror or booster places it.
  Player insideCell(int column, int row) {
    Player player = createAt(column, row);
    player.x = column * 32 + 4;
    player.y = row * 32 + 4;
    return player;
  }

  void put(int column, int row, TileCode code) { grid->setCell(column, row, code); }
  // Fills the rectangle of cells from (column1, row1) to (column2, row2) inclusive.
  void fill(int column1, int row1, int column2, int row2, TileCode code) {
    for (int c = column1; c <= column2; ++c) {
      for (int r = row1; r <= row2; ++r) put(c, r, code);
    }
  }
  TileCode at(int column, int row) const { return grid->cell(column, row); }

  // The effects of one kind now in the list, slot order.
  template <class Kind>
  std::vector<const Kind*> effectsOf() const {
    std::vector<const Kind*> found;
    for (const auto& slot : effects.slots) {
      if (const auto* effect = dynamic_cast<const Kind*>(slot.get())) found.push_back(effect);
    }
    return found;
  }
  int effectCount() const {
    int count = 0;
    for (const auto& slot : effects.slots) count += slot != nullptr;
    return count;
  }
  void clearEffects() {
    for (auto& slot : effects.slots) slot.reset();
  }

  std::unique_ptr<WorldGrid> grid = std::make_unique<WorldGrid>();
  SaveData progress;
  EffectList effects;
  MessageLine message;
  Controls controls;
};

}  // namespace playertest
