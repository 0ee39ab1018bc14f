#include "scenes/title_menu.h"

#include "platform/platform.h"
#include "shell/assets.h"

TitleMenu::TitleMenu() = default;

void TitleMenu::update() {
  if (input.buttonA == 1) ++presses;
}

void TitleMenu::draw() {
  platform::clearScreen();
  platform::drawImage(192, 64, imgTitle, true);
  platform::Colour white = platform::colourFromRgb(255, 255, 255);
  platform::drawText(200, 256, "PRESS Z KEY", white);
  platform::drawFormattedText(200, 296, white, "%d", presses);
  // One box per press, so a press shows without reading text.
  for (std::int32_t i = 0; i < presses && i < 20; ++i) platform::drawBox(200 + i * 12, 330, 210 + i * 12, 340, white, true);
}
