// Crisp, aliased drawing for the generated pictures: shapes become masks of
// whole pixels (a pixel belongs to a shape when its centre does), masks are
// combined and outlined, and painted into a picture in one flat colour.
// Nothing here blends, so no in-between dark pixels appear at edges.
#pragma once

#include <cstdint>
#include <vector>

#include "common/bmp.h"

namespace assetgen {

struct Point {
  double x = 0;
  double y = 0;
};

// Which pixels of a width x height area a shape covers. Reads outside are
// false; writes outside are dropped.
class Mask {
 public:
  Mask(int width, int height) : width_(width), height_(height), bits_(static_cast<std::size_t>(width) * height, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[index(x, y)] != 0;
  }
  void set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[index(x, y)] = on ? 1 : 0;
  }

  // Set operations with a mask of the same size.
  Mask& operator|=(const Mask& other);
  Mask& operator-=(const Mask& other);
  Mask& operator&=(const Mask& other);

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;
};

// --- Shapes sampled at pixel centres (x + 0.5, y + 0.5) -------------------

// Even-odd rule, so a polygon listed twice over cuts a hole.
void fillPolygon(Mask& mask, const std::vector<Point>& corners);
void fillEllipse(Mask& mask, double cx, double cy, double rx, double ry);
void fillCircle(Mask& mask, double cx, double cy, double radius);
// Pixels whose centre lies within halfWidth of the segment (round ends).
void strokeSegment(Mask& mask, Point a, Point b, double halfWidth);
void strokePolyline(Mask& mask, const std::vector<Point>& points, double halfWidth);
// Pixels whose centre lies in the ring inner..outer about (cx, cy) and whose
// direction from the centre lies between the two angles (radians, clockwise
// on screen from the +x axis, from <= to).
void fillArc(Mask& mask, double cx, double cy, double inner, double outer, double from, double to);

// --- Whole-pixel drawing ---------------------------------------------------

// Columns x0..x1-1, rows y0..y1-1.
void fillRect(Mask& mask, int x0, int y0, int x1, int y1);
// The one-pixel rim of that rectangle.
void rectOutline(Mask& mask, int x0, int y0, int x1, int y1);
// Bresenham line, both end points drawn.
void line(Mask& mask, int x0, int y0, int x1, int y1);

// --- Mask operations -------------------------------------------------------

// The pixels of the shape that touch (4-neighbour) a pixel outside it: a
// one-pixel outline that follows the shape exactly.
Mask outline(const Mask& shape);
// Grows the shape by `steps` pixels (8-neighbour each step).
Mask dilate(const Mask& shape, int steps);
// Shrinks the shape by `steps` pixels (8-neighbour each step).
Mask erode(const Mask& shape, int steps);
// The shape moved by (dx, dy); what leaves the area is lost.
Mask shifted(const Mask& shape, int dx, int dy);

// Paints every pixel of the mask in the colour, shifted by (dx, dy).
void paint(toolkit::Picture& picture, const Mask& mask, std::uint32_t colour, int dx = 0, int dy = 0);

}  // namespace assetgen
