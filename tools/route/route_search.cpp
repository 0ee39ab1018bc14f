/*
 * Runs a best-first search over short moves from the play scene's state, always expanding the open
 * node with the fewest frames. Nodes keep only how the changeable cells differ from a root
 * snapshot. One work grid and one player are reused: load resets them to a node, then simulate
 * plays a move on them and leaves dirty_ naming the cells that differ. A set of state keys drops
 * repeats, and path rebuilds the winning moves from parent links.
 */
#include "route/route_search.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>
#include <unordered_set>
#include <utility>
#include <vector>

#include "effects/effects.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "play/player.h"
#include "play/save_data.h"
#include "route/play_copy.h"
#include "world/world_grid.h"

namespace route {

namespace {

constexpr int CellCount = GridColumns * GridRows;

// A cell whose code differs from the root snapshot.
struct CellChange {
  int index;
  TileCode code;
};

// One state of the search: the player, the record and how the grid differs
// from the root, reached from `parent` by one move.
struct Node {
  int parent;
  int press;  // index into the presses; -1: nothing pressed
  int wait;   // frames with nothing held after the press
  int frames;
  Player player;
  SaveData progress;
  // Sorted by cell index, so equal grids give equal state keys.
  std::vector<CellChange> changes;
  InputCounters counters;
  int cameraX, cameraY;
};

void appendBytes(std::string& key, const void* data, std::size_t size) {
  key.append(static_cast<const char*>(data), size);
}

// Raw bytes of the player, the camera, the save cell, the map and GPS flags and the cell changes;
// two nodes are one state only when every byte matches.
std::string stateKey(const Node& node) {
  std::string key;
  const Player& p = node.player;
  appendBytes(key, &p.x, sizeof p.x);
  appendBytes(key, &p.y, sizeof p.y);
  appendBytes(key, &p.vx, sizeof p.vx);
  appendBytes(key, &p.vy, sizeof p.vy);
  const std::int32_t small[] = {p.grounded, p.dashCapacity, p.dashesUsed, static_cast<std::int32_t>(p.pendingDirection),
                                p.hasAfterJump, p.hasGravityDown, p.noRecharge, node.cameraX, node.cameraY,
                                node.progress.savedCellX, node.progress.savedCellY, node.progress.hasMap,
                                node.progress.hasGps};
  appendBytes(key, small, sizeof small);
  for (const CellChange& change : node.changes) {
    appendBytes(key, &change.index, sizeof change.index);
    appendBytes(key, &change.code, sizeof change.code);
  }
  return key;
}

class Searcher {
 public:
  Searcher(const MainGame& game, const InputCounters& held, const Target& target, const SearchOptions& options)
      : target_(target), options_(options), root_(new TileCode[CellCount]), work_(new WorldGrid(*game.grid)),
        player_(*game.player) {
    std::memcpy(root_.get(), game.grid->cells, sizeof(TileCode) * CellCount);
    findChangeable(*game.grid);
    progress_ = game.progress;
    relink();
    for (const std::string& press : options.presses) {
      replay::HeldControls held = 0;
      // Presses that fail to parse or hold nothing are dropped, so node.press indexes pressKeys_,
      // not options.presses.
      if (parseKeys(press, held) && held != 0) pressKeys_.push_back(held);
    }
    // The root starts with the counters passed in, so a control already held then does not count
    // as a fresh press.
    Node first{-1, -1, 0, 0, player_, progress_, {}, held, work_->cameraCellX, work_->cameraCellY};
    nodes_.push_back(first);
  }

  SearchResult run() {
    SearchResult result;
    using Entry = std::pair<int, int>;  // frames, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({0, 0});
    seen_.insert(stateKey(nodes_[0]));
    load(0);
    // Already at the target: found, with zero frames and no segments.
    if (meets(player_, *work_, target_)) {
      result.found = true;
      return result;
    }
    int best = -1;  // the node that met the target in the fewest frames so far
    while (!open.empty() && static_cast<long>(nodes_.size()) < options_.maxNodes) {
      const int current = open.top().second;
      open.pop();
      // Frames never fall along a move, so once the cheapest open node is no faster than the best
      // hit, nothing left can beat it.
      if (best >= 0 && nodes_[current].frames >= nodes_[best].frames) break;
      for (int press = -1; press < static_cast<int>(pressKeys_.size()); ++press) {
        for (int wait : options_.waits) {
          if (nodes_[current].frames + wait + (press >= 0 ? 1 : 0) > options_.maxFrames) continue;
          // Each try starts again from current, since simulate leaves the work grid and player
          // where its move ended.
          load(current);
          int reachedAt = -1;
          bool wasted = false;
          Node child = simulate(current, press, wait, reachedAt, wasted);
          // Whether a press can act depends only on the parent state, so once it is wasted, no
          // later wait is tried with it.
          if (wasted) break;
          if (reachedAt >= 0) {
            // The move is cut at the frame that met the target; a hit is kept only when it beats
            // the best, and it is never expanded.
            child.wait = reachedAt;
            if (best < 0 || child.frames < nodes_[best].frames) {
              nodes_.push_back(child);
              best = static_cast<int>(nodes_.size()) - 1;
            }
            continue;
          }
          if (!seen_.insert(stateKey(child)).second) continue;
          nodes_.push_back(child);
          open.push({child.frames, static_cast<int>(nodes_.size()) - 1});
        }
      }
    }
    result.nodes = static_cast<long>(nodes_.size());
    if (best >= 0) {
      result.found = true;
      result.frames = nodes_[best].frames;
      result.segments = path(best);
    }
    return result;
  }

 private:
  void relink() {
    player_.progress = &progress_;
    player_.grid = work_.get();
    player_.effects = &effects_;
    player_.message = &message_;
  }

  void load(int index) {
    const Node& node = nodes_[index];
    // Cells changed by the last load or move go back to the root first, then this node's changes
    // are applied, so the work grid matches the node without copying whole rooms.
    for (int cell : dirty_) work_->cells[cell] = root_[cell];
    dirty_.clear();
    for (const CellChange& change : node.changes) {
      work_->cells[change.index] = change.code;
      dirty_.push_back(change.index);
    }
    player_ = node.player;
    progress_ = node.progress;
    relink();
    work_->cameraCellX = node.cameraX;
    work_->cameraCellY = node.cameraY;
  }

  // Only taken items, broken blocks and used orbs (and what a rescan brings
  // back from the map picture) ever differ from the root, so only those cells
  // are compared after a move: far cheaper than whole rooms.
  void findChangeable(const WorldGrid& grid) { changeable_ = changeableCells(grid); }

  // One frame as the play scene runs it, as far as the player is concerned.
  bool step(InputCounters& counters, replay::HeldControls held) {
    countFrame(counters, held);
    player_.control(counters);
    effects_.updateAll();
    return work_->cameraCellY / RoomRows == 0;
  }

  Node simulate(int parentIndex, int press, int wait, int& reachedAt, bool& wasted) {
    const Node& parent = nodes_[parentIndex];
    InputCounters counters = parent.counters;
    int frames = parent.frames;
    bool finished = false;
    if (press >= 0) {
      // A press that can do nothing here is a wait, which is tried anyway.
      const replay::HeldControls held = pressKeys_[press];
      const bool free = player_.pendingDirection == Direction::None;
      // A jump needs the player grounded and A not held the frame before; a dash needs B fresh and
      // a dash left. Neither may start while a thrown direction is pending.
      const bool canJump = (held & replay::HoldA) && free && player_.grounded == 1 && counters.buttonA == 0;
      const bool canDash =
          (held & replay::HoldB) && free && counters.buttonB == 0 && player_.dashesUsed < player_.dashCapacity;
      if (!canJump && !canDash) {
        wasted = true;
        return Node{parentIndex, press, wait, options_.maxFrames + 1, player_, progress_, {}, counters, 0, 0};
      }
      ++frames;
      finished = step(counters, held);
      // reachedAt counts the wait frames after the press, 0 being the press frame itself; a goal
      // target checks the room row, any other target calls meets.
      if (target_.goal && finished) reachedAt = 0;
      else if (!target_.goal && meets(player_, *work_, target_)) reachedAt = 0;
    }
    for (int i = 1; i <= wait && reachedAt < 0 && !finished; ++i) {
      ++frames;
      finished = step(counters, 0);
      if (target_.goal ? finished : meets(player_, *work_, target_)) reachedAt = i;
    }

    Node child{parentIndex, press, wait, frames, player_, progress_, {}, counters, work_->cameraCellX,
               work_->cameraCellY};
    // The cells that may differ from the root.
    std::vector<int> cells;
    for (int cell : changeable_) {
      if (work_->cells[cell] != root_[cell]) cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
    // dirty_ now names exactly the cells that differ from the root, which the next load puts back.
    dirty_ = cells;
    for (int cell : cells) child.changes.push_back({cell, work_->cells[cell]});
    // A finished game is no state to go on from.
    if (finished && !target_.goal) child.frames = options_.maxFrames + 1;
    return child;
  }

  std::vector<Segment> path(int index) const {
    std::vector<Segment> reversed;
    // Walks back to the root, pushing each node's wait before its press, so after reversal they
    // come out press then wait.
    for (int i = index; nodes_[i].parent >= 0; i = nodes_[i].parent) {
      const Node& node = nodes_[i];
      if (node.wait > 0) reversed.push_back({node.wait, 0, 0});
      if (node.press >= 0) reversed.push_back({1, pressKeys_[node.press], 0});
    }
    std::vector<Segment> segments;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
      // Adjacent waits merge: LA with wait 4, followed by no press and wait 8, gives LA for one
      // frame, then a 12-frame wait.
      if (it->held == 0 && !segments.empty() && segments.back().held == 0) {
        segments.back().count += it->count;
      } else {
        segments.push_back(*it);
      }
    }
    return segments;
  }

  Target target_;
  SearchOptions options_;
  std::unique_ptr<TileCode[]> root_;
  std::unique_ptr<WorldGrid> work_;
  SaveData progress_;
  EffectList effects_;
  MessageLine message_;
  Player player_;
  std::vector<replay::HeldControls> pressKeys_;
  std::vector<Node> nodes_;
  std::vector<int> dirty_;
  std::vector<int> changeable_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

bool meets(const Player& player, const WorldGrid& grid, const Target& target) {
  // A goal target ignores every other field.
  if (target.goal) return grid.cameraCellY / RoomRows == 0;
  if (target.useCells) {
    // x and y offset by half of BodyExtent pick the body's centre cell, which is tested against
    // the inclusive box.
    const int cx = cellIndex(player.x + BodyExtent / 2.0);
    const int cy = cellIndex(player.y + BodyExtent / 2.0);
    if (cx < target.cellX1 || cx > target.cellX2 || cy < target.cellY1 || cy > target.cellY2) return false;
  }
  if (target.standing) {
    // Standing needs ground contact, zero speed on both axes, and a non-empty cell one unit below
    // either bottom corner.
    if (player.grounded != 1 || player.vy != 0.0 || player.vx != 0.0) return false;
    const int below = cellIndex(player.y + BodyExtent + 1);
    const TileCode left = grid.cell(cellIndex(player.x), below);
    const TileCode right = grid.cell(cellIndex(player.x + BodyExtent), below);
    if (left == TileCode::Empty && right == TileCode::Empty) return false;
  }
  if (target.minDashesLeft >= 0 && player.dashCapacity - player.dashesUsed < target.minDashesLeft) return false;
  return true;
}

SearchResult search(const MainGame& game, const InputCounters& held, const Target& target,
                    const SearchOptions& options) {
  Searcher searcher(game, held, target, options);
  return searcher.run();
}

}  // namespace route
