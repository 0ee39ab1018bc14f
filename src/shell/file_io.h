// Whole-file reads and writes for the game's small binary files.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads up to capacity bytes of the file into buffer; the count read, or -1
// when the file cannot be opened.
long readFileBytes(const char* path, std::uint8_t* buffer, std::size_t capacity);

// Replaces the file with the bytes: they go to a temporary file in the same
// folder, reach the disk, and only then take the file's name, so a crash or
// a full disk leaves the old file or the new one, whole. true on success;
// on failure the old file is untouched, no temporary file is left and errno
// tells why.
bool writeFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t count);
