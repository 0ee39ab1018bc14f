/*
 * Turns shapes into whole-pixel masks and edits and paints those masks. Each shape is tested one
 * pixel at a time: forPixelsIn walks the shape's bounding box, widened by one pixel and clipped to
 * the mask, and the shape's own test decides each pixel centre. The whole-pixel helpers set exact
 * pixels, and out-of-range writes are dropped by Mask::set. outline, dilate, erode and shifted
 * each return a new mask of the input's size. paint is the last step, copying the set pixels into
 * a Picture in one colour.
 */
#include "assets/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {

Mask& Mask::operator|=(const Mask& other) {
  // Pairs pixels by flat index up to the shorter array, so the masks are meant to be the same
  // size, as the header requires.
  for (std::size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) bits_[i] |= other.bits_[i];
  return *this;
}

Mask& Mask::operator-=(const Mask& other) {
  for (std::size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) {
    // Clears only the pixels set in other and leaves all the rest as they were.
    if (other.bits_[i]) bits_[i] = 0;
  }
  return *this;
}

Mask& Mask::operator&=(const Mask& other) {
  for (std::size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) bits_[i] &= other.bits_[i];
  return *this;
}

namespace {

// Calls f(x, y, px, py) for every pixel whose centre (px, py) may lie in the
// box [x0, x1] x [y0, y1], clipped to the mask.
template <typename F>
void forPixelsIn(Mask& mask, double x0, double y0, double x1, double y1, F f) {
  // floor and ceil, plus a one-pixel margin, make sure no centre inside the box is missed. For
  // example, x from 3.2 to 5.0 visits columns 2 to 6. If the box lies wholly off the mask, the
  // start passes the end and nothing is visited.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(mask.width() - 1, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(mask.height() - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) f(x, y, x + 0.5, y + 0.5);
  }
}

// Projects the point onto the segment and clamps t to 0..1, so points beyond an end are measured
// to that end, which gives the round caps. For a=(0,0), b=(10,0), p=(13,4): t=1.3 is clamped to 1,
// and the distance to (10,0) is 5. A zero-length segment keeps t=0 and measures to a.
double distanceToSegment(double px, double py, Point a, Point b) {
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  double lengthSquared = dx * dx + dy * dy;
  double t = 0;
  if (lengthSquared > 0) t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0, 1.0);
  double ex = a.x + t * dx - px;
  double ey = a.y + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

void fillPolygon(Mask& mask, const std::vector<Point>& corners) {
  // With fewer than three corners there is no area, so nothing is set.
  if (corners.size() < 3) return;
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  forPixelsIn(mask, x0, y0, x1, y1, [&](int x, int y, double px, double py) {
    bool inside = false;
    // j trails i, so every edge is tested once, including the closing edge from the last corner to
    // the first. Each edge crossed by a rightward ray from the centre flips inside. Edges where
    // both ends are on the same side of py are skipped, so a horizontal edge never reaches the
    // division.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point& a = corners[i];
      const Point& b = corners[j];
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    if (inside) mask.set(x, y);
  });
}

void fillEllipse(Mask& mask, double cx, double cy, double rx, double ry) {
  // A zero or negative radius draws nothing. Centres exactly on the rim count as inside.
  if (rx <= 0 || ry <= 0) return;
  forPixelsIn(mask, cx - rx, cy - ry, cx + rx, cy + ry, [&](int x, int y, double px, double py) {
    double u = (px - cx) / rx;
    double v = (py - cy) / ry;
    if (u * u + v * v <= 1.0) mask.set(x, y);
  });
}

void fillCircle(Mask& mask, double cx, double cy, double radius) { fillEllipse(mask, cx, cy, radius, radius); }

void strokeSegment(Mask& mask, Point a, Point b, double halfWidth) {
  // The segment's bounding box is grown by halfWidth on every side, so the round caps are covered.
  forPixelsIn(mask, std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
              std::max(a.y, b.y) + halfWidth, [&](int x, int y, double px, double py) {
                if (distanceToSegment(px, py, a, b) <= halfWidth) mask.set(x, y);
              });
}

void strokePolyline(Mask& mask, const std::vector<Point>& points, double halfWidth) {
  // One point gives a round dot of radius halfWidth, and an empty list draws nothing. Round
  // segment ends also round off every joint.
  if (points.size() == 1) strokeSegment(mask, points[0], points[0], halfWidth);
  for (std::size_t i = 1; i < points.size(); ++i) strokeSegment(mask, points[i - 1], points[i], halfWidth);
}

void fillArc(Mask& mask, double cx, double cy, double inner, double outer, double from, double to) {
  // Both angles become unit vectors, so each pixel is tested with cross-product signs instead of
  // atan2. afterFrom means the pixel is clockwise on screen from `from`, within a half turn.
  // beforeTo means `to` is clockwise from the pixel. Example with from=0 and to=pi/2: offset (1,1)
  // passes both tests, while (-1,1) gives -1 for beforeTo and is left out.
  const double fx = std::cos(from), fy = std::sin(from);
  const double tx = std::cos(to), ty = std::sin(to);
  // A span over a half turn cannot be one pair of half-planes, so it takes their union instead.
  const bool wide = to - from > 3.141592653589793;
  forPixelsIn(mask, cx - outer, cy - outer, cx + outer, cy + outer, [&](int x, int y, double px, double py) {
    double dx = px - cx;
    double dy = py - cy;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r < inner || r > outer) return;
    bool afterFrom = fx * dy - fy * dx >= 0;
    bool beforeTo = dx * ty - dy * tx >= 0;
    if (wide ? (afterFrom || beforeTo) : (afterFrom && beforeTo)) mask.set(x, y);
  });
}

// The ranges are half-open, so x1<=x0 or y1<=y0 sets nothing.
void fillRect(Mask& mask, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) mask.set(x, y);
  }
}

// The rim rows are y0 and y1-1 and the rim columns are x0 and x1-1, matching fillRect's half-open
// bounds.
void rectOutline(Mask& mask, int x0, int y0, int x1, int y1) {
  for (int x = x0; x < x1; ++x) {
    mask.set(x, y0);
    mask.set(x, y1 - 1);
  }
  for (int y = y0; y < y1; ++y) {
    mask.set(x0, y);
    mask.set(x1 - 1, y);
  }
}

// dy is kept negative, so one error term covers all eight octants, and each pass steps x, y or
// both. Tracing (0,0) to (3,1) gives (0,0), (1,0), (2,1), (3,1).
void line(Mask& mask, int x0, int y0, int x1, int y1) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    mask.set(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

Mask outline(const Mask& shape) {
  Mask out(shape.width(), shape.height());
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width(); ++x) {
      if (!shape.get(x, y)) continue;
      // get returns false beyond the area, so shape pixels on the mask's edge always count as
      // outline.
      if (!shape.get(x - 1, y) || !shape.get(x + 1, y) || !shape.get(x, y - 1) || !shape.get(x, y + 1)) out.set(x, y);
    }
  }
  return out;
}

// Reading current while writing next makes each step grow the shape by exactly one ring of the 3x3
// neighbourhood. steps<=0 returns a plain copy.
Mask dilate(const Mask& shape, int steps) {
  Mask current = shape;
  for (int s = 0; s < steps; ++s) {
    Mask next = current;
    for (int y = 0; y < shape.height(); ++y) {
      for (int x = 0; x < shape.width(); ++x) {
        if (current.get(x, y)) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (current.get(x + dx, y + dy)) next.set(x, y);
          }
        }
      }
    }
    current = next;
  }
  return current;
}

Mask erode(const Mask& shape, int steps) {
  Mask outside(shape.width(), shape.height());
  fillRect(outside, 0, 0, shape.width(), shape.height());
  outside -= shape;
  // Pixels beyond the border count as outside too.
  Mask grown(shape.width() + 2, shape.height() + 2);
  // The frame of grown is left set, so a shape touching the mask edge also shrinks from that edge.
  fillRect(grown, 0, 0, grown.width(), grown.height());
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width(); ++x) grown.set(x + 1, y + 1, outside.get(x, y));
  }
  grown = dilate(grown, steps);
  Mask out(shape.width(), shape.height());
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width(); ++x) out.set(x, y, !grown.get(x + 1, y + 1));
  }
  return out;
}

Mask shifted(const Mask& shape, int dx, int dy) {
  Mask out(shape.width(), shape.height());
  for (int y = 0; y < shape.height(); ++y) {
    for (int x = 0; x < shape.width(); ++x) {
      // Pixels moved off the area are dropped by set.
      if (shape.get(x, y)) out.set(x + dx, y + dy);
    }
  }
  return out;
}

void paint(toolkit::Picture& picture, const Mask& mask, std::uint32_t colour, int dx, int dy) {
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      int tx = x + dx, ty = y + dy;
      // Unset mask pixels leave the picture as it was, and targets off the picture are skipped.
      if (mask.get(x, y) && tx >= 0 && ty >= 0 && tx < picture.width && ty < picture.height) picture.at(tx, ty) = colour;
    }
  }
}

}  // namespace assetgen
