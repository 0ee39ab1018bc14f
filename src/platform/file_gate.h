// The one way the game opens a file it reads: only a regular file (a pipe, a
// device or a folder under the name counts as unreadable, and opening never
// waits on one), never larger than the caller allows, and whatever goes wrong
// reported as a result instead of an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class FileStatus {
  Read,
  Missing,     // no file of that name: the caller goes on as it always has
  NotRegular,  // a folder, pipe, device or socket
  TooLarge,
  Unreadable,  // no permission, a read error, or no memory for the bytes
};

// Opens a regular file for reading. On Read, fd is an open descriptor the
// caller closes and size the file's length in bytes.
FileStatus openRegularFile(const char* path, std::uint64_t maxBytes, int& fd, std::uint64_t& size);

// The whole file, at most maxBytes long.
FileStatus readWholeFile(const char* path, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes);

// Up to capacity bytes from the start of a regular file of any length; got
// is the count read (less than capacity only for a shorter file).
FileStatus readFileStart(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& got);

// Why a status other than Read and Missing keeps a file out, in a few words.
const char* describeFileStatus(FileStatus status);

// One line on standard error: "zanvelt: PATH: WHY; treated as missing".
// Each path and reason is told once in a process, so a file read at every
// scene start does not repeat itself.
void reportUnreadableFile(const char* path, const char* why);

}  // namespace platform
