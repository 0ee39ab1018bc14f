// The shipped world as the build compiles it from levels/: a tower of bands,
// each with its rooms, tint and dash items, holding every kind of cell; and
// the routes in levels/, played by the built replay runner, finish it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "play/main_game.h"
#include "play/player.h"
#include "play/save_data.h"
#include "route/route_script.h"
#include "shell/startup.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace {

// The bands of the tower, bottom up: their room rows, their one
// tint and their dash items on the main route and off it.
struct Band {
  const char* name;
  int firstRow, lastRow;
  int r, g, b;
  int mainDashItems, offRouteDashItems;
};
constexpr Band Bands[] = {
    {"the foot", 27, 31, 200, 220, 255, 2, 1},
    {"the wind", 22, 26, 210, 255, 210, 2, 1},
    {"the mirrors", 17, 21, 255, 230, 190, 2, 2},
    {"the magenta halls", 12, 16, 255, 205, 235, 2, 1},
    {"the feather", 7, 11, 230, 215, 255, 2, 2},
    {"the summit", 1, 6, 255, 235, 160, 2, 1},
};
constexpr int MinRoomsPerBand = 25;
constexpr int MinRoomsPerRow = 2;
// Rooms of the main route a player may cross between two saves.
constexpr int MaxRoomsBetweenSaves = 4;
// The main route's play clock at the goal, in frames: 8 to 15 minutes.
constexpr int MinMainRouteClock = 8 * 60 * 60;
constexpr int MaxMainRouteClock = 15 * 60 * 60;

class RouteTest : public test::HeadlessTest {
 protected:
  std::unique_ptr<WorldGrid> decodeShippedWorld() {
    test::linkGeneratedData();
    auto grid = std::make_unique<WorldGrid>();
    std::uint8_t roomMap[RoomMapSize] = {};
    grid->decode(SaveData(), roomMap);
    return grid;
  }
};

bool hasContent(const WorldGrid& grid, int rx, int ry) {
  for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
    for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) {
      const bool tintCell = x == 0 && y % RoomRows == 0;
      if (!tintCell && grid.cell(x, y) != TileCode::Empty) return true;
    }
  }
  return false;
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string routePath(const char* name) { return std::string(ZANVELT_SOURCE_DIR) + "/levels/" + name; }

TEST_F(RouteTest, TheWorldHoldsEveryKindOfCell) {
  const auto grid = decodeShippedWorld();
  for (const TileColour& entry : TileColours) {
    int count = 0;
    for (const TileCode code : grid->cells) count += code == entry.code ? 1 : 0;
    const bool once = entry.code == TileCode::Start || entry.code == TileCode::MapItem ||
                      entry.code == TileCode::GpsItem || entry.code == TileCode::GravityItem ||
                      entry.code == TileCode::AfterJumpItem;
    if (once) {
      EXPECT_EQ(count, 1) << "one start cell and one of each item but the dash, code " << static_cast<int>(entry.code);
    } else {
      EXPECT_GT(count, 0) << "no cell of code " << static_cast<int>(entry.code);
    }
  }
  EXPECT_EQ(grid->startCellY / RoomRows, RoomsDown - 1) << "the climb starts in the bottom room row";
}

TEST_F(RouteTest, EveryBandHasItsRoomsTintAndDashItems) {
  const auto grid = decodeShippedWorld();
  for (int ry = 0; ry < RoomsDown; ++ry) EXPECT_FALSE(hasContent(*grid, 0, ry)) << "room (0, " << ry << ")";
  int dashItemsOfBands = 0;
  for (const Band& band : Bands) dashItemsOfBands += band.mainDashItems + band.offRouteDashItems;
  EXPECT_EQ(std::count(std::begin(grid->cells), std::end(grid->cells), TileCode::DashItem), dashItemsOfBands)
      << "every dash item lies in a band";
  for (const Band& band : Bands) {
    SCOPED_TRACE(band.name);
    int rooms = 0;
    for (int ry = band.firstRow; ry <= band.lastRow; ++ry) {
      int inRow = 0;
      for (int rx = 0; rx < RoomsAcross; ++rx) inRow += hasContent(*grid, rx, ry) ? 1 : 0;
      EXPECT_GE(inRow, MinRoomsPerRow) << "room row " << ry;
      rooms += inRow;
      int r = 0, g = 0, b = 0, a = 0;
      ASSERT_EQ(platform::readPixel(grid->mapImage, 0, ry * RoomRows, r, g, b, a), 0);
      EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{band.r, band.g, band.b})) << "tint of row " << ry;
    }
    EXPECT_GE(rooms, MinRoomsPerBand);
    int dashItems = 0;
    for (int x = 0; x < GridColumns; ++x) {
      for (int y = band.firstRow * RoomRows; y < (band.lastRow + 1) * RoomRows; ++y) {
        dashItems += grid->cell(x, y) == TileCode::DashItem ? 1 : 0;
      }
    }
    EXPECT_EQ(dashItems, band.mainDashItems + band.offRouteDashItems);
  }
}

struct RouteCase {
  const char* file;
  bool full;  // takes the dash items off the main route too
};

class RouteReplay : public RouteTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteReplay, ReachesTheClearScreenFromTheTitle) {
  // A fresh folder with the build's data and neither "save.dat" nor
  // "option.dat", as on a first start.
  const std::string folder = workDir() + "/game";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory_symlink(test::generatedDataDir(), folder + "/data");
  const std::string out = workDir() + "/out.txt";
  const std::string err = workDir() + "/err.txt";
  const std::string command = "cd " + shellQuoted(folder) + " && " + shellQuoted(ZANVELT_REPLAY_EXE) + " --input " +
                              shellQuoted(routePath(GetParam().file)) + " --trace ../trace.txt >" + shellQuoted(out) +
                              " 2>" + shellQuoted(err);
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(raw != -1 && WIFEXITED(raw)) << command;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << test::readFile(err);

  const std::vector<std::string> printed = linesOf(test::readFile(out));
  ASSERT_FALSE(printed.empty()) << test::readFile(err);
  // Where the run stopped, to tell at once which room the route lost its way in.
  const std::vector<std::string> trace = linesOf(test::readFile(workDir() + "/trace.txt"));
  std::string lastPlay = "never in play";
  for (auto line = trace.rbegin(); line != trace.rend(); ++line) {
    if (line->find("scene=play") != std::string::npos) {
      lastPlay = *line;
      break;
    }
  }
  const bool cleared = printed.back().find(" scene=clear ") != std::string::npos;
  EXPECT_TRUE(cleared) << printed.back() << "\nlast frame of play: " << lastPlay;
  int capacity = 0;
  for (const Band& band : Bands) capacity += band.mainDashItems + (GetParam().full ? band.offRouteDashItems : 0);
  EXPECT_NE(lastPlay.find(" cap=" + std::to_string(capacity) + " "), std::string::npos)
      << "the dash capacity at the goal should be " << capacity << ": " << lastPlay;
  // The main route is the climb of a player who knows the way: 8 to 15
  // minutes of play clock at the goal, as the clear screen shows it.
  if (!GetParam().full) {
    ASSERT_TRUE(cleared);
    const std::size_t at = trace.back().find(" time=");
    ASSERT_NE(at, std::string::npos) << trace.back();
    const int clock = std::stoi(trace.back().substr(at + 6));
    EXPECT_GE(clock, MinMainRouteClock);
    EXPECT_LE(clock, MaxMainRouteClock);
  }
  // The save blocks on the way wrote "save.dat" into the game's folder.
  EXPECT_TRUE(std::filesystem::exists(folder + "/save.dat"));
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteReplay,
                         ::testing::Values(RouteCase{"route.txt", false}, RouteCase{"route-full.txt", true}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                           return std::string(info.param.full ? "Full" : "Main");
                         });

// Plays a route's logic in this process, as a new game in a fresh folder,
// showing visit the play scene after every frame until the goal.
template <class Visit>
void playRoute(const char* name, Visit visit) {
  std::vector<route::Segment> script;
  std::string error;
  ASSERT_TRUE(route::readScript(routePath(name), script, error)) << error;
  std::filesystem::remove("save.dat");
  lastSaveTime = 0;  // as in a new process
  route::ScriptRun run;
  for (const route::Segment& segment : script) {
    for (int i = 0; i < segment.count && run.step(segment.held); ++i) {
      const MainGame* game = run.game();
      if (game && !game->goalReached) visit(*game);
    }
  }
}

// The room of the player's top-left corner, the point the camera follows.
std::pair<int, int> playerRoom(const MainGame& game) {
  const int cellX = static_cast<int>(game.player->x) / CellSize;
  const int cellY = static_cast<int>(game.player->y) / CellSize;
  return {cellX / RoomColumns, cellY / RoomRows};
}

// A mistake costs at most a few rooms: between two saves, and from the last
// save to the goal, the main route crosses only a few other rooms. Before the
// first save a restart begins at the start, which counts as a save.
TEST_F(RouteTest, TheMainRouteSavesEveryFewRooms) {
  test::linkGeneratedData();
  loadSettingsAndAssets();
  std::set<std::pair<int, int>> roomsSinceSave;
  std::pair<int, int> saveRoom{-1, -1};
  std::int32_t lastSave = 0;
  int saves = 0;
  playRoute("route.txt", [&](const MainGame& game) {
    const std::pair<int, int> room = playerRoom(game);
    if (saveRoom.first < 0) saveRoom = room;
    if (lastSaveTime != lastSave) {
      lastSave = lastSaveTime;
      ++saves;
      roomsSinceSave.erase(room);
      EXPECT_LE(static_cast<int>(roomsSinceSave.size()), MaxRoomsBetweenSaves)
          << "from the save in room (" << saveRoom.first << ", " << saveRoom.second << ") to the one in room ("
          << room.first << ", " << room.second << ")";
      roomsSinceSave.clear();
      saveRoom = room;
    } else if (room != saveRoom) {
      roomsSinceSave.insert(room);
    }
  });
  EXPECT_GT(saves, 0);
  EXPECT_LE(static_cast<int>(roomsSinceSave.size()), MaxRoomsBetweenSaves)
      << "from the last save, in room (" << saveRoom.first << ", " << saveRoom.second << "), to the goal";
}

// No room is decoration: the main route or the full one enters each room
// that has anything in it.
TEST_F(RouteTest, EveryRoomIsEnteredByARoute) {
  const auto grid = decodeShippedWorld();
  loadSettingsAndAssets();
  std::set<std::pair<int, int>> entered;
  for (const char* name : {"route.txt", "route-full.txt"}) {
    playRoute(name, [&](const MainGame& game) { entered.insert(playerRoom(game)); });
  }
  for (int ry = 1; ry < RoomsDown; ++ry) {
    for (int rx = 0; rx < RoomsAcross; ++rx) {
      if (hasContent(*grid, rx, ry)) {
        EXPECT_TRUE(entered.count({rx, ry})) << "room (" << rx << ", " << ry << ")";
      }
    }
  }
}

}  // namespace
