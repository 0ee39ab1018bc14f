#include "shell/player_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "shell/file_io.h"
#include "shell/game_folders.h"

namespace {

std::set<std::pair<std::string, int>> reported;  // (file, errno) already on standard error

// Makes the folder and any missing parents, each private to the user as a
// data folder should be. 0, or the errno of the step that failed.
int makeFolder(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
    std::string step = folder.substr(0, end);
    if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void report(const std::string& path, int cause) {
  if (!reported.insert({path, cause}).second) return;
  std::fprintf(stderr, "zanvelt: cannot write %s: %s\n", path.c_str(), std::strerror(cause));
}

}  // namespace

long readPlayerFile(const char* name, std::uint8_t* buffer, std::size_t capacity) {
  return readFileBytes(playerFile(name).c_str(), buffer, capacity);
}

bool writePlayerFile(const char* name, const std::uint8_t* bytes, std::size_t count) {
  std::string path = playerFile(name);
  const std::string& folder = gameFolders().player;
  if (!folder.empty()) {
    if (int cause = makeFolder(folder)) {
      report(path, cause);
      return false;
    }
  }
  errno = 0;
  if (writeFileAtomically(path.c_str(), bytes, count)) return true;
  report(path, errno != 0 ? errno : EIO);
  return false;
}

void forgetReportedWriteFailures() { reported.clear(); }
