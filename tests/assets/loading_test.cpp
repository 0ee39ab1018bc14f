// The generated data as the game itself loads it, from data/ in its
// working folder.
#include <string>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Fixture for tests that open files by paths under data/, as the game does: the headless base
// setup runs first, then test::linkGeneratedData is called.
class GeneratedDataLoad : public test::HeadlessTest {
 protected:
  void SetUp() override {
    test::HeadlessTest::SetUp();
    test::linkGeneratedData();
  }
};

TEST_F(GeneratedDataLoad, EveryPictureHasItsSize) {
  struct Case {
    const char* path;
    int width;   // exact, or the most allowed when `atMost`
    int height;
    // When set, width and height are upper limits and the size only has to be positive; when
    // clear, the size must match exactly.
    bool atMost;
  };
  const Case cases[] = {
      {"data/shock.bmp", 72, 48, false},           {"data/block_oneway.bmp", 32, 32, false},
      {"data/block_dash.bmp", 32, 32, false},      {"data/block_save.bmp", 32, 32, false},
      {"data/item_gps.bmp", 32, 32, false},        {"data/item_map.bmp", 32, 32, false},
      {"data/item_dashup.bmp", 32, 32, false},     {"data/item_dashdown.bmp", 32, 32, false},
      {"data/item_afterjump.bmp", 32, 32, false},  {"data/item_gravitydown.bmp", 32, 32, false},
      {"data/icon.bmp", 32, 32, false},            {"data/title.bmp", 448, 177, true},
  };
  // Each picture must load (a handle of -1 means the load failed) and must report its size before
  // the size is compared.
  for (const Case& c : cases) {
    platform::ImageHandle image = platform::loadImage(c.path);
    ASSERT_NE(image, -1) << c.path;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::imageSize(image, width, height)) << c.path;
    // Only the title takes this branch: a 300x100 title would pass, because each side is above 0
    // and within 448x177.
    if (c.atMost) {
      EXPECT_GT(width, 0) << c.path;
      EXPECT_GT(height, 0) << c.path;
      EXPECT_LE(width, c.width) << c.path;
      EXPECT_LE(height, c.height) << c.path;
    } else {
      EXPECT_EQ(width, c.width) << c.path;
      EXPECT_EQ(height, c.height) << c.path;
    }
  }
}

TEST_F(GeneratedDataLoad, EverySoundLoadsTheWayTheGameLoadsIt) {
  struct Case {
    const char* path;
    int simultaneousPlays;
  };
  // The counts of simultaneous plays are the ones the game passes; every sound only has to load.
  for (const Case& c : {Case{"data/se_shock.wav", 1}, Case{"data/se_break.wav", 2}, Case{"data/se_itemget.wav", 3},
                        Case{"data/se_select.wav", 11}}) {
    EXPECT_NE(platform::loadSound(c.path, c.simultaneousPlays), -1) << c.path;
  }
  // The load mode stays set for later loads, so the music is loaded in Stream mode and the mode is
  // then put back to Memory for whatever loads after this test.
  platform::setSoundLoadMode(platform::SoundLoadMode::Stream);
  EXPECT_NE(platform::loadSound("data/bgm.wav", 10), -1);
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
}

}  // namespace
