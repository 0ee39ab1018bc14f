// Boxes, lines, circles, pixels and the brightness and blend arithmetic,
// checked pixel by pixel on small surfaces.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "pixels.h"
#include "platform/canvas.h"

namespace {

using namespace platform;
using namespace platform::canvas;
using canvas_test::changedPixels;
using canvas_test::filledSurface;
using canvas_test::Point;
using canvas_test::PointSet;
using canvas_test::rgb;

// Drawn on zero-filled surfaces, so every painted pixel differs from the background.
constexpr std::uint32_t Red = rgb(255, 0, 0);

// ---------------------------------------------------------------------------
// Boxes

struct BoxCase {
  const char* name;
  // Corners as passed to drawBox; x2 and y2 are exclusive.
  int x1, y1, x2, y2;
};

// A 12 x 10 surface; corners partly or wholly outside it are clipped.
const BoxCase boxCases[] = {
    {"inside", 2, 3, 7, 8},          {"one column", 4, 1, 5, 6},      {"one row", 1, 4, 9, 5},
    {"one pixel", 3, 3, 4, 4},       {"two by two", 5, 5, 7, 7},      {"clipped left top", -3, -2, 4, 5},
    {"clipped right bottom", 8, 6, 20, 30}, {"covers all", -5, -5, 50, 50}, {"outside", 20, 20, 30, 30},
    {"empty width", 4, 2, 4, 8},     {"empty height", 2, 6, 9, 6},    {"reversed", 7, 8, 2, 3},
    {"extreme", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
};

// Each pixel's expected colour follows from the half-open rectangle. It is red when inside and
// either filled or on the first or last column or row of the unclipped box. So a clipped side
// shows no rim, and the extreme box, whose rim lies wholly off the surface, draws nothing as a rim
// but covers the whole surface when filled. A reversed box is inside nowhere.
TEST(CanvasBox, FilledCoversColumnsX1ToX2Minus1AndRimIsItsOutline) {
  for (const BoxCase& c : boxCases) {
    for (bool filled : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (filled ? " filled" : " rim"));
      Surface surface(12, 10);
      drawBox(surface, DrawState{}, c.x1, c.y1, c.x2, c.y2, Red, filled);
      for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
          const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
          // Measured against the corners as given, not the clipped ones.
          const bool onRim = x == c.x1 || x == c.x2 - 1 || y == c.y1 || y == c.y2 - 1;
          const bool expected = inside && (filled || onRim);
          ASSERT_EQ(surface.at(x, y), expected ? Red : 0u) << "at " << x << "," << y;
        }
      }
    }
  }
}

// The one-column and one-row cases are where the top and bottom rows or the two sides share
// pixels.
TEST(CanvasBox, BlendedRimPaintsEachPixelOnce) {
  // With alpha 128, a pixel painted twice would read 191 instead of 128.
  const BoxCase cases[] = {{"wide", 1, 1, 9, 7}, {"one column", 4, 1, 5, 8}, {"one row", 1, 4, 9, 5},
                           {"two by two", 2, 2, 4, 4}};
  DrawState state;
  state.setBlend(BlendMode::Alpha, 128);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(12, 10);
    drawBox(surface, state, c.x1, c.y1, c.x2, c.y2, White, false);
    // Only the changed pixels are checked; the first box test already checks which pixels change.
    for (const Point& p : changedPixels(surface, 0)) EXPECT_EQ(surface.at(p.first, p.second), rgb(128, 128, 128));
  }
}

// ---------------------------------------------------------------------------
// Lines

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  // The expected pixels, in drawing order; compared as a set.
  std::vector<Point> pixels;
};

// The end point (x2, y2) is never drawn. For the shallow case (dx 4, dy 2), step i moves i * 2 / 4
// rows, so i = 3 gives 1.5, rounded to 2. Going back from (4, 2), the same offsets give (3, 1) and
// (1, 0). The clipped and extreme cases keep only the on-surface steps, whatever the distance.
TEST(CanvasLine, DrawsBresenhamPixelsWithoutTheEndPoint) {
  const LineCase cases[] = {
      {"right", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"left", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"down", 3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}}},
      {"up", 3, 3, 3, 0, {{3, 3}, {3, 2}, {3, 1}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"anti-diagonal", 4, 0, 1, 3, {{4, 0}, {3, 1}, {2, 2}}},
      // Halves round away from the start: step 1 of 4 across 2 is 0.5.
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"shallow back", 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
      {"length one", 2, 2, 3, 2, {{2, 2}}},
      {"length zero", 2, 2, 2, 2, {}},
      {"clipped horizontal", -1000000, 1, 1000000, 1,
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
      {"clipped diagonal", -100, -100, 100, 100,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"end on the surface, start far off", 3, 3, -2000000000, 3, {{3, 3}, {2, 3}, {1, 3}, {0, 3}}},
      {"extreme", INT_MIN, 2, INT_MAX, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}},
      {"wholly outside", -10, -10, -1, 5, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(8, 6);
    drawLine(surface, DrawState{}, c.x1, c.y1, c.x2, c.y2, Red);
    EXPECT_EQ(changedPixels(surface, 0), PointSet(c.pixels.begin(), c.pixels.end()));
  }
}

// The rise is 24 over 61 columns. With the end left out, the columns 0..60 each get one pixel.
TEST(CanvasLine, LongDiagonalStaysOneStepPerMajorPixel) {
  // Every column of a shallow line gets exactly one pixel, within half a
  // pixel of the true line.
  Surface surface(64, 32);
  drawLine(surface, DrawState{}, 0, 3, 61, 27, Red);
  const PointSet drawn = changedPixels(surface, 0);
  ASSERT_EQ(drawn.size(), 61u);
  for (const Point& p : drawn) {
    const double trueY = 3 + (p.first * 24.0) / 61.0;
    EXPECT_LE(std::fabs(p.second - trueY), 0.5) << p.first;
  }
}

// ---------------------------------------------------------------------------
// Circles

// The midpoint circle worked out from its definition: on the octant from the
// horizontal axis to the diagonal, the column is sqrt(r^2 - row^2) rounded.
PointSet expectedCircle(int cx, int cy, int r) {
  // Collects the pixels of all eight octants from one octant's (dx, dy) pairs; the set merges the
  // repeats on the axes and the diagonal.
  PointSet points;
  for (int dy = 0; dy <= r; ++dy) {
    const int dx = static_cast<int>(std::lround(std::sqrt(static_cast<double>(r * r - dy * dy))));
    // Past the diagonal the remaining rows are the other octant's, already added as (dy, dx).
    if (dy > dx) break;
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) {
        points.insert({cx + sx * dx, cy + sy * dy});
        points.insert({cx + sx * dy, cy + sy * dx});
      }
    }
  }
  return points;
}

TEST(CanvasCircle, Radius16IsTheMidpointCircle) {
  Surface surface(40, 40);
  drawCircle(surface, DrawState{}, 20, 19, 16, Red, false);
  const PointSet drawn = changedPixels(surface, 0);
  EXPECT_EQ(drawn, expectedCircle(20, 19, 16));

  for (const Point& extreme : {Point{36, 19}, Point{4, 19}, Point{20, 35}, Point{20, 3}}) {
    EXPECT_TRUE(drawn.count(extreme)) << extreme.first << "," << extreme.second;
  }
  // The top row runs from -3 to +3: sqrt(256 - 9) = 15.7 rounds to 16, sqrt(256 - 16) = 15.49 to 15.
  for (int dx = -3; dx <= 3; ++dx) EXPECT_TRUE(drawn.count({20 + dx, 3}));
  // At dy = 4 the column rounds to 15, so column 24 sits on row 19 - 15 = 4 instead.
  EXPECT_FALSE(drawn.count({24, 3}));
  // No gaps: every pixel has at least two 8-neighbours on the circle.
  for (const Point& p : drawn) {
    // With no gap or loose end in the outline, each pixel has neighbours on both sides along it.
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0) && drawn.count({p.first + dx, p.second + dy})) ++neighbours;
      }
    }
    EXPECT_GE(neighbours, 2) << p.first << "," << p.second;
  }
}

// Covers small radii, a radius larger than the 24 x 20 surface, and centres on the corner and left
// of the surface. The expected points are cut to the surface.
TEST(CanvasCircle, OtherRadiiAndClipping) {
  const struct {
    int cx, cy, r;
  } cases[] = {{10, 10, 1}, {10, 10, 2}, {10, 10, 7}, {12, 9, 23}, {0, 0, 5}, {-3, 10, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    Surface surface(24, 20);
    drawCircle(surface, DrawState{}, c.cx, c.cy, c.r, Red, false);
    PointSet expected;
    for (const Point& p : expectedCircle(c.cx, c.cy, c.r)) {
      if (surface.contains(p.first, p.second)) expected.insert(p);
    }
    EXPECT_EQ(changedPixels(surface, 0), expected);
  }
  // Radius 0 paints the centre only. Negative radii draw nothing anywhere else, filled or not.
  Surface surface(8, 8);
  drawCircle(surface, DrawState{}, 4, 4, 0, Red, false);
  EXPECT_EQ(changedPixels(surface, 0), (PointSet{{4, 4}}));
  drawCircle(surface, DrawState{}, 4, 4, -1, White, false);
  drawCircle(surface, DrawState{}, 4, 4, -1, White, true);
  EXPECT_EQ(changedPixels(surface, 0), (PointSet{{4, 4}}));
}

// Each row's filled span must run exactly from the leftmost to the rightmost outline pixel of that
// row, each pixel blended once to 128.
TEST(CanvasCircle, FilledSpansTheOutlineRowByRowAndBlendsOnce) {
  DrawState state;
  state.setBlend(BlendMode::Alpha, 128);
  for (int r : {1, 5, 16, 23}) {
    SCOPED_TRACE(r);
    Surface outline(60, 60);
    drawCircle(outline, DrawState{}, 30, 30, r, Red, false);
    Surface filled(60, 60);
    drawCircle(filled, state, 30, 30, r, White, true);
    for (int y = 0; y < 60; ++y) {
      // A row without outline pixels keeps left 60 and right -1, so it expects nothing filled.
      int left = 60, right = -1;
      for (int x = 0; x < 60; ++x) {
        if (outline.at(x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      for (int x = 0; x < 60; ++x) {
        const bool expected = x >= left && x <= right;
        ASSERT_EQ(filled.at(x, y), expected ? rgb(128, 128, 128) : 0u) << x << "," << y;
      }
    }
  }
}

// The axis and diagonal points are shared by two octants; each must still be blended once. Radius
// 1, for example, is just the four axis points.
TEST(CanvasCircle, BlendedOutlinePaintsEachPixelOnce) {
  DrawState state;
  state.setBlend(BlendMode::Alpha, 128);
  for (int r : {1, 2, 16, 17, 23}) {
    Surface surface(60, 60);
    drawCircle(surface, state, 30, 30, r, White, false);
    for (const Point& p : changedPixels(surface, 0)) {
      ASSERT_EQ(surface.at(p.first, p.second), rgb(128, 128, 128)) << "radius " << r;
    }
  }
}

// These radii reach the limits of int. The outcome must still match the geometry.
TEST(CanvasCircle, HugeRadiiCostNoMoreThanTheSurface) {
  PointSet row8, rows8To15, all;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      all.insert({x, y});
      if (y >= 8) rows8To15.insert({x, y});
      if (y == 8) row8.insert({x, y});
    }
  }
  // With radius INT_MAX the circle's box reaches INT_MIN + 700 + INT_MAX = 699, so it overlaps the
  // surface although the circle itself misses it.
  const int far = INT_MIN + 700;
  const struct {
    const char* name;
    int cx, cy, r;
    PointSet outline, disc;
  } cases[] = {
      // The surface lies wholly inside: the outline misses it, the disc covers it.
      {"around the surface", 8, 8, INT_MAX, {}, all},
      {"near but missing", far, far, INT_MAX, {}, {}},
      // The top of the circle runs along row 8: its top row reaches
      // sqrt(r - 1/4), about 31623 pixels, to either side.
      {"top edge through the surface", 8, 1000000008, 1000000000, row8, rows8To15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool filled : {false, true}) {
      Surface surface(16, 16);
      drawCircle(surface, DrawState{}, c.cx, c.cy, c.r, Red, filled);
      EXPECT_EQ(changedPixels(surface, 0), filled ? c.disc : c.outline);
    }
  }
}

// ---------------------------------------------------------------------------
// Pixels, colours, brightness and blending

TEST(CanvasColour, AllBitsSetDrawsWhiteAndPixelsClip) {
  Surface surface(4, 4);
  // All 32 bits set; only the low 24 bits are stored. The three red pixels fall just off the 4 x 4
  // surface.
  drawPixel(surface, DrawState{}, 1, 2, 0xFFFFFFFFu);
  drawPixel(surface, DrawState{}, -1, 0, Red);
  drawPixel(surface, DrawState{}, 4, 0, Red);
  drawPixel(surface, DrawState{}, 0, 4, Red);
  EXPECT_EQ(changedPixels(surface, 0), (PointSet{{1, 2}}));
  EXPECT_EQ(surface.at(1, 2), 0x00FFFFFFu);
}

struct BlendCase {
  const char* name;
  BlendMode mode;
  int strength;                 // as passed, before clamping
  int brightR, brightG, brightB;  // as passed, before clamping
  // below is the surface colour before painting; expected is the colour after.
  std::uint32_t below, colour, expected;
};

// Brightness scales each channel with rounding down, then the blend applies. For example, 254 *
// 100 / 255 = 99.6 gives 99. In "add carries", 192 + 80 clamps to 255 in its own channel, with no
// carry into green. Mode None ignores strength, and brightness outside 0..255 is clamped.
TEST(CanvasBlend, BrightnessThenBlendRoundsDown) {
  const BlendCase cases[] = {
      {"none", BlendMode::None, 17, 255, 255, 255, rgb(16, 32, 48), White, rgb(255, 255, 255)},
      {"alpha half of white over black", BlendMode::Alpha, 128, 255, 255, 255, 0, White, rgb(128, 128, 128)},
      // (128*128 + 16*127) / 255 = 72, (64*128 + 32*127) / 255 = 48, (255*128 + 48*127) / 255 = 151
      {"alpha with brightness", BlendMode::Alpha, 128, 128, 64, 255, rgb(16, 32, 48), White, rgb(72, 48, 151)},
      {"alpha strength above 255 is full", BlendMode::Alpha, 300, 255, 255, 255, rgb(16, 32, 48), Red,
       rgb(255, 0, 0)},
      {"alpha strength below 0 is none", BlendMode::Alpha, -5, 255, 255, 255, rgb(16, 32, 48), Red,
       rgb(16, 32, 48)},
      // 100 + 200*100/255 = 178, 200 + 128*100/255 = 250, 50 + 0 = 50
      {"add with brightness", BlendMode::Add, 100, 200, 255, 0, rgb(100, 200, 50), rgb(255, 128, 10),
       rgb(178, 250, 50)},
      {"add saturates", BlendMode::Add, 255, 255, 255, 255, rgb(250, 10, 250), rgb(10, 10, 10), rgb(255, 20, 255)},
      {"add carries", BlendMode::Add, 255, 255, 255, 255, rgb(192, 112, 0), rgb(80, 112, 255), rgb(255, 224, 255)},
      {"add strength above 255 is full", BlendMode::Add, 300, 255, 255, 255, rgb(1, 2, 3), rgb(10, 20, 30),
       rgb(11, 22, 33)},
      {"add strength below 0 adds nothing", BlendMode::Add, -5, 255, 255, 255, rgb(1, 2, 3), White, rgb(1, 2, 3)},
      {"brightness clamps", BlendMode::None, 255, 300, -20, 128, 0, White, rgb(255, 0, 128)},
      {"brightness rounds down", BlendMode::None, 255, 100, 100, 100, 0, rgb(3, 254, 255), rgb(1, 99, 100)},
      {"unknown mode is none", static_cast<BlendMode>(7), 10, 255, 255, 255, rgb(1, 2, 3), Red, Red},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawState state;
    state.setBrightness(c.brightR, c.brightG, c.brightB);
    state.setBlend(c.mode, c.strength);
    Surface image(1, 1);
    // The picture for the two image paths, without the top byte.
    image.at(0, 0) = c.colour & 0xFFFFFFu;
    // Every way of painting goes through the same arithmetic.
    const struct {
      const char* name;
      std::function<void(Surface&)> paint;
    } paths[] = {
        {"pixel", [&](Surface& s) { drawPixel(s, state, 0, 0, c.colour); }},
        {"filled box", [&](Surface& s) { drawBox(s, state, 0, 0, 1, 1, c.colour, true); }},
        {"vertical line", [&](Surface& s) { drawLine(s, state, 0, 0, 0, 1, c.colour); }},
        {"circle", [&](Surface& s) { drawCircle(s, state, 0, 0, 0, c.colour, false); }},
        {"image", [&](Surface& s) { drawImage(s, state, 0, 0, image, false); }},
        {"turned image", [&](Surface& s) { drawImageTransformed(s, state, 1, 0, 0, 0, 1, 1, 1.570796, image, false, false); }},
    };
    for (const auto& path : paths) {
      SCOPED_TRACE(path.name);
      // A fresh surface for each path, so one path's paint cannot affect the next.
      Surface surface = filledSurface(1, 1, c.below);
      path.paint(surface);
      EXPECT_EQ(surface.at(0, 0), c.expected);
    }
  }
}

// Thirty boxes, of which the h = 0 box is empty. Row y is covered by each box with h > y and gains
// 255 * 5 / 255 = 5 per box: row 0 by h = 2..58, which is 29 layers or 145. Row 57 is covered only
// by h = 58.
TEST(CanvasBlend, AdditiveGlowLayersAddFivePerBox) {
  // The top glow: boxes (0,0)-(w,h) for h = 0, 2, ... 58, additive strength 5.
  DrawState state;
  state.setBlend(BlendMode::Add, 5);
  Surface surface(4, 64);
  for (int h = 0; h <= 58; h += 2) drawBox(surface, state, 0, 0, 4, h, White, true);
  for (int y = 0; y < 64; ++y) {
    int expectedLayers = 0;
    for (int h = 0; h <= 58; h += 2) expectedLayers += y < h ? 1 : 0;
    const std::uint32_t v = static_cast<std::uint32_t>(5 * expectedLayers);
    ASSERT_EQ(surface.at(2, y), rgb(v, v, v)) << "row " << y;
  }
  EXPECT_EQ(surface.at(0, 0), rgb(145, 145, 145));  // 29 layers
  EXPECT_EQ(surface.at(0, 57), rgb(5, 5, 5));
  EXPECT_EQ(surface.at(0, 58), 0u);
}

// The default size is 16. A size of 0 gives DefaultFontSize, a very large size gives MaxFontSize,
// and type 5 falls back to 0.
TEST(CanvasState, FontSettersKeepValidValues) {
  DrawState state;
  EXPECT_EQ(state.fontSize, 16);
  state.setFontSize(48);
  EXPECT_EQ(state.fontSize, 48);
  state.setFontSize(0);
  EXPECT_EQ(state.fontSize, DefaultFontSize);
  state.setFontSize(100000);
  EXPECT_EQ(state.fontSize, MaxFontSize);
  state.setFontType(1);
  EXPECT_EQ(state.fontType, 1);
  state.setFontType(5);
  EXPECT_EQ(state.fontType, 0);
}

}  // namespace
