/*
 * Sets up the window, points the platform at the game's data and player folders, starts it, then
 * reads and applies the options and loads the assets; shutDown records the display mode and stops
 * the platform.
 */
#include "shell/startup.h"

#include "shell/assets.h"
#include "shell/display_choice.h"
#include "shell/file_io.h"
#include "shell/game_folders.h"
#include "shell/option_data.h"

int startUp(platform::Backend backend) {
  platform::setWindowIcon(101);
  platform::setWindowTitle("ザンベルト -Zanvelt-");
  platform::setWindowResizable(true, true);
  // A window, unless the player left the game in full screen last time.
  applyRememberedDisplayMode();
  platform::setFileFolders(gameFolders().data.c_str(), gameFolders().player.c_str());
  if (platform::initialise(backend) == -1) return -1;
  platform::setDrawScreenBack();
  loadSettingsAndAssets();
  return 0;
}

void loadSettingsAndAssets() {
  removeInterruptedWrites();
  // The options live only here: after applyOptions they go out of scope.
  OptionData options;
  readOptionFile(options);
  applyOptions(options);
  loadAssets();
}

void shutDown() {
  // Runs before platform::shutdown, while the platform is still up.
  rememberDisplayMode();
  platform::shutdown();
}
