#include "effects/effects.h"

#include <cmath>
#include <limits>
#include <utility>

#include "shell/assets.h"

namespace {

// Positions are doubles; drawing takes whole pixels, truncated toward zero.
// Far-off values are held to the int range instead of overflowing.
int truncated(double value) {
  constexpr double Low = std::numeric_limits<int>::min();
  constexpr double High = std::numeric_limits<int>::max();
  if (!(value > Low)) return std::numeric_limits<int>::min();
  if (!(value < High)) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

void blendOff() { platform::setBlendMode(platform::BlendMode::None, 255); }

void playPending(platform::SoundHandle sound, bool& pending) {
  if (!pending) return;
  platform::playSound(sound, platform::PlayType::Once, true);
  pending = false;
}

// Life spans in frames.
constexpr std::int32_t BreakFrames = 30;
constexpr std::int32_t DashFrames = 10;
constexpr std::int32_t FieldFrames = 60;
constexpr std::int32_t ItemGetFrames = 30;

constexpr double PieceGravity = 0.2;  // px per frame²
constexpr int PieceSize = 16;         // px

constexpr double FieldSpeed = 8;        // px per frame
constexpr int TrailUnset = 1280;  // a trail point not yet recorded, px
constexpr int FieldTrailPoints = 10;

constexpr int ShockPivotX = 36;  // the point of the sprite that lands on the hit
constexpr int ShockPivotY = 48;

}  // namespace

Effect_Base::Effect_Base(double x, double y)
    : colour(platform::colourFromRgb(255, 255, 255)), x(x), y(y) {}

// --- Effect_Break -----------------------------------------------------------

Effect_Break::Effect_Break(double x, double y) : Effect_Base(x, y), sound(seBreak) {
  for (int i = 0; i < 4; ++i) {
    Piece& piece = pieces[i];
    piece.x = x + (i % 2) * PieceSize;
    piece.y = y + (i / 2) * PieceSize;
    // Two draws per piece, sideways speed first.
    piece.vx = (platform::randomInt(60) - 30) / 10.0;  // -3.0 to 3.0
    piece.vy = (platform::randomInt(50) - 40) / 10.0;  // -4.0 to 1.0
  }
}

void Effect_Break::update() {
  for (Piece& piece : pieces) {
    piece.x += piece.vx;
    piece.y += piece.vy;
    piece.vy += PieceGravity;
  }
  if (++frame >= BreakFrames) active = false;
}

void Effect_Break::draw(int camX, int camY) {
  platform::setBlendMode(platform::BlendMode::Alpha, 255 - frame * 8);
  for (const Piece& piece : pieces) {
    int left = truncated(piece.x) - camX;
    int top = truncated(piece.y) - camY;
    platform::drawBox(left, top, left + PieceSize, top + PieceSize, colour, false);
  }
  blendOff();
  playPending(sound, soundPending);
}

// --- Effect_Dash ------------------------------------------------------------

Effect_Dash::Effect_Dash(double x, double y, double endX, double endY, bool horizontal)
    : Effect_Base(x, y), endX(endX), endY(endY) {
  // The streaks spread over the 25 pixels of the body across the direction of
  // travel and run between the body's middles.
  int startX = truncated(x);
  int startY = truncated(y);
  for (Line& line : lines) {
    int r = platform::randomInt(24);
    if (horizontal) {
      line = {startX + 12, startY + r, truncated(endX) + 12, startY + r};
    } else {
      line = {startX + r, startY + 12, startX + r, truncated(endY) + 12};
    }
  }
}

void Effect_Dash::update() {
  if (++frame >= DashFrames) active = false;
}

void Effect_Dash::draw(int camX, int camY) {
  platform::setBlendMode(platform::BlendMode::Alpha, 255 - frame * 25);
  for (const Line& line : lines) {
    platform::drawLine(line.x1 - camX, line.y1 - camY, line.x2 - camX, line.y2 - camY, colour, 1);
  }
  blendOff();
}

// --- Effect_Field -----------------------------------------------------------

Effect_Field::Effect_Field(double y)
    : Effect_Base(platform::randomInt(16) * 40.0, y), vx(0), vy(-FieldSpeed) {
  for (int i = 0; i < FieldTrailPoints; ++i) {
    trailX[i] = TrailUnset;
    trailY[i] = TrailUnset;
  }
}

void Effect_Field::update() {
  int slot = frame % FieldTrailPoints;
  trailX[slot] = x;
  trailY[slot] = y;
  ++frame;
  x += vx;
  y += vy;
  // Every fifth frame a sideways run ends, or a rising streak may turn.
  if (frame % 5 == 4) {
    if (vx != 0) {
      vx = 0;
      vy = -FieldSpeed;
    } else {
      int r = platform::randomInt(9);
      if (r == 0) {
        vx = -FieldSpeed;
        vy = 0;
      } else if (r == 1) {
        vx = FieldSpeed;
        vy = 0;
      }
    }
  }
  if (frame >= FieldFrames) active = false;
}

void Effect_Field::draw(int, int) {
  // Fades in and out over the first half of its life; in the second half the
  // sine is negative and the clamped strength hides it.
  double swell = std::sin(frame * 6 * 3.141592 / 180);
  int newest = frame % FieldTrailPoints;
  for (int c = FieldTrailPoints - 1; c >= 1; --c) {
    int p = (newest + c) % FieldTrailPoints;
    int q = (newest + c - 1) % FieldTrailPoints;
    int px = truncated(trailX[p]);
    int qx = truncated(trailX[q]);
    if (px == TrailUnset || qx == TrailUnset) continue;
    platform::setBlendMode(platform::BlendMode::Alpha, truncated(c * 255 / 10 * swell));
    platform::drawLine(px, truncated(trailY[p]), qx, truncated(trailY[q]), colour, 1);
  }
  blendOff();
}

// --- Effect_ItemGet ---------------------------------------------------------

Effect_ItemGet::Effect_ItemGet(double x, double y) : Effect_Base(x, y), sound(seItemGet) {}

void Effect_ItemGet::update() {
  if (++frame >= ItemGetFrames) active = false;
}

void Effect_ItemGet::draw(int camX, int camY) {
  platform::setBlendMode(platform::BlendMode::Alpha, 255 - frame * 8);
  platform::drawCircle(truncated(x) - camX, truncated(y) - camY, frame * 3, colour, false);
  blendOff();
  playPending(sound, soundPending);
}

// --- Effect_Shock -----------------------------------------------------------

namespace {

// The sprite points down; it is turned to face the way the dash went.
double shockAngle(int direction) {
  switch (direction) {
    case 1: return 3.141592;  // up
    case 2: return 0;         // down
    case 3: return 1.570796;  // left
    case 4: return 4.712388;  // right
    default: return 0;
  }
}

}  // namespace

Effect_Shock::Effect_Shock(double x, double y, int direction)
    : Effect_Base(x, y), image(imgShock), sound(seShock), angle(shockAngle(direction)) {}

void Effect_Shock::update() {
  if (++frame >= DashFrames) active = false;
}

void Effect_Shock::draw(int camX, int camY) {
  platform::setBlendMode(platform::BlendMode::Alpha, 255 - frame * 25);
  // Squashed along its own vertical axis toward the point of contact.
  platform::drawImageRotatedXY(truncated(x) - camX, truncated(y) - camY, ShockPivotX, ShockPivotY,
                               1.0, (10 - frame) / 10.0, angle, image, true, false);
  blendOff();
  playPending(sound, soundPending);
}

// --- EffectList -------------------------------------------------------------

void EffectList::add(std::unique_ptr<Effect_Base> effect) {
  for (std::unique_ptr<Effect_Base>& slot : slots) {
    if (!slot) {
      slot = std::move(effect);
      return;
    }
  }
  // Full: the effect is dropped here.
}

void EffectList::updateAll() {
  for (std::unique_ptr<Effect_Base>& slot : slots) {
    if (!slot) continue;
    if (slot->active) {
      slot->update();
    } else {
      slot.reset();
    }
  }
}

void EffectList::drawAll(int camX, int camY) {
  for (std::unique_ptr<Effect_Base>& slot : slots) {
    if (slot && slot->active) slot->draw(camX, camY);
  }
}
