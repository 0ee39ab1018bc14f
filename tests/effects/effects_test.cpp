/*
 * Unit tests for EffectList and the five effect kinds, run headless. The list has EffectSlots
 * slots that own their effects. add puts a new effect in the lowest empty slot, or destroys it at
 * once when every slot is taken. updateAll first destroys effects that are already inactive, in
 * slot order, then updates the rest, so an effect that goes inactive during a pass keeps its slot
 * until the next pass. Starting values drawn at random are checked by seeding the driver's
 * generator, building the effect, reseeding with the same seed and repeating the constructor's
 * randomInt calls in the same order.
 */
#include "effects/effects.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using EffectsTest = test::HeadlessTest;

// An effect that counts its updates and reports its destruction.
class Probe : public Effect_Base {
 public:
  // destroyed is held by reference, so the vector must outlive every Probe that the list owns. The
  // destructor records the id, which lets tests see when slots are freed and in what order.
  Probe(int id, std::vector<int>& destroyed) : Effect_Base(0, 0), id(id), destroyed(destroyed) {}
  ~Probe() override { destroyed.push_back(id); }
  void update() override { ++frame; }
  void draw(int, int) override {}
  int id;
  std::vector<int>& destroyed;
};

TEST_F(EffectsTest, AFullListDropsTheNewEffectAndTheFirstFreedSlotIsFilledFirst) {
  std::vector<int> destroyed;
  EffectList list;
  for (int i = 0; i < EffectSlots; ++i) list.add(std::make_unique<Probe>(i, destroyed));
  // The list is full, so the new Probe is destroyed on the spot and no existing one is replaced.
  list.add(std::make_unique<Probe>(999, destroyed));
  EXPECT_EQ(destroyed, std::vector<int>{999});
  for (int i = 0; i < EffectSlots; ++i) ASSERT_EQ(static_cast<Probe*>(list.slots[i].get())->id, i);

  list.slots[70]->active = false;
  list.slots[9]->active = false;
  list.add(std::make_unique<Probe>(998, destroyed));  // inactive ones hold their slots until the pass
  EXPECT_EQ(destroyed, (std::vector<int>{999, 998}));
  // The pass destroys slot 9 before slot 70, then updates every active effect once.
  list.updateAll();
  EXPECT_EQ(destroyed, (std::vector<int>{999, 998, 9, 70}));
  EXPECT_EQ(list.slots[8]->frame, 1);  // active ones ran their update
  EXPECT_EQ(list.slots[9], nullptr);

  // Free slots fill lowest first: 500 goes to slot 9 and 501 to slot 70.
  list.add(std::make_unique<Probe>(500, destroyed));
  list.add(std::make_unique<Probe>(501, destroyed));
  EXPECT_EQ(static_cast<Probe*>(list.slots[9].get())->id, 500);
  EXPECT_EQ(static_cast<Probe*>(list.slots[70].get())->id, 501);
}

// frames is each kind's lifetime. For shock (10), nine updates leave it active at frame 9, the
// tenth sets frame 10 and makes it inactive, and the eleventh pass removes it.
TEST_F(EffectsTest, EachKindRunsItsCourseAndIsRemovedByTheNextPass) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Effect_Base>()> make;
    int frames;
  };
  const Case cases[] = {
      {"break", [] { return std::make_unique<Effect_Break>(0, 0); }, 30},
      {"dash", [] { return std::make_unique<Effect_Dash>(0, 0, 64, 0, true); }, 10},
      {"field", [] { return std::make_unique<Effect_Field>(400); }, 60},
      {"item get", [] { return std::make_unique<Effect_ItemGet>(0, 0); }, 30},
      {"shock", [] { return std::make_unique<Effect_Shock>(0, 0, 1); }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectList list;
    list.add(c.make());
    // The raw pointer stays valid only while the slot owns the effect. It is not used after the
    // pass that removes it.
    Effect_Base* effect = list.slots[0].get();
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(effect->frame, 0);
    // Only the low 24 bits of the colour are checked; the top byte may be anything.
    EXPECT_EQ(effect->colour & 0xFFFFFFu, 0xFFFFFFu);
    for (int i = 1; i < c.frames; ++i) list.updateAll();
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(effect->frame, c.frames - 1);
    list.updateAll();
    EXPECT_FALSE(effect->active);
    EXPECT_EQ(effect->frame, c.frames);
    ASSERT_NE(list.slots[0], nullptr);  // still in its slot, undrawn
    list.updateAll();
    EXPECT_EQ(list.slots[0], nullptr);
  }
}

TEST_F(EffectsTest, BreakPiecesStartOnTheQuartersOfTheCellWithSpeedsDrawnSidewaysFirst) {
  platform::driver::seedRandom(77);
  Effect_Break effect(320, 64);
  platform::driver::seedRandom(77);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    double vx = (platform::randomInt(60) - 30) / 10.0;
    double vy = (platform::randomInt(50) - 40) / 10.0;
    // Pieces start on 16-pixel quarters: i % 2 picks the column and i / 2 the row, so piece 3
    // starts at (336, 80).
    EXPECT_EQ(effect.pieces[i].x, 320 + (i % 2) * 16);
    EXPECT_EQ(effect.pieces[i].y, 64 + (i / 2) * 16);
    EXPECT_DOUBLE_EQ(effect.pieces[i].vx, vx);
    EXPECT_DOUBLE_EQ(effect.pieces[i].vy, vy);
    EXPECT_GE(vx, -3.0);
    EXPECT_LE(vx, 3.0);
    EXPECT_GE(vy, -4.0);
    EXPECT_LE(vy, 1.0);
  }
}

// The piece moves by its current vy and then gains 0.2, so vy is -4.0 + 0.2k on update k + 1. On
// update 21, vy is exactly 0, which is the top of the arc.
TEST_F(EffectsTest, ABreakPieceThrownUpAtFourRisesForTwentyUpdatesThenFalls) {
  Effect_Break effect(0, 0);
  effect.pieces[0].vx = 0.5;
  effect.pieces[0].vy = -4.0;
  double previous = effect.pieces[0].y;
  for (int update = 1; update <= 30; ++update) {
    effect.update();
    double now = effect.pieces[0].y;
    if (update <= 20) {
      EXPECT_LT(now, previous) << "update " << update;
    } else if (update == 21) {
      EXPECT_NEAR(now, previous, 1e-9);  // the top of the arc
    } else {
      EXPECT_GT(now, previous) << "update " << update;
    }
    previous = now;
  }
  // x gains 0.5 on each of the 30 updates: 15.
  EXPECT_DOUBLE_EQ(effect.pieces[0].x, 15.0);
  EXPECT_NEAR(effect.pieces[0].y, -33.0, 1e-9);  // the sum of -4.0 + 0.2 k for k = 0 to 29
}

// Streaks start 12 pixels past the start point and end 12 pixels past the end point, each
// truncated first. Horizontally, 100.9 gives 112 and 420.7 gives 432, and each streak's row is 50
// plus a random 0 to 23 offset.
TEST_F(EffectsTest, DashStreaksSpreadAcrossTheBodyAndRunBetweenItsMiddles) {
  struct Case {
    bool horizontal;
    double x, y, endX, endY;
  };
  const Case cases[] = {
      {true, 100.9, 50.2, 420.7, 50.2},
      {false, 100.9, 50.2, 100.9, -300.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
    // Each line draws exactly one randomInt(24), in line order, which is why reseeding lets the
    // test predict each offset.
    platform::driver::seedRandom(5);
    Effect_Dash effect(c.x, c.y, c.endX, c.endY, c.horizontal);
    platform::driver::seedRandom(5);
    for (const Effect_Dash::Line& line : effect.lines) {
      int r = platform::randomInt(24);
      if (c.horizontal) {
        EXPECT_EQ(line.x1, 112);
        EXPECT_EQ(line.x2, 432);
        EXPECT_EQ(line.y1, 50 + r);
        EXPECT_EQ(line.y2, 50 + r);
      } else {
        EXPECT_EQ(line.x1, 100 + r);
        EXPECT_EQ(line.x2, 100 + r);
        EXPECT_EQ(line.y1, 62);
        // trunc(-300.5) is -300, and -300 + 12 gives -288.
        EXPECT_EQ(line.y2, -288);  // truncated toward zero, then the middle
      }
    }
  }
}

TEST_F(EffectsTest, AFieldStreakRisesRecordsItsTrailAndEndsASidewaysRunAfterFiveFrames) {
  platform::driver::seedRandom(3);
  Effect_Field effect(470);
  platform::driver::seedRandom(3);
  EXPECT_EQ(effect.x, platform::randomInt(16) * 40.0);
  EXPECT_EQ(effect.y, 470);
  // All ten trail points start with x at 1280.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(effect.trailX[i], 1280);

  effect.x = 200;
  // The update first records the current position in the next trail slot, then moves by vy: the
  // position (200, 470) is stored, and y becomes 462.
  effect.update();
  EXPECT_EQ(effect.trailX[0], 200);
  EXPECT_EQ(effect.trailY[0], 470);
  EXPECT_EQ(effect.y, 462);
  EXPECT_EQ(effect.trailX[1], 1280);

  // A run to the right that starts at the check of frame 4 ends at the next one.
  while (effect.frame < 4) effect.update();
  // Forcing a sideways run from frame 4 gives five steps of 8 (40 pixels). The check at frame 9
  // turns the streak upward again.
  effect.vx = 8;
  effect.vy = 0;
  while (effect.frame < 9) {
    double before = effect.x;
    effect.update();
    EXPECT_EQ(effect.x, before + 8);
  }
  EXPECT_EQ(effect.vx, 0);
  EXPECT_EQ(effect.vy, -8);
  // The ring of ten points wraps: frame 10 writes over the oldest point.
  effect.update();
  // Frame 10 writes slot 9 with the position before its move, and the move was 8 upward.
  EXPECT_EQ(effect.trailY[9], effect.y + 8);
  double x10 = effect.x, y10 = effect.y;
  effect.update();
  EXPECT_EQ(effect.trailX[0], x10);
  EXPECT_EQ(effect.trailY[0], y10);
}

// The angles are compared exactly, so the code must use these six-decimal values. Every direction
// other than 1, 3 and 4 gives 0, including -1 and 5.
TEST_F(EffectsTest, TheShockSpriteTurnsToTheDirectionOfTheDash) {
  struct Case {
    int direction;
    double angle;
  };
  const Case cases[] = {{0, 0}, {1, 3.141592}, {2, 0}, {3, 1.570796}, {4, 4.712388}, {5, 0}, {-1, 0}};
  for (const Case& c : cases) {
    Effect_Shock effect(10, 20, c.direction);
    EXPECT_EQ(effect.angle, c.angle) << "direction " << c.direction;
  }
}

}  // namespace
