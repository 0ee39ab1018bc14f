// The game: read the command line, find the data, start up, run the scenes
// from the title on, shut down.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "scenes/title_menu.h"
#include "shell/command_line.h"
#include "shell/game_folders.h"
#include "shell/game_loop.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // The program's name is skipped only when argv has one; argc 0 gives an empty list, which means
  // play.
  CommandLine line = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.action) {
    case CommandLineAction::Help:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case CommandLineAction::Version:
      std::fputs(versionText(ZANVELT_VERSION).c_str(), stdout);
      return 0;
    case CommandLineAction::Error:
      std::fprintf(stderr, "zanvelt: %s\n%s", line.error.c_str(), usageText().c_str());
      // Exit status 2 for a bad command line, after the reason and the usage on standard error.
      return 2;
    case CommandLineAction::Play:
      break;
  }

  FolderChoice folders = findGameFolders(ZANVELT_INSTALLED_DATA_FROM_PROGRAM, ZANVELT_INSTALLED_DATA);
  // Missing data does not stop the game: the message lists every folder searched, and the game
  // still starts.
  if (!folders.found) std::fprintf(stderr, "%s\n", dataNotFoundMessage(folders).c_str());
  setGameFolders(folders.folders);

  if (startUp(platform::Backend::Window) != 0) {
    std::fprintf(stderr, "zanvelt: %s\n", platform::initialiseFailure());
    return -1;
  }
  // With nothrow, a failed allocation gives a null scene, runSceneChain returns at once, and
  // shutDown still runs.
  runSceneChain(std::unique_ptr<GameLoop>(new (std::nothrow) TitleMenu()));
  shutDown();
  return 0;
}
