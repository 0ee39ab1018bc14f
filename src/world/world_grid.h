// The world: 640 x 480 cells decoded from the map picture, the room camera,
// the room-row tint and the drawing of every kind of cell.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "world/tile_code.h"

struct SaveData;

constexpr int GridColumns = 640;
constexpr int GridRows = 480;
constexpr int CellSize = 32;      // pixels
constexpr int RoomColumns = 20;   // cells
constexpr int RoomRows = 15;
constexpr int RoomsAcross = 32;
constexpr int RoomsDown = 32;
constexpr int RoomMapSize = RoomsAcross * RoomsDown;

// The room-row tint last applied as draw brightness.
struct Tint {
  int r, g, b;
};
extern Tint currentTint;
// Sets currentTint and the draw brightness to white. Scenes call it on construction.
void resetTint();

// Large (over 300,000 words): allocate it on the heap.
struct WorldGrid {
  platform::Colour lineColour = platform::White;
  TileCode cells[GridColumns * GridRows];  // cell (x, y) at x * GridRows + y
  platform::PixelImageHandle mapImage = -1;
  std::int32_t startCellX = -1;  // -1: no start cell
  std::int32_t startCellY = -1;
  // First column and row of the room on screen. (0, 0) until the first snap:
  // a real room, so the first tint read and the first rescan stay in the world.
  std::int32_t cameraCellX = 0;
  std::int32_t cameraCellY = 0;
  std::int32_t frameCounter = 0;
  // gate, booster, save block, GPS item, map item, dash-up orb, dash-down orb,
  // after-jump item, gravity item (copies of the start-up handles)
  platform::ImageHandle tileImages[9];

  WorldGrid();

  // Empty outside the world.
  TileCode cell(int x, int y) const;
  // Does nothing outside the world.
  void setCell(int x, int y, TileCode code);

  // Builds the grid from map.dat (or map.bmp) in the data folder with the saved
  // progress applied, and marks the rooms with content in roomMap
  // (RoomMapSize bytes, room (rx, ry) at rx * 32 + ry).
  void decode(const SaveData& progress, std::uint8_t* roomMap);
  // Restores the break blocks and orbs of the room on screen from the map picture.
  void rescanRoom();
  // Moves the camera to the room holding the world pixel, restoring the room it leaves.
  void snapCamera(int pixelX, int pixelY);
  // Advances the animation clock and applies the tint of the room row on screen.
  void stepTint();
  // Draws the room on screen and, near the top of the world, the glow.
  void draw();
};
