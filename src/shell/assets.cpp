#include "shell/assets.h"

#include "shell/option_data.h"

using platform::ImageHandle;
using platform::SoundHandle;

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
  const char* path;
  ImageHandle* handle;
};

// In load order.
const ImageAsset Images[] = {
    {"data/shock.bmp", &imgShock},
    {"data/block_oneway.bmp", &imgBlockOneway},
    {"data/block_dash.bmp", &imgBlockDash},
    {"data/block_save.bmp", &imgBlockSave},
    {"data/item_gps.bmp", &imgItemGps},
    {"data/item_map.bmp", &imgItemMap},
    {"data/item_dashup.bmp", &imgItemDashUp},
    {"data/item_dashdown.bmp", &imgItemDashDown},
    {"data/item_afterjump.bmp", &imgItemAfterJump},
    {"data/item_gravitydown.bmp", &imgItemGravityDown},
    {"data/title.bmp", &imgTitle},
};

struct SoundAsset {
  const char* path;
  SoundHandle* handle;
  int simultaneousPlays;
};

const SoundAsset EffectSounds[] = {
    {"data/se_shock.wav", &seShock, 1},
    {"data/se_break.wav", &seBreak, 2},
    {"data/se_itemget.wav", &seItemGet, 3},
    {"data/se_select.wav", &seSelect, 11},
};

}  // namespace

void loadAssets() {
  platform::deleteAllImages();
  for (const ImageAsset& image : Images) *image.handle = platform::loadImage(image.path);

  platform::deleteAllSounds();
  for (const SoundAsset& sound : EffectSounds) {
    *sound.handle = platform::loadSound(sound.path, sound.simultaneousPlays);
    platform::setSoundVolume(seVolume, *sound.handle);
  }

  // The music alone is streamed from its file.
  platform::setSoundLoadMode(platform::SoundLoadMode::Stream);
  bgm = platform::loadSound("data/bgm.wav", 10);
  platform::setSoundVolume(bgmVolume, bgm);
  platform::setSoundLoadMode(platform::SoundLoadMode::Memory);
}
