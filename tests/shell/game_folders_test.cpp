// Where the game looks for its data and where it keeps the player's files.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/assets.h"
#include "shell/game_folders.h"
#include "support/test_support.h"

namespace {

// One machine per case: the folders said to hold data, the xdgDataHome and home values, and the
// folder choice expected.
struct Case {
  const char* name;
  std::set<std::string> withData;  // folders that hold the game's data
  std::string xdgDataHome;
  std::string home;
  std::string data;    // expected data folder
  std::string player;  // expected player's folder
  bool found;
};

// The candidates include a ".." path, a trailing slash, a duplicate and an empty entry. The
// message test shows only four folders are asked, so the search normalises the paths, asks each
// folder once and skips the empty entry.
FolderSearch machine(const Case& c) {
  FolderSearch search;
  search.workingFolder = "/home/me/somewhere";
  search.otherDataFolders = {"/opt/zanvelt/bin/data", "/opt/zanvelt/bin/../share/zanvelt/data",
                             "/opt/zanvelt/share/zanvelt/data/", "", "/usr/local/share/zanvelt/data"};
  search.xdgDataHome = c.xdgDataHome;
  search.home = c.home;
  return search;
}

// Data in the working folder wins, even over folders beside the program, and then the player
// folder "" means the working folder. Otherwise an absolute xdgDataHome gives xdgDataHome plus
// "zanvelt/", adding a slash if needed: "/home/me/xdg" gives "/home/me/xdg/zanvelt/". A relative
// one falls back to home plus "/.local/share/zanvelt/", and no home gives "". With no data
// anywhere, data is "data" and found is false.
TEST(GameFolders, FirstFolderWithDataWinsAndThePlayersFilesFollowIt) {
  const Case cases[] = {
      {"data in the working folder: everything stays there", {"data", "/opt/zanvelt/bin/data"}, "/x", "/home/me",
       "data", "", true},
      {"beside the program", {"/opt/zanvelt/bin/data", "/opt/zanvelt/share/zanvelt/data"}, "/home/me/xdg",
       "/home/me", "/opt/zanvelt/bin/data", "/home/me/xdg/zanvelt/", true},
      {"installed", {"/opt/zanvelt/share/zanvelt/data"}, "", "/home/me", "/opt/zanvelt/share/zanvelt/data",
       "/home/me/.local/share/zanvelt/", true},
      {"configured prefix", {"/usr/local/share/zanvelt/data"}, "/xdg/", "/home/me",
       "/usr/local/share/zanvelt/data", "/xdg/zanvelt/", true},
      {"a relative XDG_DATA_HOME is ignored", {"/opt/zanvelt/bin/data"}, "xdg", "/home/me",
       "/opt/zanvelt/bin/data", "/home/me/.local/share/zanvelt/", true},
      {"no home at all: the working folder", {"/opt/zanvelt/bin/data"}, "", "", "/opt/zanvelt/bin/data", "", true},
      {"nowhere: data/ as always, files in the player's folder", {}, "", "/home/me", "data",
       "/home/me/.local/share/zanvelt/", false},
  };
  for (const Case& c : cases) {
    FolderChoice choice =
        chooseGameFolders(machine(c), [&c](const std::string& folder) { return c.withData.count(folder) > 0; });
    EXPECT_EQ(choice.folders.data, c.data) << c.name;
    EXPECT_EQ(choice.folders.player, c.player) << c.name;
    EXPECT_EQ(choice.found, c.found) << c.name;
  }
}

TEST(GameFolders, TheMessageNamesEachFolderLookedInOnce) {
  Case none{"", {}, "", "/home/me", "", "", false};
  std::vector<std::string> asked;
  FolderChoice choice = chooseGameFolders(machine(none), [&asked](const std::string& folder) {
    asked.push_back(folder);
    return false;
  });
  // The working folder is asked as the relative "data", and the other candidates in their
  // normalised form.
  EXPECT_EQ(asked, (std::vector<std::string>{"data", "/opt/zanvelt/bin/data", "/opt/zanvelt/share/zanvelt/data",
                                             "/usr/local/share/zanvelt/data"}));
  // The message shows the working folder as an absolute path ending in "/data". Folders are
  // separated by commas, with "or" before the last.
  EXPECT_EQ(dataNotFoundMessage(choice),
            "zanvelt: no pictures or sounds found in /home/me/somewhere/data, /opt/zanvelt/bin/data, "
            "/opt/zanvelt/share/zanvelt/data or /usr/local/share/zanvelt/data; starting without them");
}

class GameFilesTest : public test::HeadlessTest {};

// Under the default GameFolders set up by the base class, data files go under "data/" and player
// files are bare names. After setGameFolders, names are joined to the chosen folders.
TEST_F(GameFilesTest, FilesAreNamedInTheChosenFolders) {
  EXPECT_EQ(dataFile("title.bmp"), "data/title.bmp");
  EXPECT_EQ(playerFile("save.dat"), "save.dat");
  setGameFolders(GameFolders{"/usr/share/zanvelt/data", "/home/me/.local/share/zanvelt/"});
  EXPECT_EQ(dataFile("map.bmp"), "/usr/share/zanvelt/data/map.bmp");
  EXPECT_EQ(playerFile("option.dat"), "/home/me/.local/share/zanvelt/option.dat");
}

// A handle of -1 marks a failed load. Every asset loads from the absolute generated folder while
// the working folder stays empty, which holdsGameData also confirms.
TEST_F(GameFilesTest, EveryAssetLoadsFromADataFolderElsewhere) {
  GameFolders folders;
  folders.data = test::generatedDataDir();  // absolute; nothing in the working folder
  setGameFolders(folders);
  loadAssets();
  for (platform::ImageHandle image : {imgShock, imgBlockOneway, imgBlockDash, imgBlockSave, imgItemGps, imgItemMap,
                                      imgItemDashUp, imgItemDashDown, imgItemAfterJump, imgItemGravityDown, imgTitle})
    EXPECT_NE(image, -1);
  for (platform::SoundHandle sound : {seShock, seBreak, seItemGet, seSelect, bgm}) EXPECT_NE(sound, -1);
  EXPECT_TRUE(holdsGameData(folders.data));
  EXPECT_FALSE(holdsGameData(workDir()));
}

TEST_F(GameFilesTest, TheSearchOnThisMachineFindsTheWorkingFoldersData) {
  test::linkGeneratedData();
  // Neither argument holds data, so the linked data/ in the working folder is chosen, and the
  // player folder stays the working folder.
  FolderChoice choice = findGameFolders("../share/zanvelt/data", "/nonexistent/share/zanvelt/data");
  EXPECT_TRUE(choice.found);
  EXPECT_EQ(choice.folders.data, "data");
  EXPECT_EQ(choice.folders.player, "");
}

}  // namespace
