/*
 * Decides where the game's data and the player's files live, and holds that choice module-wide for
 * dataFile and playerFile. findGameFolders gathers candidates from the machine and passes them to
 * chooseGameFolders. chooseGameFolders probes them in order with holdsData and stops at the first
 * that holds data. The list of folders it searched feeds dataNotFoundMessage.
 */
#include "shell/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "shell/assets.h"

namespace {

// Starts with data "data" and player "" (the working folder) until setGameFolders replaces it.
GameFolders current;

constexpr const char* WorkingData = "data";
constexpr const char* PlayerSubfolder = "zanvelt/";

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string playerFolder(const FolderSearch& search) {
  // XDG_DATA_HOME "/x" gives "/x/zanvelt/"; a relative or empty value falls through to HOME.
  if (absolute(search.xdgDataHome)) return withSlash(search.xdgDataHome) + PlayerSubfolder;
  if (absolute(search.home)) return withSlash(search.home) + ".local/share/" + PlayerSubfolder;
  return "";  // nowhere better: the working folder
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string homeFolder() {
  std::string home = environment("HOME");
  if (absolute(home)) return home;
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_dir ? entry->pw_dir : "";
  return "";
}

std::string normal(const std::filesystem::path& path) {
  std::string text = path.lexically_normal().string();
  // lexically_normal keeps a trailing slash ("/a/b/" stays "/a/b/"); dropping it lets such a path
  // match "/a/b" in the duplicate check, while "/" itself is kept.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

const GameFolders& gameFolders() { return current; }
void setGameFolders(const GameFolders& folders) { current = folders; }

std::string dataFile(const char* name) {
  return current.data.empty() ? name : withSlash(current.data) + name;
}

std::string playerFile(const char* name) { return current.player + name; }

FolderChoice chooseGameFolders(const FolderSearch& search,
                               const std::function<bool(const std::string&)>& holdsData) {
  FolderChoice choice;
  choice.searched.push_back(normal(std::filesystem::path(search.workingFolder) / WorkingData));
  // The working folder's data/ is probed by its relative name; only the searched list gets the
  // absolute form.
  if (holdsData(WorkingData)) {
    choice.found = true;
    return choice;  // data/ and the player's files in the working folder, as always
  }
  // Set before the probes, so the player's files leave the working folder even when no candidate
  // holds data and data stays "data".
  choice.folders.player = playerFolder(search);
  for (const std::string& folder : search.otherDataFolders) {
    if (folder.empty()) continue;
    std::string tidy = normal(folder);
    bool seen = false;
    // Skips a folder already looked at, such as data/ beside a program started from the working
    // folder, so it is neither probed nor listed twice.
    for (const std::string& earlier : choice.searched) seen = seen || earlier == tidy;
    if (seen) continue;
    choice.searched.push_back(tidy);
    if (holdsData(tidy)) {
      choice.folders.data = tidy;
      choice.found = true;
      return choice;
    }
  }
  return choice;
}

FolderChoice findGameFolders(const std::string& installedFromProgram, const std::string& installedAbsolute) {
  FolderSearch search;
  std::error_code error;
  search.workingFolder = std::filesystem::current_path(error).string();
  std::string program = platform::programFolder();
  if (!program.empty()) {
    search.otherDataFolders.push_back(withSlash(program) + WorkingData);
    if (!installedFromProgram.empty()) search.otherDataFolders.push_back(withSlash(program) + installedFromProgram);
  }
  search.otherDataFolders.push_back(installedAbsolute);
  search.xdgDataHome = environment("XDG_DATA_HOME");
  search.home = homeFolder();
  return chooseGameFolders(search, holdsGameData);
}

std::string dataNotFoundMessage(const FolderChoice& choice) {
  std::string line = "zanvelt: no pictures or sounds found in ";
  for (std::size_t i = 0; i < choice.searched.size(); ++i) {
    // Commas between entries and "or" before the last: three folders give "a, b or c".
    if (i > 0) line += i + 1 == choice.searched.size() ? " or " : ", ";
    line += choice.searched[i];
  }
  return line + "; starting without them";
}
