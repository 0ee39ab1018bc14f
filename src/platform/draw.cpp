// The drawing operations of platform.h: the canvas rules applied to the draw
// screen through the global draw state.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/canvas.h"
#include "platform/canvas_hooks.h"
#include "platform/driver.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// The draw screen and draw state live for the whole process, past shutdown.
canvas::Surface drawScreen(ScreenWidth, ScreenHeight);
canvas::DrawState state;

// Filled additive boxes over the same columns in the same colour add up:
// n of them on a row add n times the amount, capped at 255, whatever their
// order. So they are counted per row and painted in one pass when anything
// else needs the screen (the top glow is thirty boxes, over half a million
// pixels drawn one by one).
struct StackedLayers {
  bool pending = false;
  int x1 = 0;  // the columns, clipped to the screen
  int x2 = 0;
  std::uint32_t amount = 0;
  int counts[ScreenHeight] = {};
};
StackedLayers layers;

void paintLayers() {
  if (!layers.pending) return;
  layers.pending = false;
  int y = 0;
  while (y < ScreenHeight) {
    const int count = layers.counts[y];
    int end = y + 1;
    while (end < ScreenHeight && layers.counts[end] == count) ++end;
    if (count > 0) canvas::addLayers(drawScreen, layers.x1, y, layers.x2, end, layers.amount, count);
    y = end;
  }
  std::fill(std::begin(layers.counts), std::end(layers.counts), 0);
}

void stackLayer(int x1, int y1, int x2, int y2, Colour colour) {
  const int left = std::max(x1, 0), right = std::min(x2, ScreenWidth);
  const int top = std::max(y1, 0), bottom = std::min(y2, ScreenHeight);
  if (left >= right || top >= bottom) return;
  const std::uint32_t amount = canvas::additiveAmount(colour, state);
  if (amount == 0) return;
  if (layers.pending && (layers.x1 != left || layers.x2 != right || layers.amount != amount)) paintLayers();
  layers.pending = true;
  layers.x1 = left;
  layers.x2 = right;
  layers.amount = amount;
  // Past 255 layers every channel that moves at all is full.
  for (int y = top; y < bottom; ++y) layers.counts[y] = std::min(layers.counts[y] + 1, 255);
}

// Formatted text longer than this is cut (the game's longest is one line).
constexpr std::size_t FormattedTextBytes = 1024;

// Drops a UTF-8 sequence that a cut left incomplete at the end of text.
void trimIncompleteUtf8(char* text, std::size_t length) {
  std::size_t start = length;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0u) == 0x80u) --start;
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  std::size_t needed = 1;
  if ((lead & 0xE0u) == 0xC0u) needed = 2;
  else if ((lead & 0xF0u) == 0xE0u) needed = 3;
  else if ((lead & 0xF8u) == 0xF0u) needed = 4;
  if (length - (start - 1) < needed) text[start - 1] = '\0';
}

// Pictures drawn turned, kept by image and drawing parameters: the game
// turns its few pictures the same few ways every frame (gates, boosters,
// the impact sprite shrinking in ten steps). Past this many bytes the store
// starts again empty.
constexpr std::size_t MaxTurnedBytes = 4u << 20;

struct TurnKey {
  ImageHandle image;
  int pivotX, pivotY;
  double scaleX, scaleY, angle;
  bool transparent, mirrored;

  bool operator==(const TurnKey& o) const {
    return image == o.image && pivotX == o.pivotX && pivotY == o.pivotY && sameBits(scaleX, o.scaleX) &&
           sameBits(scaleY, o.scaleY) && sameBits(angle, o.angle) && transparent == o.transparent &&
           mirrored == o.mirrored;
  }
  static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

struct TurnKeyHash {
  std::size_t operator()(const TurnKey& k) const {
    std::size_t h = std::hash<int>()(k.image);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<int>()(k.pivotX));
    mix(std::hash<int>()(k.pivotY));
    mix(std::hash<double>()(k.scaleX));
    mix(std::hash<double>()(k.scaleY));
    mix(std::hash<double>()(k.angle));
    mix(static_cast<std::size_t>(k.transparent) * 2 + static_cast<std::size_t>(k.mirrored));
    return h;
  }
};

struct TurnedStore {
  std::unordered_map<TurnKey, canvas::TurnedPicture, TurnKeyHash> pictures;
  std::size_t bytes = 0;
};
TurnedStore turned;

}  // namespace

namespace canvas {
void forgetTurnedPictures(ImageHandle image) {
  if (image < 0) {
    turned.pictures.clear();
    turned.bytes = 0;
    return;
  }
  for (auto it = turned.pictures.begin(); it != turned.pictures.end();) {
    if (it->first.image == image) {
      turned.bytes -= it->second.pixels.pixels.size() * sizeof(std::uint32_t);
      it = turned.pictures.erase(it);
    } else {
      ++it;
    }
  }
}

Surface& screen() {
  paintLayers();
  return drawScreen;
}
DrawState& drawState() { return state; }
}  // namespace canvas

namespace internal {
std::uint32_t* screenPixels() { return canvas::screen().pixels.data(); }
}  // namespace internal

void clearScreen() {
  // Layers not yet painted would be cleared anyway.
  layers.pending = false;
  std::fill(std::begin(layers.counts), std::end(layers.counts), 0);
  canvas::clear(drawScreen);
}

Colour colourFromRgb(int r, int g, int b) {
  auto channel = [](int v) { return static_cast<Colour>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

void setDrawBrightness(int r, int g, int b) { canvas::drawState().setBrightness(r, g, b); }

void setBlendMode(BlendMode mode, int strength) { canvas::drawState().setBlend(mode, strength); }

void setFontSize(int pixels) { canvas::drawState().setFontSize(pixels); }

void setFontType(int type) { canvas::drawState().setFontType(type); }

void drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) {
  if (filled && state.blendMode == BlendMode::Add && x2 > x1 && y2 > y1) {
    stackLayer(x1, y1, x2, y2, colour);
    return;
  }
  canvas::drawBox(canvas::screen(), canvas::drawState(), x1, y1, x2, y2, colour, filled);
}

// Every thickness draws the one-pixel line; the game asks for no other.
void drawLine(int x1, int y1, int x2, int y2, Colour colour, int) {
  canvas::drawLine(canvas::screen(), canvas::drawState(), x1, y1, x2, y2, colour);
}

void drawCircle(int cx, int cy, int radius, Colour colour, bool filled) {
  canvas::drawCircle(canvas::screen(), canvas::drawState(), cx, cy, radius, colour, filled);
}

void drawPixel(int x, int y, Colour colour) {
  canvas::drawPixel(canvas::screen(), canvas::drawState(), x, y, colour);
}

void drawImage(int x, int y, ImageHandle image, bool transparent) {
  const canvas::Surface* picture = canvas::findImage(image);
  if (picture == nullptr) return;
  canvas::drawImage(canvas::screen(), canvas::drawState(), x, y, *picture, transparent);
}

void drawImageRotated(int x, int y, int pivotX, int pivotY, double scale, double angle, ImageHandle image,
                      bool transparent, bool mirrored) {
  drawImageRotatedXY(x, y, pivotX, pivotY, scale, scale, angle, image, transparent, mirrored);
}

void drawImageRotatedXY(int x, int y, int pivotX, int pivotY, double scaleX, double scaleY, double angle,
                        ImageHandle image, bool transparent, bool mirrored) {
  const canvas::Surface* picture = canvas::findImage(image);
  if (picture == nullptr) return;
  const TurnKey key{image, pivotX, pivotY, scaleX, scaleY, angle, transparent, mirrored};
  auto found = turned.pictures.find(key);
  if (found == turned.pictures.end()) {
    if (turned.bytes > MaxTurnedBytes) canvas::forgetTurnedPictures(-1);
    found = turned.pictures.emplace(key, canvas::TurnedPicture{}).first;
  }
  canvas::TurnedPicture& kept = found->second;
  const bool wasMade = kept.made;
  canvas::drawImageTransformed(canvas::screen(), canvas::drawState(), x, y, pivotX, pivotY, scaleX, scaleY, angle,
                               *picture, transparent, mirrored, &kept);
  if (!wasMade && kept.made) turned.bytes += kept.pixels.pixels.size() * sizeof(std::uint32_t);
}

void drawText(int x, int y, const char* utf8, Colour colour, Colour edgeColour) {
  const canvas::PreparedText* text = canvas::preparedText(utf8, state.fontSize);
  if (text == nullptr) return;
  canvas::drawPreparedText(canvas::screen(), state, x, y, *text, colour, edgeColour, state.fontType == 1);
}

void drawFormattedText(int x, int y, Colour colour, const char* format, ...) {
  if (format == nullptr) return;
  char text[FormattedTextBytes];
  va_list values;
  va_start(values, format);
  const int length = std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) >= sizeof text) trimIncompleteUtf8(text, sizeof text - 1);
  drawText(x, y, text, colour, 0);
}

namespace driver {

const std::uint32_t* screenPixels() { return canvas::screen().pixels.data(); }

std::uint32_t screenPixel(int x, int y) {
  const canvas::Surface& screen = canvas::screen();
  return screen.contains(x, y) ? screen.at(x, y) : 0u;
}

}  // namespace driver

}  // namespace platform
