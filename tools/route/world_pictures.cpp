/*
 * Draws the world and routes traced through it as PNG pictures. followScript plays a script and
 * records the player's position each frame, starting a new stroke whenever the running game object
 * changes. writeWorldMap paints every room at a few pixels per cell and draws the strokes scaled
 * down over it. writeBandSheet has the game draw each room of a range of rows on the screen,
 * overlays the strokes and a label, and copies the screen into a grid of rooms. Both writers
 * decode a fresh world on each call.
 */
#include "route/world_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/driver.h"
#include "platform/platform.h"
#include "play/main_game.h"
#include "play/player.h"
#include "play/save_data.h"
#include "scenes/game_clear.h"
#include "world/tile_code.h"
#include "world/world_grid.h"

namespace route {

namespace {

constexpr int MapCellPixels = 4;
// Stroke points are in world pixels; dividing by this puts them at the map's scale of
// MapCellPixels per cell.
constexpr int WorldPixelsPerMapPixel = CellSize / MapCellPixels;
constexpr int SheetGap = 8;  // px around each room of a band sheet
// One room in world pixels; writeBandSheet also reads the screen with this as its row length.
constexpr int ScreenWidth = RoomColumns * CellSize;
constexpr int ScreenHeight = RoomRows * CellSize;
constexpr Rgb Backdrop = {12, 12, 16};
constexpr Rgb RoomBorder = {34, 34, 44};
constexpr Rgb RoomFloor = {28, 28, 38};
constexpr Rgb SheetBackdrop = {32, 32, 32};
constexpr Rgb StartColour = {128, 128, 128};

// Pixels are packed 0xRRGGBB, row by row from the top left.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, pack(fill)) {}

  static std::uint32_t pack(Rgb c) {
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
  }
  // Points outside the image are dropped, so fill and line may run past its edges.
  void set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = pack(c);
  }
  // Half-open: the pixels at x2 and y2 are not filled.
  void fill(int x1, int y1, int x2, int y2, Rgb c) {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) set(x, y, c);
    }
  }
  // A line two pixels wide, so that a route shows over the cells.
  void line(int x1, int y1, int x2, int y2, Rgb c) {
    // Bresenham's line: from (0,0) to (3,1) it visits (0,0), (1,0), (2,1), (3,1), widening each
    // point to a 2x2 block to the right and below.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    for (int err = dx + dy;;) {
      fill(x1, y1, x1 + 2, y1 + 2, c);
      if (x1 == x2 && y1 == y2) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }
  bool write(const std::string& path) const {
    return platform::driver::savePixelsPng(path.c_str(), pixels.data(), width, height);
  }
};

// The world as a new game finds it, decoded from data/ in the working folder.
std::unique_ptr<WorldGrid> loadWorld() {
  // On failed allocation this returns null and the writers return false.
  std::unique_ptr<WorldGrid> grid(new (std::nothrow) WorldGrid());
  if (!grid) return nullptr;
  // Only the grid is kept; the room map that decode fills is dropped.
  std::uint8_t roomMap[RoomMapSize] = {};
  grid->decode(SaveData(), roomMap);
  return grid;
}

// The first cell of each row of rooms sits where rowTint reads the row's colour, so it is neither
// drawn nor counted as content.
bool isTintCell(int x, int y) { return x == 0 && y % RoomRows == 0; }

// A room with nothing but empty cells and the tint cell counts as empty and is drawn as a bare
// border.
bool hasContent(const WorldGrid& grid, int rx, int ry) {
  for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
    for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) {
      if (grid.cell(x, y) != TileCode::Empty && !isTintCell(x, y)) return true;
    }
  }
  return false;
}

Rgb rowTint(const WorldGrid& grid, int ry) {
  // Alpha is read but not used.
  int r = 255, g = 255, b = 255, a = 0;
  platform::readPixel(grid.mapImage, 0, ry * RoomRows, r, g, b, a);
  return {r, g, b};
}

Rgb cellColour(TileCode code, Rgb tint) {
  // Walls are the row's tint at seven eighths, e.g. 200 becomes 175.
  if (code == TileCode::Wall) return {tint.r * 7 / 8, tint.g * 7 / 8, tint.b * 7 / 8};
  if (code == TileCode::Start) return StartColour;
  // Codes absent from the tile colour table are drawn as floor.
  const TileColour* entry = findTileColour(code);
  return entry ? Rgb{entry->r, entry->g, entry->b} : RoomFloor;
}

}  // namespace

Path followScript(const std::vector<Segment>& script) {
  Path path;
  ScriptRun run;
  const MainGame* lastGame = nullptr;
  for (const Segment& segment : script) {
    for (int i = 0; i < segment.count && run.step(segment.held); ++i) {
      const MainGame* game = run.game();
      if (!game) continue;
      // Frames with no game are skipped without breaking the stroke, so the same game object
      // continues its stroke after them.
      if (game != lastGame) path.strokes.emplace_back();
      lastGame = game;
      // Both coordinates are stored with 12 added.
      path.strokes.back().x.push_back(static_cast<int>(game->player->x) + 12);
      path.strokes.back().y.push_back(static_cast<int>(game->player->y) + 12);
    }
  }
  path.frames = run.frame();
  // The route counts as cleared only if play ends on the game clear scene.
  path.cleared = dynamic_cast<const GameClear*>(run.scene()) != nullptr;
  return path;
}

bool writeWorldMap(const std::vector<TracedPath>& routes, const std::string& out) {
  const std::unique_ptr<WorldGrid> grid = loadWorld();
  if (!grid) return false;
  constexpr int RoomWidth = RoomColumns * MapCellPixels, RoomHeight = RoomRows * MapCellPixels;
  Image map(RoomsAcross * RoomWidth, RoomsDown * RoomHeight, Backdrop);
  for (int ry = 0; ry < RoomsDown; ++ry) {
    const Rgb tint = rowTint(*grid, ry);
    for (int rx = 0; rx < RoomsAcross; ++rx) {
      const int left = rx * RoomWidth, top = ry * RoomHeight;
      // Only the top and left edges are drawn; the next room's edges close this one, and cells on
      // a room's edge paint over them.
      map.fill(left, top, left + RoomWidth, top + 1, RoomBorder);
      map.fill(left, top, left + 1, top + RoomHeight, RoomBorder);
      if (!hasContent(*grid, rx, ry)) continue;
      map.fill(left + 1, top + 1, left + RoomWidth, top + RoomHeight, RoomFloor);
      for (int y = ry * RoomRows; y < (ry + 1) * RoomRows; ++y) {
        for (int x = rx * RoomColumns; x < (rx + 1) * RoomColumns; ++x) {
          const TileCode code = grid->cell(x, y);
          if (code == TileCode::Empty || isTintCell(x, y)) continue;
          map.fill(x * MapCellPixels, y * MapCellPixels, (x + 1) * MapCellPixels, (y + 1) * MapCellPixels,
                   cellColour(code, tint));
        }
      }
    }
  }
  for (const TracedPath& route : routes) {
    for (const Stroke& stroke : route.path->strokes) {
      for (std::size_t k = 1; k < stroke.x.size(); ++k) {
        // Integer division snaps each point to the map pixel that holds it.
        map.line(stroke.x[k - 1] / WorldPixelsPerMapPixel, stroke.y[k - 1] / WorldPixelsPerMapPixel,
                 stroke.x[k] / WorldPixelsPerMapPixel, stroke.y[k] / WorldPixelsPerMapPixel, route.colour);
      }
    }
  }
  return map.write(out);
}

bool writeBandSheet(int firstRow, int lastRow, const std::vector<TracedPath>& routes, const std::string& out) {
  const std::unique_ptr<WorldGrid> grid = loadWorld();
  if (!grid) return false;
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, RoomsDown - 1);
  // The sheet is only as wide as the span of columns that have content in any row of the band.
  int minRx = RoomsAcross, maxRx = -1;
  for (int ry = firstRow; ry <= lastRow; ++ry) {
    for (int rx = 0; rx < RoomsAcross; ++rx) {
      if (!hasContent(*grid, rx, ry)) continue;
      minRx = std::min(minRx, rx);
      maxRx = std::max(maxRx, rx);
    }
  }
  // A band with no content writes no file.
  if (maxRx < 0) return false;
  const int columns = maxRx - minRx + 1, rows = lastRow - firstRow + 1;
  // A gap before each room plus one after the last, on both axes.
  Image sheet(columns * (ScreenWidth + SheetGap) + SheetGap, rows * (ScreenHeight + SheetGap) + SheetGap,
              SheetBackdrop);
  const platform::Colour white = platform::colourFromRgb(255, 255, 255);
  const platform::Colour black = platform::colourFromRgb(0, 0, 0);
  for (int ry = firstRow; ry <= lastRow; ++ry) {
    for (int rx = minRx; rx <= maxRx; ++rx) {
      if (!hasContent(*grid, rx, ry)) continue;
      // The room as the game shows it: its row's tint, then the cells.
      grid->cameraCellX = rx * RoomColumns;
      grid->cameraCellY = ry * RoomRows;
      // The tint is reset before it is stepped, so each room starts from the same tint state.
      resetTint();
      grid->stepTint();
      platform::clearScreen();
      grid->draw();
      resetTint();
      for (const TracedPath& route : routes) {
        const platform::Colour colour = platform::colourFromRgb(route.colour.r, route.colour.g, route.colour.b);
        for (const Stroke& stroke : route.path->strokes) {
          for (std::size_t k = 1; k < stroke.x.size(); ++k) {
            // Points are moved into the room's own pixels; a segment wholly to one side of the
            // screen is skipped.
            const int x1 = stroke.x[k - 1] - rx * ScreenWidth, y1 = stroke.y[k - 1] - ry * ScreenHeight;
            const int x2 = stroke.x[k] - rx * ScreenWidth, y2 = stroke.y[k] - ry * ScreenHeight;
            const bool apart = std::max(x1, x2) < 0 || std::min(x1, x2) >= ScreenWidth || std::max(y1, y2) < 0 ||
                               std::min(y1, y2) >= ScreenHeight;
            if (!apart) platform::drawLine(x1, y1, x2, y2, colour);
          }
        }
      }
      char name[32];
      std::snprintf(name, sizeof name, "(%d, %d)", rx, ry);
      // The label uses font 1, and font 0 is set back afterwards.
      platform::setFontType(1);
      platform::drawText(6, 6, name, white, black);
      platform::setFontType(0);
      const std::uint32_t* screen = platform::driver::screenPixels();
      const int left = SheetGap + (rx - minRx) * (ScreenWidth + SheetGap);
      const int top = SheetGap + (ry - firstRow) * (ScreenHeight + SheetGap);
      // Each screen row is copied into the room's place in the sheet.
      for (int y = 0; y < ScreenHeight; ++y) {
        std::copy(screen + y * ScreenWidth, screen + (y + 1) * ScreenWidth,
                  sheet.pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * sheet.width + left);
      }
    }
  }
  return sheet.write(out);
}

}  // namespace route
