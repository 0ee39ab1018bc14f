/*
 * Tests how sampleInput turns keys and pad bits into per-input counters of consecutive held
 * frames, how applyOptions changes which keys and bits count, and how runSceneChain drives
 * GameLoop scenes. The platform::driver setters change key and pad state, and the next sampleInput
 * reads it. ScriptedScene writes each update, draw and destruction into a shared Log. Each test
 * then compares that log with the exact order it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/driver.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"
#include "support/test_support.h"

namespace {

using platform::driver::setKey;
using platform::driver::setPad;

class InputTest : public test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Applying a default OptionData puts the default bindings in force, whatever an earlier test
    // applied.
    applyOptions(OptionData{});
  }
};

// Key 44 and pad bit 16 both drive buttonA, and key 200 and pad bit 8 both drive up. Holding both
// sources adds one per frame, so after frame 3 each counter is 3, not 6.
TEST_F(InputTest, AKeyAndItsPadButtonHeldTogetherCountOncePerFrame) {
  InputCounters counters;
  setKey(44, true);
  setPad(16 | 8);
  setKey(200, true);
  for (int frame = 1; frame <= 3; ++frame) {
    sampleInput(counters);
    EXPECT_EQ(counters.buttonA, frame);
    EXPECT_EQ(counters.up, frame);
  }
  EXPECT_EQ(counters.buttonB, 0);
}

TEST_F(InputTest, EachInputFollowsItsKeyOrPadBit) {
  struct Case {
    int key;
    std::uint32_t pad;
    // The InputCounters member this case checks, read through counters.*c.counter.
    std::int32_t InputCounters::*counter;
  };
  const Case cases[] = {
      {200, 8, &InputCounters::up},      {208, 1, &InputCounters::down},
      {203, 2, &InputCounters::left},    {205, 4, &InputCounters::right},
      {44, 16, &InputCounters::buttonA}, {45, 32, &InputCounters::buttonB},
      {1, 64, &InputCounters::buttonC},
  };
  for (const Case& c : cases) {
    InputCounters counters;
    platform::driver::releaseAllKeys();
    setPad(0);
    setKey(c.key, true);
    sampleInput(counters);
    setKey(c.key, false);
    setPad(c.pad);
    sampleInput(counters);
    // Frame one is held by the key only and frame two by the pad only, so reaching 2 shows that a
    // change of source keeps the run going.
    EXPECT_EQ(counters.*c.counter, 2) << "key " << c.key;
    setPad(0);
    sampleInput(counters);
    // A frame with neither source held resets the counter to 0.
    EXPECT_EQ(counters.*c.counter, 0) << "key " << c.key;
    // No other counter moved.
    int others = counters.up + counters.down + counters.left + counters.right + counters.buttonA +
                 counters.buttonB + counters.buttonC;
    // After a frame with nothing held, the sum shows whether the key or pad bit drove some other
    // counter.
    EXPECT_EQ(others, 0);
  }
}

// Counters are run lengths, not press totals: one released frame drops buttonB to 0, and the next
// press starts again at 1.
TEST_F(InputTest, AOneFrameReleaseBetweenPressesGivesOneZeroOne) {
  InputCounters counters;
  std::vector<std::int32_t> seen;
  for (bool held : {true, false, true}) {
    setKey(45, held);
    sampleInput(counters);
    seen.push_back(counters.buttonB);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 1}));
}

TEST_F(InputTest, ATapBetweenTwoFramesCountsAsHeldInTheNextFrameOnly) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> keys;  // key changes between the frames, in order
    std::vector<std::uint32_t> pads;         // pad words between the frames, in order
    std::int32_t InputCounters::*counter;
  };
  const Case cases[] = {
      {"key tap", {{44, true}, {44, false}}, {}, &InputCounters::buttonA},
      {"two key taps", {{45, true}, {45, false}, {45, true}, {45, false}}, {}, &InputCounters::buttonB},
      {"pad button tap", {}, {16, 0}, &InputCounters::buttonA},
      {"pad direction tap", {}, {8, 0}, &InputCounters::up},
      {"pad button tapped while another is held", {}, {64 | 32, 32}, &InputCounters::buttonC},
  };
  for (const Case& c : cases) {
    InputCounters counters;
    platform::driver::releaseAllKeys();
    setPad(0);
    // This sample settles a released state. The changes then land with no sample between them, so
    // a press and its release both come before frame 1.
    sampleInput(counters);
    for (auto [key, held] : c.keys) setKey(key, held);
    for (std::uint32_t word : c.pads) setPad(word);
    std::vector<std::int32_t> seen;
    for (int frame = 0; frame < 3; ++frame) {
      sampleInput(counters);
      seen.push_back(counters.*c.counter);
    }
    // The tap counts as held in the first frame only, though the key or bit is already up. In the
    // last case buttonC goes from 64|32 to 32 while buttonB stays held.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 0})) << c.name;
  }
}

TEST_F(InputTest, KeyCodesOutsideTheArrayAreNeverHeld) {
  OptionData options;
  options.keyCodeA = 300;
  options.keyCodeB = -1;
  options.padMaskA = 0;
  applyOptions(options);
  // Codes 300 and -1 are outside the 0–255 key range, so every held key leaves A and B at 0.
  // padMaskA is 0, so no pad bit can drive A either, while C, still bound to key 1, counts 1.
  for (int code = 0; code < 256; ++code) setKey(code, true);
  InputCounters counters;
  sampleInput(counters);
  EXPECT_EQ(counters.buttonA, 0);
  EXPECT_EQ(counters.buttonB, 0);
  EXPECT_EQ(counters.buttonC, 1);
}

// sampleInput uses the bindings from the last applyOptions call. Space does nothing under the
// defaults, counts once A is rebound to 57, and Z stops counting.
TEST_F(InputTest, ARemappedButtonTakesEffectFromTheNextFrame) {
  InputCounters counters;
  setKey(57, true);  // space
  sampleInput(counters);
  EXPECT_EQ(counters.buttonA, 0);
  OptionData options;
  options.keyCodeA = 57;
  applyOptions(options);
  sampleInput(counters);
  EXPECT_EQ(counters.buttonA, 1);
  setKey(57, false);
  setKey(44, true);  // Z no longer counts
  sampleInput(counters);
  EXPECT_EQ(counters.buttonA, 0);
}

// A scene that records what the loop did to it and finishes when told.
struct Log {
  std::vector<std::string> calls;
  // The destructor of each ScriptedScene adds one, so a successor that never ran still shows up
  // when it is deleted.
  int destroyed = 0;
};

class ScriptedScene : public GameLoop {
 public:
  // Frame numbers are 1-based update counts. frame_ is raised before the checks, so 0 never
  // matches and means never finish or never quit.
  ScriptedScene(Log& log, std::string name, int finishAtFrame, std::unique_ptr<GameLoop> next = nullptr,
                int quitAtFrame = 0)
      : log_(log), name_(std::move(name)), finishAt_(finishAtFrame), quitAt_(quitAtFrame), next_(std::move(next)) {}
  ~ScriptedScene() override { ++log_.destroyed; }

  // The quit request is checked before finishing, so one update can do both. Finishing hands next_
  // to successor and sets done, which runSceneChain reads after the update.
  void update() override {
    ++frame_;
    log_.calls.push_back(name_ + ".update" + std::to_string(frame_));
    if (frame_ == quitAt_) platform::driver::requestQuit();
    if (frame_ == finishAt_) {
      successor = std::move(next_);
      done = true;
    }
  }
  // The draw is tagged with the number of the update it follows.
  void draw() override { log_.calls.push_back(name_ + ".draw" + std::to_string(frame_)); }

 private:
  Log& log_;
  std::string name_;
  int frame_ = 0;
  int finishAt_;
  int quitAt_;
  std::unique_ptr<GameLoop> next_;
};

class SceneChainTest : public test::HeadlessTest {};

TEST_F(SceneChainTest, AFinishedSceneIsNotDrawnAndItsSuccessorRunsNext) {
  Log log;
  auto second = std::make_unique<ScriptedScene>(log, "b", 1);
  long presentedBefore = platform::driver::presentedFrames();
  runSceneChain(std::make_unique<ScriptedScene>(log, "a", 2, std::move(second)));
  // "a" finishes in update 2 with no draw. "b" finishes on its first update with no successor,
  // which ends the chain. So the only frame presented is a's first.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.update1", "a.draw1", "a.update2", "b.update1"}));
  EXPECT_EQ(platform::driver::presentedFrames() - presentedBefore, 1);
  EXPECT_EQ(log.destroyed, 2);
}

class QuitTest : public test::HeadlessTest {
 protected:
  // A quit request made by a scene would stay set in the driver and cut short later chains, so it
  // is cancelled after each test.
  void TearDown() override {
    platform::driver::cancelQuit();
    HeadlessTest::TearDown();
  }
};

TEST_F(QuitTest, ClosingEndsTheChainAfterTheFrameAndDestroysEachSceneOnce) {
  Log log;
  // The scene finishes in the very frame the window is closed: its successor
  // is destroyed without ever running.
  auto never = std::make_unique<ScriptedScene>(log, "never", 1);
  runSceneChain(std::make_unique<ScriptedScene>(log, "a", 3, std::move(never), 3));
  // Update 3 both requests quit and finishes. There is no draw3, "never" gets no update, and both
  // scenes are still destroyed.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.update1", "a.draw1", "a.update2", "a.draw2", "a.update3"}));
  EXPECT_EQ(log.destroyed, 2);
}

TEST_F(QuitTest, ClosingMidSceneStopsBeforeAnotherUpdate) {
  Log log;
  runSceneChain(std::make_unique<ScriptedScene>(log, "a", 0, nullptr, 2));
  // A quit requested in update 2 still lets draw2 run, and the chain ends before update 3.
  // finishAt 0 means "a" never finishes on its own.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.update1", "a.draw1", "a.update2", "a.draw2"}));
  EXPECT_EQ(log.destroyed, 1);
}

}  // namespace
