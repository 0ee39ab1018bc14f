// The tile, item, impact and icon pictures: white line art on black, drawn
// pixel by pixel so they stay crisp at 1:1.
#include <cmath>

#include "assets/assetgen.h"
#include "assets/lettering.h"
#include "assets/raster.h"

namespace assetgen {

namespace {

constexpr int Cell = 32;  // px, one world cell
constexpr double Pi = 3.14159265358979323846;

using toolkit::Picture;

Picture fromMasks(const Mask& white, const Mask& grey) {
  Picture picture(white.width(), white.height(), Black);
  paint(picture, grey, Grey);
  paint(picture, white, White);
  return picture;
}

Picture fromMask(const Mask& white) { return fromMasks(white, Mask(white.width(), white.height())); }

// Gate, pointing right: a wall with a gap and a hollow arrow going through
// it. The picture is symmetric about its middle row so that its quarter
// turns and mirror read the same way in every direction.
Picture gatePicture() {
  Mask art(Cell, Cell);
  // The wall: two posts with a gap the arrow passes through.
  fillRect(art, 9, 3, 12, 10);
  fillRect(art, 9, 22, 12, 29);
  // The arrow: shaft and a head with clean 45-degree sides.
  Mask arrow(Cell, Cell);
  fillRect(arrow, 3, 13, 18, 19);
  for (int i = 0; i <= 11; ++i) fillRect(arrow, 17 + i, 5 + i, 18 + i, 27 - i);
  art |= outline(arrow);
  return fromMask(art);
}

// Booster, pointing right: two solid chevrons with speed lines behind them.
Picture boosterPicture() {
  Mask art(Cell, Cell);
  Mask grey(Cell, Cell);
  // Each chevron arm is a run of 45-degree steps, 6 px thick.
  auto chevron = [&](int x) {
    for (int i = 0; i <= 10; ++i) {
      fillRect(art, x + i, 5 + i, x + i + 6, 6 + i);
      fillRect(art, x + i, 26 - i, x + i + 6, 27 - i);
    }
  };
  chevron(5);
  chevron(14);
  line(grey, 1, 11, 5, 11);
  fillRect(grey, 2, 15, 9, 17);
  line(grey, 1, 20, 5, 20);
  return fromMasks(art, grey);
}

// Save block: a floppy disk filling the cell.
Picture savePicture() {
  Mask body(Cell, Cell);
  fillPolygon(body, {{1, 1}, {26, 1}, {31, 6}, {31, 31}, {1, 31}});
  Mask art = outline(body);
  // Shutter with its window.
  rectOutline(art, 8, 1, 24, 12);
  fillRect(art, 18, 3, 21, 10);
  // Label.
  rectOutline(art, 6, 16, 26, 31);
  Mask grey(Cell, Cell);
  line(grey, 9, 20, 22, 20);
  line(grey, 9, 23, 22, 23);
  line(grey, 9, 26, 18, 26);
  return fromMasks(art, grey);
}

// Map item: a map folded in three with a dotted route to a cross.
Picture mapPicture() {
  Mask art(Cell, Cell);
  // Three panels whose top and bottom edges zig-zag in steps of two pixels.
  const int foldX[] = {3, 11, 19, 27};
  const int topY[] = {8, 4, 8, 4};
  for (int k = 0; k < 3; ++k) {
    line(art, foldX[k], topY[k], foldX[k + 1], topY[k + 1]);
    line(art, foldX[k], topY[k] + 21, foldX[k + 1], topY[k + 1] + 21);
  }
  for (int k = 0; k < 4; ++k) line(art, foldX[k], topY[k], foldX[k], topY[k] + 21);
  Mask grey(Cell, Cell);
  const int route[][2] = {{6, 24}, {8, 22}, {10, 20}, {13, 19}, {15, 17}, {17, 15}, {19, 14}};
  for (const auto& dot : route) fillRect(grey, dot[0], dot[1], dot[0] + 1, dot[1] + 1);
  // The cross at the end of the route.
  line(art, 20, 9, 24, 13);
  line(art, 24, 9, 20, 13);
  return fromMasks(art, grey);
}

// GPS item: a location pin standing on a ring.
Picture gpsPicture() {
  Mask pin(Cell, Cell);
  fillCircle(pin, 16, 12.5, 8.5);
  fillPolygon(pin, {{8.6, 14.5}, {23.4, 14.5}, {16, 27.5}});
  Mask art = outline(pin);
  Mask hole(Cell, Cell);
  fillCircle(hole, 16, 12.5, 3.5);
  art |= outline(hole);
  Mask ground(Cell, Cell);
  Mask ring(Cell, Cell);
  fillEllipse(ring, 16, 27.5, 10.5, 3.2);
  ground |= outline(ring);
  ground -= dilate(pin, 1);
  return fromMasks(art, ground);
}

// An orb: a thick ring with a sign in it. The dash-up orb has a plus and
// sparks flying out of it; the dash-down orb has a minus and arrowheads
// pointing into it, as if it drew something in.
Mask orbRing() {
  Mask ring(Cell, Cell);
  fillCircle(ring, 16, 17, 9.6);
  Mask hole(Cell, Cell);
  fillCircle(hole, 16, 17, 7.4);
  ring -= hole;
  return ring;
}

Picture dashUpPicture() {
  Mask art = orbRing();
  fillRect(art, 15, 13, 17, 21);
  fillRect(art, 12, 16, 20, 18);
  Mask grey(Cell, Cell);
  line(grey, 15, 3, 16, 3);
  line(grey, 15, 4, 16, 4);
  line(grey, 6, 7, 7, 8);
  line(grey, 25, 8, 26, 7);
  line(grey, 2, 16, 3, 16);
  line(grey, 2, 17, 3, 17);
  line(grey, 28, 16, 29, 16);
  line(grey, 28, 17, 29, 17);
  line(grey, 6, 27, 7, 26);
  line(grey, 25, 26, 26, 27);
  return fromMasks(art, grey);
}

Picture dashDownPicture() {
  Mask art = orbRing();
  fillRect(art, 12, 16, 20, 18);
  Mask grey(Cell, Cell);
  // Four small arrowheads round the ring, each pointing at its centre.
  for (int i = 0; i < 3; ++i) {
    fillRect(grey, 13 + i, 3 + i, 19 - i, 4 + i);    // above, pointing down
    fillRect(grey, 13 + i, 30 - i, 19 - i, 31 - i);  // below, pointing up
    fillRect(grey, 2 + i, 14 + i, 3 + i, 20 - i);    // left, pointing right
    fillRect(grey, 29 - i, 14 + i, 30 - i, 20 - i);  // right, pointing left
  }
  return fromMasks(art, grey);
}

// After-jump item: speed lines that turn into an arrow going up.
Picture afterJumpPicture() {
  Mask body(Cell, Cell);
  fillRect(body, 7, 22, 13, 27);
  fillArc(body, 12.5, 12.5, 9.6, 14.6, 0, Pi / 2);
  fillRect(body, 22, 11, 27, 14);
  for (int i = 0; i <= 6; ++i) fillRect(body, 18 + i, 11 - i, 31 - i, 12 - i);
  Mask art = outline(body);
  Mask grey(Cell, Cell);
  line(grey, 2, 22, 5, 22);
  line(grey, 1, 24, 5, 24);
  line(grey, 2, 26, 5, 26);
  return fromMasks(art, grey);
}

// Gravity item: a feather.
Picture gravityPicture() {
  // Built in a frame along the feather's spine, from the quill end at the
  // bottom left to the tip at the top right; the spine bows a little.
  const Point quill{5, 28};
  const Point tip{27, 4};
  const double len = std::hypot(tip.x - quill.x, tip.y - quill.y);
  const Point along{(tip.x - quill.x) / len, (tip.y - quill.y) / len};
  const Point across{-along.y, along.x};
  auto bow = [&](double s) { return 1.6 * std::sin(Pi * s / len); };
  auto at = [&](double s, double t) {
    t += bow(s);
    return Point{quill.x + along.x * s + across.x * t, quill.y + along.y * s + across.y * t};
  };
  const double start = 8;  // the bare quill
  auto halfVane = [&](double width) {
    std::vector<Point> edge;
    for (int i = 0; i <= 24; ++i) {
      double u = i / 24.0;
      edge.push_back(at(start + (len - start) * u, width * std::sin(Pi * std::pow(u, 0.75))));
    }
    for (int i = 24; i >= 0; --i) edge.push_back(at(start + (len - start) * i / 24.0, 0));
    Mask half(Cell, Cell);
    fillPolygon(half, edge);
    return half;
  };
  const Mask upper = halfVane(-5.5);
  const Mask lower = halfVane(6.5);
  Mask shape = upper;
  shape |= lower;
  // A split on each side, slanting toward the tip as the barbs do.
  Mask split(Cell, Cell);
  fillPolygon(split, {at(10.5, 9), at(14, 9), at(15, 1.5)});
  fillPolygon(split, {at(19.5, -9), at(22.5, -9), at(23.5, -1.5)});
  shape -= split;
  Mask art = outline(shape);
  std::vector<Point> spine;
  for (int i = 0; i <= 12; ++i) spine.push_back(at((len - 4) * i / 12.0, 0));
  strokePolyline(art, spine, 0.6);
  // Barbs: the spine runs at about 45 degrees, so barbs leaning toward the
  // tip are plain vertical lines on the upper side and horizontal ones on
  // the lower side, inside the outline.
  Mask room = shape;
  room -= art;
  Mask barbs(Cell, Cell);
  for (int k = 0; k < 14; ++k) {
    Mask column(Cell, Cell);
    line(column, 4 + 2 * k, 0, 4 + 2 * k, Cell - 1);
    column &= upper;
    Mask row(Cell, Cell);
    line(row, 0, 5 + 2 * k, Cell - 1, 5 + 2 * k);
    row &= lower;
    barbs |= column;
    barbs |= row;
  }
  barbs &= room;
  return fromMasks(art, barbs);
}

// The impact burst: spikes fanning out of the middle of the bottom edge,
// which the game places on the point of contact.
Picture shockPicture() {
  constexpr int Width = 72, Height = 48;
  const Point origin{36, 48};
  Mask spikes(Width, Height);
  struct Spike {
    double degrees;  // up from the +x axis
    double length;   // px from the origin
    double base;     // half width at the inner end, px
  };
  const Spike list[] = {{12, 33, 2.2}, {32, 41, 2.6}, {50, 31, 2.2}, {69, 45, 2.6}, {90, 37, 2.4},
                        {111, 45, 2.6}, {130, 31, 2.2}, {148, 41, 2.6}, {168, 33, 2.2}};
  for (const Spike& spike : list) {
    double a = spike.degrees * Pi / 180;
    Point dir{std::cos(a), -std::sin(a)};
    Point side{-dir.y, dir.x};
    const double inner = 13;
    fillPolygon(spikes, {{origin.x + dir.x * inner + side.x * spike.base, origin.y + dir.y * inner + side.y * spike.base},
                         {origin.x + dir.x * spike.length, origin.y + dir.y * spike.length},
                         {origin.x + dir.x * inner - side.x * spike.base, origin.y + dir.y * inner - side.y * spike.base}});
  }
  // A half ring close to the contact point: the shock wave.
  Mask wave(Width, Height);
  fillArc(wave, origin.x, origin.y, 6.2, 8.2, Pi, 2 * Pi);
  Mask art = spikes;
  art |= wave;
  return fromMask(art);
}

// The window icon: the player's square dashing into a wall, with its trail
// and the burst where it strikes.
Picture iconPicture() {
  Mask art(Cell, Cell);
  rectOutline(art, 13, 10, 25, 22);
  rectOutline(art, 15, 12, 23, 20);
  line(art, 28, 4, 28, 27);
  Mask grey(Cell, Cell);
  line(grey, 2, 13, 10, 13);
  line(grey, 5, 16, 11, 16);
  line(grey, 1, 19, 10, 19);
  line(grey, 30, 8, 31, 6);
  line(grey, 30, 16, 31, 16);
  line(grey, 30, 24, 31, 26);
  return fromMasks(art, grey);
}

// The window icon at scale times its size, with the corners rounded off so
// it sits well among other icons.
IconAsset scaledIcon(int scale) {
  Picture small = iconPicture();
  IconAsset icon;
  icon.size = small.width * scale;
  icon.picture = Picture(icon.size, icon.size, Black);
  icon.alpha.assign(static_cast<std::size_t>(icon.size) * icon.size, 255);
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) icon.picture.at(x, y) = small.at(x / scale, y / scale);
  }
  // A quarter circle of clear pixels in each corner, radius an eighth of the side.
  const double radius = icon.size / 8.0;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      double cx = x + 0.5 < radius ? radius : (x + 0.5 > icon.size - radius ? icon.size - radius : x + 0.5);
      double cy = y + 0.5 < radius ? radius : (y + 0.5 > icon.size - radius ? icon.size - radius : y + 0.5);
      double dx = x + 0.5 - cx;
      double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > radius * radius) icon.alpha[static_cast<std::size_t>(y) * icon.size + x] = 0;
    }
  }
  return icon;
}

}  // namespace

std::vector<IconAsset> makeIcons() { return {scaledIcon(1), scaledIcon(2), scaledIcon(4), scaledIcon(8)}; }

std::vector<PictureAsset> makePictures() {
  return {
      {"shock.bmp", shockPicture()},
      {"block_oneway.bmp", gatePicture()},
      {"block_dash.bmp", boosterPicture()},
      {"block_save.bmp", savePicture()},
      {"item_gps.bmp", gpsPicture()},
      {"item_map.bmp", mapPicture()},
      {"item_dashup.bmp", dashUpPicture()},
      {"item_dashdown.bmp", dashDownPicture()},
      {"item_afterjump.bmp", afterJumpPicture()},
      {"item_gravitydown.bmp", gravityPicture()},
      {"title.bmp", titlePicture()},
      {"icon.bmp", iconPicture()},
  };
}

}  // namespace assetgen
