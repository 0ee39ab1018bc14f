// A search for input that takes the player somewhere: from a play state, the
// fewest frames of short moves (a press of jump or dash with a direction, then
// a wait with nothing held) until a target is met. For writing routes; the
// game itself never uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "route/route_script.h"

class MainGame;
struct Player;
struct WorldGrid;

namespace route {

// Where the search should bring the player. Unset parts do not count.
struct Target {
  bool useCells = false;
  int cellX1 = 0, cellY1 = 0, cellX2 = 0, cellY2 = 0;  // the body's centre cell, inclusive
  bool standing = false;  // on a floor at the end (just landed or at rest)
  bool goal = false;      // the camera reached room row 0
  int minDashesLeft = -1;  // at least this many dashes left (-1: any)
};

struct SearchOptions {
  long maxNodes = 200000;
  std::vector<int> waits = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
  std::vector<std::string> presses = {"A", "LA", "RA", "UB", "DB", "LB", "RB"};
  int maxFrames = 1200;  // no route longer than this
};

struct SearchResult {
  bool found = false;
  long nodes = 0;
  int frames = 0;
  std::vector<Segment> segments;  // the moves, waits merged
};

// Searches from the play scene's current state. The scene is only read.
SearchResult search(const MainGame& game, const InputCounters& held, const Target& target,
                    const SearchOptions& options);

// True when the player meets the target.
bool meets(const Player& player, const WorldGrid& grid, const Target& target);

}  // namespace route
