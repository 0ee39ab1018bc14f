// The drawing rules written the plain way, one pixel and one channel at a
// time with exact integer division: what the canvas drew before its fast
// paths. The tests draw the same cases both ways and compare every pixel.
#include "reference_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace canvas_reference {

using namespace platform;
using namespace platform::canvas;

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFFu;

std::uint32_t red(std::uint32_t c) { return (c >> 16) & 255u; }
std::uint32_t green(std::uint32_t c) { return (c >> 8) & 255u; }
std::uint32_t blue(std::uint32_t c) { return c & 255u; }
std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

inline std::uint32_t blend(std::uint32_t dst, std::uint32_t src, BlendMode mode, int strength) {
  const std::uint32_t s = static_cast<std::uint32_t>(strength);
  switch (mode) {
    case BlendMode::Alpha: {
      const std::uint32_t t = 255u - s;
      return pack((red(src) * s + red(dst) * t) / 255u, (green(src) * s + green(dst) * t) / 255u,
                  (blue(src) * s + blue(dst) * t) / 255u);
    }
    case BlendMode::Add:
      return pack(std::min(255u, red(dst) + red(src) * s / 255u), std::min(255u, green(dst) + green(src) * s / 255u),
                  std::min(255u, blue(dst) + blue(src) * s / 255u));
    case BlendMode::None:
    default:
      return src & RgbMask;
  }
}

// The brightness and blend of one drawing call, worked out once.
class Painter {
 public:
  explicit Painter(const DrawState& state)
      : br_(static_cast<std::uint32_t>(state.brightR)),
        bg_(static_cast<std::uint32_t>(state.brightG)),
        bb_(static_cast<std::uint32_t>(state.brightB)),
        fullBright_(state.brightR == 255 && state.brightG == 255 && state.brightB == 255),
        mode_(state.blendMode),
        strength_(state.blendStrength) {}

  std::uint32_t brighten(std::uint32_t c) const {
    if (fullBright_) return c & RgbMask;
    return pack(red(c) * br_ / 255u, green(c) * bg_ / 255u, blue(c) * bb_ / 255u);
  }
  // src already brightened.
  void paint(std::uint32_t& dst, std::uint32_t src) const { dst = blend(dst, src, mode_, strength_); }
  BlendMode mode() const { return mode_; }
  int strength() const { return strength_; }

 private:
  std::uint32_t br_, bg_, bb_;
  bool fullBright_;
  BlendMode mode_;
  int strength_;
};

// Columns x1..x2-1 of row y, clipped.
void paintSpan(Surface& surface, const Painter& painter, std::uint32_t src, long long y, long long x1,
               long long x2) {
  if (y < 0 || y >= surface.height) return;
  const int from = static_cast<int>(std::max<long long>(x1, 0));
  const int to = static_cast<int>(std::min<long long>(x2, surface.width));
  if (from >= to) return;
  std::uint32_t* row = surface.row(static_cast<int>(y));
  for (int x = from; x < to; ++x) painter.paint(row[x], src);
}

// Rows y1..y2-1 of column x, clipped.
void paintColumn(Surface& surface, const Painter& painter, std::uint32_t src, long long x, long long y1,
                 long long y2) {
  if (x < 0 || x >= surface.width) return;
  const int from = static_cast<int>(std::max<long long>(y1, 0));
  const int to = static_cast<int>(std::min<long long>(y2, surface.height));
  for (int y = from; y < to; ++y) painter.paint(surface.at(static_cast<int>(x), y), src);
}

void paintPoint(Surface& surface, const Painter& painter, std::uint32_t src, long long x, long long y) {
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
  painter.paint(surface.at(static_cast<int>(x), static_cast<int>(y)), src);
}

// The nearest minor-axis offset at step i of a line that moves `minor` across
// while it moves `major` along: round(i * minor / major), halves rounded up.
// i < major < 2^32 and minor <= major, so i * minor fits in 64 unsigned bits.
long long minorOffset(long long i, long long minor, long long major) {
  const unsigned long long product = static_cast<unsigned long long>(i) * static_cast<unsigned long long>(minor);
  const unsigned long long q = product / static_cast<unsigned long long>(major);
  const unsigned long long r = product % static_cast<unsigned long long>(major);
  return static_cast<long long>(q + (2 * r >= static_cast<unsigned long long>(major) ? 1 : 0));
}

// The steps i in [0, count) at which start + dir * i lies in [0, limit).
void clipSteps(long long start, int dir, long long count, long long limit, long long& first, long long& end) {
  if (dir > 0) {
    first = std::max(0LL, -start);
    end = std::min(count, limit - start);
  } else {
    first = std::max(0LL, start - limit + 1);
    end = std::min(count, start + 1);
  }
}

long long isqrt(long long n) {
  if (n <= 0) return 0;
  long long s = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

}  // namespace

void drawPixel(Surface& surface, const DrawState& state, int x, int y, Colour colour) {
  const Painter painter(state);
  paintPoint(surface, painter, painter.brighten(colour), x, y);
}

void drawBox(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour,
             bool filled) {
  if (x2 <= x1 || y2 <= y1) return;
  const Painter painter(state);
  const std::uint32_t src = painter.brighten(colour);
  if (filled) {
    const int from = std::max(y1, 0);
    const int to = std::min(y2, surface.height);
    for (int y = from; y < to; ++y) paintSpan(surface, painter, src, y, x1, x2);
    return;
  }
  // Top and bottom rows whole, then the side columns between them, so a
  // blended rim is never painted twice at its corners.
  paintSpan(surface, painter, src, y1, x1, x2);
  if (y2 - 1 > y1) paintSpan(surface, painter, src, y2 - 1, x1, x2);
  paintColumn(surface, painter, src, x1, y1 + 1LL, y2 - 1);
  if (x2 - 1 > x1) paintColumn(surface, painter, src, x2 - 1, y1 + 1LL, y2 - 1);
}

void drawLine(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (dx == 0 && dy == 0) return;
  const Painter painter(state);
  const std::uint32_t src = painter.brighten(colour);
  const long long ax = std::llabs(dx);
  const long long ay = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;

  // Walk only the steps whose major coordinate is on the surface, so a line
  // far longer than the screen costs no more than one across it.
  long long first = 0;
  long long end = 0;
  if (ax >= ay) {
    if (dy == 0) {  // horizontal: one span
      const long long from = sx > 0 ? x1 : x2 + 1LL;
      const long long to = sx > 0 ? x2 : x1 + 1LL;
      paintSpan(surface, painter, src, y1, from, to);
      return;
    }
    clipSteps(x1, sx, ax, surface.width, first, end);
    for (long long i = first; i < end; ++i) {
      paintPoint(surface, painter, src, x1 + sx * i, y1 + sy * minorOffset(i, ay, ax));
    }
  } else {
    if (dx == 0) {  // vertical: one column
      const long long from = sy > 0 ? y1 : y2 + 1LL;
      const long long to = sy > 0 ? y2 : y1 + 1LL;
      paintColumn(surface, painter, src, x1, from, to);
      return;
    }
    clipSteps(y1, sy, ay, surface.height, first, end);
    for (long long i = first; i < end; ++i) {
      paintPoint(surface, painter, src, x1 + sx * minorOffset(i, ax, ay), y1 + sy * i);
    }
  }
}

void drawCircle(Surface& surface, const DrawState& state, int cx, int cy, int radius, Colour colour,
                bool filled) {
  if (radius < 0) return;
  const long long r = radius;
  const long long r2 = r * r;
  // Wholly off the surface: nothing to do.
  if (cx + r < 0 || cy + r < 0 || cx - r >= surface.width || cy - r >= surface.height) return;

  const Painter painter(state);
  const std::uint32_t src = painter.brighten(colour);
  if (radius == 0) {
    paintPoint(surface, painter, src, cx, cy);
    return;
  }
  // The outline's column offset on octant row y: round(sqrt(r^2 - y^2)).
  auto octantColumn = [r2](long long y) {
    const long long m = r2 - y * y;
    const long long root = isqrt(m);
    return m - root * root > root ? root + 1 : root;
  };

  if (filled) {
    // Row offset t of the outline reaches out to its octant column while t
    // is on the octant; nearer the top, to the widest octant row whose
    // column is t: the largest y with y^2 < r^2 - t^2 + t.
    const long long top = std::max<long long>(0, cy - r);
    const long long bottom = std::min<long long>(surface.height - 1, cy + r);
    for (long long y = top; y <= bottom; ++y) {
      const long long t = std::llabs(y - cy);
      const long long column = octantColumn(t);
      const long long hw = t <= column ? column : isqrt(r2 - t * t + t - 1);
      paintSpan(surface, painter, src, y, cx - hw, cx + hw + 1);
    }
    return;
  }

  // Octant row y gives pixels on rows cy +- y and on columns cx +- y, so only
  // the offsets of the surface's rows and columns need visiting: the cost
  // follows the surface's size, not the radius.
  auto offsets = [r](long long centre, int size) {
    long long lo = 0, hi = 0;
    if (centre < 0) {
      lo = -centre;
      hi = size - 1 - centre;
    } else if (centre >= size) {
      lo = centre - size + 1;
      hi = centre;
    } else {
      hi = std::max<long long>(centre, size - 1 - centre);
    }
    return std::pair<long long, long long>{lo, std::min(hi, r)};
  };
  std::pair<long long, long long> ranges[2] = {offsets(cy, surface.height), offsets(cx, surface.width)};
  if (ranges[1].first < ranges[0].first) std::swap(ranges[0], ranges[1]);
  long long done = -1;  // every offset up to here has been visited
  for (const auto& range : ranges) {
    for (long long y = std::max(range.first, done + 1); y <= range.second; ++y) {
      const long long x = octantColumn(y);
      if (x < y) return;  // past the diagonal, and so is every later row
      done = y;
      if (y == 0) {
        paintPoint(surface, painter, src, cx + x, cy);
        paintPoint(surface, painter, src, cx - x, cy);
        paintPoint(surface, painter, src, cx, cy + x);
        paintPoint(surface, painter, src, cx, cy - x);
      } else if (x == y) {
        paintPoint(surface, painter, src, cx + x, cy + y);
        paintPoint(surface, painter, src, cx - x, cy + y);
        paintPoint(surface, painter, src, cx + x, cy - y);
        paintPoint(surface, painter, src, cx - x, cy - y);
      } else {
        paintPoint(surface, painter, src, cx + x, cy + y);
        paintPoint(surface, painter, src, cx - x, cy + y);
        paintPoint(surface, painter, src, cx + x, cy - y);
        paintPoint(surface, painter, src, cx - x, cy - y);
        paintPoint(surface, painter, src, cx + y, cy + x);
        paintPoint(surface, painter, src, cx - y, cy + x);
        paintPoint(surface, painter, src, cx + y, cy - x);
        paintPoint(surface, painter, src, cx - y, cy - x);
      }
    }
  }
}

void drawImage(Surface& surface, const DrawState& state, int x, int y, const Surface& image, bool transparent) {
  const long long left = std::max<long long>(0, x);
  const long long top = std::max<long long>(0, y);
  const long long right = std::min<long long>(surface.width, static_cast<long long>(x) + image.width);
  const long long bottom = std::min<long long>(surface.height, static_cast<long long>(y) + image.height);
  if (left >= right || top >= bottom) return;
  const Painter painter(state);
  for (long long sy = top; sy < bottom; ++sy) {
    const std::uint32_t* from = image.row(static_cast<int>(sy - y)) + (left - x);
    std::uint32_t* to = surface.row(static_cast<int>(sy)) + left;
    for (long long i = 0; i < right - left; ++i) {
      const std::uint32_t pixel = from[i];
      if (transparent && pixel == 0) continue;
      painter.paint(to[i], painter.brighten(pixel));
    }
  }
}

void drawImageTransformed(Surface& surface, const DrawState& state, int x, int y, int pivotX, int pivotY,
                          double scaleX, double scaleY, double angle, const Surface& image, bool transparent,
                          bool mirrored) {
  if (image.width <= 0 || image.height <= 0) return;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(angle)) return;
  if (scaleX == 0.0 || scaleY == 0.0) return;
  const double c = std::cos(angle);
  const double s = std::sin(angle);

  // Bounding box of the turned picture on the surface.
  const double us[2] = {-static_cast<double>(pivotX), static_cast<double>(image.width) - pivotX};
  const double vs[2] = {-static_cast<double>(pivotY), static_cast<double>(image.height) - pivotY};
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (double u : us) {
    for (double v : vs) {
      const double px = u * scaleX;
      const double py = v * scaleY;
      const double X = x + c * px - s * py;
      const double Y = y + s * px + c * py;
      minX = std::min(minX, X);
      maxX = std::max(maxX, X);
      minY = std::min(minY, Y);
      maxY = std::max(maxY, Y);
    }
  }
  // Pixels whose centres lie in the box, clipped to the surface.
  const double firstX = std::max(std::ceil(minX - 0.5), 0.0);
  const double lastX = std::min(std::floor(maxX - 0.5), static_cast<double>(surface.width - 1));
  const double firstY = std::max(std::ceil(minY - 0.5), 0.0);
  const double lastY = std::min(std::floor(maxY - 0.5), static_cast<double>(surface.height - 1));
  if (!(firstX <= lastX) || !(firstY <= lastY)) return;
  const int x0 = static_cast<int>(firstX);
  const int x1 = static_cast<int>(lastX);
  const int y0 = static_cast<int>(firstY);
  const int y1 = static_cast<int>(lastY);

  const Painter painter(state);
  const double width = image.width;
  const double height = image.height;
  // The point in the picture moves by a fixed step per destination column.
  const double stepU = c / scaleX;
  const double stepV = -s / scaleY;
  for (int Y = y0; Y <= y1; ++Y) {
    const double dy = Y + 0.5 - y;
    const double dx0 = x0 + 0.5 - x;
    // Turn back by the angle, undo the scale, step back from the pivot.
    const double rowU = pivotX + (c * dx0 + s * dy) / scaleX;
    const double rowV = pivotY + (-s * dx0 + c * dy) / scaleY;
    std::uint32_t* row = surface.row(Y);
    for (int X = x0; X <= x1; ++X) {
      const double u = rowU + (X - x0) * stepU;
      const double v = rowV + (X - x0) * stepV;
      if (!(u >= 0.0 && u < width && v >= 0.0 && v < height)) continue;
      int column = static_cast<int>(u);
      if (mirrored) column = image.width - 1 - column;
      const std::uint32_t pixel = image.at(column, static_cast<int>(v));
      if (transparent && pixel == 0) continue;
      painter.paint(row[X], painter.brighten(pixel));
    }
  }
}

void drawTextMask(Surface& surface, const DrawState& state, int x, int y, const TextMask& mask, Colour colour,
                  Colour edgeColour, bool edged) {
  if (mask.width <= 0 || mask.height <= 0) return;
  const Painter painter(state);
  const std::uint32_t ink = painter.brighten(colour);
  const std::uint32_t edge = painter.brighten(edgeColour);
  auto inkAt = [&](int mx, int my) {
    return mx >= 0 && my >= 0 && mx < mask.width && my < mask.height &&
           mask.ink[static_cast<std::size_t>(my) * mask.width + mx] != 0;
  };
  const int margin = edged ? 1 : 0;
  for (int my = -margin; my < mask.height + margin; ++my) {
    const long long sy = static_cast<long long>(y) + my;
    if (sy < 0 || sy >= surface.height) continue;
    for (int mx = -margin; mx < mask.width + margin; ++mx) {
      const long long sx = static_cast<long long>(x) + mx;
      if (sx < 0 || sx >= surface.width) continue;
      if (inkAt(mx, my)) {
        painter.paint(surface.at(static_cast<int>(sx), static_cast<int>(sy)), ink);
        continue;
      }
      if (!edged) continue;
      bool touches = false;
      for (int ny = -1; ny <= 1 && !touches; ++ny) {
        for (int nx = -1; nx <= 1 && !touches; ++nx) touches = inkAt(mx + nx, my + ny);
      }
      if (touches) painter.paint(surface.at(static_cast<int>(sx), static_cast<int>(sy)), edge);
    }
  }
}

}  // namespace canvas_reference
