// The canvas's fast paths (eight pixels at a time, running line steps,
// clipped picture rows, prepared text, stacked additive layers) against the
// plain per-pixel rules of reference_canvas.cpp: the same draws, every
// pixel the same. Seeded random draws cover the blend modes, strengths 0 and
// 255, brightness 0 and 255, clipping at every edge and odd sizes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/canvas.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "reference_canvas.h"
#include "support/test_support.h"

namespace {

using namespace platform;
using namespace platform::canvas;

class Draws {
 public:
  // Each draw's arguments come from one seeded std::mt19937, so two Draws built with the same seed
  // hand out the same numbers in the same order; compare() depends on this to give the fast and
  // the reference draw identical arguments.
  explicit Draws(std::uint32_t seed) : random_(seed) {}

  // Both ends are included, so between(0, 1) returns 0 or 1 and between(-2, w) can return -2.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool coin() { return between(0, 1) == 1; }

  // Only the low 24 bits are set, so a pixel never has a top byte.
  std::uint32_t pixel() { return static_cast<std::uint32_t>(between(0, 0xFFFFFF)); }
  // Edge values half of the time.
  int channel() {
    // Cases 0 and 1 return the ends outright, and the two default cases can land on them as well.
    switch (between(0, 3)) {
      case 0: return 0;
      case 1: return 255;
      default: return between(0, 255);
    }
  }
  // White one time in ten, otherwise any 24-bit colour.
  Colour colour() { return between(0, 9) == 0 ? White : pixel(); }

  // Brightness is left at its default half of the time; the blend mode comes from the enumerators
  // numbered 0 to 2, with a strength that is often 0 or 255.
  DrawState state() {
    DrawState s;
    if (coin()) s.setBrightness(channel(), channel(), channel());
    s.setBlend(static_cast<BlendMode>(between(0, 2)), channel());
    return s;
  }

  Surface surface(int width, int height) {
    Surface s(width, height);
    // About one pixel in four is 0, so pictures built here hold pure black for the colour key.
    for (std::uint32_t& p : s.pixels) p = between(0, 3) == 0 ? 0u : pixel();
    return s;
  }

  // A picture with pure black (the colour key) here and there.
  Surface picture() { return surface(between(1, 40), between(1, 30)); }

 private:
  // The draw order is the only state, so a test must ask for values in the same order on both
  // paths to get the same arguments.
  std::mt19937 random_;
};

// Odd sizes, one of them wider than the vector step and one narrower.
const int Sizes[][2] = {{67, 45}, {13, 7}, {3, 40}};

// The size check comes first so that at() never reads past the smaller surface; the inner ASSERT
// stops at the first pixel that differs, not at every one.
void expectSame(const Surface& fast, const Surface& plain, const std::string& what) {
  ASSERT_EQ(fast.pixels.size(), plain.pixels.size());
  for (int y = 0; y < fast.height; ++y) {
    for (int x = 0; x < fast.width; ++x) {
      ASSERT_EQ(fast.at(x, y), plain.at(x, y)) << what << " differs at (" << x << ", " << y << ")";
    }
  }
}

// Runs the draw the case makes on a fresh random surface both ways.
void compare(const char* name, int cases, const std::function<void(Draws&, Surface&, bool fast)>& draw) {
  // Each case in each size gets its own seed; for example, case 2 on the 67x45 surface gives 2 *
  // 7919 + 67 = 15905.
  for (const auto& size : Sizes) {
    for (int c = 0; c < cases; ++c) {
      const std::uint32_t seed = static_cast<std::uint32_t>(c * 7919 + size[0]);
      Draws setup(seed);
      const Surface start = setup.surface(size[0], size[1]);
      Surface fast = start;
      Surface plain = start;
      // The start surface comes from seed, and both draws use seed + 1, so the lambda gets the
      // same state, coordinates and colour whichever path it takes.
      Draws a(seed + 1), b(seed + 1);
      draw(a, fast, true);
      draw(b, plain, false);
      expectSame(fast, plain, std::string(name) + " case " + std::to_string(c) + " on " +
                                  std::to_string(size[0]) + "x" + std::to_string(size[1]));
      // An ASSERT failure inside expectSame returns only from that helper, so this check keeps the
      // loop from piling up further cases after the first mismatch.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// A corner anywhere from well outside the surface to well past it.
int coordinate(Draws& d, int size) { return d.between(-size / 2 - 5, size + size / 2 + 5); }

// Boxes, points and circles are drawn from random corners that can lie outside the surface, with
// the blend and brightness of a random DrawState.
TEST(CanvasFastPaths, BoxesPointsAndCircles) {
  compare("box", 300, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    const int x1 = coordinate(d, s.width), y1 = coordinate(d, s.height);
    // The second corner can be up to two pixels before the first, so boxes that are empty or
    // reversed are drawn too.
    const int x2 = x1 + d.between(-2, s.width), y2 = y1 + d.between(-2, s.height);
    const Colour colour = d.colour();
    const bool filled = d.coin();
    if (fast) drawBox(s, state, x1, y1, x2, y2, colour, filled);
    else canvas_reference::drawBox(s, state, x1, y1, x2, y2, colour, filled);
  });
  compare("point", 100, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    const int x = coordinate(d, s.width), y = coordinate(d, s.height);
    const Colour colour = d.colour();
    if (fast) drawPixel(s, state, x, y, colour);
    else canvas_reference::drawPixel(s, state, x, y, colour);
  });
  compare("circle", 200, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    // The radius starts at -1, so negative and zero radii are included.
    const int x = coordinate(d, s.width), y = coordinate(d, s.height), r = d.between(-1, 40);
    const Colour colour = d.colour();
    const bool filled = d.coin();
    if (fast) drawCircle(s, state, x, y, r, colour, filled);
    else canvas_reference::drawCircle(s, state, x, y, r, colour, filled);
  });
}

TEST(CanvasFastPaths, Lines) {
  compare("line", 400, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    const int x1 = coordinate(d, s.width), y1 = coordinate(d, s.height);
    int x2 = coordinate(d, s.width), y2 = coordinate(d, s.height);
    // One line in five is vertical; of the rest, one in five is horizontal. The second draw only
    // happens when the first misses, the same way on both paths.
    if (d.between(0, 4) == 0) x2 = x1;  // straight ones too
    else if (d.between(0, 4) == 0) y2 = y1;
    const Colour colour = d.colour();
    if (fast) drawLine(s, state, x1, y1, x2, y2, colour);
    else canvas_reference::drawLine(s, state, x1, y1, x2, y2, colour);
  });
  // Long lines mostly off the surface, whose steps start far from their start point.
  compare("long line", 100, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    // Coordinates of ±100000 put the ends far off a surface of at most 67 pixels, so most of each
    // line is clipped away before the first visible pixel.
    const int x1 = d.between(-100000, 100000), y1 = d.between(-100000, 100000);
    const int x2 = d.between(-100000, 100000), y2 = d.between(-100000, 100000);
    if (fast) drawLine(s, state, x1, y1, x2, y2, White);
    else canvas_reference::drawLine(s, state, x1, y1, x2, y2, White);
  });
}

// Box sides and columns are painted several rows at a time: every count of
// rows left over, sides next to each other, and sides off either edge.
TEST(CanvasFastPaths, BoxSidesAndColumnsSeveralRowsAtATime) {
  constexpr int Width = 13, Height = 14;
  // Pairs run from one column apart up to the full width, plus pairs that start past the left
  // edge, end past the right edge, or do both.
  const int columns[][2] = {{2, 3}, {2, 4}, {2, 5}, {0, Width}, {-1, 6}, {6, Width + 1}, {-3, Width + 3}};
  const int strengths[] = {0, 77, 255};
  for (BlendMode mode : {BlendMode::Alpha, BlendMode::Add, BlendMode::None}) {
    for (int strength : strengths) {
      DrawState state;
      state.setBlend(mode, strength);
      for (int top : {-2, 0, 3}) {
        for (int rows = 1; rows <= 11; ++rows) {
          for (const auto& x : columns) {
            // The seed ignores mode, strength and column pair, so each of those sees the same
            // start surface and colour for a given top and row count.
            Draws d(static_cast<std::uint32_t>(rows * 31 + top + 7));
            const Surface start = d.surface(Width, Height);
            Surface fast = start;
            Surface plain = start;
            const Colour colour = d.pixel();
            // An outline box and then a vertical line go onto the same surfaces, so both the box
            // sides and the line column are checked for every row count from 1 to 11.
            drawBox(fast, state, x[0], top, x[1], top + rows, colour, false);
            canvas_reference::drawBox(plain, state, x[0], top, x[1], top + rows, colour, false);
            drawLine(fast, state, x[0], top, x[0], top + rows, colour);
            canvas_reference::drawLine(plain, state, x[0], top, x[0], top + rows, colour);
            expectSame(fast, plain, "sides " + std::to_string(x[0]) + ".." + std::to_string(x[1]) + ", rows " +
                                        std::to_string(top) + "+" + std::to_string(rows) + ", strength " +
                                        std::to_string(strength));
            if (::testing::Test::HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

// Opaque boxes wholly on the surface are written straight: every width and
// height from one pixel up, boxes touching each edge, brightness at its ends.
TEST(CanvasFastPaths, OpaqueBoxesWhollyOnTheSurface) {
  constexpr int Width = 40, Height = 9;
  // Full, zero and mixed brightness for the three channels.
  const int brightness[][3] = {{255, 255, 255}, {0, 0, 0}, {200, 90, 255}};
  for (const auto& bright : brightness) {
    DrawState state;
    state.setBlend(BlendMode::None, 255);
    state.setBrightness(bright[0], bright[1], bright[2]);
    for (int width = 1; width <= Width; ++width) {
      for (int height = 1; height <= Height; ++height) {
        // Boxes start at the left edge, one pixel in, or flush with the right edge.
        for (int left : {0, 1, Width - width}) {
          // Even widths touch the top edge and odd widths touch the bottom edge.
          const int top = width % 2 == 0 ? 0 : Height - height;
          Draws d(static_cast<std::uint32_t>(width * 131 + height * 7 + left));
          const Surface start = d.surface(Width, Height);
          Surface fast = start;
          Surface plain = start;
          const Colour colour = d.colour();
          drawBox(fast, state, left, top, left + width, top + height, colour, false);
          canvas_reference::drawBox(plain, state, left, top, left + width, top + height, colour, false);
          expectSame(fast, plain, "box " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                                      std::to_string(left) + "," + std::to_string(top));
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(CanvasFastPaths, Pictures) {
  compare("picture", 300, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    const Surface image = d.picture();
    // The picture is centred on a random point, so it can hang off any edge or lie wholly outside.
    const int x = coordinate(d, s.width) - image.width / 2, y = coordinate(d, s.height) - image.height / 2;
    const bool transparent = d.coin();
    if (fast) drawImage(s, state, x, y, image, transparent);
    else canvas_reference::drawImage(s, state, x, y, image, transparent);
  });
}

TEST(CanvasFastPaths, TurnedScaledAndMirroredPictures) {
  // The game's quarter turns as it writes them, exact turns, and any angle.
  const double angles[] = {0, 1.570796, 3 * 1.570796, 3.141592, 4.712388, M_PI / 2, M_PI, -M_PI / 2, 0.3, -2.5};
  compare("turned picture", 300, [&](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    const Surface image = d.picture();
    const int x = coordinate(d, s.width), y = coordinate(d, s.height);
    const int pivotX = d.between(-5, image.width + 5), pivotY = d.between(-5, image.height + 5);
    // The 0.1 * n entry is drawn again each case, and -1 flips the axis; the 1 appears twice so
    // unscaled axes come up more often.
    const double scales[] = {1, 1, 0.1 * d.between(1, 9), 2, -1, 0.37, 3.5};
    const double scaleX = scales[d.between(0, 6)], scaleY = scales[d.between(0, 6)];
    // A quarter of the angles are any value from -7 to 7 radians in hundredths; the rest come from
    // the fixed list.
    const double angle = d.between(0, 3) == 0 ? d.between(-700, 700) / 100.0 : angles[d.between(0, 9)];
    const bool transparent = d.coin(), mirrored = d.coin();
    if (fast) {
      drawImageTransformed(s, state, x, y, pivotX, pivotY, scaleX, scaleY, angle, image, transparent, mirrored);
    } else {
      canvas_reference::drawImageTransformed(s, state, x, y, pivotX, pivotY, scaleX, scaleY, angle, image,
                                             transparent, mirrored);
    }
  });
}

// A turned picture kept from its first draw gives the same pixels as turning
// the picture afresh wherever it is drawn again: partly off any edge too.
TEST(CanvasFastPaths, KeptTurnedPicturesDrawLikeFreshOnes) {
  const double angles[] = {0, 1.570796, 3 * 1.570796, 3.141592, 4.712388, 0.3};
  for (int c = 0; c < 120; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    Draws d(static_cast<std::uint32_t>(c + 5000));
    const Surface image = d.picture();
    const int pivotX = d.between(-5, image.width + 5), pivotY = d.between(-5, image.height + 5);
    const double scaleX = d.coin() ? 1.0 : d.between(1, 20) / 10.0;
    const double scaleY = d.coin() ? 1.0 : d.between(1, 9) / 10.0;
    const double angle = angles[d.between(0, 5)];
    const bool transparent = d.coin(), mirrored = d.coin();
    // The kept picture goes only to the fast draw and is reused across all six draws, each with a
    // new state and position; the reference turns the picture afresh every time.
    TurnedPicture kept;
    for (int draw = 0; draw < 6; ++draw) {
      const DrawState state = d.state();
      // A new random surface for each draw; plain copies it before either draw touches it.
      Surface fast = d.surface(67, 45);
      Surface plain = fast;
      const int x = coordinate(d, fast.width), y = coordinate(d, fast.height);
      drawImageTransformed(fast, state, x, y, pivotX, pivotY, scaleX, scaleY, angle, image, transparent, mirrored,
                           &kept);
      canvas_reference::drawImageTransformed(plain, state, x, y, pivotX, pivotY, scaleX, scaleY, angle, image,
                                             transparent, mirrored);
      expectSame(fast, plain, "draw " + std::to_string(draw) + " at (" + std::to_string(x) + ", " +
                                  std::to_string(y) + ")");
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(CanvasFastPaths, TextMasks) {
  compare("text", 200, [](Draws& d, Surface& s, bool fast) {
    const DrawState state = d.state();
    TextMask mask;
    mask.width = d.between(1, 30);
    mask.height = d.between(1, 20);
    // About one mask cell in three is ink.
    for (int i = 0; i < mask.width * mask.height; ++i) mask.ink.push_back(d.between(0, 2) == 0 ? 1 : 0);
    const int x = coordinate(d, s.width) - mask.width / 2, y = coordinate(d, s.height) - mask.height / 2;
    const Colour colour = d.colour(), edge = d.colour();
    const bool edged = d.coin();
    // The fast path prepares the mask each time and then draws it, while the reference reads the
    // raw mask.
    if (fast) drawPreparedText(s, state, x, y, prepareText(mask), colour, edge, edged);
    else canvas_reference::drawTextMask(s, state, x, y, mask, colour, edge, edged);
  });
}

TEST(CanvasFastPaths, StackedAdditiveLayersInOnePass) {
  compare("layers", 200, [](Draws& d, Surface& s, bool fast) {
    DrawState state = d.state();
    // The blend is forced to Add whatever state() chose, keeping the random brightness.
    state.setBlend(BlendMode::Add, d.channel());
    const int x1 = coordinate(d, s.width), y1 = coordinate(d, s.height);
    const int x2 = x1 + d.between(-2, s.width), y2 = y1 + d.between(-2, s.height);
    const Colour colour = d.colour();
    // From zero layers, which must leave the surface as it was, up to 300 stacked boxes.
    const int layers = d.between(0, 300);
    if (fast) {
      // addLayers runs only when x2 > x1, so a box with x2 <= x1 must leave the reference surface
      // unchanged for the two to match.
      if (x2 > x1) addLayers(s, x1, y1, x2, y2, additiveAmount(colour, state), layers);
    } else {
      for (int i = 0; i < layers; ++i) canvas_reference::drawBox(s, state, x1, y1, x2, y2, colour, true);
    }
  });
}

// The draw screen keeps filled additive boxes as counted layers until
// something else needs it: any mix of draws and reads must see exactly what
// drawing each box at once gives.
class ScreenLayers : public test::HeadlessTest {};

TEST_F(ScreenLayers, LayeredBoxesMixedWithOtherDrawsMatchDrawingEachAtOnce) {
  for (int c = 0; c < 60; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    Draws d(static_cast<std::uint32_t>(c));
    // The platform screen and plain both begin as the start image; the reads and the final
    // comparison rely on that.
    platform::clearScreen();
    Surface plain(ScreenWidth, ScreenHeight);
    const int steps = d.between(1, 40);
    for (int i = 0; i < steps; ++i) {
      DrawState state;
      if (d.coin()) state.setBrightness(d.channel(), d.channel(), d.channel());
      // Mostly additive boxes sharing columns and colour, as the glow draws them.
      const bool layer = d.between(0, 3) != 0;
      state.setBlend(layer ? BlendMode::Add : static_cast<BlendMode>(d.between(0, 2)), d.channel());
      // The global platform state is set to the same fields the reference DrawState holds.
      platform::setDrawBrightness(state.brightR, state.brightG, state.brightB);
      platform::setBlendMode(state.blendMode, state.blendStrength);
      // Half the boxes span the whole screen width, like the stacked glow boxes.
      const int x1 = d.coin() ? 0 : coordinate(d, ScreenWidth);
      const int x2 = d.coin() ? ScreenWidth : x1 + d.between(-2, 300);
      const int y1 = d.between(-20, 500), y2 = y1 + d.between(-2, 200);
      const Colour colour = d.between(0, 2) == 0 ? d.colour() : White;
      // One step in six is a line, one in six is a read, and the other four are boxes.
      switch (d.between(0, 5)) {
        case 0:
          platform::drawLine(x1, y1, x2, y2, colour);
          canvas_reference::drawLine(plain, state, x1, y1, x2, y2, colour);
          break;
        case 1:  // a read in the middle
          // A read while layers are still pending must already see them applied; points off the
          // screen must read as 0.
          ASSERT_EQ(platform::driver::screenPixel(x1, y1), plain.contains(x1, y1) ? plain.at(x1, y1) : 0u);
          break;
        default: {
          // Additive steps always draw filled boxes, the kind that can be kept as layers.
          const bool filled = layer || d.coin();
          platform::drawBox(x1, y1, x2, y2, colour, filled);
          canvas_reference::drawBox(plain, state, x1, y1, x2, y2, colour, filled);
          break;
        }
      }
    }
    // Every screen pixel is compared at the end, after any layers still pending are resolved.
    const std::uint32_t* screen = platform::driver::screenPixels();
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        ASSERT_EQ(screen[y * ScreenWidth + x], plain.at(x, y)) << "at (" << x << ", " << y << ")";
      }
    }
  }
  // Brightness and blend are global platform state, so they go back to full brightness and no
  // blend for the tests that follow.
  platform::setDrawBrightness(255, 255, 255);
  platform::setBlendMode(BlendMode::None, 255);
}

// The screen keeps turned pictures between draws; a picture whose pixels
// change is turned afresh.
TEST_F(ScreenLayers, ATurnedPictureFollowsItsImageWhenItChanges) {
  // -1 means the image could not be made.
  const ImageHandle image = platform::makeScreenImage(8, 6);
  ASSERT_NE(image, -1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A new picture for the image, taken from the screen.
    Draws d(static_cast<std::uint32_t>(round + 77));
    platform::clearScreen();
    // Each i from 0 to 47 fills one pixel of the 8x6 block: column i % 8, row i / 8.
    for (int i = 0; i < 48; ++i) platform::drawPixel(i % 8, i / 8, d.pixel());
    ASSERT_EQ(platform::captureDrawScreen(0, 0, 8, 6, image), 0);
    Surface picture(8, 6);
    // The expected picture is read back from what the screen actually holds.
    for (int i = 0; i < 48; ++i) picture.at(i % 8, i / 8) = platform::driver::screenPixel(i % 8, i / 8);

    platform::clearScreen();
    // Four quarter-turned draws of one image with pivot (1, 2), mirrored on odd k. Each round
    // captures new pixels into the same image, so a turned picture kept from an earlier round must
    // not be reused.
    for (int k = 0; k < 4; ++k) platform::drawImageRotated(40 + 20 * k, 40, 1, 2, 1.0, 1.570796, image, true, k % 2);
    Surface plain(ScreenWidth, ScreenHeight);
    for (int k = 0; k < 4; ++k) {
      // The platform call takes one scale, given here as 1.0 on both axes.
      canvas_reference::drawImageTransformed(plain, DrawState{}, 40 + 20 * k, 40, 1, 2, 1.0, 1.0, 1.570796, picture,
                                             true, k % 2);
    }
    // The area checked covers all four draws, made at x from 40 to 100 and y 40.
    for (int y = 30; y < 60; ++y) {
      for (int x = 30; x < 120; ++x) ASSERT_EQ(platform::driver::screenPixel(x, y), plain.at(x, y)) << x << "," << y;
    }
  }
  platform::deleteImage(image);
  platform::clearScreen();
  // After deleteImage the handle is no longer valid, and the whole area must stay cleared.
  platform::drawImageRotated(40, 40, 1, 2, 1.0, 1.570796, image, true, false);  // a bad handle draws nothing
  for (int y = 30; y < 60; ++y) {
    for (int x = 30; x < 60; ++x) ASSERT_EQ(platform::driver::screenPixel(x, y), 0u);
  }
}

}  // namespace
