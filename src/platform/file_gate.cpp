#include "platform/file_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <set>
#include <string>

#include "platform/driver.h"

namespace platform {

namespace {

// The files already reported, as "path\nwhy".
std::set<std::string>& reported() {
  static std::set<std::string> told;
  return told;
}

// Reads count bytes at most; fewer only at the end of the file. -1 on error.
long readUpTo(int fd, std::uint8_t* buffer, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, buffer + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

}  // namespace

FileStatus openRegularFile(const char* path, std::uint64_t maxBytes, int& fd, std::uint64_t& size) {
  fd = -1;
  size = 0;
  if (path == nullptr || *path == '\0') return FileStatus::Missing;
  // Non-blocking, so that a pipe under the name cannot hold the game up
  // before the check below refuses it.
  const int opened = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
  struct stat info {};
  FileStatus status = FileStatus::Read;
  if (::fstat(opened, &info) != 0) {
    status = FileStatus::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    status = FileStatus::NotRegular;
  } else if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    status = FileStatus::TooLarge;
  } else {
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags < 0 || ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK) != 0) status = FileStatus::Unreadable;
  }
  if (status != FileStatus::Read) {
    ::close(opened);
    return status;
  }
  fd = opened;
  size = static_cast<std::uint64_t>(info.st_size);
  return FileStatus::Read;
}

FileStatus readWholeFile(const char* path, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd = -1;
  std::uint64_t size = 0;
  const FileStatus status = openRegularFile(path, maxBytes, fd, size);
  if (status != FileStatus::Read) return status;
  bool ok = true;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // A file that shrank since it was measured gives what is left; one that
  // grew gives the measured length.
  const long got = ok ? readUpTo(fd, bytes.data(), bytes.size()) : -1;
  ::close(fd);
  if (got < 0) {
    bytes.clear();
    bytes.shrink_to_fit();
    return FileStatus::Unreadable;
  }
  bytes.resize(static_cast<std::size_t>(got));
  return FileStatus::Read;
}

FileStatus readFileStart(const char* path, std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  int fd = -1;
  std::uint64_t size = 0;
  const FileStatus status = openRegularFile(path, UINT64_MAX, fd, size);
  if (status != FileStatus::Read) return status;
  const long n = readUpTo(fd, buffer, capacity);
  ::close(fd);
  if (n < 0) return FileStatus::Unreadable;
  got = static_cast<std::size_t>(n);
  return FileStatus::Read;
}

const char* describeFileStatus(FileStatus status) {
  switch (status) {
    case FileStatus::Read: return "read";
    case FileStatus::Missing: return "missing";
    case FileStatus::NotRegular: return "not a regular file";
    case FileStatus::TooLarge: return "too large";
    case FileStatus::Unreadable: return "cannot be read";
  }
  return "cannot be read";
}

void reportUnreadableFile(const char* path, const char* why) {
  try {
    if (!reported().insert(std::string(path ? path : "") + '\n' + (why ? why : "")).second) return;
  } catch (const std::bad_alloc&) {
    // Telling it again later is better than not at all.
  }
  std::fprintf(stderr, "zanvelt: %s: %s; treated as missing\n", path ? path : "", why ? why : "cannot be read");
}

namespace driver {
void forgetReportedFiles() { reported().clear(); }
}  // namespace driver

}  // namespace platform
