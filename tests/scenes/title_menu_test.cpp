/*
 * Checks the title menu in its PressKey, MainMenu and OptionsMenu states. Each test writes
 * option.dat, runs frames with held keys and reads pixels, sound events and the module-wide
 * settings. The helpers release every key between presses, because a held key does not repeat, as
 * the cursor test shows. Volume changes reach the module-wide settings at once, while option.dat
 * is rewritten when the back entry is confirmed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "play/main_game.h"
#include "scenes/scene_fixture.h"
#include "scenes/title_menu.h"
#include "shell/assets.h"
#include "shell/option_data.h"
#include "world/world_grid.h"

namespace {

using platform::driver::SoundEvent;
using test::keys;
using test::pixel;

constexpr std::uint32_t White = 0xFFFFFF;

class TitleMenuTest : public test::SceneTest {
 protected:
  // From "PRESS Z KEY" to the given entry of the main menu (pressing down).
  void toMainMenuEntry(TitleMenu& title, int entry) {
    // Leaves PressKey; the empty frame after it releases A, so the next A press is fresh.
    frame(title, keys("A"));
    frame(title);
    for (int k = 0; k < entry; ++k) {
      // Each down press is followed by an empty frame, because D held over several frames moves
      // the cursor only once.
      frame(title, keys("D"));
      frame(title);
    }
  }
  // Into the options screen, at entry 0.
  void toOptions(TitleMenu& title) {
    toMainMenuEntry(title, 2);
    frame(title, keys("A"));
    frame(title);
    // ASSERT_EQ in this helper returns only from the helper, and the calling test carries on.
    ASSERT_EQ(title.state, TitleState::OptionsMenu);
  }
  static void writeOptions(const OptionData& options) {
    std::uint8_t bytes[OptionDataSize];
    encodeOptionData(options, bytes);
    ASSERT_TRUE(test::writeFile("option.dat", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
  }
  // The pixels of the percentage column of an options entry.
  static std::vector<std::uint32_t> percentPixels(int entry) {
    std::vector<std::uint32_t> out;
    // Twenty rows from y 256 + 20 × entry and x 320 to 639; entry 1 covers y 276 to 295.
    for (int y = 256 + 20 * entry; y < 276 + 20 * entry; ++y) {
      for (int x = 320; x < 640; ++x) out.push_back(pixel(x, y));
    }
    return out;
  }
  static std::vector<std::uint32_t> expectedPercent(int entry, const char* text) {
    // This clears the screen, so the menu's own pixels must be read before it is called, as the
    // volume test does.
    platform::clearScreen();
    platform::drawText(328, 256 + 20 * entry, text, platform::White);
    return percentPixels(entry);
  }
  static std::vector<int> volumesSetOn(platform::SoundHandle sound) {
    std::vector<int> volumes;
    for (const SoundEvent& e : platform::driver::soundEvents()) {
      if (e.kind == SoundEvent::Kind::Volume && e.sound == sound) volumes.push_back(e.volume);
    }
    return volumes;
  }
};

TEST_F(TitleMenuTest, ConstructionAppliesTheSettingsResetsTheTintAndRestartsTheMusic) {
  OptionData stored;
  stored.keyCodeA = 57;
  writeOptions(stored);
  currentTint = {10, 20, 30};
  TitleMenu title;
  // The constructor loads option.dat and applies it, so 57 reaches keyCodeA before any frame runs.
  EXPECT_EQ(keyCodeA, 57);
  EXPECT_EQ(currentTint.r, 255);
  EXPECT_EQ(currentTint.b, 255);
  std::vector<SoundEvent> music = playsOf(bgm);
  // Construction starts the music once, looping and from the start.
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].type, platform::PlayType::Loop);
  EXPECT_TRUE(music[0].fromStart);
}

TEST_F(TitleMenuTest, TheCursorWrapsAroundFourEntries) {
  struct Case {
    std::int32_t cursor;
    const char* held;
    std::int32_t after;
  };
  // The cursor wraps in both directions, and "UD" cancels out.
  const Case cases[] = {{0, "U", 3}, {3, "D", 0}, {1, "UD", 1}, {2, "D", 3}};
  for (TitleState state : {TitleState::MainMenu, TitleState::OptionsMenu}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state) << " cursor " << c.cursor << " "
                                      << c.held);
      TitleMenu title;
      title.state = state;
      title.cursor = c.cursor;
      frame(title, keys(c.held));
      EXPECT_EQ(title.cursor, c.after);
      // The second frame keeps the same keys held, so the cursor must not move again.
      frame(title, keys(c.held));  // held: no repeat
      EXPECT_EQ(title.cursor, c.after);
    }
  }
}

TEST_F(TitleMenuTest, DrawsTheRulesAndTheCursorBoxes) {
  struct Case {
    TitleState state;
    std::int32_t cursor;
  };
  const Case cases[] = {{TitleState::PressKey, 0}, {TitleState::MainMenu, 3}, {TitleState::OptionsMenu, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    TitleMenu title;
    title.state = c.state;
    title.cursor = c.cursor;
    title.draw();
    // Cursor boxes start at y 252 and step 20 per entry, so cursor 3 gives 312.
    const int top = 252 + 20 * c.cursor;
    for (int y : {0, 240, 479}) {
      EXPECT_EQ(pixel(160, y), White);
      EXPECT_EQ(pixel(192, y), White);
      EXPECT_EQ(pixel(161, y), 0u);
    }
    EXPECT_EQ(pixel(164, top), White);       // outer box (164, top)-(188, top + 24)
    EXPECT_EQ(pixel(187, top + 23), White);
    EXPECT_EQ(pixel(165, top + 1), 0u);
    EXPECT_EQ(pixel(166, top + 2), White);   // inner box (166, top + 2)-(186, top + 22)
    EXPECT_EQ(pixel(185, top + 21), White);
    EXPECT_EQ(pixel(167, top + 3), 0u);
    // Checks entry 2 (y 296) when the cursor is on entry 0, and entry 0 (y 252) otherwise.
    EXPECT_EQ(pixel(164, c.cursor == 0 ? 296 : 252), 0u);  // no box on another entry
    // The 256 x 128 outlined title picture, drawn at (192, 64), has its bottom-right corner at
    // (447, 191).
    EXPECT_EQ(pixel(192 + 255, 64 + 127), 0xFF8000u);      // the logo's corner
  }
}

TEST_F(TitleMenuTest, VolumesShowAsPercentages) {
  struct Case {
    std::int32_t volume;
    const char* shown;
  };
  // The cases fit volume × 100 / 255 with the fraction dropped: 128 gives 50.2, shown as 50; 2
  // gives 0.78, shown as 0; 300 gives 117.6, shown as 117.
  const Case cases[] = {{128, "50%"}, {255, "100%"}, {1, "0%"}, {2, "0%"}, {0, "0%"}, {300, "117%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    OptionData stored;
    stored.bgmVolume = c.volume;
    stored.seVolume = c.volume;
    writeOptions(stored);
    TitleMenu title;
    title.state = TitleState::OptionsMenu;
    title.draw();
    std::vector<std::uint32_t> music = percentPixels(0);
    std::vector<std::uint32_t> effects = percentPixels(1);
    EXPECT_EQ(music, expectedPercent(0, c.shown));
    EXPECT_EQ(effects, expectedPercent(1, c.shown));
  }
}

TEST_F(TitleMenuTest, HeldLeftAndRightChangeAVolumeByOnePerFrameWithinItsRange) {
  struct Case {
    std::int32_t cursor;     // 0 music, 1 effects
    std::int32_t stored;
    const char* held;
    std::int32_t after;      // after 10 frames
    std::int32_t moduleWide; // the module-wide value after them
  };
  const Case cases[] = {
      {0, 250, "R", 255, 255},  // stops at 255
      {1, 5, "L", 0, 0},        // stops at 0
      {0, 100, "LR", 100, 100}, // both: no change
      {0, 300, "R", 300, 0},    // a hand-made 300: right does nothing...
      {1, 300, "L", 290, 0},    // ...left lowers it; not applied until below 256
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " from " << c.stored << " " << c.held);
    resetModuleSettings();
    OptionData stored;
    stored.bgmVolume = stored.seVolume = c.stored;
    writeOptions(stored);
    TitleMenu title;
    title.state = TitleState::OptionsMenu;
    title.cursor = c.cursor;
    // Cleared after construction, so only the volume changes made by the ten frames are counted
    // below.
    platform::driver::clearSoundEvents();
    for (int i = 0; i < 10; ++i) frame(title, keys(c.held));
    std::int32_t& changed = c.cursor == 0 ? title.options.bgmVolume : title.options.seVolume;
    std::int32_t& untouched = c.cursor == 0 ? title.options.seVolume : title.options.bgmVolume;
    EXPECT_EQ(changed, c.after);
    EXPECT_EQ(untouched, c.stored);
    // For the 300 cases the volume is never applied, so the expected 0 is the value held before.
    EXPECT_EQ(c.cursor == 0 ? bgmVolume : seVolume, c.moduleWide);
    std::vector<int> volumes = volumesSetOn(c.cursor == 0 ? bgm : seSelect);
    // An unchanged volume may leave no event, and back() on an empty vector is undefined; the
    // guard skips it.
    if (c.after != c.stored) {
      EXPECT_EQ(volumes.back(), c.after);
    }
    EXPECT_TRUE(volumesSetOn(c.cursor == 0 ? seSelect : bgm).empty());
  }
}

TEST_F(TitleMenuTest, ResetThenBackWritesTheDefaults) {
  // Non-default volumes and bindings, so a reset and the default record written later can be told
  // apart.
  OptionData stored{3, 4, 44, 46, 2, 8, 9, 10};  // Z stays button A
  writeOptions(stored);
  TitleMenu title;
  toOptions(title);
  frame(title, keys("D"));
  frame(title, keys("D"));  // held: still entry 1
  frame(title);
  frame(title, keys("D"));  // entry 2
  // Reset applies the default volumes at once but does not write option.dat yet.
  frame(title, keys("A"));  // reset
  EXPECT_EQ(bgmVolume, 128);
  EXPECT_EQ(seVolume, 128);
  EXPECT_EQ(keyCodeB, 46);  // the bindings wait for the file
  EXPECT_EQ(test::readFile("option.dat").size(), 32u);
  EXPECT_EQ(test::readFile("option.dat")[0], 3);  // not written yet
  frame(title, keys("D"));  // entry 3
  // The D frame before this released A, so this is a fresh press on back: it returns to the main
  // menu at entry 0 and writes option.dat.
  frame(title, keys("A"));  // back
  EXPECT_EQ(title.state, TitleState::MainMenu);
  EXPECT_EQ(title.cursor, 0);

  std::uint8_t expected[OptionDataSize];
  // The file now holds the default record, not the stored one.
  encodeOptionData(OptionData{128, 128, 44, 45, 1, 16, 32, 64}, expected);
  EXPECT_EQ(test::readFile("option.dat"), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(TitleMenuTest, BackWritesTheFileEvenWhenNothingChanged) {
  TitleMenu title;
  toOptions(title);
  // Up from entry 0 wraps to entry 3, which is back.
  frame(title, keys("U"));  // entry 3
  frame(title, keys("A"));
  EXPECT_EQ(test::readFile("option.dat").size(), 32u);
}

TEST_F(TitleMenuTest, MainMenuEntriesStartGamesOpenOptionsOrQuitWithTheSelectSound) {
  struct Case {
    int entry;
    bool startsGame;
    bool quits;
  };
  const Case cases[] = {{0, true, false}, {1, true, false}, {2, false, false}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TitleMenu title;
    toMainMenuEntry(title, c.entry);
    // Cleared after navigating, so only the sound of the confirming press is counted.
    platform::driver::clearSoundEvents();
    frame(title, keys("A"));
    EXPECT_EQ(playsOf(seSelect).size(), 1u);
    auto* game = dynamic_cast<MainGame*>(title.successor.get());
    EXPECT_EQ(game != nullptr, c.startsGame);
    EXPECT_EQ(title.done, c.startsGame || c.quits);
    if (c.quits) {
      EXPECT_EQ(title.successor, nullptr);
    }
    if (c.entry == 2) {
      EXPECT_EQ(title.state, TitleState::OptionsMenu);
    }
  }
}

TEST_F(TitleMenuTest, ContinueWithoutASaveFileStartsANewGame) {
  TitleMenu title;
  toMainMenuEntry(title, 1);
  frame(title, keys("A"));
  auto* game = dynamic_cast<MainGame*>(title.successor.get());
  ASSERT_NE(game, nullptr);
  // With no save.dat, a continue starts fresh: the clock is 0 and there is no saved cell (-1).
  EXPECT_EQ(game->clock, 0);
  EXPECT_EQ(game->progress.savedCellX, -1);
}

}  // namespace
