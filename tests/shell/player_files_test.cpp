// The player's files in the player's folder: made on first write, the same
// bytes as in the working folder, one line on standard error per failure
// cause; and the remembered display mode.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/driver.h"
#include "platform/platform.h"
#include "play/save_data.h"
#include "shell/display_choice.h"
#include "shell/game_folders.h"
#include "shell/option_data.h"
#include "shell/player_files.h"
#include "support/test_support.h"

namespace {

class PlayerFilesTest : public test::HeadlessTest {
 protected:
  // The player's folder two levels below the working folder, not made yet.
  std::string usePlayerFolder() {
    std::string folder = workDir() + "/xdg/zanvelt/";
    GameFolders folders;
    folders.player = folder;
    setGameFolders(folders);
    return folder;
  }
};

TEST_F(PlayerFilesTest, TheFirstWriteMakesThePrivateFolderAndTheFilesKeepTheirBytes) {
  OptionData options;
  options.bgmVolume = 200;
  options.keyCodeA = 57;
  SaveData progress;
  progress.playTime = 4321;
  progress.savedCellX = 7;
  std::uint8_t optionBytes[OptionDataSize];
  encodeOptionData(options, optionBytes);
  std::uint8_t saveBytes[SaveDataSize];
  encodeSaveData(progress, saveBytes);

  std::string folder = usePlayerFolder();
  ASSERT_TRUE(writeOptionFile(options));
  ASSERT_TRUE(writeSaveFile(progress));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(test::readFile(folder + "option.dat"), std::string(reinterpret_cast<char*>(optionBytes), OptionDataSize));
  EXPECT_EQ(test::readFile(folder + "save.dat"), std::string(reinterpret_cast<char*>(saveBytes), SaveDataSize));
  EXPECT_EQ(test::readFile("option.dat"), "");  // nothing in the working folder

  OptionData read;
  readOptionFile(read);
  EXPECT_EQ(read.bgmVolume, 200);
  EXPECT_EQ(read.keyCodeA, 57);
  SaveData loaded;
  loadSaveFile(loaded);
  EXPECT_EQ(loaded.playTime, 4321);
  EXPECT_EQ(loaded.savedCellX, 7);
}

TEST_F(PlayerFilesTest, EachFailureCauseIsReportedOnceOnStandardError) {
  const std::uint8_t bytes[3] = {1, 2, 3};
  // A plain file where the folder should be: no folder can be made.
  ASSERT_TRUE(test::writeFile("xdg", "not a folder"));
  usePlayerFolder();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(writePlayerFile("save.dat", bytes, sizeof bytes));
  EXPECT_FALSE(writePlayerFile("save.dat", bytes, sizeof bytes));
  std::string twice = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(twice, "zanvelt: cannot write " + workDir() + "/xdg/zanvelt/save.dat: Not a directory\n");

  // The folder is fine but the file's name is taken by a folder: another cause.
  GameFolders working;
  working.player = workDir() + "/";
  setGameFolders(working);
  ASSERT_EQ(::mkdir("save.dat", 0700), 0);
  ASSERT_TRUE(test::writeFile("save.dat/keep", "x"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(writePlayerFile("save.dat", bytes, sizeof bytes));
  EXPECT_FALSE(writePlayerFile("save.dat", bytes, sizeof bytes));
  std::string other = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(other.find("zanvelt: cannot write " + workDir() + "/save.dat: "), 0u) << other;
  EXPECT_EQ(other.find('\n'), other.size() - 1) << other;

  // The 60-frame rule is no failure and says nothing.
  lastSaveTime = 0;
  ::testing::internal::CaptureStderr();
  SaveData progress;
  EXPECT_FALSE(writeSaveFile(progress));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(DisplayChoice, OnlyAFullscreenFirstLineMeansFullScreen) {
  struct Case {
    std::string text;
    bool fullScreen;
  };
  const Case cases[] = {
      {"fullscreen\n", true},  {"fullscreen", true},      {"  fullscreen \r\nwindow\n", true},
      {"window\n", false},     {"", false},               {"\nfullscreen\n", false},
      {"full screen\n", false}, {"FULLSCREEN\n", false}, {std::string("fullscreen\0", 11), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decodeDisplayChoice(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()), c.fullScreen)
        << '"' << c.text << '"';
  for (bool fullScreen : {false, true}) {
    std::string text = encodeDisplayChoice(fullScreen);
    EXPECT_EQ(decodeDisplayChoice(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), fullScreen);
  }
}

TEST_F(PlayerFilesTest, TheDisplayModeIsRememberedOnlyWhenThePlayerChangedIt) {
  // No file: a window, and ending in a window writes nothing.
  applyRememberedDisplayMode();
  EXPECT_TRUE(platform::windowedMode());
  rememberDisplayMode();
  EXPECT_EQ(test::readFile(DisplayFileName), "");

  // F11 during the game: full screen next time.
  applyRememberedDisplayMode();
  platform::driver::setKey(87, true);
  rememberDisplayMode();
  EXPECT_EQ(test::readFile(DisplayFileName), "fullscreen\n");
  applyRememberedDisplayMode();
  EXPECT_FALSE(platform::windowedMode());

  // Back to a window.
  platform::driver::setKey(87, false);
  platform::driver::setKey(87, true);
  rememberDisplayMode();
  EXPECT_EQ(test::readFile(DisplayFileName), "window\n");
}

}  // namespace
