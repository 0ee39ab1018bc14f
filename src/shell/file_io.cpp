#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file_gate.h"
#include "shell/game_folders.h"

long readFileBytes(const char* path, std::uint8_t* buffer, std::size_t capacity) {
  std::size_t got = 0;
  const platform::FileStatus status = platform::readFileStart(path, buffer, capacity, got);
  if (status == platform::FileStatus::Read) return static_cast<long>(got);
  if (status != platform::FileStatus::Missing) platform::reportUnreadableFile(path, platform::describeFileStatus(status));
  return -1;
}

namespace {

// A write that stores nothing without saying why is tried again a few
// times, then given up: the old file stays.
constexpr int MaxEmptyWrites = 8;

std::string temporaryNameOf(const char* path) { return std::string(path) + ".tmp"; }

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  int emptyWrites = 0;
  while (count > 0) {
    ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      if (++emptyWrites >= MaxEmptyWrites) return false;
      continue;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. Best effort: the new file is already whole.
void syncFolderOf(const char* path) {
  std::string folder(path);
  std::size_t slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t count) {
  const std::string temporary = temporaryNameOf(path);
  // One fixed name, so an interrupted write leaves at most one file behind.
  // Whatever stands under it is an earlier leftover: a new file is made in
  // its place, never written through a link.
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, count) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), path) == 0;
  if (!ok) {
    int cause = errno;  // the caller reports why, not what the clean-up met
    ::unlink(temporary.c_str());
    errno = cause;
    return false;
  }
  syncFolderOf(path);
  return true;
}

void removeInterruptedWrite(const char* path) {
  const std::string temporary = temporaryNameOf(path);
  struct stat info {};
  // Only a file of ours: a folder of that name is the player's business.
  if (::lstat(temporary.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
    ::unlink(temporary.c_str());
  }
}

void removeInterruptedWrites() {
  for (const char* name : {OptionFileName, SaveFileName, DisplayFileName}) removeInterruptedWrite(playerFile(name).c_str());
}
