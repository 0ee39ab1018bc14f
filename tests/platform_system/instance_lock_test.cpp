// The single-copy lock: one holder at a time, and no use of a lock file that
// someone else could have planted.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/instance_lock.h"
#include "support/test_support.h"

namespace {

using platform::InstanceLock;
using Result = platform::InstanceLock::Result;
using InstanceLockTest = test::HeadlessTest;

// acquire creates the lock file with mode 0600; a second lock object in the same process gets
// HeldElsewhere until the first releases it.
TEST_F(InstanceLockTest, OneHolderAtATime) {
  std::string path = workDir() + "/game.lock";
  InstanceLock first;
  ASSERT_EQ(first.acquire(path), Result::Acquired);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  InstanceLock second;
  EXPECT_EQ(second.acquire(path), Result::HeldElsewhere);
  first.release();
  EXPECT_EQ(second.acquire(path), Result::Acquired);
}

TEST_F(InstanceLockTest, RefusesLinksOtherFilesAndMissingFolders) {
  // The relative paths here rely on the working folder being workDir().
  std::filesystem::create_directory("elsewhere");
  std::filesystem::create_symlink(workDir() + "/elsewhere/target", "link.lock");
  std::filesystem::create_directory("folder.lock");
  InstanceLock lock;
  // A symlink, a directory and a path with missing parents are all refused, and nothing is created
  // through the link's target.
  EXPECT_EQ(lock.acquire(workDir() + "/link.lock"), Result::Unavailable);
  EXPECT_FALSE(std::filesystem::exists("elsewhere/target"));  // nothing created through the link
  EXPECT_EQ(lock.acquire(workDir() + "/folder.lock"), Result::Unavailable);
  EXPECT_EQ(lock.acquire(workDir() + "/no/such/folder/game.lock"), Result::Unavailable);

  // Only root can give a file to another user, so the planted-file case runs only as root.
  if (::geteuid() == 0) {
    // A file planted by another user.
    ASSERT_TRUE(test::writeFile("planted.lock", ""));
    ASSERT_EQ(::chown("planted.lock", 12345, 12345), 0);
    EXPECT_EQ(lock.acquire(workDir() + "/planted.lock"), Result::Unavailable);
  }
}

TEST_F(InstanceLockTest, LivesInTheRuntimeFolderElseInAPerUserTmpFile) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string previous = saved ? saved : "";
  std::string perUser = "/tmp/zanvelt-" + std::to_string(::geteuid()) + ".lock";

  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(InstanceLock::defaultPath(), "/run/user/1000/zanvelt.lock");
  ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
  EXPECT_EQ(InstanceLock::defaultPath(), perUser);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceLock::defaultPath(), perUser);

  // The variable is restored only if it was set before; otherwise it stays unset, as the line
  // before the last check left it.
  if (saved) ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
}

}  // namespace
