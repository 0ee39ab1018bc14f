#include "platform/pacer.h"

namespace platform {

FramePacer::FramePacer(PacerClock& clock, std::uint64_t ticksPerSecond, int framesPerSecond)
    : clock_(clock),
      ticksPerSecond_(ticksPerSecond),
      framesPerSecond_(framesPerSecond > 0 ? static_cast<std::uint64_t>(framesPerSecond) : 60) {}

// Computed from the start each time, so rounding never accumulates into drift.
std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
  return start_ + frame / framesPerSecond_ * ticksPerSecond_ +
         frame % framesPerSecond_ * ticksPerSecond_ / framesPerSecond_;
}

std::uint64_t FramePacer::nextDeadline() {
  const std::uint64_t now = lastRead_ = clock_.now();
  if (!started_) {
    started_ = true;
    start_ = now;
    frame_ = 0;
  }
  std::uint64_t due = deadline(frame_ + 1);
  std::uint64_t frameTicks = ticksPerSecond_ / framesPerSecond_;
  if (now > due + MaxLateFrames * frameTicks) {
    // Too far behind to catch up: this frame becomes the new frame 0.
    skipped_ += now - due;
    start_ = now;
    frame_ = 0;
    ++resyncs_;
    return 0;
  }
  ++frame_;
  return now < due ? due : 0;
}

void FramePacer::waitForNextFrame() {
  const std::uint64_t due = nextDeadline();
  // Sleep, never spin: a sleep that ends late makes only this frame late,
  // since the next deadline still counts from the start.
  for (std::uint64_t now = lastRead_; now < due; now = clock_.now()) clock_.sleep(due - now);
}

}  // namespace platform
