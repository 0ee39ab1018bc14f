// Where the game finds its data and keeps the player's files.
//
// The entry point chooses once at start-up: the data folder is the first of
// data/ in the working folder, data/ beside the program, and the installed
// one that holds the game's pictures or sounds. With data/ in the working
// folder the player's files stay in the working folder too (a build folder,
// a portable copy, the tests); otherwise they go to $XDG_DATA_HOME/zanvelt/
// (~/.local/share/zanvelt/), made when the first file is written.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct GameFolders {
  std::string data = "data";  // relative to the working folder, or absolute
  std::string player;         // "" for the working folder, else ends in '/'
};

// Module-wide. Until the entry point sets them (and in the tools and tests):
// data/ and the working folder, as the game has always used.
const GameFolders& gameFolders();
void setGameFolders(const GameFolders& folders);

// "data/title.bmp" or "/usr/share/zanvelt/data/title.bmp".
std::string dataFile(const char* name);
// "option.dat" or "/home/me/.local/share/zanvelt/option.dat".
std::string playerFile(const char* name);

// What the search looks at, gathered from the machine by findGameFolders().
struct FolderSearch {
  std::string workingFolder;                  // absolute; only for the message
  std::vector<std::string> otherDataFolders;  // beside the program, installed: in that order
  std::string xdgDataHome;                    // ignored unless absolute
  std::string home;                           // ignored unless absolute
};

struct FolderChoice {
  GameFolders folders;
  bool found = false;                 // some folder held the data
  std::vector<std::string> searched;  // every data folder looked at, absolute
};

// The choice for these candidates; holdsData says whether a folder has the
// game's data. Without any, data/ in the working folder is kept (the game
// starts with what it can load) and the player's files go to the player's folder.
FolderChoice chooseGameFolders(const FolderSearch& search, const std::function<bool(const std::string&)>& holdsData);

// The search on this machine. installedFromProgram: the installed data folder
// relative to the program's folder ("../share/zanvelt/data"); installedAbsolute:
// the same for the prefix the build was configured with. Either may be empty.
FolderChoice findGameFolders(const std::string& installedFromProgram, const std::string& installedAbsolute);

// The one line for standard error when no folder held the data.
std::string dataNotFoundMessage(const FolderChoice& choice);
