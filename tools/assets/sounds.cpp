/*
 * Supplies an empty sound list, so writeAll writes no WAV files.
 */
#include "assets/assetgen.h"

namespace assetgen {

std::vector<SoundAsset> makeSounds() { return {}; }

}  // namespace assetgen
