#include "scenes/game_clear.h"

#include <limits>
#include <memory>
#include <new>

#include "play/play_clock.h"
#include "shell/scene_factory.h"

namespace {

struct RankLimit {
  std::int32_t below;  // frames
  char rank;
};
constexpr RankLimit RankLimits[] = {
    {108000, 'A'},  // 30 minutes
    {216000, 'B'},  // 1 hour
    {432000, 'C'},  // 2 hours
};
constexpr char SlowestRank = 'D';

constexpr int ResultsFontSize = 48;  // px, edged glyphs
constexpr int LaterFontSize = 18;    // px, plain glyphs, for every later scene
constexpr int PlainGlyphs = 0;
constexpr int EdgedGlyphs = 1;

constexpr double BarGrowth = 1.2;      // the bar's half width grows by this factor per frame
constexpr int ResultsFrame = 60;       // the results page replaces the bar
constexpr int ResultsCompleteFrame = 120;  // the cover over the page is gone
constexpr int BarCentreX = 320;
constexpr int TextX = 128;
constexpr int CongratulationY = 64;
constexpr int ClearTimeLabelY = 196;
constexpr int ClearTimeY = 256;
constexpr int RankY = 384;

}  // namespace

char rankFor(std::int32_t clearTime) {
  for (const RankLimit& limit : RankLimits) {
    if (clearTime < limit.below) return limit.rank;
  }
  return SlowestRank;
}

GameClear::GameClear(std::int32_t clearTime) : clearTime(clearTime), rank(rankFor(clearTime)) {
  platform::setDrawBrightness(255, 255, 255);
  platform::setFontSize(ResultsFontSize);
  platform::setFontType(EdgedGlyphs);
  capture = platform::makeScreenImage(platform::ScreenWidth, platform::ScreenHeight);
  platform::captureDrawScreen(0, 0, platform::ScreenWidth, platform::ScreenHeight, capture);
}

GameClear::~GameClear() { platform::deleteImage(capture); }

std::unique_ptr<GameLoop> makeGameClear(std::int32_t clearTime) {
  return std::unique_ptr<GameLoop>(new (std::nothrow) GameClear(clearTime));
}

void GameClear::update() {
  if (input.buttonA == 1) {
    platform::setFontSize(LaterFontSize);
    platform::setFontType(PlainGlyphs);
    finishScene(*this, makeTitleMenu());
  }
  // The page waits for A for as long as it takes; the count stops short of overflowing.
  if (frame < std::numeric_limits<std::int32_t>::max()) ++frame;
  barHalfWidth *= BarGrowth;
}

void GameClear::draw() {
  using platform::White;
  platform::clearScreen();

  if (frame < ResultsFrame) {
    platform::drawImage(0, 0, capture, false);
    int w = static_cast<int>(barHalfWidth);
    platform::drawBox(BarCentreX - w, 0, BarCentreX + w, platform::ScreenHeight, White, true);
    return;
  }

  // White letters edged in black on a white page.
  platform::drawBox(0, 0, platform::ScreenWidth, platform::ScreenHeight, White, true);
  platform::drawText(TextX, CongratulationY, "Congratulation!", White, 0);
  platform::drawText(TextX, ClearTimeLabelY, "Clear Time", White, 0);
  ClockTime time = splitPlayTime(clearTime);
  platform::drawFormattedText(TextX, ClearTimeY, White, "%02d:%02d :%02d", time.hours, time.minutes, time.seconds);
  platform::drawFormattedText(TextX, RankY, White, "Rank:%c", rank);

  // A white cover whose top edge moves down 8 px per frame uncovers the page.
  if (frame < ResultsCompleteFrame) {
    int top = (frame - ResultsFrame) * platform::ScreenHeight / (ResultsCompleteFrame - ResultsFrame);
    platform::drawBox(0, top, platform::ScreenWidth, platform::ScreenHeight, White, true);
  }
}
