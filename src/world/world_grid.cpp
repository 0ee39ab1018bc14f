// The grid, its decoding from the map picture, the room camera and the tint.
#include "world/world_grid.h"

#include <algorithm>
#include <array>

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

// The colour table as an open-addressed hash of the 24-bit colour, so a
// pixel finds its entry (or learns it has none) in a probe or two. Black
// names no entry and marks a free slot.
constexpr int ColourSlotCount = 64;  // a power of two, well above the table's size
constexpr int NoEntry = -1;
constexpr std::size_t TileColourCount = sizeof(TileColours) / sizeof(TileColours[0]);
static_assert(TileColourCount * 2 <= ColourSlotCount, "the colour hash needs room");

constexpr std::uint32_t packedColour(const TileColour& entry) {
  return (static_cast<std::uint32_t>(entry.r) << 16) | (static_cast<std::uint32_t>(entry.g) << 8) | entry.b;
}
constexpr std::uint32_t colourSlot(std::uint32_t rgb) { return (rgb * 2654435761u) >> 26; }

struct ColourSlots {
  std::uint32_t rgb[ColourSlotCount] = {};
  int entry[ColourSlotCount] = {};
};

constexpr ColourSlots makeColourSlots() {
  ColourSlots slots{};
  for (int i = 0; i < ColourSlotCount; ++i) slots.entry[i] = NoEntry;
  for (std::size_t k = 0; k < TileColourCount; ++k) {
    const std::uint32_t rgb = packedColour(TileColours[k]);
    std::uint32_t i = colourSlot(rgb);
    while (slots.entry[i] != NoEntry) i = (i + 1) % ColourSlotCount;
    slots.rgb[i] = rgb;
    slots.entry[i] = static_cast<int>(k);
  }
  return slots;
}

constexpr ColourSlots ColourIndex = makeColourSlots();

// The table entry of a colour 0xRRGGBB, or NoEntry.
int colourEntry(std::uint32_t rgb) {
  for (std::uint32_t i = colourSlot(rgb);; i = (i + 1) % ColourSlotCount) {
    if (ColourIndex.entry[i] == NoEntry) return NoEntry;
    if (ColourIndex.rgb[i] == rgb) return ColourIndex.entry[i];
  }
}

// Every colour of the table finds itself.
constexpr bool everyColourFound() {
  for (std::size_t k = 0; k < TileColourCount; ++k) {
    const std::uint32_t rgb = packedColour(TileColours[k]);
    std::uint32_t i = colourSlot(rgb);
    while (ColourIndex.rgb[i] != rgb) i = (i + 1) % ColourSlotCount;
    if (ColourIndex.entry[i] != static_cast<int>(k)) return false;
  }
  return true;
}
static_assert(everyColourFound(), "the colour hash loses an entry");

// Columns of the picture decoded together: one cache line of a picture row,
// while the column-major cells of those columns stay at hand.
constexpr int DecodeBand = 16;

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

  std::fill(std::begin(cells), std::end(cells), TileCode::Empty);
  // Which codes the progress lets through, worked out once.
  bool allowed[TileColourCount];
  for (std::size_t k = 0; k < TileColourCount; ++k) allowed[k] = conditionHolds(TileColours[k].condition, progress);

  // Cells the picture does not cover (a smaller or missing picture) stay Empty.
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = platform::pixelImagePixels(mapImage, width, height);
  const int columns = pixels ? std::min(width, GridColumns) : 0;
  const int rows = pixels ? std::min(height, GridRows) : 0;
  // Of several Start pixels the last in reading order (row by row) wins.
  int startRow = -1;
  int startColumn = -1;
  for (int band = 0; band < columns; band += DecodeBand) {
    const int bandEnd = std::min(band + DecodeBand, columns);
    for (int y = 0; y < rows; ++y) {
      const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
      for (int x = band; x < bandEnd; ++x) {
        const std::uint32_t rgb = row[x] & 0x00FFFFFFu;  // alpha plays no part
        if (rgb == 0) continue;
        // Column 0 holds the room-row tints, so it never marks a room.
        if (roomMap && (rgb & 0xFF0000u) && (rgb & 0x00FF00u) && (rgb & 0x0000FFu) && x != 0) {
          roomMap[(x / RoomColumns) * RoomsDown + (y / RoomRows)] = 1;
        }
        const int entry = colourEntry(rgb);
        if (entry == NoEntry || !allowed[entry]) continue;
        const TileCode code = TileColours[entry].code;
        cells[x * GridRows + y] = code;
        if (code == TileCode::Start && (y > startRow || (y == startRow && x > startColumn))) {
          startRow = y;
          startColumn = x;
        }
      }
    }
  }
  if (startRow >= 0) {
    startCellX = startColumn;
    startCellY = startRow;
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
