/*
 * Remembers the choice between a window and full screen across starts, in a one-line text file in
 * the player's folder. applyRememberedDisplayMode must run first: it reads the file, records the
 * starting mode and sets it on the platform. rememberDisplayMode later compares the current mode
 * with that record and writes the file only when they differ.
 */
#include "shell/display_choice.h"

#include "platform/platform.h"
#include "shell/player_files.h"

namespace {
// The mode the game started in, and after each successful write the mode last stored; a failed
// write leaves it unchanged, so the next call tries again.
bool startedFullScreen = false;
constexpr const char* FullScreenWord = "fullscreen";
constexpr const char* WindowWord = "window";
constexpr std::size_t LongestFile = 64;  // a line and some room for hand edits
}  // namespace

std::string encodeDisplayChoice(bool fullScreen) {
  return std::string(fullScreen ? FullScreenWord : WindowWord) + "\n";
}

bool decodeDisplayChoice(const std::uint8_t* bytes, std::size_t count) {
  std::string text(reinterpret_cast<const char*>(bytes), count);
  text = text.substr(0, text.find('\n'));
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return false;
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  return text == FullScreenWord;
}

void applyRememberedDisplayMode() {
  std::uint8_t bytes[LongestFile];
  long got = readPlayerFile(DisplayFileName, bytes, sizeof bytes);
  startedFullScreen = got > 0 && decodeDisplayChoice(bytes, static_cast<std::size_t>(got));
  platform::setWindowedMode(!startedFullScreen);
}

void rememberDisplayMode() {
  bool fullScreen = !platform::windowedMode();
  if (fullScreen == startedFullScreen) return;
  std::string text = encodeDisplayChoice(fullScreen);
  if (writePlayerFile(DisplayFileName, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
    startedFullScreen = fullScreen;
}
