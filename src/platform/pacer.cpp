#include "platform/pacer.h"

namespace platform {

namespace {
constexpr std::uint64_t SpinMicroseconds = 1500;
}

FramePacer::FramePacer(PacerClock& clock, std::uint64_t ticksPerSecond, int framesPerSecond)
    : clock_(clock),
      ticksPerSecond_(ticksPerSecond),
      framesPerSecond_(framesPerSecond > 0 ? static_cast<std::uint64_t>(framesPerSecond) : 60),
      spinTicks_(ticksPerSecond * SpinMicroseconds / 1000000) {}

// Computed from the start each time, so rounding never accumulates into drift.
std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
  return start_ + frame / framesPerSecond_ * ticksPerSecond_ +
         frame % framesPerSecond_ * ticksPerSecond_ / framesPerSecond_;
}

void FramePacer::waitForNextFrame() {
  std::uint64_t now = clock_.now();
  if (!started_) {
    started_ = true;
    start_ = now;
    frame_ = 0;
  }
  std::uint64_t due = deadline(frame_ + 1);
  std::uint64_t frameTicks = ticksPerSecond_ / framesPerSecond_;
  if (now > due + MaxLateFrames * frameTicks) {
    // Too far behind to catch up: this frame becomes the new frame 0.
    start_ = now;
    frame_ = 0;
    ++resyncs_;
    return;
  }
  ++frame_;
  while (now < due) {
    std::uint64_t left = due - now;
    if (left > spinTicks_) clock_.sleep(left - spinTicks_);
    now = clock_.now();
  }
}

}  // namespace platform
