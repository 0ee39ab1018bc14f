#include "shell/startup.h"

#include "shell/assets.h"
#include "shell/file_io.h"
#include "shell/option_data.h"

int startUp(platform::Backend backend) {
  platform::setWindowIcon(101);
  platform::setWindowTitle("ザンベルト -Zanvelt-");
  platform::setWindowResizable(true, true);
  platform::setWindowedMode(true);
  if (platform::initialise(backend) == -1) return -1;
  platform::setDrawScreenBack();
  loadSettingsAndAssets();
  return 0;
}

void loadSettingsAndAssets() {
  removeInterruptedWrites();
  OptionData options;
  readOptionFile(options);
  applyOptions(options);
  loadAssets();
}

void shutDown() { platform::shutdown(); }
