// The shipped world as the build compiles it from levels/world.txt: every
// kind of cell is in it, and levels/route.txt plays it from the title to the
// clear screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "play/save_data.h"
#include "support/test_support.h"
#include "world/world_grid.h"

namespace {

class RouteTest : public test::HeadlessTest {};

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

TEST_F(RouteTest, TheWorldHoldsEveryKindOfCell) {
  test::linkGeneratedData();
  auto grid = std::make_unique<WorldGrid>();
  std::uint8_t roomMap[RoomMapSize] = {};
  grid->decode(SaveData(), roomMap);
  for (const TileColour& entry : TileColours) {
    int count = 0;
    for (const TileCode code : grid->cells) count += code == entry.code ? 1 : 0;
    if (entry.code == TileCode::Start) {
      EXPECT_EQ(count, 1) << "a new game begins at one start cell";
    } else {
      EXPECT_GT(count, 0) << "no cell of code " << static_cast<int>(entry.code);
    }
  }
  // The start lies several room rows below the goal row.
  EXPECT_GE(grid->startCellY / RoomRows, 4);
}

TEST_F(RouteTest, TheRouteReachesTheClearScreenFromTheTitle) {
  // A fresh folder with the build's data and neither "save.dat" nor
  // "option.dat", as on a first start.
  const std::string folder = workDir() + "/game";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory_symlink(test::generatedDataDir(), folder + "/data");
  const std::string route = std::string(ZANVELT_SOURCE_DIR) + "/levels/route.txt";
  const std::string out = workDir() + "/out.txt";
  const std::string err = workDir() + "/err.txt";
  const std::string command = "cd " + shellQuoted(folder) + " && " + shellQuoted(ZANVELT_REPLAY_EXE) + " --input " +
                              shellQuoted(route) + " --trace ../trace.txt >" + shellQuoted(out) + " 2>" +
                              shellQuoted(err);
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
  // The save blocks on the way wrote "save.dat" into the game's folder.
  EXPECT_TRUE(std::filesystem::exists(folder + "/save.dat"));
}

}  // namespace
