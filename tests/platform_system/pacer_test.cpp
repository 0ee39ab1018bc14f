// Frame pacing against a fake clock: deadlines, catching up, starting again
// after a stall, and no drift over many frames.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pacer.h"

namespace {

constexpr std::uint64_t TicksPerSecond = 1000000000;  // nanoseconds, like the real counter
constexpr std::uint64_t Ms = TicksPerSecond / 1000;
constexpr std::uint64_t Us = TicksPerSecond / 1000000;
constexpr std::uint64_t ReadCost = 2 * Us;  // each read of the counter moves time on a little

// Frame k of a timeline that started at `start`.
std::uint64_t due(std::uint64_t start, std::uint64_t k) { return start + k * TicksPerSecond / 60; }

class FakeClock : public platform::PacerClock {
 public:
  std::uint64_t now() override {
    t += ReadCost;
    spun += ReadCost;
    return t;
  }
  void sleep(std::uint64_t ticks) override {
    std::uint64_t extra = oversleep.empty() ? 0 : oversleep[sleeps % oversleep.size()];
    ++sleeps;
    t += ticks + extra;
  }

  std::uint64_t t = 5 * TicksPerSecond;
  std::uint64_t spun = 0;  // time that passed in reads, not in sleeps
  std::uint64_t sleeps = 0;
  std::vector<std::uint64_t> oversleep;  // extra time of each sleep, in turn
};

struct PacerTest : ::testing::Test {
  FakeClock clock;
  platform::FramePacer pacer{clock, TicksPerSecond};

  // Presents the first frame and returns when the timeline started.
  std::uint64_t startTimeline() {
    std::uint64_t start = clock.t + ReadCost;
    pacer.waitForNextFrame();
    return start;
  }
};

TEST_F(PacerTest, FramesEndOnTheirDeadlinesWithoutDriftAndOnlySleep) {
  clock.oversleep = {0, 300 * Us, 1000 * Us, 1400 * Us};
  std::uint64_t start = startTimeline();
  std::uint64_t work = 12345;
  for (std::uint64_t k = 1; k <= 600; ++k) {
    // Never early; late by no more than the sleep overshot.
    EXPECT_GE(clock.t, due(start, k)) << k;
    EXPECT_LT(clock.t, due(start, k) + 1400 * Us + 10 * Us) << k;
    // Up to 12 ms of game work, then the next present.
    work = (work * 1103515245 + 12345) % 2147483648u;
    clock.t += work % (12 * Ms);
    clock.spun = 0;
    pacer.waitForNextFrame();
    EXPECT_LE(clock.spun, 2 * ReadCost) << k;  // the wait was slept, not spun
  }
  // Ten seconds after the start, within one sleep's overshoot.
  EXPECT_LT(clock.t - due(start, 601), 1400 * Us + 10 * Us);
  EXPECT_EQ(pacer.resyncs(), 0);
}

TEST_F(PacerTest, SleepsThatOvershootDoNotAccumulate) {
  clock.oversleep = {4 * Ms};  // a coarse sleeper: every wait ends late
  std::uint64_t start = startTimeline();
  for (int k = 1; k < 600; ++k) pacer.waitForNextFrame();
  std::uint64_t end = clock.t;
  EXPECT_GE(end, due(start, 600));
  EXPECT_LT(end, due(start, 600) + 5 * Ms);
  EXPECT_EQ(pacer.resyncs(), 0);
}

TEST_F(PacerTest, LateFramesAreCaughtUpOnTheSameTimeline) {
  std::uint64_t start = startTimeline();
  for (int k = 1; k < 10; ++k) pacer.waitForNextFrame();
  // One frame takes 2.5 frames of work: the next two presents come at once,
  // then the old timeline holds again.
  clock.t = due(start, 10) + 42 * Ms;
  std::uint64_t before = clock.t;
  pacer.waitForNextFrame();
  pacer.waitForNextFrame();
  EXPECT_LT(clock.t - before, 100 * Us);
  pacer.waitForNextFrame();
  EXPECT_GE(clock.t, due(start, 13));
  EXPECT_LT(clock.t, due(start, 13) + 10 * Us);
  EXPECT_EQ(pacer.resyncs(), 0);
}

TEST_F(PacerTest, AfterAStallTheTimelineStartsAgainInsteadOfRacing) {
  std::uint64_t start = startTimeline();
  for (int k = 1; k < 10; ++k) pacer.waitForNextFrame();
  // The window was inactive for a second.
  clock.t = due(start, 10) + TicksPerSecond;
  std::uint64_t restart = clock.t + ReadCost;
  pacer.waitForNextFrame();
  EXPECT_EQ(pacer.resyncs(), 1);
  EXPECT_EQ(pacer.framesSinceStart(), 0u);
  for (std::uint64_t k = 1; k <= 5; ++k) {
    pacer.waitForNextFrame();
    EXPECT_GE(clock.t, due(restart, k)) << k;
    EXPECT_LT(clock.t, due(restart, k) + 10 * Us) << k;
  }
}

TEST_F(PacerTest, AFewFramesLateIsNotAStall) {
  std::uint64_t start = startTimeline();
  clock.t = due(start, 1) + (platform::FramePacer::MaxLateFrames * TicksPerSecond / 60) - 10 * Us;
  pacer.waitForNextFrame();
  EXPECT_EQ(pacer.resyncs(), 0);
}

// The browser: a game frame at the first animation frame within half a
// frame of its deadline. Whatever the display's rate, and with callbacks a
// little early or late, ten seconds hold 600 game frames, never two in one
// callback.
TEST(AnimationFramePacing, SixtyGameFramesASecondAtEveryRefreshRate) {
  struct Case {
    int hertz;
    std::uint64_t jitter;  // each callback early or late by up to this
  };
  const Case cases[] = {{60, 0}, {60, 1500 * Us}, {120, 800 * Us}, {144, 600 * Us}, {240, 300 * Us}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hertz);
    FakeClock clock;
    platform::FramePacer pacer(clock, TicksPerSecond);
    const std::uint64_t first = clock.t;
    std::uint64_t seed = 99;
    auto callback = [&](std::uint64_t m) {
      seed = (seed * 6364136223846793005ull + 1442695040888963407ull) >> 1;
      const std::uint64_t jitter = c.jitter == 0 ? 0 : seed % (2 * c.jitter);
      return first + m * TicksPerSecond / c.hertz + jitter - c.jitter;
    };
    int frames = 0;
    int mostInOneCallback = 0;
    const std::uint64_t callbacks = 10 * static_cast<std::uint64_t>(c.hertz);
    std::uint64_t deadline = 0;
    for (std::uint64_t m = 1; m <= callbacks; ++m) {
      clock.t = callback(m);
      int inThisOne = 0;
      // Frames run until the next one is not due at this callback.
      while (deadline == 0 || platform::animationFrameRuns(clock.t, deadline, TicksPerSecond)) {
        ++frames;
        ++inThisOne;
        deadline = pacer.nextDeadline();
      }
      mostInOneCallback = std::max(mostInOneCallback, inThisOne);
    }
    EXPECT_NEAR(frames, 600, 1);
    EXPECT_EQ(mostInOneCallback, 1);
    EXPECT_EQ(pacer.resyncs(), 0);
  }
}

}  // namespace
