#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "effects/effects.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "play/main_game.h"
#include "play/message_line.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/save_data.h"
#include "shell/option_data.h"
#include "shell/startup.h"
#include "world/world_grid.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

constexpr std::uint32_t Seed = 1;
// The longest hint of the game.
constexpr const char* LongHint = "これはマップのようだ。ポーズメニュー(Escキー)で確認できるはずだ。";
// 12:34:56 on the pause menu's clock: every digit block has somewhere to be.
constexpr std::int32_t PauseClock = ((12 * 60 + 34) * 60 + 56) * 60;

// In memory where the system has such a folder: the game flushes "save.dat"
// to the disk at every save, and how long a disk takes to flush is the
// machine's, not the game's.
fs::path scratchRoot() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

struct Folder {
  fs::path path;
  Folder() {
    path = scratchRoot() / ("zanvelt-bench-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    fs::create_directory_symlink(ZANVELT_DATA_DIR, path / "data");
  }
  ~Folder() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);  // the link only, never the build's data
  }
};

int litPixels() {
  const std::uint32_t* pixels = platform::driver::screenPixels();
  int lit = 0;
  for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i) lit += (pixels[i] & 0xFFFFFFu) != 0;
  return lit;
}

// An empty cell of the room away from its rim, for the player; the room's
// centre when there is none.
void placePlayer(MainGame& game, const Room& room) {
  const int firstX = room.column * RoomColumns;
  const int firstY = room.row * RoomRows;
  int cellX = firstX + RoomColumns / 2;
  int cellY = firstY + RoomRows / 2;
  for (int y = firstY + 1; y < firstY + RoomRows - 1; ++y) {
    for (int x = firstX + 1; x < firstX + RoomColumns - 1; ++x) {
      if (game.grid->cell(x, y) == TileCode::Empty && game.grid->cell(x, y + 1) != TileCode::Empty) {
        cellX = x;
        cellY = y;
        y = firstY + RoomRows;
        break;
      }
    }
  }
  game.player->x = cellX * CellSize + 4;
  game.player->y = cellY * CellSize + 7;
}

// Every one of the 128 slots taken, in the mix real play makes at its
// busiest: a dash in each of the last nine frames (boosters chain them), each
// with its trail across the room and its impact, the ambient streaks of the
// last minute, a ring where an item was taken, and the rest blocks shattered
// by those dashes.
void fillEffects(MainGame& game, const Room& room) {
  const double ox = room.column * platform::ScreenWidth;
  const double oy = room.row * platform::ScreenHeight;
  constexpr int Dashes = 9;          // 10-frame effects, one made per frame
  constexpr int Streaks = 7;         // one every 9 frames for 60 frames
  int made = 0;
  auto add = [&](std::unique_ptr<Effect_Base> effect, int age) {
    for (int k = 0; k < age; ++k) effect->update();
    game.effects->add(std::move(effect));
    ++made;
  };
  for (int i = 0; i < Dashes; ++i) {
    const bool horizontal = i % 2 == 0;
    const double x = ox + (horizontal ? 32 : 64 + 64 * i);
    const double y = oy + (horizontal ? 48 + 48 * i : 32);
    const double endX = horizontal ? ox + 576 : x;
    const double endY = horizontal ? y : oy + 416;
    add(std::make_unique<Effect_Dash>(x, y, endX, endY, horizontal), 1 + i);
    add(std::make_unique<Effect_Shock>(endX + (horizontal ? 24 : 12), endY + (horizontal ? 12 : 24), horizontal ? 4 : 2),
        1 + i);
  }
  for (int i = 0; i < Streaks; ++i) add(std::make_unique<Effect_Field>(64 + (i * 67) % 480), 1 + 9 * i);
  add(std::make_unique<Effect_ItemGet>(ox + 320, oy + 240), 12);
  for (int i = 0; made < EffectSlots; ++i) {
    add(std::make_unique<Effect_Break>(ox + 32 * (1 + i % 18), oy + 32 * (1 + (i / 18) % 13)), 1 + i % 29);
  }
}

}  // namespace

const std::string& workFolder() {
  static Folder folder;
  static const std::string path = folder.path.string();
  fs::current_path(folder.path);
  return path;
}

HeadlessGame::HeadlessGame() {
  workFolder();
  fs::remove("save.dat");
  fs::remove("option.dat");
  lastSaveTime = 0;
  resetModuleSettings();
  if (platform::initialise(platform::Backend::Headless) != 0) std::abort();
  loadSettingsAndAssets();
  platform::driver::seedRandom(Seed);
}

HeadlessGame::~HeadlessGame() {
  platform::shutdown();
  fs::remove("save.dat");
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  return values[middle];
}

double PairTimer::firstMedianUs() { return median(firstTimes_); }
double PairTimer::secondMedianUs() { return median(secondTimes_); }

void PairTimer::report(benchmark::State& state, const char* firstName, const char* secondName) {
  const double a = firstMedianUs();
  const double b = secondMedianUs();
  state.counters[std::string(firstName) + "_us"] = a;
  state.counters[std::string(secondName) + "_us"] = b;
  state.counters["ratio"] = b > 0 ? a / b : 0;
}

Room busiestRoom() {
  MainGame game(false);
  Room best;
  int bestLit = -1;
  for (int column = 0; column < RoomsAcross; ++column) {
    for (int row = 1; row < RoomsDown; ++row) {
      game.grid->snapCamera(column * platform::ScreenWidth, row * platform::ScreenHeight);
      game.grid->frameCounter = 0;
      game.grid->stepTint();
      platform::driver::seedRandom(Seed);
      platform::clearScreen();
      game.grid->draw();
      const int lit = litPixels();
      if (lit > bestLit) {
        bestLit = lit;
        best = {column, row};
      }
    }
  }
  resetTint();
  return best;
}

std::unique_ptr<MainGame> busiestScene(bool paused) {
  const Room room = busiestRoom();
  platform::driver::seedRandom(Seed);
  auto game = std::make_unique<MainGame>(false);
  placePlayer(*game, room);
  game->grid->snapCamera(static_cast<int>(game->player->x), static_cast<int>(game->player->y));
  game->grid->stepTint();
  fillEffects(*game, room);
  game->message->set(LongHint);
  if (paused) {
    game->progress.hasMap = game->progress.hasGps = 1;
    game->progress.hasAfterJump = game->progress.hasGravityDown = 1;
    game->progress.dashCapacity = 12;
    game->clock = PauseClock;
    game->paused = true;
    game->pauseMenu->open(game->clock);
  }
  return game;
}

}  // namespace bench
