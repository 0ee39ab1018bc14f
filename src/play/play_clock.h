// The play clock: frames of play at 60 per second, shown as hours, minutes
// and seconds by the pause menu and the clear screen.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr std::int32_t FramesPerSecond = 60;
constexpr std::int32_t FramesPerMinute = 60 * FramesPerSecond;
constexpr std::int32_t FramesPerHour = 60 * FramesPerMinute;
// The clock stops here: 99 hours, 59 minutes, 59 seconds and 59 frames.
constexpr std::int32_t ClockCap = 100 * FramesPerHour - 1;

struct ClockTime {
  int hours;    // 0-99
  int minutes;  // 0-59
  int seconds;  // 0-59; leftover frames are dropped
};

// A clock outside 0-ClockCap (only a damaged save file holds one) is clamped
// first, so every field stays in its range.
constexpr ClockTime splitPlayTime(std::int32_t frames) {
  frames = std::clamp<std::int32_t>(frames, 0, ClockCap);
  return {frames / FramesPerHour, frames % FramesPerHour / FramesPerMinute, frames % FramesPerMinute / FramesPerSecond};
}
