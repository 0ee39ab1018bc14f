// Keeps presented frames at an exact rate whatever the display does: frame k
// is due at t0 + k / rate on a steady counter. Display sync cannot be trusted
// for this (monitors run at 50-240 Hz, and X servers without a screen fake it).
#pragma once

#include <cstdint>

namespace platform {

// The time source and the sleeper, injected so the pacing can be checked
// without waiting.
class PacerClock {
 public:
  virtual ~PacerClock() = default;
  // A steady counter in ticks.
  virtual std::uint64_t now() = 0;
  // Sleeps about that many ticks; may sleep longer.
  virtual void sleep(std::uint64_t ticks) = 0;
};

class FramePacer {
 public:
  // ticksPerSecond: the clock's rate; framesPerSecond: the rate to keep.
  FramePacer(PacerClock& clock, std::uint64_t ticksPerSecond, int framesPerSecond = 60);

  // Called by presentFrame after showing a frame: sleeps until the next frame
  // is due, so the process uses no processor time while it waits; a frame
  // ends as late as the sleep overshoots, never earlier, and the overshoot
  // never carries into the next frame. The first call starts the timeline. A frame that ran late is
  // caught up by not waiting; after a stall of more than MaxLateFrames (the
  // window was inactive, the machine was busy) the timeline starts again from
  // now instead of racing through the missed frames.
  void waitForNextFrame();

  // The same in two steps, for a backend that waits its own way (the
  // browser waits for animation frames, which cannot be done through the
  // clock's sleep): moves on to the next frame and returns its deadline in
  // the clock's ticks, or 0 when it is due at once (a late frame caught up,
  // or the timeline started again). The caller then waits until the clock
  // reaches the deadline.
  std::uint64_t nextDeadline();

  // Frames paced since the timeline last started.
  std::uint64_t framesSinceStart() const { return frame_; }
  // Times the timeline started again after a stall.
  int resyncs() const { return resyncs_; }
  // Ticks of the frames those stalls skipped: from the deadline each stall
  // missed to the restart.
  std::uint64_t skippedTicks() const { return skipped_; }

  static constexpr int MaxLateFrames = 4;

 private:
  std::uint64_t deadline(std::uint64_t frame) const;

  PacerClock& clock_;
  std::uint64_t ticksPerSecond_;
  std::uint64_t framesPerSecond_;
  bool started_ = false;
  std::uint64_t start_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t lastRead_ = 0;  // the clock when nextDeadline() read it
  int resyncs_ = 0;
  std::uint64_t skipped_ = 0;
};

// Pacing by animation frames (the browser): the page is called back once
// per display refresh, 60, 120 or 144 times a second, and a callback runs
// the next game frame when that frame is due within half a frame. Waiting
// until it is strictly due would lose a whole refresh to a callback that
// comes a hair early, which at 60 Hz is every other frame or so.
inline bool animationFrameRuns(std::uint64_t now, std::uint64_t deadline, std::uint64_t ticksPerSecond,
                               int framesPerSecond = 60) {
  return now + ticksPerSecond / (2 * static_cast<std::uint64_t>(framesPerSecond)) >= deadline;
}

}  // namespace platform
