// Extra game controller mappings from gamecontrollerdb.txt files, in SDL's
// format, so that a pad SDL does not know gets its buttons in the usual places.
#pragma once

#include <string>

namespace platform::internal {

// The file each folder may hold ("" is the working folder).
constexpr const char* PadMappingsFile = "gamecontrollerdb.txt";
// The largest file read: the community list is well under a megabyte.
constexpr long MaxPadMappingsBytes = 4L * 1024 * 1024;

// Adds the mappings of the data folder's file, then the player folder's (so
// the player's own win for the same pad), then those of the
// SDL_GAMECONTROLLERCONFIG variable again, which win over both. A file that
// is missing, not a regular file or too large is skipped; lines SDL cannot
// read are skipped. Needs the game controller subsystem. Returns the number
// of mappings the two files added or changed.
int loadPadMappings(const std::string& dataFolder, const std::string& playerFolder);

}  // namespace platform::internal
