// Small helpers for reading pixels back in the canvas tests.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "platform/canvas.h"

namespace canvas_test {

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;

// Every pixel of the surface that differs from background.
inline PointSet changedPixels(const platform::canvas::Surface& surface, std::uint32_t background) {
  PointSet points;
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      if (surface.at(x, y) != background) points.insert({x, y});
    }
  }
  return points;
}

inline platform::canvas::Surface filledSurface(int width, int height, std::uint32_t colour) {
  platform::canvas::Surface surface(width, height);
  surface.pixels.assign(surface.pixels.size(), colour);
  return surface;
}

constexpr std::uint32_t rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

}  // namespace canvas_test
