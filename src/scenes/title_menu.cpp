#include "scenes/title_menu.h"

#include <memory>
#include <new>

#include "shell/assets.h"
#include "shell/menu_cursor.h"
#include "shell/scene_factory.h"
#include "world/world_grid.h"

namespace {

constexpr int EntryCount = 4;
constexpr int MaxVolume = 255;
// Above this a stored volume is not applied (only a hand-made file holds one).
constexpr int VolumeLimit = 256;
constexpr int DefaultVolume = 128;

constexpr int LogoX = 192;
constexpr int LogoY = 64;
constexpr int TextX = 200;
constexpr int TextY = 256;
constexpr int EntryPitch = 20;  // px between entries
constexpr int PercentX = 328;
constexpr int CursorLeft = 164;
constexpr int CursorTop = 252;

constexpr const char* MainEntries[EntryCount] = {"はじめから", "つづきから", "オプション", "おわる"};

enum MainEntry { NewGame = 0, Continue = 1, Options = 2, Quit = 3 };
enum OptionsEntry { MusicVolume = 0, EffectVolume = 1, ResetDefaults = 2, Back = 3 };

// A hand-made file may hold any volume; 64-bit keeps the product in range.
int percentOf(std::int32_t volume) { return static_cast<int>(static_cast<std::int64_t>(volume) * 100 / MaxVolume); }

}  // namespace

TitleMenu::TitleMenu() {
  readOptionFile(options);
  applyOptions(options);
  textColour = platform::colourFromRgb(255, 255, 255);
  resetTint();
  bgmHandle = bgm;
  platform::playSound(bgmHandle, platform::PlayType::Loop, true);
  selectHandle = seSelect;
  titleImage = imgTitle;
}

std::unique_ptr<GameLoop> makeTitleMenu() { return std::unique_ptr<GameLoop>(new (std::nothrow) TitleMenu()); }

void TitleMenu::playSelect() const { platform::playSound(selectHandle, platform::PlayType::Once, true); }

void TitleMenu::update() {
  switch (state) {
    case TitleState::PressKey:
      if (input.buttonA == 1) {
        state = TitleState::MainMenu;
        playSelect();
      }
      break;
    case TitleState::MainMenu:
      updateMainMenu();
      break;
    case TitleState::OptionsMenu:
      updateOptionsMenu();
      break;
  }
}

void TitleMenu::updateMainMenu() {
  cursor = moveCursor(cursor, EntryCount, input);
  if (input.buttonA != 1) return;
  switch (cursor) {
    case NewGame:
      finishScene(*this, makeMainGame(false));
      break;
    case Continue:
      finishScene(*this, makeMainGame(true));
      break;
    case Options:
      state = TitleState::OptionsMenu;
      cursor = 0;
      break;
    case Quit:
      finishScene(*this, nullptr);
      break;
  }
  playSelect();
}

void TitleMenu::updateOptionsMenu() {
  cursor = moveCursor(cursor, EntryCount, input);

  // Held left or right changes a volume by 1 per frame; both together cancel.
  auto adjust = [this](std::int32_t& stored, std::int32_t& moduleWide, platform::SoundHandle sound) {
    if (input.left > 0 && stored > 0) {
      --stored;
      if (stored < VolumeLimit) moduleWide = stored;
      platform::setSoundVolume(stored, sound);
    }
    if (input.right > 0 && stored < MaxVolume) {
      ++stored;
      moduleWide = stored;
      platform::setSoundVolume(stored, sound);
    }
  };

  switch (cursor) {
    case MusicVolume:
      adjust(options.bgmVolume, bgmVolume, bgmHandle);
      break;
    case EffectVolume:
      // Only the select sound hears it now; the other effects keep their
      // start-up volume until the next start.
      adjust(options.seVolume, seVolume, selectHandle);
      break;
    case ResetDefaults:
      if (input.buttonA != 1) break;
      // The key bindings reach the input only when the file is next read.
      options = OptionData{};
      bgmVolume = DefaultVolume;
      platform::setSoundVolume(DefaultVolume, bgmHandle);
      seVolume = DefaultVolume;
      platform::setSoundVolume(DefaultVolume, selectHandle);
      playSelect();
      break;
    case Back:
      if (input.buttonA != 1) break;
      // A file that cannot be written changes nothing here: the new volumes
      // still hold until the program ends.
      writeOptionFile(options);
      state = TitleState::MainMenu;
      cursor = 0;
      playSelect();
      break;
  }
}

void TitleMenu::draw() {
  platform::clearScreen();
  platform::drawImage(LogoX, LogoY, titleImage, true);

  switch (state) {
    case TitleState::PressKey:
      platform::drawText(TextX, TextY, "PRESS Z KEY", textColour, 0);
      break;
    case TitleState::MainMenu:
      for (int k = 0; k < EntryCount; ++k) {
        platform::drawText(TextX, TextY + EntryPitch * k, MainEntries[k], textColour, 0);
      }
      break;
    case TitleState::OptionsMenu:
      platform::drawText(TextX, TextY, "BGM音量", textColour, 0);
      platform::drawFormattedText(PercentX, TextY, textColour, "%d%%", percentOf(options.bgmVolume));
      platform::drawText(TextX, TextY + EntryPitch, "SE音量", textColour, 0);
      platform::drawFormattedText(PercentX, TextY + EntryPitch, textColour, "%d%%", percentOf(options.seVolume));
      platform::drawText(TextX, TextY + 2 * EntryPitch, "初期設定に戻す", textColour, 0);
      platform::drawText(TextX, TextY + 3 * EntryPitch, "戻る", textColour, 0);
      break;
  }

  // The cursor marks the "PRESS Z KEY" line too.
  drawMenuCursor(CursorLeft, CursorTop, cursor, textColour);
}
