// The grid, its decoding from the map picture, the room camera and the tint.
#include "world/world_grid.h"

#include "play/save_data.h"
#include "shell/assets.h"
#include "shell/game_folders.h"

Tint currentTint = {255, 255, 255};

void resetTint() {
  currentTint = {255, 255, 255};
  platform::setDrawBrightness(255, 255, 255);
}

namespace {

bool insideGrid(int x, int y) { return x >= 0 && x < GridColumns && y >= 0 && y < GridRows; }

// A position from the save file counts only when both coordinates name a cell
// of the world; -1 marks an unset one, and anything else out of range comes
// from a damaged file and is treated the same way.
bool isSetCell(std::int32_t x, std::int32_t y) { return insideGrid(x, y); }

bool conditionHolds(TileCondition condition, const SaveData& progress) {
  switch (condition) {
    case TileCondition::Always: return true;
    case TileCondition::NoSavedPosition: return !isSetCell(progress.savedCellX, progress.savedCellY);
    case TileCondition::NotHasMap: return progress.hasMap == 0;
    case TileCondition::NotHasGps: return progress.hasGps == 0;
    case TileCondition::NotHasGravityDown: return progress.hasGravityDown == 0;
    case TileCondition::NotHasAfterJump: return progress.hasAfterJump == 0;
  }
  return false;
}

// The cells a room rescan brings back: blocks that break and orbs that are used up.
constexpr TileCode RespawningCodes[] = {TileCode::BreakBlock, TileCode::DashUpOrb, TileCode::DashDownOrb};

}  // namespace

WorldGrid::WorldGrid() {
  for (TileCode& c : cells) c = TileCode::Empty;
  for (platform::ImageHandle& image : tileImages) image = -1;
}

TileCode WorldGrid::cell(int x, int y) const {
  if (!insideGrid(x, y)) return TileCode::Empty;
  return cells[x * GridRows + y];
}

void WorldGrid::setCell(int x, int y, TileCode code) {
  if (!insideGrid(x, y)) return;
  cells[x * GridRows + y] = code;
}

void WorldGrid::decode(const SaveData& progress, std::uint8_t* roomMap) {
  frameCounter = 0;
  lineColour = platform::White;
  startCellX = -1;
  startCellY = -1;

  // Releases the map picture of the previous play scene.
  platform::deleteAllPixelImages();
  mapImage = platform::loadPixelImage(dataFile("map.dat").c_str());
  if (mapImage == -1) mapImage = platform::loadPixelImage(dataFile("map.bmp").c_str());

  const platform::ImageHandle startupImages[9] = {
      imgBlockOneway, imgBlockDash,  imgBlockSave,     imgItemGps,         imgItemMap,
      imgItemDashUp,  imgItemDashDown, imgItemAfterJump, imgItemGravityDown,
  };
  for (int k = 0; k < 9; ++k) tileImages[k] = startupImages[k];

  // Row by row, so that of several Start pixels the last in reading order wins.
  for (int y = 0; y < GridRows; ++y) {
    for (int x = 0; x < GridColumns; ++x) {
      setCell(x, y, TileCode::Empty);
      int r, g, b, a;
      // Cells the picture does not cover (a smaller or missing picture) stay Empty.
      if (platform::readPixel(mapImage, x, y, r, g, b, a) != 0) continue;

      // Column 0 holds the room-row tints, so it never marks a room.
      if (roomMap && r != 0 && g != 0 && b != 0 && x != 0) {
        roomMap[(x / RoomColumns) * RoomsDown + (y / RoomRows)] = 1;
      }

      const TileColour* entry = findTileColour(r, g, b);
      if (!entry || !conditionHolds(entry->condition, progress)) continue;
      setCell(x, y, entry->code);
      if (entry->code == TileCode::Start) {
        startCellX = x;
        startCellY = y;
      }
    }
  }

  // Dash items taken before stay taken.
  for (int k = 0; k < DashItemSlots; ++k) {
    if (isSetCell(progress.dashItemX[k], progress.dashItemY[k])) {
      setCell(progress.dashItemX[k], progress.dashItemY[k], TileCode::Empty);
    }
  }

  if (isSetCell(progress.savedCellX, progress.savedCellY)) {
    startCellX = progress.savedCellX;
    startCellY = progress.savedCellY;
  }
}

void WorldGrid::rescanRoom() {
  for (int y = cameraCellY; y < cameraCellY + RoomRows; ++y) {
    for (int x = cameraCellX; x < cameraCellX + RoomColumns; ++x) {
      int r, g, b, a;
      if (platform::readPixel(mapImage, x, y, r, g, b, a) != 0) continue;
      const TileColour* entry = findTileColour(r, g, b);
      if (!entry) continue;
      for (TileCode code : RespawningCodes) {
        if (entry->code == code) setCell(x, y, code);
      }
    }
  }
}

void WorldGrid::snapCamera(int pixelX, int pixelY) {
  // Integer division truncates toward zero, as the rooms are counted.
  int newX = pixelX / (RoomColumns * CellSize) * RoomColumns;
  int newY = pixelY / (RoomRows * CellSize) * RoomRows;
  if (newX == cameraCellX && newY == cameraCellY) return;
  rescanRoom();  // the room being left, while its origin is still set
  cameraCellX = newX;
  cameraCellY = newY;
}

void WorldGrid::stepTint() {
  // Wraps to 0 rather than overflow, after some 400 days of frames.
  frameCounter = frameCounter < INT32_MAX - 1 ? frameCounter + 1 : 0;

  int r, g, b, a;
  // An unreadable tint pixel (no picture, or a camera outside it) keeps the tint.
  if (platform::readPixel(mapImage, 0, cameraCellY, r, g, b, a) != 0) return;
  if (r == currentTint.r && g == currentTint.g && b == currentTint.b) return;
  currentTint = {r, g, b};
  platform::setDrawBrightness(r, g, b);
}
