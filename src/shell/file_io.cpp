#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

long readFileBytes(const char* path, std::uint8_t* buffer, std::size_t capacity) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return -1;
  std::size_t got = std::fread(buffer, 1, capacity, file);
  std::fclose(file);
  return static_cast<long>(got);
}

namespace {

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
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
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const char* path, const std::uint8_t* bytes, std::size_t count) {
  std::string temporary = std::string(path) + ".tmpXXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; give it the mode a plain fopen would.
  mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes, count) && ::fsync(fd) == 0;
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
