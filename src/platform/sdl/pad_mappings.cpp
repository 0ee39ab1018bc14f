/*
 * Adds SDL game controller mappings from three sources in turn: the mappings file in the data
 * folder, the same file in the player's folder, then the lines of SDL's game controller hint. A
 * file that is missing, not a regular file or larger than MaxPadMappingsBytes adds nothing. SDL
 * replaces a mapping when the same controller is mapped again, so the player's file wins over the
 * data folder and the hint over both.
 */
#include "platform/pad_mappings.h"

#include <SDL.h>
#include <sys/stat.h>

namespace platform::internal {

namespace {

std::string inFolder(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  // Joins with exactly one slash; an empty folder gives the bare name.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

int addMappingsFrom(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxPadMappingsBytes) return 0;
  int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
  return added > 0 ? added : 0;
}

// SDL read the variable when the subsystem started; the files came after.
void addMappingsFromVariable() {
  const char* text = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG);
  if (!text) return;
  std::string all(text);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    // Blank lines and lines starting with '#' are skipped.
    if (!line.empty() && line[0] != '#') SDL_GameControllerAddMapping(line.c_str());
    start = end + 1;
  }
}

}  // namespace

int loadPadMappings(const std::string& dataFolder, const std::string& playerFolder) {
  int added = addMappingsFrom(inFolder(dataFolder, PadMappingsFile));
  added += addMappingsFrom(inFolder(playerFolder, PadMappingsFile));
  addMappingsFromVariable();
  // Only mappings added by the two files are counted.
  return added;
}

}  // namespace platform::internal
