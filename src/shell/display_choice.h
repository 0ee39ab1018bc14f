// The player's last choice between a window and full screen, kept across
// starts in a small text file beside the player's other files ("option.dat"
// keeps its fixed 32 bytes and has no room for it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// DisplayFileName (file_io.h) in the player's folder holds one line,
// "fullscreen" or "window".

// The file's text for the choice.
std::string encodeDisplayChoice(bool fullScreen);
// true only for a file whose first line is "fullscreen" (spaces around it
// allowed); anything else, a missing file included, means a window.
bool decodeDisplayChoice(const std::uint8_t* bytes, std::size_t count);

// Before the platform starts: a window, or full screen when the file says so.
void applyRememberedDisplayMode();
// Before the platform shuts down: writes the file when the player switched
// the mode since applyRememberedDisplayMode(), and only then.
void rememberDisplayMode();
