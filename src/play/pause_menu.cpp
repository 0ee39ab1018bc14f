#include "play/pause_menu.h"

#include "play/save_data.h"
#include "shell/assets.h"
#include "shell/menu_cursor.h"

namespace {

// The clock.
constexpr int ClockOriginX = 320;  // px
constexpr int ClockOriginY = 384;
constexpr int DigitOffsetX[ClockDigitCount] = {0, 40, 100, 140, 200, 240};  // px from the origin
constexpr int DigitCellPitch = 10;  // px between cells of a digit
constexpr int BlockSize = 8;        // px, outlined
constexpr int ColonDotX[ColonDotCount] = {400, 400, 500, 500};
constexpr int ColonDotY[ColonDotCount] = {394, 414, 394, 414};
// A gliding block closes a tenth of its distance per frame and snaps on
// once it is within half a pixel.
constexpr double GlideKeep = 9.0;
constexpr double GlideDivisor = 10.0;
constexpr double SnapDistance = 0.5;  // px

// The screen and the menu.
constexpr int DimStrength = 180;  // alpha of the black over the play picture
constexpr int CapacityCircleX = 336;
constexpr int CapacityCircleY = 366;
constexpr int CapacityCircleRadius = 16;
constexpr int CapacityTextX = 328;
constexpr int CapacityTextY = 360;
constexpr int IconY = 350;
constexpr int IconX[4] = {352, 384, 416, 448};  // map, GPS, after-jump, gravity
constexpr int RoomMapX = 112;                   // px of room column 0
constexpr int RoomMapY = 10;
constexpr int RoomPitchX = 13;
constexpr int RoomPitchY = 10;
constexpr int RoomBoxWidth = 12;
constexpr int RoomBoxHeight = 9;
constexpr int EntryCount = 3;
constexpr int EntryX = 72;
constexpr int EntryY = 384;
constexpr int EntryPitch = 20;
constexpr const char* EntryTexts[EntryCount] = {"続ける", "セーブした所からやりなおす", "タイトルに戻る"};
constexpr int CursorLeft = 36;
constexpr int CursorTop = 380;

// The six digits HH MM SS of a play clock.
struct ClockDigits {
  int digit[ClockDigitCount];
};

// Clamped to the clock's range, so every digit indexes the digit table.
ClockDigits splitClock(std::int32_t clock) {
  ClockTime t = splitPlayTime(clock);
  return {{t.hours / 10, t.hours % 10, t.minutes / 10, t.minutes % 10, t.seconds / 10, t.seconds % 10}};
}

}  // namespace

PauseMenu::PauseMenu()
    : itemImages{imgItemMap, imgItemGps, imgItemAfterJump, imgItemGravityDown}, selectSound(seSelect) {}

void PauseMenu::aimClock(std::int32_t clock) {
  ClockDigits digits = splitClock(clock);
  for (int i = 0; i < DigitBlockCount; ++i) {
    for (int d = 0; d < ClockDigitCount; ++d) {
      ClockBlock& block = clockBlocks[i][d];
      block.targetX = ClockOriginX + DigitOffsetX[d] + DigitCellPitch * DigitCells[i][digits.digit[d]];
      block.targetY = ClockOriginY + DigitCellPitch * DigitBlockRow[i];
    }
  }
}

void PauseMenu::open(std::int32_t clock) {
  aimClock(clock);
  for (auto& cellBlocks : clockBlocks) {
    for (ClockBlock& block : cellBlocks) {
      block.x = block.targetX;
      block.y = block.targetY;
    }
  }
  for (int k = 0; k < ColonDotCount; ++k) {
    colonDots[k].targetX = ColonDotX[k];
    colonDots[k].targetY = ColonDotY[k];
    colonDots[k].x = ColonDotX[k];
    colonDots[k].y = ColonDotY[k];
  }
}

PauseChoice PauseMenu::update(std::int32_t clock, const InputCounters& input) {
  // The clock: new targets, then one glide step. Rows never change, so only x moves.
  aimClock(clock);
  for (auto& cellBlocks : clockBlocks) {
    for (ClockBlock& block : cellBlocks) {
      block.x = (GlideKeep * block.x + block.targetX) / GlideDivisor;
      double left = block.targetX - block.x;
      if (left >= -SnapDistance && left <= SnapDistance) block.x = block.targetX;
    }
  }

  // The menu.
  cursor = moveCursor(cursor, EntryCount, input);
  if (input.buttonA == 1) {
    platform::playSound(selectSound, platform::PlayType::Once, true);
    return static_cast<PauseChoice>(cursor);
  }
  return PauseChoice::Stay;
}

void PauseMenu::draw(const SaveData& progress, int originX, int originY) const {
  using platform::White;
  // The overlay ignores the room's tint.
  platform::setDrawBrightness(255, 255, 255);

  // Dim the play picture.
  platform::setBlendMode(platform::BlendMode::Alpha, DimStrength);
  platform::drawBox(0, 0, platform::ScreenWidth, platform::ScreenHeight, platform::colourFromRgb(0, 0, 0), true);
  platform::setBlendMode(platform::BlendMode::None, 255);

  // Dash capacity and abilities.
  if (progress.dashCapacity > 0) {
    platform::drawCircle(CapacityCircleX, CapacityCircleY, CapacityCircleRadius, White, false);
    platform::drawFormattedText(CapacityTextX, CapacityTextY, White, "%d", progress.dashCapacity);
  }
  const bool held[4] = {progress.hasMap != 0, progress.hasGps != 0, progress.hasAfterJump != 0,
                        progress.hasGravityDown != 0};
  for (int k = 0; k < 4; ++k) {
    if (held[k]) platform::drawImage(IconX[k], IconY, itemImages[k], true);
  }

  // The clock, block by block, then the colons.
  auto drawBlock = [](const ClockBlock& block) {
    int px = static_cast<int>(block.x);
    int py = static_cast<int>(block.y);
    platform::drawBox(px, py, px + BlockSize, py + BlockSize, White, false);
  };
  for (const auto& cell : clockBlocks) {
    for (const ClockBlock& block : cell) drawBlock(block);
  }
  for (const ClockBlock& dot : colonDots) drawBlock(dot);

  // The room map: grey everywhere with the GPS item, white rooms with content
  // with the map item, the room on screen red with the GPS item.
  const bool hasMap = progress.hasMap != 0;
  const bool hasGps = progress.hasGps != 0;
  const int currentRoomX = originX / platform::ScreenWidth;
  const int currentRoomY = originY / platform::ScreenHeight;
  const platform::Colour grey = platform::colourFromRgb(32, 32, 32);
  const platform::Colour red = platform::colourFromRgb(255, 0, 0);
  for (int rx = 0; rx < RoomsAcross; ++rx) {
    for (int ry = 0; ry < RoomsDown; ++ry) {
      bool coloured = false;
      platform::Colour colour = 0;
      if (hasGps) {
        coloured = true;
        colour = grey;
      }
      if (roomMap[rx * RoomsDown + ry] != 0 && hasMap) {
        coloured = true;
        colour = White;
      }
      if (hasGps && rx == currentRoomX && ry == currentRoomY) {
        coloured = true;
        colour = red;
      }
      if (!coloured) continue;
      int x = RoomMapX + RoomPitchX * rx;
      int y = RoomMapY + RoomPitchY * ry;
      platform::drawBox(x, y, x + RoomBoxWidth, y + RoomBoxHeight, colour, false);
    }
  }

  // The menu: cursor, the two rules, the entries.
  drawMenuCursor(CursorLeft, CursorTop, cursor, White);
  for (int k = 0; k < EntryCount; ++k) platform::drawText(EntryX, EntryY + EntryPitch * k, EntryTexts[k], White);

  platform::setDrawBrightness(currentTint.r, currentTint.g, currentTint.b);
}
