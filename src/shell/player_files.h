// The player's own files ("option.dat", "save.dat", the display choice), in
// the player's folder (game_folders.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/file_io.h"  // the files' names

// readFileBytes() of the file in the player's folder.
long readPlayerFile(const char* name, std::uint8_t* buffer, std::size_t capacity);

// Writes the file whole in the player's folder, making the folder (private
// to the user) when it is missing. true on success. A failure prints one line
// on standard error naming the file and the cause, once per file and cause,
// so a game that keeps failing to save does not fill the console.
bool writePlayerFile(const char* name, const std::uint8_t* bytes, std::size_t count);

// Forgets which failures were already reported (tests).
void forgetReportedWriteFailures();
