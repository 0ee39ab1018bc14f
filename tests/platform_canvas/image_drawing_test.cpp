// Drawing images: the colour key, brightness, and turned, mirrored and scaled
// images whose pixels must land where the pivot rule puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/canvas.h"
#include "platform/platform.h"

namespace {

using namespace platform;
using namespace platform::canvas;
using canvas_test::changedPixels;
using canvas_test::filledSurface;
using canvas_test::Point;
using canvas_test::PointSet;
using canvas_test::rgb;

constexpr std::uint32_t Background = rgb(1, 2, 3);

// Every pixel its own colour, none black.
Surface numberedImage(int width, int height) {
  Surface image(width, height);
  for (int v = 0; v < height; ++v) {
    for (int u = 0; u < width; ++u) image.at(u, v) = rgb(8 * u + 4, 8 * v + 4, 200);
  }
  return image;
}

TEST(CanvasImage, ColourKeySkipsPureBlackOfThePicture) {
  Surface image(3, 1);
  image.at(0, 0) = 0;                // pure black: the key
  image.at(1, 0) = rgb(0, 0, 1);     // almost black: drawn
  image.at(2, 0) = rgb(200, 100, 50);
  DrawState dim;
  dim.setBrightness(0, 0, 0);  // the key is judged before brightness
  const struct {
    const char* name;
    bool transparent;
    const DrawState& state;
    std::vector<std::uint32_t> row;
  } cases[] = {
      {"transparent", true, DrawState{}, {Background, rgb(0, 0, 1), rgb(200, 100, 50)}},
      {"opaque", false, DrawState{}, {0, rgb(0, 0, 1), rgb(200, 100, 50)}},
      {"transparent, dark", true, dim, {Background, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = filledSurface(5, 1, Background);
    drawImage(surface, c.state, 1, 0, image, c.transparent);
    EXPECT_EQ(surface.at(0, 0), Background);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(surface.at(1 + i, 0), c.row[i]) << i;
    EXPECT_EQ(surface.at(4, 0), Background);
  }
}

TEST(CanvasImage, TopLeftAtTheGivenPointClippedAndTinted) {
  const Surface image = numberedImage(4, 3);
  DrawState state;
  state.setBrightness(255, 128, 0);
  state.setBlend(BlendMode::Alpha, 255);
  Surface surface = filledSurface(6, 5, Background);
  drawImage(surface, state, -1, 3, image, true);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const int u = x + 1, v = y - 3;
      std::uint32_t expected = Background;
      if (u >= 0 && u < 4 && v >= 0 && v < 3) {
        const std::uint32_t p = image.at(u, v);
        expected = rgb(static_cast<int>(p >> 16), static_cast<int>(((p >> 8) & 255) * 128 / 255), 0);
      }
      EXPECT_EQ(surface.at(x, y), expected) << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------
// Turned images

struct TurnCase {
  const char* name;
  int x, y, pivotX, pivotY;
  double scaleX, scaleY, angle;
  bool mirrored;
  // Where the centre of picture pixel (u, v) of a W x H picture lands, as the
  // destination pixels it covers, worked out from the pivot rule by hand.
  std::function<std::vector<Point>(int u, int v, int w, int h)> lands;
};

constexpr double Quarter = 1.570796;  // as the game writes it

TEST(CanvasTurnedImage, QuarterTurnsMirrorsAndScalesMoveWholePixels) {
  const TurnCase cases[] = {
      {"as stored, pivot inside", 10, 10, 1, 1, 1, 1, 0, false,
       [](int u, int v, int, int) { return std::vector<Point>{{9 + u, 9 + v}}; }},
      // Clockwise: right becomes down, (p, q) -> (-q, p).
      {"quarter turn", 10, 10, 0, 0, 1, 1, Quarter, false,
       [](int u, int v, int, int) { return std::vector<Point>{{9 - v, 10 + u}}; }},
      {"half turn", 10, 10, 0, 0, 1, 1, 2 * Quarter, false,
       [](int u, int v, int, int) { return std::vector<Point>{{9 - u, 9 - v}}; }},
      {"three quarters", 10, 10, 0, 0, 1, 1, 3 * Quarter, false,
       [](int u, int v, int, int) { return std::vector<Point>{{10 + v, 9 - u}}; }},
      {"mirrored", 10, 10, 0, 0, 1, 1, 0, true,
       [](int u, int v, int w, int) { return std::vector<Point>{{10 + (w - 1 - u), 10 + v}}; }},
      // The pivot is taken in the mirrored picture: its column 1 is column w-2 of the stored one.
      {"mirrored about pivot", 10, 10, 1, 0, 1, 1, 0, true,
       [](int u, int v, int w, int) { return std::vector<Point>{{9 + (w - 1 - u), 10 + v}}; }},
      {"mirrored quarter turn", 10, 10, 0, 0, 1, 1, Quarter, true,
       [](int u, int v, int w, int) { return std::vector<Point>{{9 - v, 10 + (w - 1 - u)}}; }},
      {"scaled per axis", 10, 10, 0, 0, 2, 3, 0, false,
       [](int u, int v, int, int) {
         std::vector<Point> points;
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 3; ++j) points.push_back({10 + 2 * u + i, 10 + 3 * v + j});
         return points;
       }},
      // Scaled along the picture's own x axis first, then turned: x becomes down.
      {"scaled then turned", 10, 10, 0, 0, 2, 1, Quarter, false,
       [](int u, int v, int, int) {
         return std::vector<Point>{{9 - v, 10 + 2 * u}, {9 - v, 10 + 2 * u + 1}};
       }},
      {"uniform scale about pivot", 10, 10, 1, 1, 2, 2, 0, false,
       [](int u, int v, int, int) {
         std::vector<Point> points;
         for (int i = 0; i < 2; ++i)
           for (int j = 0; j < 2; ++j) points.push_back({8 + 2 * u + i, 8 + 2 * v + j});
         return points;
       }},
  };
  const Surface image = numberedImage(3, 2);
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface expected = filledSurface(24, 24, Background);
    for (int v = 0; v < image.height; ++v) {
      for (int u = 0; u < image.width; ++u) {
        for (const Point& p : c.lands(u, v, image.width, image.height)) expected.at(p.first, p.second) = image.at(u, v);
      }
    }
    Surface surface = filledSurface(24, 24, Background);
    drawImageTransformed(surface, DrawState{}, c.x, c.y, c.pivotX, c.pivotY, c.scaleX, c.scaleY, c.angle, image,
                         false, c.mirrored);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) ASSERT_EQ(surface.at(x, y), expected.at(x, y)) << x << "," << y;
    }
  }
}

TEST(CanvasTurnedImage, GatesAndBoostersCoverTheirCellExactly) {
  // The four ways a 32x32 tile picture is drawn into the cell at (sx, sy).
  const int sx = 32, sy = 64;
  const struct {
    const char* name;
    int x, y;
    double angle;
    bool mirrored;
    std::function<Point(int u, int v)> lands;
  } cases[] = {
      {"up", sx, sy + 32, 3 * Quarter, false, [&](int u, int v) { return Point{sx + v, sy + 31 - u}; }},
      {"down", sx + 32, sy, Quarter, false, [&](int u, int v) { return Point{sx + 31 - v, sy + u}; }},
      {"left", sx, sy, 0, true, [&](int u, int v) { return Point{sx + 31 - u, sy + v}; }},
      {"right", sx, sy, 0, false, [&](int u, int v) { return Point{sx + u, sy + v}; }},
  };
  const Surface image = numberedImage(32, 32);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = filledSurface(128, 128, Background);
    drawImageTransformed(surface, DrawState{}, c.x, c.y, 0, 0, 1.0, 1.0, c.angle, image, true, c.mirrored);
    PointSet landed;
    for (int v = 0; v < 32; ++v) {
      for (int u = 0; u < 32; ++u) {
        const Point p = c.lands(u, v);
        ASSERT_EQ(surface.at(p.first, p.second), image.at(u, v)) << u << "," << v;
        landed.insert(p);
      }
    }
    EXPECT_EQ(landed.size(), 1024u);
    EXPECT_EQ(changedPixels(surface, Background), landed);
  }
}

TEST(CanvasTurnedImage, ImpactSpriteShrinksTowardsTheContactPoint) {
  // A 72x48 sprite, pivot (36, 48) at the bottom middle, x scale 1, y scale
  // shrinking; row v of the picture is coloured by v so its orientation shows.
  Surface image(72, 48);
  for (int v = 0; v < 48; ++v)
    for (int u = 0; u < 72; ++u) image.at(u, v) = rgb(100, v + 1, 100);
  const int px = 100, py = 100;
  for (double scaleY : {0.9, 0.5, 0.1}) {
    // Rows of the picture reach 48 * scaleY from the point; the pixels whose
    // centres lie inside: the first `depth` of them.
    int depth = 0;
    while (depth + 0.5 < 48 * scaleY) ++depth;
    // The pixel k steps from the point has its centre k + 0.5 away, which
    // maps back to picture row 48 - (k + 0.5) / scaleY; where that is a whole
    // number, either neighbouring row is right.
    auto rowOk = [scaleY](std::uint32_t pixel, int k) {
      const int row = static_cast<int>((pixel >> 8) & 255) - 1;
      const double v = 48 - (k + 0.5) / scaleY;
      return row >= std::floor(v - 1e-9) && row <= std::floor(v + 1e-9);
    };
    const struct {
      const char* name;
      double angle;
      int left, top, right, bottom;  // the covered rectangle, right and bottom excluded
      Point nearPixel, farPixel;
    } cases[] = {
        {"down dash", 0, px - 36, py - depth, px + 36, py, {px, py - 1}, {px, py - depth}},
        {"left dash", Quarter, px, py - 36, px + depth, py + 36, {px, py}, {px + depth - 1, py}},
        {"up dash", 3.141592, px - 36, py, px + 36, py + depth, {px, py}, {px, py + depth - 1}},
        {"right dash", 4.712388, px - depth, py - 36, px, py + 36, {px - 1, py}, {px - depth, py}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " scale " + std::to_string(scaleY));
      Surface surface = filledSurface(200, 200, Background);
      drawImageTransformed(surface, DrawState{}, px, py, 36, 48, 1.0, scaleY, c.angle, image, true, false);
      PointSet rectangle;
      for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) rectangle.insert({x, y});
      EXPECT_EQ(changedPixels(surface, Background), rectangle);
      EXPECT_TRUE(rowOk(surface.at(c.nearPixel.first, c.nearPixel.second), 0));
      EXPECT_TRUE(rowOk(surface.at(c.farPixel.first, c.farPixel.second), depth - 1));
    }
  }
}

TEST(CanvasTurnedImage, DegenerateTransformsDrawNothing) {
  const Surface image = numberedImage(4, 4);
  const double nan = std::nan("");
  const struct {
    double scaleX, scaleY, angle;
  } cases[] = {{0, 1, 0}, {1, 0, 0}, {nan, 1, 0}, {1, 1, nan}, {1, 1, HUGE_VAL}, {1e300, 1e300, 0.3}};
  for (const auto& c : cases) {
    Surface surface = filledSurface(16, 16, Background);
    drawImageTransformed(surface, DrawState{}, 8, 8, 2, 2, c.scaleX, c.scaleY, c.angle, image, false, false);
    // The last case is huge but finite: the whole surface lies in one picture pixel.
    if (c.scaleX == 1e300) {
      EXPECT_EQ(changedPixels(surface, Background).size(), 256u);
    } else {
      EXPECT_TRUE(changedPixels(surface, Background).empty());
    }
  }
}

}  // namespace
