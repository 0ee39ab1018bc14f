// Start-up and shutdown around the scene chain.
#pragma once

#include "platform/platform.h"

// Configures and initialises the platform (in full screen when the player
// left it so), reads and applies "option.dat" and loads every asset, from
// the folders of game_folders.h. 0 on success, -1 when the platform cannot
// start (then nothing else has run; platform::initialiseFailure() says why).
int startUp(platform::Backend backend);

// The part of startUp() after the platform has started: removes what an
// interrupted save left behind, reads and applies "option.dat" and loads
// every asset. For a tool that runs the game inside a
// process whose platform is already up (the replay runner under test).
void loadSettingsAndAssets();

// Remembers a switch between window and full screen, and shuts the platform down.
void shutDown();
