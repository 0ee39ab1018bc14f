#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bmp.h"
#include "effects/effects.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "support/test_support.h"

namespace {

using toolkit::rgb;

std::uint32_t at(int x, int y) { return platform::driver::screenPixel(x, y) & 0xFFFFFF; }
std::uint32_t grey(int v) { return static_cast<std::uint32_t>(v * 0x010101); }

int countLit() {
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) lit += at(x, y) != 0;
  }
  return lit;
}

std::string le(std::uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A short silent 16-bit mono WAV file.
std::string silentWav() {
  std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(8, 4) + std::string(8, '\0');
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class EffectsDrawTest : public test::HeadlessTest {
 protected:
  void TearDown() override {
    seBreak = seItemGet = seShock = -1;
    imgShock = -1;
    test::HeadlessTest::TearDown();
  }
};

TEST_F(EffectsDrawTest, BreakPiecesAreFadingSquaresAtTheirTruncatedPositions) {
  Effect_Break effect(0, 0);
  const double positions[4][2] = {{650.7, 500.2}, {639.9, 479.9}, {700.0, 600.0}, {-0.7, 470}};
  for (int i = 0; i < 4; ++i) {
    effect.pieces[i] = {positions[i][0], positions[i][1], 0, 0};
  }
  effect.frame = 3;  // strength 255 - 24
  effect.draw(640, 480);

  const std::uint32_t g = grey(231);
  EXPECT_EQ(at(10, 20), g);       // piece 0: (650, 500) less the camera
  EXPECT_EQ(at(25, 35), g);       // its far corner
  EXPECT_EQ(at(26, 36), 0u);
  EXPECT_EQ(at(15, 27), 0u);      // hollow
  EXPECT_EQ(at(60, 120), g);      // piece 2
  // Piece 1 at (-1, -1) on screen and piece 3 at (-640, -10): truncation is
  // toward zero, so (639.9, 479.9) is (639, 479), one pixel up and left.
  EXPECT_EQ(at(14, 0), g);
  EXPECT_EQ(at(14, 15), 0u);
  EXPECT_EQ(at(0, 14), g);
}

TEST_F(EffectsDrawTest, ItemRingWidensByThreePixelsAFrame) {
  Effect_ItemGet effect(1000.9, 600.2);
  for (int i = 0; i < 4; ++i) effect.update();
  effect.draw(640, 480);
  const int cx = 360, cy = 120;
  const std::uint32_t g = grey(255 - 32);
  EXPECT_EQ(at(cx + 12, cy), g);
  EXPECT_EQ(at(cx - 12, cy), g);
  EXPECT_EQ(at(cx, cy + 12), g);
  EXPECT_EQ(at(cx, cy - 12), g);
  EXPECT_EQ(at(cx + 13, cy), 0u);
  EXPECT_EQ(at(cx + 11, cy), 0u);
}

TEST_F(EffectsDrawTest, DashStreaksFadeAndAStreakOfLengthZeroDrawsNothing) {
  Effect_Dash moved(100, 200, 300, 200, true);
  moved.update();
  moved.draw(0, 0);
  for (const Effect_Dash::Line& line : moved.lines) {
    // Streaks on the same row stack: each lays 230 over what is there.
    int value = 0;
    for (const Effect_Dash::Line& other : moved.lines) {
      if (other.y1 == line.y1) value = (255 * 230 + value * 25) / 255;
    }
    EXPECT_EQ(at(line.x1, line.y1), grey(value));
    EXPECT_EQ(at(line.x2 - 1, line.y2), grey(value));
    EXPECT_EQ(at(line.x2, line.y2), 0u);  // the end point is left out
  }

  platform::clearScreen();
  Effect_Dash still(100, 200, 100, 200, false);
  still.update();
  still.draw(0, 0);
  EXPECT_EQ(countLit(), 0);
}

// The sprite's point (36, 48) lands on the hit; directions 0, 2 and 5 leave it
// as it is stored.
TEST_F(EffectsDrawTest, TheShockSpriteIsUnturnedForDirectionsZeroDownAndUnknown) {
  toolkit::Picture sprite(80, 100);
  sprite.at(36, 48) = rgb(255, 0, 0);
  sprite.at(40, 10) = rgb(0, 255, 0);
  sprite.at(5, 60) = rgb(0, 0, 255);
  ASSERT_TRUE(toolkit::writeBmp("shock.bmp", sprite));
  imgShock = platform::loadImage("shock.bmp");
  ASSERT_NE(imgShock, -1);

  for (int direction : {0, 2, 5}) {
    SCOPED_TRACE(direction);
    platform::clearScreen();
    Effect_Shock effect(700.5, 730.9, direction);
    effect.draw(640, 480);  // at frame 0 the sprite is at full size and strength
    const int x = 60, y = 250;
    EXPECT_EQ(at(x, y), rgb(255, 0, 0));
    EXPECT_EQ(at(x + 4, y - 38), rgb(0, 255, 0));
    EXPECT_EQ(at(x - 31, y + 12), rgb(0, 0, 255));
    EXPECT_EQ(countLit(), 3);
  }
}

// sin(frame * 6 degrees) scales the strength: positive up to frame 29, then
// (almost) zero at 30 and negative, so clamped to nothing, after.
TEST_F(EffectsDrawTest, AFieldStreakIsInvisibleFromFrameThirtyThoughItStillMoves) {
  Effect_Field effect(470);
  effect.x = 320;
  for (int frame = 1; frame <= 59; ++frame) {
    double x = effect.x, y = effect.y;
    effect.update();
    EXPECT_TRUE(effect.x != x || effect.y != y) << "frame " << frame;

    platform::clearScreen();
    effect.draw(999, 999);  // the camera plays no part
    int lit = countLit();
    if (frame == 1 || frame >= 30) {
      EXPECT_EQ(lit, 0) << "frame " << frame;
    } else {
      EXPECT_GT(lit, 0) << "frame " << frame;
    }
    if (frame == 2) {
      // One segment, from the newest point (320, 462) toward (320, 470), at
      // strength 9 * 255 / 10 = 229 times sin 12 degrees = 0.2079: 47.
      for (int row = 462; row < 470; ++row) EXPECT_EQ(at(320, row), grey(47)) << row;
      EXPECT_EQ(lit, 8);
    }
  }
}

// Each sound plays once, with the first draw, from its start; an effect that
// is never drawn never sounds.
TEST_F(EffectsDrawTest, BreakItemAndShockSoundOnceOnTheirFirstDrawOnly) {
  ASSERT_TRUE(test::writeFile("a.wav", silentWav()));
  seBreak = platform::loadSound("a.wav", 2);
  seItemGet = platform::loadSound("a.wav", 3);
  seShock = platform::loadSound("a.wav", 1);
  ASSERT_NE(seBreak, -1);
  ASSERT_NE(seItemGet, -1);
  ASSERT_NE(seShock, -1);

  struct Case {
    const char* name;
    std::function<std::unique_ptr<Effect_Base>()> make;
    platform::SoundHandle sound;  // -1: silent kind
  };
  const Case cases[] = {
      {"break", [] { return std::make_unique<Effect_Break>(0, 0); }, seBreak},
      {"item get", [] { return std::make_unique<Effect_ItemGet>(0, 0); }, seItemGet},
      {"shock", [] { return std::make_unique<Effect_Shock>(0, 0, 3); }, seShock},
      {"dash", [] { return std::make_unique<Effect_Dash>(0, 0, 100, 0, true); }, -1},
      {"field", [] { return std::make_unique<Effect_Field>(100); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::driver::clearSoundEvents();
    EffectList drawn;
    drawn.add(c.make());
    for (int frame = 0; frame < 5; ++frame) {
      drawn.updateAll();
      if (frame == 0) {
        EXPECT_TRUE(platform::driver::soundEvents().empty());  // not on construction
      }
      drawn.drawAll(0, 0);
    }
    const auto& events = platform::driver::soundEvents();
    if (c.sound == -1) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, platform::driver::SoundEvent::Kind::Play);
    EXPECT_EQ(events[0].sound, c.sound);
    EXPECT_EQ(events[0].type, platform::PlayType::Once);
    EXPECT_TRUE(events[0].fromStart);

    // Never drawn: run to the end and removed without a sound.
    platform::driver::clearSoundEvents();
    EffectList undrawn;
    undrawn.add(c.make());
    for (int frame = 0; frame < 40; ++frame) undrawn.updateAll();
    EXPECT_EQ(undrawn.slots[0], nullptr);
    EXPECT_TRUE(platform::driver::soundEvents().empty());

    // Gone inactive before its first draw: skipped by the drawing, silent.
    EffectList finished;
    finished.add(c.make());
    finished.slots[0]->active = false;
    finished.drawAll(0, 0);
    EXPECT_TRUE(platform::driver::soundEvents().empty());
  }
}

}  // namespace
