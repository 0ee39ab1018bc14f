// The kinds of cell and the map picture colours that name them.
#pragma once

#include <cstdint>

// Stored in the grid and written into traces as numbers, hence the explicit values.
enum class TileCode : std::int32_t {
  Empty = 0,
  Start = 1,
  Wall = 10,
  BreakBlock = 11,
  SaveBlock = 12,
  NoRechargeWall = 13,
  MirrorTopRight = 14,
  MirrorBottomLeft = 15,
  MirrorTopLeft = 16,
  MirrorBottomRight = 17,
  DashGateUp = 18,
  DashGateDown = 19,
  DashGateLeft = 20,
  DashGateRight = 21,
  BoosterUp = 22,
  BoosterDown = 23,
  BoosterLeft = 24,
  BoosterRight = 25,
  DashItem = 30,
  MapItem = 31,
  GpsItem = 32,
  DashUpOrb = 33,
  DashDownOrb = 34,
  GravityItem = 35,
  AfterJumpItem = 36,
};

// When a colour of the table is decoded into its code.
enum class TileCondition {
  Always,
  NoSavedPosition,   // Start: only when the progress record holds no saved position
  NotHasMap,
  NotHasGps,
  NotHasGravityDown,
  NotHasAfterJump,
};

struct TileColour {
  TileCode code;
  std::uint8_t r, g, b;
  TileCondition condition;
};

// Every colour of the map picture that names a cell; any other colour is Empty.
constexpr TileColour TileColours[] = {
    {TileCode::Start, 128, 128, 128, TileCondition::NoSavedPosition},
    {TileCode::Wall, 255, 255, 255, TileCondition::Always},
    {TileCode::BreakBlock, 0, 255, 0, TileCondition::Always},
    {TileCode::SaveBlock, 255, 255, 0, TileCondition::Always},
    {TileCode::NoRechargeWall, 255, 0, 255, TileCondition::Always},
    {TileCode::MirrorTopRight, 191, 159, 127, TileCondition::Always},
    {TileCode::MirrorBottomLeft, 127, 159, 191, TileCondition::Always},
    {TileCode::MirrorTopLeft, 159, 127, 191, TileCondition::Always},
    {TileCode::MirrorBottomRight, 159, 191, 127, TileCondition::Always},
    {TileCode::DashGateUp, 128, 64, 0, TileCondition::Always},
    {TileCode::DashGateDown, 0, 64, 128, TileCondition::Always},
    {TileCode::DashGateLeft, 64, 0, 128, TileCondition::Always},
    {TileCode::DashGateRight, 64, 128, 0, TileCondition::Always},
    {TileCode::BoosterUp, 159, 111, 63, TileCondition::Always},
    {TileCode::BoosterDown, 63, 111, 159, TileCondition::Always},
    {TileCode::BoosterLeft, 111, 63, 159, TileCondition::Always},
    {TileCode::BoosterRight, 111, 159, 63, TileCondition::Always},
    {TileCode::DashItem, 0, 0, 255, TileCondition::Always},
    {TileCode::MapItem, 0, 255, 255, TileCondition::NotHasMap},
    {TileCode::GpsItem, 255, 0, 0, TileCondition::NotHasGps},
    {TileCode::DashUpOrb, 0, 128, 0, TileCondition::Always},
    {TileCode::DashDownOrb, 128, 0, 0, TileCondition::Always},
    {TileCode::GravityItem, 0, 0, 128, TileCondition::NotHasGravityDown},
    {TileCode::AfterJumpItem, 128, 0, 128, TileCondition::NotHasAfterJump},
};

// The table entry of an exact colour, or nullptr for a colour that is Empty.
constexpr const TileColour* findTileColour(int r, int g, int b) {
  for (const TileColour& entry : TileColours) {
    if (entry.r == r && entry.g == g && entry.b == b) return &entry;
  }
  return nullptr;
}

// The table entry of a code, or nullptr for Empty and codes the map never holds.
constexpr const TileColour* findTileColour(TileCode code) {
  for (const TileColour& entry : TileColours) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}
