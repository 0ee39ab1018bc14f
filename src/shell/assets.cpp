/*
 * Holds the shared image and sound handles and fills them from the data folder through two load
 * tables and one music file. loadAssets clears the platform's images and sounds, then stores each
 * loaded handle through the table's pointer. It applies seVolume to the effects and bgmVolume to
 * the music, so those module-wide volumes must be set before the call. holdsGameData looks for the
 * same file names in another folder to tell whether that folder holds game data.
 */
#include "shell/assets.h"

#include <sys/stat.h>

#include "shell/game_folders.h"
#include "shell/option_data.h"

using platform::ImageHandle;
using platform::SoundHandle;

// Each handle stays at -1 until loadAssets runs.
ImageHandle imgShock = -1;
ImageHandle imgBlockOneway = -1;
ImageHandle imgBlockDash = -1;
ImageHandle imgBlockSave = -1;
ImageHandle imgItemGps = -1;
ImageHandle imgItemMap = -1;
ImageHandle imgItemDashUp = -1;
ImageHandle imgItemDashDown = -1;
ImageHandle imgItemAfterJump = -1;
ImageHandle imgItemGravityDown = -1;
ImageHandle imgTitle = -1;

SoundHandle seShock = -1;
SoundHandle seBreak = -1;
SoundHandle seItemGet = -1;
SoundHandle seSelect = -1;
SoundHandle bgm = -1;

namespace {

struct ImageAsset {
  const char* file;  // in the data folder
  ImageHandle* handle;
};

// In load order.
const ImageAsset Images[] = {
    {"shock.bmp", &imgShock},
    {"block_oneway.bmp", &imgBlockOneway},
    {"block_dash.bmp", &imgBlockDash},
    {"block_save.bmp", &imgBlockSave},
    {"item_gps.bmp", &imgItemGps},
    {"item_map.bmp", &imgItemMap},
    {"item_dashup.bmp", &imgItemDashUp},
    {"item_dashdown.bmp", &imgItemDashDown},
    {"item_afterjump.bmp", &imgItemAfterJump},
    {"item_gravitydown.bmp", &imgItemGravityDown},
    {"title.bmp", &imgTitle},
};

struct SoundAsset {
  const char* file;
  SoundHandle* handle;
  int simultaneousPlays;
};

const SoundAsset EffectSounds[] = {
    {"se_shock.wav", &seShock, 1},
    {"se_break.wav", &seBreak, 2},
    {"se_itemget.wav", &seItemGet, 3},
    {"se_select.wav", &seSelect, 11},
};

constexpr const char* MusicFile = "bgm.wav";

bool isFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool holdsGameData(const std::string& folder) {
  // A slash is added only when one is missing: "data" gives "data/shock.bmp", while an empty
  // folder gives "shock.bmp".
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const ImageAsset& image : Images) {
    // The first regular file found is enough; a directory with one of these names does not count,
    // because isFile checks S_ISREG.
    if (isFile(prefix + image.file)) return true;
  }
  for (const SoundAsset& sound : EffectSounds) {
    if (isFile(prefix + sound.file)) return true;
  }
  return isFile(prefix + MusicFile);
}

void loadAssets() {
  platform::deleteAllImages();
  for (const ImageAsset& image : Images) *image.handle = platform::loadImage(dataFile(image.file).c_str());

  platform::deleteAllSounds();
  for (const SoundAsset& sound : EffectSounds) {
    *sound.handle = platform::loadSound(dataFile(sound.file).c_str(), sound.simultaneousPlays);
    platform::setSoundVolume(seVolume, *sound.handle);
  }

  // The music alone is streamed from its file.
  platform::setSoundLoadMode(platform::SoundLoadMode::Stream);
  bgm = platform::loadSound(dataFile(MusicFile).c_str(), 10);
  platform::setSoundVolume(bgmVolume, bgm);
  // Memory loading is restored, so any sound loaded after this call is not streamed.
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
}
