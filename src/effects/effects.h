// Short-lived visual effects of the play scene and the fixed list that owns them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

class Effect_Base {
 public:
  virtual ~Effect_Base() = default;
  // One frame of animation; sets active to false when the effect has run its course.
  virtual void update() = 0;
  // Draws the effect shifted by the camera origin in world pixels. The first
  // draw of a kind with a sound plays it.
  virtual void draw(int camX, int camY) = 0;

  platform::Colour colour;  // white
  double x;                 // world pixels (screen pixels for Effect_Field)
  double y;
  bool active = true;
  std::int32_t frame = 0;   // updates run so far

 protected:
  Effect_Base(double x, double y);
};

// A broken block shattering into four squares; 30 frames.
class Effect_Break : public Effect_Base {
 public:
  // (x, y): top-left world pixel of the broken cell.
  Effect_Break(double x, double y);
  void update() override;
  void draw(int camX, int camY) override;

  struct Piece {
    double x, y, vx, vy;
  };
  Piece pieces[4];
  platform::SoundHandle sound;
  bool soundPending = true;
};

// Ten streaks along the path of a dash; 10 frames.
class Effect_Dash : public Effect_Base {
 public:
  // The body's top-left before (x, y) and after (endX, endY) the dash.
  Effect_Dash(double x, double y, double endX, double endY, bool horizontal);
  void update() override;
  void draw(int camX, int camY) override;

  double endX;
  double endY;
  struct Line {
    std::int32_t x1, y1, x2, y2;
  };
  Line lines[10];
};

// An ambient streak rising over the screen, in screen pixels; 60 frames.
class Effect_Field : public Effect_Base {
 public:
  // y: starting height in screen pixels.
  explicit Effect_Field(double y);
  void update() override;
  void draw(int camX, int camY) override;

  double vx;
  double vy;
  double trailX[10];  // 1280: not yet recorded
  double trailY[10];
};

// A ring that widens and fades where an item was taken; 30 frames.
class Effect_ItemGet : public Effect_Base {
 public:
  // (x, y): the ring's centre in world pixels.
  Effect_ItemGet(double x, double y);
  void update() override;
  void draw(int camX, int camY) override;

  platform::SoundHandle sound;
  bool soundPending = true;
};

// The impact sprite where a dash stopped; 10 frames.
class Effect_Shock : public Effect_Base {
 public:
  // (x, y): where the dash hit, world pixels; direction: the dash's Direction code.
  Effect_Shock(double x, double y, int direction);
  void update() override;
  void draw(int camX, int camY) override;

  platform::ImageHandle image;
  platform::SoundHandle sound;
  bool soundPending = true;
  double angle;  // radians
};

constexpr int EffectSlots = 128;

// 128 owned effect slots; an empty slot is null.
struct EffectList {
  std::unique_ptr<Effect_Base> slots[EffectSlots];

  // Stores the effect in the first free slot from slot 0; with every slot
  // taken the effect is discarded.
  void add(std::unique_ptr<Effect_Base> effect);
  // Updates every active effect and removes every inactive one. Once per
  // frame of play, not while paused.
  void updateAll();
  // Draws the active effects, slot 0 first.
  void drawAll(int camX, int camY);
};
