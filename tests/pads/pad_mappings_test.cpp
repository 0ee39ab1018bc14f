// gamecontrollerdb.txt in the data folder and the player's folder: a pad SDL
// does not know becomes a game controller with the file's buttons, the
// player's file wins over the data folder's and SDL_GAMECONTROLLERCONFIG
// wins over both. Tried on a virtual joystick, so no pad is needed.
#include <SDL.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/pad_mappings.h"
#include "support/test_support.h"

namespace {

class PadMappingsTest : public test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG, "");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Four buttons and no mapping of its own: a plain joystick to SDL.
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    ASSERT_GE(index_, 0) << SDL_GetError();
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), text, sizeof text);
    // Written as the community list writes them, without the name's checksum
    // (bytes 2-3), which SDL matches for any name.
    guid_ = std::string(text).replace(4, 4, "0000");
    ::mkdir("data", 0700);
    ::mkdir("player", 0700);
  }
  void TearDown() override {
    SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    HeadlessTest::TearDown();
  }

  // One mapping of the virtual pad: A is its button `a`.
  std::string mapping(const std::string& name, int a) const {
    return guid_ + "," + name + ",a:b" + std::to_string(a) + ",b:b1,x:b2,y:b3,leftx:a0,lefty:a1,dpup:h0.1,platform:Linux,";
  }
  std::string mappedName() const {
    const char* name = SDL_GameControllerNameForIndex(index_);
    return name ? name : "(not a controller)";
  }

  int index_ = -1;
  std::string guid_;
};

TEST_F(PadMappingsTest, AnUnknownPadGetsTheButtonsOfTheDataFoldersFile) {
  EXPECT_FALSE(SDL_IsGameController(index_));
  ASSERT_TRUE(test::writeFile("data/gamecontrollerdb.txt", "# pads\n" + mapping("Data Pad", 3) + "\nnot a mapping\n"));
  EXPECT_EQ(platform::internal::loadPadMappings("data", "player"), 1);
  ASSERT_TRUE(SDL_IsGameController(index_));
  EXPECT_EQ(mappedName(), "Data Pad");

  SDL_GameController* pad = SDL_GameControllerOpen(index_);
  ASSERT_NE(pad, nullptr);
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  SDL_GameControllerUpdate();
  EXPECT_EQ(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A), 1);
  SDL_GameControllerClose(pad);
}

TEST_F(PadMappingsTest, ThePlayersFileWinsAndTheVariableWinsOverBoth) {
  ASSERT_TRUE(test::writeFile("data/gamecontrollerdb.txt", mapping("Data Pad", 0) + "\n"));
  ASSERT_TRUE(test::writeFile("player/gamecontrollerdb.txt", mapping("Player Pad", 1) + "\n"));
  platform::internal::loadPadMappings("data", "player/");
  EXPECT_EQ(mappedName(), "Player Pad");

  SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG, mapping("Variable Pad", 2).c_str());
  platform::internal::loadPadMappings("data", "player");
  EXPECT_EQ(mappedName(), "Variable Pad");
}

TEST_F(PadMappingsTest, FilesThatAreMissingNotFilesOrTooLargeAreSkipped) {
  ASSERT_EQ(::mkdir("data/gamecontrollerdb.txt", 0700), 0);
  std::string huge = mapping("Huge Pad", 0) + "\n" + std::string(platform::internal::MaxPadMappingsBytes, '#');
  ASSERT_TRUE(test::writeFile("player/gamecontrollerdb.txt", huge));
  EXPECT_EQ(platform::internal::loadPadMappings("data", "player"), 0);
  EXPECT_EQ(platform::internal::loadPadMappings("nowhere", ""), 0);
  EXPECT_FALSE(SDL_IsGameController(index_));
}

}  // namespace
