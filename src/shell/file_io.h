// Whole-file reads and writes for the game's small binary files.
#pragma once

#include <cstddef>
#include <cstdint>

// The player's files, in the player's folder (game_folders.h).
constexpr const char* OptionFileName = "option.dat";
constexpr const char* SaveFileName = "save.dat";
constexpr const char* DisplayFileName = "display.txt";  // window or full screen

// Reads up to capacity bytes of the file into buffer; the count read, or -1
// when there is no regular file to read. A name that is there but cannot be
// read (a folder, a pipe, no permission) is reported once on standard error
// and then counts as missing.
long readFileBytes(const char* path, std::uint8_t* buffer, std::size_t capacity);

// Replaces the file with the bytes: they go to the temporary file PATH.tmp
// beside it, reach the disk, and only then take the file's name, so a crash
// or a full disk leaves the old file or the new one, whole. true on success;
// on failure the old file is untouched, the temporary file is removed and
// errno tells why.
bool writeFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t count);

// Removes the temporary file an interrupted write of path left behind.
void removeInterruptedWrite(const char* path);
// The same for the player's files in the player's folder; start-up calls it
// before reading them.
void removeInterruptedWrites();
