// The logo is drawn with a small stroke font of our own: each glyph is a few
// pen strokes on a 100 x 100 grid (y down, baseline of the Latin letters at
// 90), rendered as thick round-ended strokes and then outlined.
#include "assets/lettering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/assetgen.h"
#include "assets/raster.h"

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

using Stroke = std::vector<Point>;

struct Glyph {
  double advance;  // grid units to the next glyph
  std::vector<Stroke> strokes = {};
  std::vector<Stroke> marks = {};  // small marks drawn with a finer pen
};

// Points on an arc about (cx, cy), from one angle to another (degrees,
// clockwise on screen from the +x axis), in `steps` segments.
Stroke arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees, int steps) {
  Stroke points;
  for (int i = 0; i <= steps; ++i) {
    double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * Pi / 180;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

Stroke join(Stroke first, const Stroke& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The voiced mark: two short ticks at the top right.
void addDakuten(Glyph& glyph, double x, double y) {
  glyph.marks.push_back({{x, y}, {x + 6, y + 12}});
  glyph.marks.push_back({{x + 14, y - 4}, {x + 20, y + 8}});
}

Glyph katakanaZa() {
  Glyph g{100, {}};
  g.strokes.push_back({{6, 36}, {94, 36}});
  g.strokes.push_back({{30, 14}, {30, 60}});
  g.strokes.push_back(join({{66, 12}, {66, 56}}, {{64, 68}, {56, 79}, {44, 88}}));
  addDakuten(g, 74, 4);
  return g;
}

Glyph katakanaN() {
  Glyph g{100, {}};
  g.strokes.push_back({{22, 24}, {36, 36}});
  g.strokes.push_back({{16, 88}, {40, 81}, {60, 68}, {76, 50}, {88, 28}});
  return g;
}

Glyph katakanaBe() {
  Glyph g{100, {}};
  g.strokes.push_back({{8, 64}, {30, 40}, {38, 42}, {84, 82}});
  addDakuten(g, 68, 12);
  return g;
}

Glyph katakanaRu() {
  Glyph g{100, {}};
  g.strokes.push_back(join({{32, 16}, {32, 54}}, {{28, 70}, {20, 82}, {10, 90}}));
  g.strokes.push_back({{58, 12}, {58, 86}, {66, 84}, {92, 62}});
  return g;
}

Glyph katakanaTo() {
  Glyph g{90, {}};
  g.strokes.push_back({{34, 8}, {34, 92}});
  g.strokes.push_back({{36, 40}, {74, 60}});
  return g;
}

Glyph latinHyphen() { return {40, {{{6, 62}, {32, 62}}}}; }
Glyph latinZ() { return {74, {{{8, 12}, {64, 12}, {8, 90}, {64, 90}}}}; }
Glyph latinA() { return {70, {arc(32, 63, 24, 26, 0, 360, 32), {{56, 37}, {56, 90}}}}; }
Glyph latinN() { return {70, {{{10, 37}, {10, 90}}, join(arc(33, 60, 23, 23, 180, 360, 16), {{56, 90}})}}; }
Glyph latinV() { return {68, {{{6, 37}, {31, 90}, {56, 37}}}}; }
Glyph latinE() {
  return {68, {join({{8, 63}, {56, 63}}, arc(32, 63, 24, 26, 0, -320, 30))}};
}
Glyph latinL() { return {28, {{{12, 8}, {12, 90}}}}; }
Glyph latinT() { return {56, {join({{20, 14}, {20, 78}}, arc(34, 78, 14, 12, 180, 90, 8)), {{4, 38}, {42, 38}}}}; }

// Strokes the glyphs into the mask, left to right from x, scaled so that
// 100 grid units are `size` px, pen radius in px.
// The letters lean forward by `slant` px per px of height above the baseline
// at grid y 90.
void typeset(Mask& mask, const std::vector<Glyph>& glyphs, double x, double y, double size, double pen,
             double slant) {
  const double k = size / 100;
  auto place = [&](const Stroke& stroke) {
    Stroke placed;
    for (const Point& p : stroke) placed.push_back({x + p.x * k + (90 - p.y) * k * slant, y + p.y * k});
    return placed;
  };
  for (const Glyph& glyph : glyphs) {
    for (const Stroke& stroke : glyph.strokes) strokePolyline(mask, place(stroke), pen);
    for (const Stroke& stroke : glyph.marks) strokePolyline(mask, place(stroke), pen * 0.6);
    x += glyph.advance * k;
  }
}

struct Box {
  int x0, y0, x1, y1;  // the covered columns x0..x1-1 and rows y0..y1-1
};

Box bounds(const Mask& mask) {
  Box box{mask.width(), mask.height(), 0, 0};
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      if (!mask.get(x, y)) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x + 1);
      box.y1 = std::max(box.y1, y + 1);
    }
  }
  return box;
}

}  // namespace

toolkit::Picture titlePicture() {
  constexpr int Width = 448;     // px: x 192-639 on screen
  constexpr int MaxHeight = 177; // px: y 64-240, above the menu
  constexpr int Margin = 6;      // px of black round the logo
  constexpr double NameSize = 86;  // px per katakana cell
  constexpr double SubSize = 34;   // px per Latin cell
  constexpr double Slant = 0.2;    // forward lean, px per px of height
  constexpr int Gap = 12;          // px between the name and the subtitle

  const std::vector<Glyph> name = {katakanaZa(), katakanaN(), katakanaBe(), katakanaRu(), katakanaTo()};
  const std::vector<Glyph> subtitle = {latinHyphen(), latinZ(), latinA(), latinN(), latinV(),
                                       latinE(),      latinL(), latinT(), latinHyphen()};

  // Laid out on a roomy sheet first, then cropped and centred.
  constexpr int SheetWidth = 640, SheetHeight = 240;
  Mask letters(SheetWidth, SheetHeight);
  typeset(letters, name, 20, 10, NameSize, 8, Slant);
  const Box nameBox = bounds(dilate(letters, 3));
  Mask sub(SheetWidth, SheetHeight);
  typeset(sub, subtitle, 0, 0, SubSize, 2, Slant);
  const Box subBox = bounds(sub);
  sub = shifted(sub, (nameBox.x0 + nameBox.x1 - subBox.x0 - subBox.x1) / 2, nameBox.y1 + Gap - subBox.y0);

  // The katakana: a white outline, scan lines inside and a solid grey
  // shadow below and to the right. The subtitle: plain white pen strokes.
  Mask white = outline(letters);
  white |= sub;
  Mask grey = erode(letters, 2);
  for (int y = 0; y < SheetHeight; y += 2) {
    for (int x = 0; x < SheetWidth; ++x) grey.set(x, y, false);
  }
  Mask shadow = shifted(letters, 3, 3);
  shadow -= dilate(letters, 1);
  grey |= shadow;

  Mask all = white;
  all |= grey;
  const Box box = bounds(all);
  const int height = std::min(MaxHeight, box.y1 - box.y0 + 2 * Margin);
  const int dx = (Width - (box.x1 - box.x0)) / 2 - box.x0;
  const int dy = Margin - box.y0;
  toolkit::Picture picture(Width, height, Black);
  paint(picture, grey, Grey, dx, dy);
  paint(picture, white, White, dx, dy);
  return picture;
}

}  // namespace assetgen
