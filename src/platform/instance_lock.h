// One copy of the game at a time per user: an advisory lock on a file that
// the running copy holds open. The lock goes with the process, so a crashed
// copy never blocks the next start.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  enum class Result {
    Acquired,        // this copy holds the lock
    HeldElsewhere,   // another copy holds it
    Unavailable      // the lock file cannot be used safely (not ours, a link, no folder)
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Opens or creates the lock file (never through a symbolic link, only a
  // regular file owned by this user, mode 0600) and tries to lock it.
  Result acquire(const std::string& path);
  void release();

  // $XDG_RUNTIME_DIR/zanvelt.lock when that is an absolute path, else
  // /tmp/zanvelt-<uid>.lock.
  static std::string defaultPath();

 private:
  int fd_ = -1;
};

}  // namespace platform
