// The pictures and sounds every scene shares, loaded once at start-up.
#pragma once

#include <string>

#include "platform/platform.h"

extern platform::ImageHandle imgShock;
extern platform::ImageHandle imgBlockOneway;
extern platform::ImageHandle imgBlockDash;
extern platform::ImageHandle imgBlockSave;
extern platform::ImageHandle imgItemGps;
extern platform::ImageHandle imgItemMap;
extern platform::ImageHandle imgItemDashUp;
extern platform::ImageHandle imgItemDashDown;
extern platform::ImageHandle imgItemAfterJump;
extern platform::ImageHandle imgItemGravityDown;
extern platform::ImageHandle imgTitle;

extern platform::SoundHandle seShock;
extern platform::SoundHandle seBreak;
extern platform::SoundHandle seItemGet;
extern platform::SoundHandle seSelect;
extern platform::SoundHandle bgm;

// Loads the eleven images and five sounds from the data folder
// (game_folders.h) and sets their volumes from the module-wide settings. A
// file that does not load leaves its handle at -1.
void loadAssets();

// True when the folder holds at least one of those pictures or sounds.
bool holdsGameData(const std::string& folder);
