// Drawing of the room on screen: every kind of cell, its animation, and the
// glow near the top of the world.
#include "world/world_grid.h"

namespace {

using platform::BlendMode;
using platform::Colour;

// Indices into WorldGrid::tileImages.
enum TileImage : int {
  GateImage = 0,
  BoosterImage,
  SaveBlockImage,
  GpsItemImage,
  MapItemImage,
  DashUpOrbImage,
  DashDownOrbImage,
  AfterJumpItemImage,
  GravityItemImage,
};

// Items bob up and back down: each step held 20 frames, a cycle of 120.
constexpr int BobFrames = 20;
constexpr int BobOffsets[] = {0, -1, -2, -3, -2, -1};  // px
constexpr int BobSteps = sizeof(BobOffsets) / sizeof(BobOffsets[0]);
// The mirror dots run along their bars: a step every 2 frames, 24 steps.
constexpr int RunFrames = 2;
constexpr int RunSteps = 24;
// The dash item's outer ring grows and fades once a second.
constexpr int PulseFrames = 60;

constexpr int SparkleCount = 5;

// Glow over the top of the screen in room rows 0 and 1: thirty additive boxes
// growing by two rows each.
constexpr int GlowBelowCellRow = 30;
constexpr int GlowStrength = 5;
constexpr int GlowStep = 2;      // px
constexpr int GlowLastHeight = 58;  // px

constexpr double QuarterTurn = 1.570796;  // radians, clockwise on screen

struct Animation {
  int bobOffset;
  int run;
  int pulse;
};

Animation animationAt(std::int32_t frameCounter) {
  int frames = frameCounter < 0 ? 0 : frameCounter;
  return {BobOffsets[(frames / BobFrames) % BobSteps], (frames / RunFrames) % RunSteps,
          frames % PulseFrames};
}

bool joinsWall(TileCode code) { return code == TileCode::Wall || code == TileCode::NoRechargeWall; }

void outline(int sx, int sy, Colour colour) {
  platform::drawBox(sx, sy, sx + CellSize, sy + CellSize, colour, false);
}

// Where a gate or booster picture goes and how it is turned. The pictures
// point right; the other directions are turns or a mirror image of them.
struct Facing {
  int dx, dy;      // where the picture's top-left corner (the pivot) lands, from the cell's
  double angle;    // radians
  bool mirrored;
};

Facing facingOf(TileCode code) {
  switch (code) {
    case TileCode::DashGateUp:
    case TileCode::BoosterUp: return {0, CellSize, 3 * QuarterTurn, false};
    case TileCode::DashGateDown:
    case TileCode::BoosterDown: return {CellSize, 0, QuarterTurn, false};
    case TileCode::DashGateLeft:
    case TileCode::BoosterLeft: return {0, 0, 0, true};
    default: return {0, 0, 0, false};
  }
}

// A mirror's two faces: each a hollow bar with a dot running inside it.
enum class Face { Top, Right, Bottom, Left };

void drawFace(Face face, int sx, int sy, int run, Colour colour) {
  switch (face) {
    case Face::Top:
      platform::drawBox(sx + 4, sy, sx + 28, sy + 3, colour, false);
      platform::drawPixel(sx + 4 + run, sy + 1, colour);  // moving right
      break;
    case Face::Right:
      platform::drawBox(sx + 29, sy + 4, sx + 32, sy + 28, colour, false);
      platform::drawPixel(sx + 30, sy + 4 + run, colour);  // moving down
      break;
    case Face::Bottom:
      platform::drawBox(sx + 4, sy + 29, sx + 28, sy + 32, colour, false);
      platform::drawPixel(sx + 28 - run, sy + 30, colour);  // moving left
      break;
    case Face::Left:
      platform::drawBox(sx, sy + 4, sx + 3, sy + 28, colour, false);
      platform::drawPixel(sx + 1, sy + 28 - run, colour);  // moving up
      break;
  }
}

struct MirrorFaces {
  TileCode code;
  Face first, second;
};

// The faces that turn a dash, in drawing order.
constexpr MirrorFaces MirrorTable[] = {
    {TileCode::MirrorTopRight, Face::Top, Face::Right},
    {TileCode::MirrorBottomLeft, Face::Bottom, Face::Left},
    {TileCode::MirrorTopLeft, Face::Left, Face::Top},
    {TileCode::MirrorBottomRight, Face::Right, Face::Bottom},
};

struct ItemImage {
  TileCode code;
  int image;
};

constexpr ItemImage BobbingItems[] = {
    {TileCode::MapItem, MapItemImage},          {TileCode::GpsItem, GpsItemImage},
    {TileCode::DashUpOrb, DashUpOrbImage},      {TileCode::DashDownOrb, DashDownOrbImage},
    {TileCode::GravityItem, GravityItemImage},  {TileCode::AfterJumpItem, AfterJumpItemImage},
};

void drawWallEdges(const WorldGrid& grid, int x, int y, int sx, int sy) {
  Colour colour = grid.lineColour;
  // An edge shows unless a wall joins across it (also in the next room) or it
  // lies on the border of the world.
  if (x > 0 && !joinsWall(grid.cell(x - 1, y))) platform::drawLine(sx, sy, sx, sy + CellSize, colour, 1);
  if (x < GridColumns - 1 && !joinsWall(grid.cell(x + 1, y))) {
    platform::drawLine(sx + CellSize - 1, sy, sx + CellSize - 1, sy + CellSize, colour, 1);
  }
  if (y > 0 && !joinsWall(grid.cell(x, y - 1))) platform::drawLine(sx, sy, sx + CellSize, sy, colour, 1);
  if (y < GridRows - 1 && !joinsWall(grid.cell(x, y + 1))) {
    platform::drawLine(sx, sy + CellSize - 1, sx + CellSize, sy + CellSize - 1, colour, 1);
  }
}

void drawSparkles(int sx, int sy) {
  // A new place every frame, in a band just below the top edge.
  for (int k = 0; k < SparkleCount; ++k) {
    int dy = platform::randomInt(2);
    int dx = platform::randomInt(32);
    platform::drawPixel(sx + dx, sy + 1 + dy, platform::White);
  }
}

void drawCell(const WorldGrid& grid, TileCode code, int x, int y, int sx, int sy, const Animation& anim) {
  Colour colour = grid.lineColour;
  switch (code) {
    case TileCode::Wall:
      drawWallEdges(grid, x, y, sx, sy);
      return;
    case TileCode::NoRechargeWall:
      drawWallEdges(grid, x, y, sx, sy);
      drawSparkles(sx, sy);
      return;
    case TileCode::BreakBlock:
      outline(sx, sy, colour);
      platform::drawLine(sx + 16, sy, sx + 16, sy + CellSize, colour, 1);
      platform::drawLine(sx, sy + 16, sx + CellSize, sy + 16, colour, 1);
      return;
    case TileCode::SaveBlock:
      platform::drawImage(sx, sy, grid.tileImages[SaveBlockImage], true);
      return;
    case TileCode::MirrorTopRight:
    case TileCode::MirrorBottomLeft:
    case TileCode::MirrorTopLeft:
    case TileCode::MirrorBottomRight:
      outline(sx, sy, colour);
      for (const MirrorFaces& mirror : MirrorTable) {
        if (mirror.code != code) continue;
        drawFace(mirror.first, sx, sy, anim.run, colour);
        drawFace(mirror.second, sx, sy, anim.run, colour);
      }
      return;
    case TileCode::DashGateUp:
    case TileCode::DashGateDown:
    case TileCode::DashGateLeft:
    case TileCode::DashGateRight:
    case TileCode::BoosterUp:
    case TileCode::BoosterDown:
    case TileCode::BoosterLeft:
    case TileCode::BoosterRight: {
      outline(sx, sy, colour);
      bool gate = code <= TileCode::DashGateRight;
      Facing facing = facingOf(code);
      platform::drawImageRotated(sx + facing.dx, sy + facing.dy, 0, 0, 1.0, facing.angle,
                                 grid.tileImages[gate ? GateImage : BoosterImage], true, facing.mirrored);
      return;
    }
    case TileCode::DashItem:
      platform::drawCircle(sx + 16, sy + 16, 16, colour, false);
      platform::setBlendMode(BlendMode::Alpha, 255 - 4 * anim.pulse);
      platform::drawCircle(sx + 16, sy + 16, (anim.pulse + 120) * 16 / 120, colour, false);
      platform::setBlendMode(BlendMode::None, 255);
      return;
    default:
      for (const ItemImage& item : BobbingItems) {
        if (item.code == code) platform::drawImage(sx, sy + anim.bobOffset, grid.tileImages[item.image], true);
      }
      return;
  }
}

}  // namespace

void WorldGrid::draw() {
  Animation anim = animationAt(frameCounter);
  for (int y = cameraCellY; y < cameraCellY + RoomRows; ++y) {
    for (int x = cameraCellX; x < cameraCellX + RoomColumns; ++x) {
      TileCode code = cell(x, y);
      if (code == TileCode::Empty) continue;
      drawCell(*this, code, x, y, (x - cameraCellX) * CellSize, (y - cameraCellY) * CellSize, anim);
    }
  }

  if (cameraCellY < GlowBelowCellRow) {
    for (int h = 0; h <= GlowLastHeight; h += GlowStep) {
      platform::setBlendMode(BlendMode::Add, GlowStrength);
      platform::drawBox(0, 0, platform::ScreenWidth, h, lineColour, true);
    }
    platform::setBlendMode(BlendMode::None, 255);
  }
}
