// Start-up and shutdown around the scene chain.
#pragma once

#include "platform/platform.h"

// Configures and initialises the platform, reads and applies "option.dat" and
// loads every asset. 0 on success, -1 when the platform cannot start (then
// nothing else has run).
int startUp(platform::Backend backend);

// Shuts the platform down.
void shutDown();
