/*
 * Holds a per-user single-instance lock as an open descriptor with an exclusive flock; acquire
 * first drops any lock this object held, and release or the destructor closes it.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Result InstanceLock::acquire(const std::string& path) {
  release();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return Result::Unavailable;
  // In a shared folder like /tmp the file may have been planted by someone else.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return Result::Unavailable;
  }
  // LOCK_NB makes a lock held by another copy fail at once; errno is read before close, which may
  // change it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::HeldElsewhere : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  fd_ = -1;
}

std::string InstanceLock::defaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative value falls back to the /tmp name, so uid 1000 gives
  // /tmp/zanvelt-1000.lock.
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/zanvelt.lock";
  return "/tmp/zanvelt-" + std::to_string(::geteuid()) + ".lock";
}

}  // namespace platform
