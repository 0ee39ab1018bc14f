#include "play/message_line.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr std::int32_t FadeFrames = 60;  // the text fades over the last second
constexpr int BoxStrength = 128;         // the box stays at half strength
constexpr int TextX = 16;
constexpr int TextY = 456;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void MessageLine::set(const char* newText) {
  framesLeft = MessageFrames;
  if (!newText) newText = "";
  constexpr std::size_t Capacity = sizeof(text) - 1;
  std::size_t length = std::strlen(newText);
  if (length > Capacity) {
    // Cut before the character that would not fit whole. A UTF-8 character
    // has at most three continuation bytes; a longer run is not UTF-8 and is
    // cut where it stands.
    length = Capacity;
    for (int back = 0; back < 3 && length > 0 && isContinuationByte(newText[length]); ++back) --length;
  }
  std::memcpy(text, newText, length);
  text[length] = '\0';
}

void MessageLine::draw() const {
  if (framesLeft <= 0) return;
  platform::setBlendMode(platform::BlendMode::Alpha, BoxStrength);
  platform::drawBox(16, 456, 624, 476, platform::colourFromRgb(0, 0, 0), true);
  if (framesLeft < FadeFrames) {
    platform::setBlendMode(platform::BlendMode::Alpha, framesLeft * 255 / FadeFrames);
  } else {
    platform::setBlendMode(platform::BlendMode::None, 255);
  }
  platform::drawFormattedText(TextX, TextY, platform::colourFromRgb(255, 255, 255), "%s", text);
  platform::setBlendMode(platform::BlendMode::None, 255);
}
