// The drawing rules as plain C++: a surface record, a draw state, and every
// primitive as a function over them. No SDL here, so each rule can be checked
// pixel by pixel without a window. The draw screen is one 640x480 surface;
// images are surfaces too. draw.cpp applies these to the screen and the
// global draw state; tests and benchmarks may call them on their own surfaces.
//
// How a pixel is painted (every shape, image and text):
//   1. brightness: each channel c of the source becomes c * bright / 255;
//   2. blend with the pixel below, strength s in 0..255:
//        None:  out = src
//        Alpha: out = (src * s + dst * (255 - s)) / 255
//        Add:   out = min(255, dst + src * s / 255)
//   All divisions are integer divisions rounding down, channel by channel, so
//   alpha 128 of white over black gives 128, and additive strength 5 of white
//   adds exactly 5 per layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform::canvas {

// width x height pixels 0x00RRGGBB, row by row from the top. The top byte is
// always 0.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  // Filled with black. Non-positive sizes give an empty surface.
  Surface(int w, int h);

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// What every drawing call is filtered through. The setters clamp, so the
// fields always hold valid values.
struct DrawState {
  int brightR = 255;
  int brightG = 255;
  int brightB = 255;
  BlendMode blendMode = BlendMode::None;
  int blendStrength = 255;
  int fontSize = 16;  // pixels
  int fontType = 0;   // 0 plain, 1 edged

  // Each clamped to 0..255.
  void setBrightness(int r, int g, int b);
  // Strength clamped to 0..255; a mode outside the three known ones is None.
  void setBlend(BlendMode mode, int strength);
  // Non-positive sizes select the default 16; sizes above MaxFontSize are capped.
  void setFontSize(int pixels);
  // 1 is edged; every other value is plain.
  void setFontType(int type);
};

constexpr int DefaultFontSize = 16;  // pixels
constexpr int MaxFontSize = 256;     // pixels; keeps a wild size from rendering huge glyphs

// Text as a one-bit mask: ink[y * width + x] is 1 where a glyph has ink.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;
};

// A text mask made ready to be drawn many times: every pixel of the mask and
// of a one-pixel border around it is ink, edge (8-neighbour-adjacent to ink
// but not ink) or nothing.
struct PreparedText {
  // Pixels of one kind next to each other on a row: columns column to
  // column + length - 1 of row, counted from mask pixel (-1, -1).
  struct Run {
    int row;
    int column;
    int length;
    bool ink;  // else edge
  };
  int width = 0;  // of the mask
  int height = 0;
  std::vector<Run> runs;

  std::size_t bytes() const { return runs.size() * sizeof(Run); }
};

PreparedText prepareText(const TextMask& mask);

// The colour after the brightness of the state (the blend comes later).
std::uint32_t applyBrightness(Colour colour, const DrawState& state);
// One channel-wise blend of an already brightened source over dst.
std::uint32_t blendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode, int strength);
// What one additive draw of the colour adds to each channel under the state
// (brightness, then strength), as a packed colour.
std::uint32_t additiveAmount(Colour colour, const DrawState& state);
// Adds amount (a packed colour) layers times to every channel of columns
// x1..x2-1 of rows y1..y2-1, clipped, each channel capped at 255: the same
// pixels as that many additive draws of that amount, in one pass.
void addLayers(Surface& surface, int x1, int y1, int x2, int y2, std::uint32_t amount, int layers);

// The whole surface black; brightness and blend do not apply.
void clear(Surface& surface);

void drawPixel(Surface& surface, const DrawState& state, int x, int y, Colour colour);

// Filled: columns x1..x2-1 of rows y1..y2-1. Unfilled: the one-pixel rim of
// that rectangle (column x1, column x2-1, row y1, row y2-1), each rim pixel
// painted once. Nothing when x2 <= x1 or y2 <= y1: reversed corners give an
// empty rectangle, not a swapped one.
void drawBox(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour,
             bool filled);

// One-pixel line from (x1, y1) towards (x2, y2), the end point left out, so a
// line of length 0 draws nothing. The pixels are those of Bresenham's line:
// along the longer axis every step one pixel, across it the nearest pixel to
// the true line, a half rounded away from the start.
void drawLine(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour);

// The midpoint circle of that radius: for every row offset dy of the octant
// from the axis to the diagonal, the column offset dx = round(sqrt(r^2 - dy^2))
// (exactly: dx^2 - dx + dy^2 < r^2 <= dx^2 + dx + dy^2), mirrored eight ways.
// Each pixel is painted once, even where the octants meet. Filled: for every
// row of that outline, the span between its leftmost and rightmost pixel.
// Radius 0 is the centre pixel; a negative radius draws nothing.
void drawCircle(Surface& surface, const DrawState& state, int cx, int cy, int radius, Colour colour,
                bool filled);

// image's top-left at (x, y). Transparent: image pixels of pure black (0, 0, 0)
// are skipped (the image's own colour, before brightness).
void drawImage(Surface& surface, const DrawState& state, int x, int y, const Surface& image, bool transparent);

// image's point (pivotX, pivotY) lands on (x, y). The image is first mirrored
// left to right when asked (column u becomes width-1-u, so the pivot is taken
// in the mirrored picture), then scaled per axis about the pivot, then turned
// clockwise on screen by angle radians (y points down). Inverse mapping:
// each destination pixel whose centre lies in the transformed image's
// bounding box maps its centre back into the picture and takes the pixel the
// point falls in (nearest-pixel sampling), so quarter turns and mirrors move
// whole pixels. A zero or non-finite scale or angle draws nothing.
//
// kept, when given, holds what a draw of the same picture with the same
// pivot, scales, angle, transparency and mirroring worked out before (empty
// at first): the sampled pixels, filled by the first draw and used by later
// ones wherever they give the very same pixels. The picture must not have
// changed since.
struct TurnedPicture {
  bool made = false;
  double left = 0;  // where the pixels start, from the drawing point
  double top = 0;
  Surface pixels;   // the samples; 0xFF000000 where nothing is drawn
};
void drawImageTransformed(Surface& surface, const DrawState& state, int x, int y, int pivotX, int pivotY,
                          double scaleX, double scaleY, double angle, const Surface& image, bool transparent,
                          bool mirrored, TurnedPicture* kept = nullptr);

// Ink of the mask in colour with the mask's top-left at (x, y). Edged: first
// the edge colour on every pixel 8-neighbour-adjacent to ink that is not ink
// itself (so the edge may reach one pixel beyond the mask on every side),
// then the ink. Every pixel is painted once.
void drawTextMask(Surface& surface, const DrawState& state, int x, int y, const TextMask& mask, Colour colour,
                  Colour edgeColour, bool edged);
// The same for a prepared mask.
void drawPreparedText(Surface& surface, const DrawState& state, int x, int y, const PreparedText& text,
                      Colour colour, Colour edgeColour, bool edged);

// Copies the rectangle (x1, y1)-(x2, y2) of source (columns x1..x2-1, rows
// y1..y2-1) to target with its top-left at (0, 0). Parts outside either
// surface are left out; no brightness or blend.
void copyRect(const Surface& source, int x1, int y1, int x2, int y2, Surface& target);

}  // namespace platform::canvas
