/*
 * Runs the play scene's player logic on a private grid and record, so a caller can step it a frame
 * at a time, keep its state and take it back. Both constructors end with the player linked to this
 * copy's own grid, record, effects and message, and with the changeable cells listed. keep and
 * restore copy only those cells. digest and canAct read what a loop search needs.
 */
#include "route/play_copy.h"

#include "play/main_game.h"
#include "route/route_script.h"

namespace route {

namespace {

// Codes that play can take, break or use up; any other code counts as fixed.
bool changeableCode(TileCode code) {
  switch (code) {
    case TileCode::BreakBlock:
    case TileCode::DashItem:
    case TileCode::MapItem:
    case TileCode::GpsItem:
    case TileCode::DashUpOrb:
    case TileCode::DashDownOrb:
    case TileCode::GravityItem:
    case TileCode::AfterJumpItem:
      return true;
    default:
      return false;
  }
}

// FNV-1a, enough to tell states apart in a loop search.
void mix(std::uint64_t& hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Each byte is xored in and then multiplied by the FNV prime, so byte order changes the hash.
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

}  // namespace

std::vector<int> changeableCells(const WorldGrid& grid) {
  std::vector<int> cells;
  // Cells are indexed column by column: index / GridRows is the column and index % GridRows the
  // row, the layout findChangeable decodes as well.
  for (int index = 0; index < GridColumns * GridRows; ++index) {
    bool changeable = changeableCode(grid.cells[index]);
    int r, g, b, a;
    // A fixed code still counts when its pixel in the map picture (read returning 0) names a
    // breakable block or an orb, since a room's rescan can put that code back.
    if (!changeable && platform::readPixel(grid.mapImage, index / GridRows, index % GridRows, r, g, b, a) == 0) {
      const TileColour* entry = findTileColour(r, g, b);
      changeable = entry && (entry->code == TileCode::BreakBlock || entry->code == TileCode::DashUpOrb ||
                             entry->code == TileCode::DashDownOrb);
    }
    if (changeable) cells.push_back(index);
  }
  return cells;
}

PlayCopy::PlayCopy(const MainGame& game)
    : grid_(new WorldGrid(*game.grid)), progress_(game.progress), player_(*game.player), counters_(game.input) {
  relink();
  findChangeable();
}

PlayCopy::PlayCopy(const WorldGrid& world, const SaveData& progress)
    : grid_(new WorldGrid(world)), progress_(progress), player_(progress_, *grid_, effects_, message_) {
  findChangeable();
}

void PlayCopy::relink() {
  player_.progress = &progress_;
  player_.grid = grid_.get();
  player_.effects = &effects_;
  player_.message = &message_;
}

void PlayCopy::findChangeable() {
  changeable_ = changeableCells(*grid_);
  // Every room gets a list, even an empty one, so digest can index any room on screen directly.
  roomChangeable_.assign(RoomsAcross * RoomsDown, {});
  for (std::size_t i = 0; i < changeable_.size(); ++i) {
    const int x = changeable_[i] / GridRows, y = changeable_[i] % GridRows;
    roomChangeable_[x / RoomColumns * RoomsDown + y / RoomRows].push_back(static_cast<int>(i));
  }
}

PlayCopy::State PlayCopy::state() const {
  State kept{player_, progress_, counters_, 0, 0, {}};
  keep(kept);
  return kept;
}

void PlayCopy::keep(State& into) const {
  into.player = player_;
  into.progress = progress_;
  into.counters = counters_;
  into.cameraX = grid_->cameraCellX;
  into.cameraY = grid_->cameraCellY;
  into.cells.resize(changeable_.size());
  for (std::size_t i = 0; i < changeable_.size(); ++i) into.cells[i] = grid_->cells[changeable_[i]];
}

void PlayCopy::restore(const State& state) {
  player_ = state.player;
  progress_ = state.progress;
  counters_ = state.counters;
  grid_->cameraCellX = state.cameraX;
  grid_->cameraCellY = state.cameraY;
  for (std::size_t i = 0; i < changeable_.size() && i < state.cells.size(); ++i) {
    grid_->cells[changeable_[i]] = state.cells[i];
  }
  // Assigning the player copied whatever links the saved player held, so they are aimed back at
  // this copy's objects.
  relink();
  // Effects change nothing in play; dropping them keeps the list from filling.
  for (auto& slot : effects_.slots) slot.reset();
}

void PlayCopy::step(replay::HeldControls held) {
  countFrame(counters_, held);
  player_.control(counters_);
}

bool PlayCopy::canAct() const {
  if (player_.pendingDirection != Direction::None) return false;
  return player_.grounded == 1 || player_.dashesUsed < player_.dashCapacity;
}

std::uint64_t PlayCopy::digest() const {
  std::uint64_t hash = 14695981039346656037ull;
  const Player& p = player_;
  const double reals[] = {p.x, p.y, p.vx, p.vy};
  mix(hash, reals, sizeof reals);
  const std::int32_t small[] = {
      p.grounded,        p.dashCapacity,   p.dashesUsed, static_cast<std::int32_t>(p.pendingDirection),
      p.hasAfterJump,    p.hasGravityDown, p.noRecharge, grid_->cameraCellX,
      grid_->cameraCellY};
  mix(hash, small, sizeof small);
  // Only the room on screen is hashed, which keeps the digest cheap; a room index outside the
  // table adds no cells.
  const int room = roomX() * RoomsDown + roomY();
  if (room >= 0 && room < static_cast<int>(roomChangeable_.size())) {
    for (int position : roomChangeable_[room]) mix(hash, &grid_->cells[changeable_[position]], sizeof(TileCode));
  }
  return hash;
}

}  // namespace route
